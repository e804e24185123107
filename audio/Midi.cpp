// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/Midi.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include "audio/Libraries.h"
#include "audio/Log.h"
#include "audio/MusicRing.h"
#include "audio/Output.h"
#include "audio/Smf.h"
#include "audio/SoundfontCheck.h"
#include "audio/SynthSettings.h"

namespace zelkor::audio {
namespace {

// The synthesizer's output gain, the one place that sets how loud the music plays. The piece
// keeps its velocities modest, which at the synthesizer's default gain leaves it some 20 dB
// under the shot sounds; this lifts it to within a few decibels of them (about -25 dBFS RMS
// against their -21, peaking at -8.8 dBFS). The shots are halved (kShotGain) as the music is,
// which keeps that relation and leaves the two together under full scale: the loudest shot
// over the music's loudest moment peaks at -1.3 dBFS.
constexpr double kMusicGain = 1.3;
// A music file is a few kilobytes; anything past this is not one, and reading it would hold
// up the start.
constexpr qint64 kMaxMidiFileSize = qint64{4} * 1024 * 1024;
// The rendering thread fills the ring up once it holds no more than this: it then renders
// several blocks in one go, while the synthesizer's voices and samples are in the processor's
// caches, rather than one block each time the audio thread takes one.
constexpr int kRefillBlocks = MusicRing::kBlocks / 2;
// How long a close waits for the music's fade to be handed to the output.
constexpr auto kMostFadeWait = std::chrono::milliseconds(100);
// How long the output takes to play what it has been handed: two of its buffers and a sound
// server's own, with room to spare.
constexpr auto kFadeDrain = std::chrono::milliseconds(60);

// Where the synthesizer is: its soundfont loads on a thread of its own, so that opening the
// music does not hold up the first frame.
enum class SynthState { Closed, Loading, Ready, Failed };

// The open music. The mutex is shared by the user-interface thread, the loading thread and
// the rendering thread; none of them takes the output's own lock while holding it. The audio
// callback takes no lock: it reads the ring and the two atomics.
struct Music {
  std::mutex mutex;
  SynthState state = SynthState::Closed;
  bool cancelled = false;     // closed while the soundfont was loading
  bool play_pending = false;  // a play asked for while loading, to start once loaded
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  HalfRateUpsampler upsampler;
  QByteArray piece;
  MidiNotify notify;
  bool hooked = false;
  bool playing = false;  // a play is running and its end has not been rendered yet
  int length = 0;        // the play's length in ticks, once the player knows it
  bool quit = false;     // the rendering thread is to end
  // Each play and each stop starts a new epoch: what the ring holds of the one before is faded
  // out by the callback. Changed with the mutex held.
  std::atomic<uint32_t> epoch{0};
  std::atomic<bool> rendering{false};        // from a play to the next stop
  std::atomic<int64_t> last_callback_ns{0};  // when the output last took music
  MusicRing ring;
  // Woken by the callback when the ring runs low, and by a play.
  std::binary_semaphore wake{0};
  std::atomic<bool> wake_pending{false};
  std::thread loader;    // only the user-interface thread starts and joins it
  std::thread renderer;  // the same
};

Music music;

// The libraries are loaded whenever a synthesizer, a player or the music's hook exists, and
// MidiOpen checks them before it makes any.
const AudioLibraries& Lib() { return *Libraries(); }

void DeletePlayerLocked() {
  if (music.player != nullptr) {
    Lib().fluid_player_stop(music.player);
    Lib().delete_fluid_player(music.player);
    music.player = nullptr;
  }
}

void ReleaseLocked() {
  DeletePlayerLocked();
  if (music.synth != nullptr) {
    Lib().delete_fluid_synth(music.synth);
  }
  if (music.settings != nullptr) {
    Lib().delete_fluid_settings(music.settings);
  }
  music.synth = nullptr;
  music.settings = nullptr;
  music.upsampler.Reset();
  music.piece.clear();
  music.playing = false;
}

// The piece has ended once its last event has played. The renderer itself reports the end
// only after every note has died away, which for a note that is never released is never.
bool PlayHasEndedLocked() {
  if (Lib().fluid_player_get_status(music.player) == FLUID_PLAYER_DONE) {
    return true;
  }
  // The length is known once the first buffer has loaded the piece. The player counts it
  // through every event of the piece each time it is asked, so it is asked until it knows.
  if (music.length <= 0) {
    music.length = Lib().fluid_player_get_total_ticks(music.player);
  }
  return music.length > 0 && Lib().fluid_player_get_current_tick(music.player) >= music.length;
}

void WakeRenderer() {
  if (!music.wake_pending.exchange(true)) music.wake.release();
}

using Clock = std::chrono::steady_clock;
constexpr auto kBlockTime = std::chrono::nanoseconds(std::chrono::nanoseconds::period::den *
                                                     MusicRing::kBlockFrames / kOutputRate);
// How often the rendering thread, with nothing to render, asks whether the output is still
// there (or there again).
constexpr auto kOutputCheck = std::chrono::milliseconds(500);

// While the output is gone, the rendering thread hands the blocks out itself as the output
// would, in real time from where the output stopped, so that the music comes back where in
// the piece it would be and its end is told as ever. `due` is when the next block would be
// handed out. Answers whether the play's end was handed out.
bool KeepTimeWithoutOutput(Clock::time_point& due) {
  bool ended = false;
  WhileOutputClosed([&] {
    const Clock::time_point now = Clock::now();
    if (due == Clock::time_point{}) {
      const int64_t last = music.last_callback_ns.load();
      due = last == 0 ? now : Clock::time_point(Clock::duration(last)) + kBlockTime;
    }
    std::array<int16_t, size_t{MusicRing::kBlockFrames} * kOutputChannels> dropped{};
    while (due <= now && music.ring.Filled() > 0) {
      ended = music.ring.Read(dropped.data(), MusicRing::kBlockFrames, music.epoch.load(), false) ||
              ended;
      due += kBlockTime;
    }
  });
  return ended;
}

// The rendering thread: keeps the ring full while a play or its last notes sound, a block at a
// time with the mutex held, and marks the block in which the play's last event has played.
// With nothing to render it sees to the output: whether it has gone, or come back.
void RenderAhead() {
  Clock::time_point due{};
  while (true) {
    {
      std::lock_guard lock(music.mutex);
      if (music.quit) return;
      if (music.synth != nullptr && music.rendering.load() &&
          music.ring.Filled() < MusicRing::kBlocks) {
        MusicRing::Block& block = music.ring.NextToWrite();
        RenderSynth(music.synth, music.upsampler, block.Samples.data(), MusicRing::kBlockFrames);
        block.Epoch = music.epoch.load();
        block.End = false;
        if (music.playing && PlayHasEndedLocked()) {
          music.playing = false;
          block.End = true;
        }
        music.ring.Publish();
        continue;
      }
    }
    auto wait = std::chrono::duration_cast<Clock::duration>(kOutputCheck);
    if (OpenAudioOutput()) {
      due = {};
    } else if (music.rendering.load()) {
      if (KeepTimeWithoutOutput(due) && music.notify) music.notify();
      wait = std::min(wait, std::max(Clock::duration::zero(), due - Clock::now()));
    }
    (void)music.wake.try_acquire_for(wait);
    music.wake_pending.store(false);
  }
}

void SDLCALL RenderMusic(void*, Uint8* stream, int length) {
  music.last_callback_ns.store(Clock::now().time_since_epoch().count());
  const int frames = length / static_cast<int>(kOutputChannels * sizeof(int16_t));
  const bool ended = music.ring.Read(reinterpret_cast<int16_t*>(stream), frames,
                                     music.epoch.load(std::memory_order_acquire),
                                     music.rendering.load(std::memory_order_relaxed));
  if (music.ring.Filled() <= kRefillBlocks && music.rendering.load(std::memory_order_relaxed)) {
    WakeRenderer();
  }
  // The end is told once the output has been handed the block it played in. The callback only
  // changes at open and close, both of which wait for this function to return before they
  // touch it.
  if (ended && music.notify) {
    music.notify();
  }
}

void SilenceSynthLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
      Lib().fluid_set_log_function(level, nullptr, nullptr);
    }
  });
}

QByteArray ReadPiece(const std::string& file) {
  QFile in(QString::fromStdString(file));
  if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxMidiFileSize) {
    return {};
  }
  QByteArray piece = in.read(kMaxMidiFileSize);
  // The read reserved room for the largest file it takes; the piece is kept for the whole run.
  piece.squeeze();
  return piece;
}

bool AnySoundfont(const std::vector<std::string>& soundfonts) {
  // Reads only the file's header.
  return std::any_of(soundfonts.begin(), soundfonts.end(), [](const std::string& path) {
    return Lib().fluid_is_soundfont(path.c_str()) != 0;
  });
}

bool Cancelled() {
  std::lock_guard lock(music.mutex);
  return music.cancelled;
}

// A fresh player for every play: it always starts at the first event, and no note of the
// previous play keeps sounding into it.
bool StartPlayLocked() {
  DeletePlayerLocked();
  music.epoch.fetch_add(1);
  music.rendering.store(false);
  music.playing = false;
  music.length = 0;
  Lib().fluid_synth_system_reset(music.synth);
  music.player = Lib().new_fluid_player(music.synth);
  if (music.player == nullptr) {
    return false;
  }
  if (Lib().fluid_player_add_mem(music.player, music.piece.constData(),
                                 static_cast<size_t>(music.piece.size())) != FLUID_OK ||
      Lib().fluid_player_play(music.player) != FLUID_OK) {
    DeletePlayerLocked();
    return false;
  }
  music.playing = true;
  music.rendering.store(true);
  WakeRenderer();
  return true;
}

// Why the game does not hand the soundfont to the synthesizer, or nullptr (also when it cannot
// be read: the synthesizer then refuses it).
const char* WhyLeftOut(const std::string& path, const PiecePresets& piece) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? WhyNotLoaded(file, piece) : nullptr;
}

// The loading thread: builds the synthesizer with the first soundfont that loads, then hands
// it to the music and starts the play asked for meanwhile. A soundfont whose header looked
// right but whose body does not load leaves the music silent: plays then answer false.
void LoadSynth(const std::vector<std::string>& soundfonts, const PiecePresets& piece,
               const MidiLoadHook& before_load) {
  if (before_load) {
    before_load();
  }
  fluid_settings_t* settings = Cancelled() ? nullptr : Lib().new_fluid_settings();
  fluid_synth_t* synth = nullptr;
  bool loaded = false;
  std::string left_out;  // the last soundfont the game did not load, and why
  if (settings != nullptr) {
    ConfigureSynth(settings);
    synth = Lib().new_fluid_synth(settings);
  }
  for (const std::string& path : soundfonts) {
    if (synth == nullptr || Cancelled()) {
      break;
    }
    if (!Lib().fluid_is_soundfont(path.c_str())) continue;
    if (const char* why = WhyLeftOut(path, piece)) {
      left_out = "; " + path + " " + why;
      continue;
    }
    if (LoadSoundfont(synth, path) != FLUID_FAILED) {
      loaded = true;
      break;
    }
  }
  // The synthesizer's reader frees what it parsed the soundfont into once it has made its
  // presets, a few MB the allocator would otherwise keep for the rest of the run.
  malloc_trim(0);
  std::lock_guard lock(music.mutex);
  if (!loaded && !music.cancelled) {
    qCInfo(lcAudio, "No music: no soundfont loads%s", left_out.c_str());
  }
  if (!loaded || music.cancelled) {
    if (synth != nullptr) {
      Lib().delete_fluid_synth(synth);
    }
    if (settings != nullptr) {
      Lib().delete_fluid_settings(settings);
    }
    music.state = SynthState::Failed;
    music.play_pending = false;
    return;
  }
  music.settings = settings;
  music.synth = synth;
  music.state = SynthState::Ready;
  if (music.play_pending) {
    music.play_pending = false;
    StartPlayLocked();
  }
}

}  // namespace

void ConfigureSynth(fluid_settings_t* settings) {
  Lib().fluid_settings_setnum(settings, "synth.sample-rate", kSynthRate);
  Lib().fluid_settings_setnum(settings, "synth.gain", kMusicGain);
  // Samples are read when an instrument is first chosen, so a large soundfont loads in a
  // fraction of the time and memory.
  Lib().fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  // Rendered with and without it, the piece keeps its spectrum and loudness within 0.2 dB: the
  // reverb adds nothing a listener hears under the shots, and costs an eighth of the
  // synthesizer's time.
  Lib().fluid_settings_setint(settings, "synth.reverb.active", 0);
  // The piece starts up to 69 voices at once, most of them the fading ends of released notes.
  // With 32 the quietest of those make room sooner, which leaves the spectrum as it was and
  // takes a third less time than the 256 the synthesizer allows by default.
  Lib().fluid_settings_setint(settings, "synth.polyphony", 32);
}

int LoadSoundfont(fluid_synth_t* synth, const std::string& path) {
  return Lib().fluid_synth_sfload(synth, path.c_str(), 1);
}

void RenderSynth(fluid_synth_t* synth, HalfRateUpsampler& upsampler, int16_t* out, int frames) {
  // Rendered a chunk at a time into a buffer on the stack: the audio thread allocates nothing.
  constexpr int kStep = kOutputChunkFrames;
  float half[(kStep / 2 + 1) * kOutputChannels];
  while (frames > 0) {
    const int step = std::min(frames, kStep);
    const int needed = upsampler.InputFramesFor(step);
    if (needed > 0) {
      Lib().fluid_synth_write_float(synth, needed, half, 0, kOutputChannels, half, 1,
                                    kOutputChannels);
    }
    upsampler.Run(half, out, step);
    out += static_cast<ptrdiff_t>(step) * kOutputChannels;
    frames -= step;
  }
}

bool MidiOpen(MidiNotify notify, const std::string& file) {
  return MidiOpen(std::move(notify), file, SoundfontCandidates());
}

bool MidiOpen(MidiNotify notify, const std::string& file,
              const std::vector<std::string>& soundfonts, MidiLoadHook before_load) {
  MidiClose();
  if (Libraries() == nullptr) return false;
  SilenceSynthLog();
  music.notify = std::move(notify);
  QByteArray piece = ReadPiece(file);
  if (piece.isEmpty()) {
    qCInfo(lcAudio, "No music: %s is missing, unreadable, empty or larger than 4 MB", file.c_str());
    return false;
  }
  PiecePresets presets;
  if (const char* why = WhyNotPlayable(piece, presets)) {
    qCInfo(lcAudio, "No music: %s %s", file.c_str(), why);
    return false;
  }
  if (!AnySoundfont(soundfonts)) {
    qCInfo(lcAudio,
           "No music: none of the %zu soundfont places holds a soundfont (SDL_SOUNDFONTS "
           "names them)",
           soundfonts.size());
    return false;
  }
  // Without an output the music opens all the same, keeps its time and is heard once one
  // comes (the output says why there is none).
  OpenAudioOutput();
  {
    std::lock_guard lock(music.mutex);
    music.piece = std::move(piece);
    music.state = SynthState::Loading;
  }
  music.loader = std::thread(LoadSynth, soundfonts, presets, std::move(before_load));
  music.renderer = std::thread(RenderAhead);
  SetMusicHook(RenderMusic);
  music.hooked = true;
  return true;
}

bool MidiPlay() {
  std::lock_guard lock(music.mutex);
  switch (music.state) {
    case SynthState::Loading:
      // Silence until the soundfont is in, then the piece from its beginning.
      music.play_pending = true;
      return true;
    case SynthState::Ready:
      return StartPlayLocked();
    case SynthState::Closed:
    case SynthState::Failed:
      break;
  }
  return false;
}

bool MidiStop() {
  std::lock_guard lock(music.mutex);
  if (music.state == SynthState::Closed) {
    return false;
  }
  music.play_pending = false;
  music.playing = false;
  music.epoch.fetch_add(1);
  music.rendering.store(false);
  DeletePlayerLocked();
  if (music.synth != nullptr) {
    Lib().fluid_synth_all_sounds_off(music.synth, -1);
  }
  return true;
}

bool MidiClose() {
  // The music fades out as at a stop, if the output is there to play the fade.
  if (music.hooked) {
    uint32_t last = 0;
    {
      std::lock_guard lock(music.mutex);
      last = music.epoch.fetch_add(1) + 1;
      music.rendering.store(false);
    }
    const auto give_up = std::chrono::steady_clock::now() + kMostFadeWait;
    while (music.ring.FadedEpoch() != last && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Handed out, the fade is still in the device's buffers and the sound server's: a process
    // that ends now would cut it off there.
    if (music.ring.FadedEpoch() == last) std::this_thread::sleep_for(kFadeDrain);
  }
  // Unhooking waits for a running audio callback, so it must come before our own lock.
  if (music.hooked) {
    SetMusicHook(nullptr);
    music.hooked = false;
  }
  if (music.loader.joinable()) {
    {
      std::lock_guard lock(music.mutex);
      music.cancelled = true;
    }
    // At most the one soundfont being read is still to wait for.
    music.loader.join();
  }
  if (music.renderer.joinable()) {
    {
      std::lock_guard lock(music.mutex);
      music.quit = true;
    }
    WakeRenderer();
    music.renderer.join();
    music.quit = false;
  }
  music.ring.Reset();
  music.last_callback_ns.store(0);
  std::lock_guard lock(music.mutex);
  ReleaseLocked();
  music.state = SynthState::Closed;
  music.cancelled = false;
  music.play_pending = false;
  music.notify = nullptr;
  return true;
}

std::vector<std::string> SoundfontCandidates() {
  std::vector<std::string> candidates;
  // As with SDL_mixer itself, a soundfont list in SDL_SOUNDFONTS replaces the system's
  // soundfonts rather than coming before them: a player who names one gets that one or none.
  const QByteArray listed = qgetenv("SDL_SOUNDFONTS");
  for (const QByteArray& path : QByteArray(listed).replace(';', ':').split(':')) {
    if (!path.isEmpty()) {
      candidates.push_back(path.toStdString());
    }
  }
  if (!candidates.empty()) return candidates;
  for (const char* path :
       {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
    candidates.emplace_back(path);
  }
  return candidates;
}

QEvent::Type MciNotifyEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

MidiNotify PostEventTo(QObject* receiver, QEvent::Type type) {
  return [receiver, type] { QCoreApplication::postEvent(receiver, new QEvent(type)); };
}

}  // namespace zelkor::audio
