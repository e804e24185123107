// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Libraries.h"

#include "audio/Log.h"
#include "audio/Output.h"

#include <dlfcn.h>

namespace zelkor::audio {
namespace {

// The libraries by the names their packages install them under; the mixer brings the output
// library along, so its functions are found through it.
constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";
// Opened by its own name as well, because Load looks the SDL_ functions up in this handle and the
// Mix_ ones in the mixer's.
constexpr const char* kOutput = "libSDL2-2.0.so.0";
constexpr const char* kSynth = "libfluidsynth.so.3";

// The field passed in decides the type dlsym's untyped address is cast to. The compiler cannot
// check that `name` belongs to that field, so the two must be kept the same by hand.
template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) {
    qCInfo(lcAudio, "No sound or music: the audio libraries lack %s", name);
  }
  return function != nullptr;
}

// RTLD_NOW resolves the library's own undefined functions here, so a broken installation fails at
// this call and not in the middle of playing. RTLD_LOCAL keeps its symbols out of the lookup of
// libraries loaded later, which leaves the handle as the way to reach them.
void* OpenLibrary(const char* name) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror tells of the latest failure and then clears it, so it is read before any other call
    // to the loader.
    qCInfo(lcAudio, "No sound or music: %s", dlerror());
  }
  return library;
}

const AudioLibraries* Load() {
  // Static, since callers keep using the address after Load has returned.
  static AudioLibraries libraries;
  // Kept open to the end of the process, like linked libraries.
  void* mixer = OpenLibrary(kMixer);
  void* output = OpenLibrary(kOutput);
  void* synth = OpenLibrary(kSynth);
  // Checked only after all three were tried, so that the log names each one that is missing.
  if (mixer == nullptr || output == nullptr || synth == nullptr) return nullptr;
  AudioLibraries& l = libraries;
  // The chain stops at the first function not found, which gives one log line. Were Mix_HookMusic
  // missing, the nine fields before it would be set and those from it on would stay nullptr. A new
  // function needs its field in AudioLibraries and a line here.
  const bool all = Bind(output, "SDL_GetError", l.SDL_GetError) &&
                   Bind(output, "SDL_SetHint", l.SDL_SetHint) &&
                   Bind(output, "SDL_InitSubSystem", l.SDL_InitSubSystem) &&
                   Bind(output, "SDL_QuitSubSystem", l.SDL_QuitSubSystem) &&
                   Bind(output, "SDL_RWFromConstMem", l.SDL_RWFromConstMem) &&
                   Bind(output, "SDL_GetAudioDeviceStatus", l.SDL_GetAudioDeviceStatus) &&
                   Bind(mixer, "Mix_OpenAudioDevice", l.Mix_OpenAudioDevice) &&
                   Bind(mixer, "Mix_AllocateChannels", l.Mix_AllocateChannels) &&
                   Bind(mixer, "Mix_CloseAudio", l.Mix_CloseAudio) &&
                   Bind(mixer, "Mix_HookMusic", l.Mix_HookMusic) &&
                   Bind(mixer, "Mix_LoadWAV_RW", l.Mix_LoadWAV_RW) &&
                   Bind(mixer, "Mix_FreeChunk", l.Mix_FreeChunk) &&
                   Bind(mixer, "Mix_PlayChannel", l.Mix_PlayChannel) &&
                   Bind(synth, "fluid_set_log_function", l.fluid_set_log_function) &&
                   Bind(synth, "fluid_is_soundfont", l.fluid_is_soundfont) &&
                   Bind(synth, "new_fluid_settings", l.new_fluid_settings) &&
                   Bind(synth, "delete_fluid_settings", l.delete_fluid_settings) &&
                   Bind(synth, "fluid_settings_setnum", l.fluid_settings_setnum) &&
                   Bind(synth, "fluid_settings_setint", l.fluid_settings_setint) &&
                   Bind(synth, "new_fluid_synth", l.new_fluid_synth) &&
                   Bind(synth, "delete_fluid_synth", l.delete_fluid_synth) &&
                   Bind(synth, "fluid_synth_sfload", l.fluid_synth_sfload) &&
                   Bind(synth, "fluid_synth_system_reset", l.fluid_synth_system_reset) &&
                   Bind(synth, "fluid_synth_all_sounds_off", l.fluid_synth_all_sounds_off) &&
                   Bind(synth, "fluid_synth_write_float", l.fluid_synth_write_float) &&
                   Bind(synth, "new_fluid_player", l.new_fluid_player) &&
                   Bind(synth, "delete_fluid_player", l.delete_fluid_player) &&
                   Bind(synth, "fluid_player_add_mem", l.fluid_player_add_mem) &&
                   Bind(synth, "fluid_player_play", l.fluid_player_play) &&
                   Bind(synth, "fluid_player_stop", l.fluid_player_stop) &&
                   Bind(synth, "fluid_player_get_status", l.fluid_player_get_status) &&
                   Bind(synth, "fluid_player_get_total_ticks", l.fluid_player_get_total_ticks) &&
                   Bind(synth, "fluid_player_get_current_tick", l.fluid_player_get_current_tick);
  // A table filled in part is never handed out, so callers test this one pointer and not each
  // function.
  return all ? &libraries : nullptr;
}

}  // namespace

// A failure is kept like a success: after nullptr, later calls do not try again, even if the
// libraries have been installed meanwhile.
const AudioLibraries* Libraries() {
  // Asked for from the user-interface, sound and audio threads; the first one loads them, any
  // other waits for it, and the answer never changes.
  static const AudioLibraries* const libraries = Load();
  return libraries;
}

}  // namespace zelkor::audio
