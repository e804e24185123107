#include "audio/Output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>

namespace zelkor::audio {
namespace {

enum class OutputState { NotTried, Open, Failed };

std::mutex output_mutex;
OutputState output_state = OutputState::NotTried;

bool OpenLocked() {
  // SDL would otherwise take over SIGINT and SIGTERM and turn them into events that no one
  // reads, so the game could no longer be ended by a signal (a logout, a kill) once it plays.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  // No format changes allowed: SDL converts to whatever the device wants, so what we mix is
  // always 44.1 kHz stereo 16-bit.
  if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, kOutputChannels, kOutputChunkFrames, nullptr,
                          0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kShotChannel + 1);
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
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  output_state = OutputState::NotTried;
}

}  // namespace zelkor::audio
