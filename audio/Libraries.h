// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

namespace zelkor::audio {

// The functions the program calls in the audio output and synthesizer libraries. They are
// loaded at run time rather than linked: together with what they bring along they are about
// seventy libraries, whose loading would otherwise come before the program's first line and
// hold up the first frame. Their first user is the music, which the program opens once the first
// frame is on screen: the loading holds the dynamic loader's lock throughout, which the toolkit
// needs while it brings the first frame up.
struct AudioLibraries {
  decltype(&::SDL_GetError) SDL_GetError = nullptr;
  decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
  decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
  decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
  decltype(&::SDL_RWFromConstMem) SDL_RWFromConstMem = nullptr;
  decltype(&::SDL_GetAudioDeviceStatus) SDL_GetAudioDeviceStatus = nullptr;
  decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice = nullptr;
  decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
  decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
  decltype(&::Mix_HookMusic) Mix_HookMusic = nullptr;
  decltype(&::Mix_LoadWAV_RW) Mix_LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
  decltype(&::Mix_PlayChannel) Mix_PlayChannel = nullptr;
  decltype(&::fluid_set_log_function) fluid_set_log_function = nullptr;
  decltype(&::fluid_is_soundfont) fluid_is_soundfont = nullptr;
  decltype(&::new_fluid_settings) new_fluid_settings = nullptr;
  decltype(&::delete_fluid_settings) delete_fluid_settings = nullptr;
  decltype(&::fluid_settings_setnum) fluid_settings_setnum = nullptr;
  decltype(&::fluid_settings_setint) fluid_settings_setint = nullptr;
  decltype(&::new_fluid_synth) new_fluid_synth = nullptr;
  decltype(&::delete_fluid_synth) delete_fluid_synth = nullptr;
  decltype(&::fluid_synth_sfload) fluid_synth_sfload = nullptr;
  decltype(&::fluid_synth_system_reset) fluid_synth_system_reset = nullptr;
  decltype(&::fluid_synth_all_sounds_off) fluid_synth_all_sounds_off = nullptr;
  decltype(&::fluid_synth_write_float) fluid_synth_write_float = nullptr;
  decltype(&::new_fluid_player) new_fluid_player = nullptr;
  decltype(&::delete_fluid_player) delete_fluid_player = nullptr;
  decltype(&::fluid_player_add_mem) fluid_player_add_mem = nullptr;
  decltype(&::fluid_player_play) fluid_player_play = nullptr;
  decltype(&::fluid_player_stop) fluid_player_stop = nullptr;
  decltype(&::fluid_player_get_status) fluid_player_get_status = nullptr;
  decltype(&::fluid_player_get_total_ticks) fluid_player_get_total_ticks = nullptr;
  decltype(&::fluid_player_get_current_tick) fluid_player_get_current_tick = nullptr;
};

// The loaded functions, loaded by the first call (a call from another thread meanwhile waits for
// it); nullptr when a library or one of its functions is missing, and then the game
// runs silently.
const AudioLibraries* Libraries();

}  // namespace zelkor::audio
