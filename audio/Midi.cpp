#include "audio/Midi.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/Libraries.h"
#include "audio/Log.h"
#include "audio/Output.h"
#include "audio/Smf.h"
#include "audio/SoundfontCheck.h"
#include "audio/SynthSettings.h"

namespace zelkor::audio {
namespace {

// The synthesizer's output gain, the one place that sets how loud the music plays. The piece
// keeps its velocities modest, which at the synthesizer's default gain leaves it some 20 dB
// under the shot sounds; this lifts it to within a few decibels of them (about -19 dBFS RMS
// against their -15) with its peaks still 2 dB short of full scale.
constexpr double kMusicGain = 2.6;
// A music file is a few kilobytes; anything past this is not one, and reading it would hold
// up the start.
constexpr qint64 kMaxMidiFileSize = qint64{4} * 1024 * 1024;
// How much music is rendered ahead of the output at a time.
constexpr int kAheadFrames = 4 * kOutputChunkFrames;

// Where the synthesizer is: its soundfont loads on a thread of its own, so that opening the
// music does not hold up the first frame.
enum class SynthState { Closed, Loading, Ready, Failed };

// The open music. The mutex is shared by the user-interface thread, the loading thread and
// the audio callback; none of them takes the output's own lock while holding it.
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
  // The music rendered ahead of the output, several of its buffers in one go: the synthesizer
  // then runs its voices through one block after another while their state and samples are in
  // the processor's caches, rather than one block each time the audio thread wakes from its
  // sleep with everything else the program ran in between. A stop or a play drops what was
  // rendered ahead, so that it is heard at once.
  std::vector<int16_t> ahead;  // kAheadFrames interleaved frames, made at open
  int ahead_read = 0;          // frames of it handed to the output
  int ahead_filled = 0;        // frames of it rendered
  int ahead_end = -1;          // where in it the play's end is, once rendered; -1 before
  std::thread loader;          // only the user-interface thread starts and joins it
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

void DropAheadLocked() {
  music.ahead_read = 0;
  music.ahead_filled = 0;
  music.ahead_end = -1;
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
  DropAheadLocked();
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

// Renders the next kAheadFrames, a buffer's worth at a time as the output takes them, and marks
// the buffer after which the play's last event has played.
void FillAheadLocked() {
  DropAheadLocked();
  while (music.ahead_filled < kAheadFrames) {
    RenderSynth(music.synth, music.upsampler,
                music.ahead.data() + static_cast<ptrdiff_t>(music.ahead_filled) * kOutputChannels,
                kOutputChunkFrames);
    music.ahead_filled += kOutputChunkFrames;
    if (music.playing && PlayHasEndedLocked()) {
      music.playing = false;
      music.ahead_end = music.ahead_filled;
    }
  }
}

void SDLCALL RenderMusic(void*, Uint8* stream, int length) {
  bool ended = false;
  {
    std::lock_guard lock(music.mutex);
    if (music.synth == nullptr) {
      std::memset(stream, 0, static_cast<size_t>(length));
      return;
    }
    auto* out = reinterpret_cast<int16_t*>(stream);
    int frames = length / static_cast<int>(kOutputChannels * sizeof(int16_t));
    while (frames > 0) {
      if (music.ahead_read == music.ahead_filled) FillAheadLocked();
      const int step = std::min(frames, music.ahead_filled - music.ahead_read);
      std::memcpy(out,
                  music.ahead.data() + static_cast<ptrdiff_t>(music.ahead_read) * kOutputChannels,
                  static_cast<size_t>(step) * kOutputChannels * sizeof(int16_t));
      out += static_cast<ptrdiff_t>(step) * kOutputChannels;
      frames -= step;
      music.ahead_read += step;
      // The end is told once the output has been handed the buffer it played in.
      if (music.ahead_end > 0 && music.ahead_read >= music.ahead_end) {
        music.ahead_end = -1;
        ended = true;
      }
    }
  }
  // The callback only changes at open and close, both of which wait for this function to
  // return before they touch it.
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
  DropAheadLocked();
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
  return true;
}

// Why the game does not hand the soundfont to the synthesizer, or nullptr (also when it cannot
// be read: the synthesizer then refuses it).
const char* WhyLeftOut(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? WhyNotLoaded(file) : nullptr;
}

// The loading thread: builds the synthesizer with the first soundfont that loads, then hands
// it to the music and starts the play asked for meanwhile. A soundfont whose header looked
// right but whose body does not load leaves the music silent: plays then answer false.
void LoadSynth(const std::vector<std::string>& soundfonts, const MidiLoadHook& before_load) {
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
    if (const char* why = WhyLeftOut(path)) {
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
  if (const char* why = WhyNotPlayable(piece)) {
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
  if (!OpenAudioOutput()) {
    return false;  // the output says why
  }
  {
    std::lock_guard lock(music.mutex);
    music.piece = std::move(piece);
    music.ahead.assign(static_cast<size_t>(kAheadFrames) * kOutputChannels, 0);
    music.state = SynthState::Loading;
  }
  music.loader = std::thread(LoadSynth, soundfonts, std::move(before_load));
  Lib().Mix_HookMusic(RenderMusic, nullptr);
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
  DeletePlayerLocked();
  DropAheadLocked();
  if (music.synth != nullptr) {
    Lib().fluid_synth_all_sounds_off(music.synth, -1);
  }
  return true;
}

bool MidiClose() {
  // Unhooking waits for a running audio callback, so it must come before our own lock.
  if (music.hooked) {
    Lib().Mix_HookMusic(nullptr, nullptr);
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
