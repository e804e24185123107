// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Output.h"

#include "audio/Libraries.h"
#include "audio/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <mutex>

namespace zelkor::audio {
namespace {

using Clock = std::chrono::steady_clock;

enum class OutputState { NotTried, Open, Failed };

std::mutex output_mutex;
OutputState output_state = OutputState::NotTried;
Clock::time_point last_try;
bool lost = false;             // it was open once, and went
SDL_AudioDeviceID device = 0;  // the mixer's device, to ask whether it is still there
MusicHook music_hook = nullptr;

// The mixer keeps its device to itself: with no other device open, it is the one not stopped.
SDL_AudioDeviceID FindDevice(const AudioLibraries& lib) {
  for (SDL_AudioDeviceID id = 1; id < 16; ++id) {
    if (lib.SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  }
  return 0;
}

bool OpenLocked(bool tell) {
  const AudioLibraries* lib = Libraries();
  if (lib == nullptr) return false;
  // SDL would otherwise catch SIGINT and SIGTERM for an event queue that nobody reads, and the
  // game could no longer be ended by the session or by kill.
  lib->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (lib->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (tell) qCInfo(lcAudio, "No sound or music: no audio output (%s)", lib->SDL_GetError());
    return false;
  }
  // No format changes allowed: SDL converts to whatever the device wants, so what we mix is
  // always 44.1 kHz stereo 16-bit.
  if (lib->Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, kOutputChannels, kOutputChunkFrames,
                               nullptr, 0) != 0) {
    if (tell) qCInfo(lcAudio, "No sound or music: no sound device opens (%s)", lib->SDL_GetError());
    lib->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  lib->Mix_AllocateChannels(kShotChannel + 1);
  device = FindDevice(*lib);
  if (music_hook != nullptr) lib->Mix_HookMusic(music_hook, nullptr);
  return true;
}

void CloseLocked() {
  const AudioLibraries* lib = Libraries();
  lib->Mix_HookMusic(nullptr, nullptr);
  lib->Mix_CloseAudio();
  lib->SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device = 0;
}

}  // namespace

bool OpenAudioOutput() {
  std::lock_guard lock(output_mutex);
  const Clock::time_point now = Clock::now();
  if (output_state == OutputState::Open && device != 0 &&
      Libraries()->SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED) {
    qCInfo(lcAudio, "Sound output lost: trying again every %d ms", kOutputRetryMs);
    CloseLocked();
    output_state = OutputState::Failed;
    lost = true;
    last_try = now - std::chrono::milliseconds(kOutputRetryMs);
  }
  if (output_state == OutputState::NotTried ||
      (output_state == OutputState::Failed &&
       now - last_try >= std::chrono::milliseconds(kOutputRetryMs))) {
    const bool first = output_state == OutputState::NotTried;
    last_try = now;
    if (OpenLocked(first)) {
      if (!first) qCInfo(lcAudio, "Sound output %s", lost ? "back" : "found");
      output_state = OutputState::Open;
    } else {
      output_state = OutputState::Failed;
    }
  }
  return output_state == OutputState::Open;
}

void SetMusicHook(MusicHook hook) {
  std::lock_guard lock(output_mutex);
  music_hook = hook;
  if (output_state == OutputState::Open) Libraries()->Mix_HookMusic(hook, nullptr);
}

bool WhileOutputClosed(const std::function<void()>& whileClosed) {
  std::lock_guard lock(output_mutex);
  if (output_state == OutputState::Open) return false;
  whileClosed();
  return true;
}

void PlayShot(Mix_Chunk* chunk) {
  std::lock_guard lock(output_mutex);
  if (output_state == OutputState::Open) Libraries()->Mix_PlayChannel(kShotChannel, chunk, 0);
}

void CloseAudioOutput() {
  std::lock_guard lock(output_mutex);
  if (output_state == OutputState::Open) CloseLocked();
  output_state = OutputState::NotTried;
  lost = false;
}

}  // namespace zelkor::audio
