#include "audio/Output.h"

#include "audio/Libraries.h"
#include "audio/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>

namespace zelkor::audio {
namespace {

enum class OutputState { NotTried, Open, Failed };

std::mutex output_mutex;
OutputState output_state = OutputState::NotTried;

bool OpenLocked() {
  const AudioLibraries* lib = Libraries();
  if (lib == nullptr) return false;
  // SDL would otherwise catch SIGINT and SIGTERM for an event queue that nobody reads, and the
  // game could no longer be ended by the session or by kill.
  lib->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (lib->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    qCInfo(lcAudio, "No sound or music: no audio output (%s)", lib->SDL_GetError());
    return false;
  }
  // No format changes allowed: SDL converts to whatever the device wants, so what we mix is
  // always 44.1 kHz stereo 16-bit.
  if (lib->Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, kOutputChannels, kOutputChunkFrames,
                               nullptr, 0) != 0) {
    qCInfo(lcAudio, "No sound or music: no sound device opens (%s)", lib->SDL_GetError());
    lib->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  lib->Mix_AllocateChannels(kShotChannel + 1);
  return true;
}

}  // namespace

bool OpenAudioOutput() {
  std::lock_guard lock(output_mutex);
  if (output_state == OutputState::NotTried) {
    output_state = OpenLocked() ? OutputState::Open : OutputState::Failed;
  }
  return output_state == OutputState::Open;
}

void CloseAudioOutput() {
  std::lock_guard lock(output_mutex);
  if (output_state == OutputState::Open) {
    const AudioLibraries* lib = Libraries();
    lib->Mix_CloseAudio();
    lib->SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  output_state = OutputState::NotTried;
}

}  // namespace zelkor::audio
