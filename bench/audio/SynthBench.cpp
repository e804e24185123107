// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The music's synthesizer, setting by setting: the game's piece rendered in full, as the game
// renders it (blocks of the output's chunk size, 16-bit stereo at the output's rate), once with
// the game's settings and once with each alternative. For each it prints the processor time per
// second of music, the most voices sounding at once, the loudness (RMS, dB below full scale),
// the share of the energy above 10 kHz, how far the samples are from the group's first row and
// the level of each octave band against it, so that a change that saves time can be heard as the
// same or not. Before the table: the upsampler alone, and each in a process of its own: the music
// alone, playing in real time through the game's audio code and SDL's dummy output (the floor of
// the game's music), the output alone without a synthesizer (the audio libraries' fixed cost),
// and the synthesizer's memory with the soundfont loaded as the game loads it.
// With --to-disk FILE it writes the piece as the game plays it through SDL's disk output, and
// with --compare BEFORE AFTER it sets two such recordings side by side.
#include <fluidsynth.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <semaphore>
#include <string>
#include <vector>

#include "audio/Midi.h"
#include "audio/Output.h"
#include "audio/SynthSettings.h"
#include "audio/Upsampler.h"
#include "bench/ProcStatus.h"

namespace {

using zelkor::audio::kOutputChannels;
using zelkor::audio::kOutputChunkFrames;
using zelkor::audio::kOutputRate;

struct Variant {
  const char* Name;
  std::function<void(fluid_settings_t*)> Settings;
  std::function<void(fluid_synth_t*)> Synth;
};

struct Rendering {
  double CpuMsPerSecond = 0;
  int PeakVoices = 0;
  double Seconds = 0;
  std::vector<int16_t> Samples;  // interleaved stereo
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One chunk of the output: through the game's own path when the synthesizer runs at its rate,
// straight from the synthesizer, rounded the same way, when a variant runs it at the output's.
void RenderChunk(fluid_synth_t* synth, double rate, zelkor::audio::HalfRateUpsampler& upsampler,
                 std::vector<int16_t>& block) {
  if (rate == zelkor::audio::kSynthRate) {
    zelkor::audio::RenderSynth(synth, upsampler, block.data(), kOutputChunkFrames);
    return;
  }
  std::vector<float> out(block.size());
  fluid_synth_write_float(synth, kOutputChunkFrames, out.data(), 0, kOutputChannels, out.data(), 1,
                          kOutputChannels);
  for (size_t i = 0; i < out.size(); ++i) {
    block[i] = zelkor::audio::SynthToPcm(out[i]);
  }
}

bool Render(const Variant& variant, const std::vector<char>& piece, const char* soundfont,
            Rendering& out) {
  fluid_settings_t* settings = new_fluid_settings();
  zelkor::audio::ConfigureSynth(settings);
  if (variant.Settings) variant.Settings(settings);
  double rate = 0;
  fluid_settings_getnum(settings, "synth.sample-rate", &rate);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (synth == nullptr || zelkor::audio::LoadSoundfont(synth, soundfont) == FLUID_FAILED) {
    return false;
  }
  if (variant.Synth) variant.Synth(synth);
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add_mem(player, piece.data(), piece.size());
  fluid_player_play(player);
  zelkor::audio::HalfRateUpsampler upsampler;
  constexpr double kMostSeconds = 600;
  std::vector<int16_t> block(static_cast<size_t>(kOutputChunkFrames) * kOutputChannels);
  double cpu = 0;
  int frames = 0;
  // The piece, and two seconds after its last event for the notes to die away.
  int tail = 2 * kOutputRate;
  while (tail > 0 && frames < kMostSeconds * kOutputRate) {
    const double start = ThreadCpuSeconds();
    RenderChunk(synth, rate, upsampler, block);
    cpu += ThreadCpuSeconds() - start;
    out.PeakVoices = std::max(out.PeakVoices, fluid_synth_get_active_voice_count(synth));
    out.Samples.insert(out.Samples.end(), block.begin(), block.end());
    frames += kOutputChunkFrames;
    if (fluid_player_get_status(player) == FLUID_PLAYER_DONE) tail -= kOutputChunkFrames;
  }
  out.Seconds = static_cast<double>(frames) / kOutputRate;
  out.CpuMsPerSecond = cpu * 1e3 / out.Seconds;
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return true;
}

double RmsDb(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return 10 * std::log10(sum / static_cast<double>(samples.size()) / (32768.0 * 32768.0));
}

void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> v = 1;
      for (size_t k = 0; k < len / 2; ++k, v *= w) {
        const auto even = a[i + k];
        const auto odd = a[i + k + len / 2] * v;
        a[i + k] = even + odd;
        a[i + k + len / 2] = even - odd;
      }
    }
  }
}

// The level of each octave band from 31 Hz to 16 kHz, in dB, averaged over windows of the mono
// mix, and the share of everything above 10 kHz in the whole, in dB: what a lower synthesizer
// rate could lose.
constexpr int kBands = 10;
struct Spectrum {
  std::vector<double> Bands;
  double Above10kDb = 0;
};

Spectrum SpectrumOf(const std::vector<int16_t>& samples) {
  constexpr size_t kWindow = 8192;
  std::vector<double> energy(kBands, 1e-30);
  double total = 1e-30;
  double above = 1e-30;
  const size_t frames = samples.size() / kOutputChannels;
  for (size_t start = 0; start + kWindow <= frames; start += kWindow) {
    std::vector<std::complex<double>> a(kWindow);
    for (size_t i = 0; i < kWindow; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kWindow);
      a[i] = hann * (samples[2 * (start + i)] + samples[2 * (start + i) + 1]) / 65536.0;
    }
    Fft(a);
    for (size_t k = 1; k < kWindow / 2; ++k) {
      const double hz = static_cast<double>(k) * kOutputRate / kWindow;
      const int band = static_cast<int>(std::floor(std::log2(hz / 22.0)));
      if (band >= 0 && band < kBands) energy[static_cast<size_t>(band)] += std::norm(a[k]);
      total += std::norm(a[k]);
      if (hz > 10000) above += std::norm(a[k]);
    }
  }
  Spectrum spectrum;
  for (double e : energy) spectrum.Bands.push_back(10 * std::log10(e));
  spectrum.Above10kDb = 10 * std::log10(above / total);
  return spectrum;
}

// How far a rendering is from the reference, sample by sample: the level of their difference
// against the reference's own, in dB, at the delay (within 64 frames, found over the first ten
// seconds) that brings them closest. Below some -30 dB a change is hard to hear at all.
double DifferenceDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& other) {
  const auto frames =
      static_cast<std::ptrdiff_t>(std::min(reference.size(), other.size()) / kOutputChannels);
  const auto energy = [&](std::ptrdiff_t lag, std::ptrdiff_t upto) {
    double difference = 0;
    for (std::ptrdiff_t i = 64; i + 64 < upto; ++i) {
      for (std::ptrdiff_t c = 0; c < kOutputChannels; ++c) {
        const double d = static_cast<double>(reference[static_cast<size_t>(2 * i + c)]) -
                         other[static_cast<size_t>(2 * (i + lag) + c)];
        difference += d * d;
      }
    }
    return difference;
  };
  std::ptrdiff_t best = 0;
  double least = -1;
  const std::ptrdiff_t search = std::min<std::ptrdiff_t>(frames, std::ptrdiff_t{10} * kOutputRate);
  for (std::ptrdiff_t lag = -64; lag <= 64; ++lag) {
    const double e = energy(lag, search);
    if (least < 0 || e < least) {
      least = e;
      best = lag;
    }
  }
  double signal = 1e-30;
  for (std::ptrdiff_t i = 64; i + 64 < frames; ++i) {
    for (std::ptrdiff_t c = 0; c < kOutputChannels; ++c) {
      const double r = reference[static_cast<size_t>(2 * i + c)];
      signal += r * r;
    }
  }
  return 10 * std::log10(std::max(energy(best, frames), 1e-30) / signal);
}

double ResidentMB() { return zelkor::bench::StatusMB("self", "VmRSS:"); }
double PeakMB() { return zelkor::bench::StatusMB("self", "VmHWM:"); }

// What the synthesizer itself holds in memory with the game's settings and this soundfont,
// loaded whole as the game loads it, measured in a process of its own (this program run
// again), which loads nothing else: step by step, the resident memory each step adds (the
// settings, the synthesizer, the soundfont loaded, then ten seconds of the piece, when its
// instruments' samples are in), and the peak. The settings and the synthesizer cost what they
// cost whatever the soundfont: the first synthesizer of a process also sets up the library's
// tables and the instrument library it brings along.
int SynthMemory(const char* soundfont) {
  std::ifstream file(ZELKOR_MUSIC_FILE, std::ios::binary);
  const std::vector<char> piece{std::istreambuf_iterator<char>(file), {}};
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
  const double before = ResidentMB();
  double last = before;
  std::string steps;
  const auto step = [&](const char* name) {
    const double now = ResidentMB();
    char figure[64];
    std::snprintf(figure, sizeof figure, "%s%s %+.1f", steps.empty() ? "" : ", ", name, now - last);
    steps += figure;
    last = now;
  };
  fluid_settings_t* settings = new_fluid_settings();
  zelkor::audio::ConfigureSynth(settings);
  step("settings");
  fluid_synth_t* synth = new_fluid_synth(settings);
  step("synthesizer");
  if (zelkor::audio::LoadSoundfont(synth, soundfont) == FLUID_FAILED) return 1;
  step("soundfont");
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add_mem(player, piece.data(), piece.size());
  fluid_player_play(player);
  zelkor::audio::HalfRateUpsampler upsampler;
  std::vector<int16_t> block(static_cast<size_t>(kOutputChunkFrames) * kOutputChannels);
  for (int frames = 0; frames < 10 * kOutputRate; frames += kOutputChunkFrames) {
    zelkor::audio::RenderSynth(synth, upsampler, block.data(), kOutputChunkFrames);
  }
  step("10 s of the piece");
  std::printf("synthesizer memory, %-36s %+5.1f MB resident (%s; peak %+.1f MB)\n",
              "the soundfont as the game loads it:", last - before, steps.c_str(),
              PeakMB() - before);
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return 0;
}

// The private (unshared) part of this process's memory in MB: Private_Clean + Private_Dirty.
double PrivateMB() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string key;
  double kb = 0;
  double sum = 0;
  while (rollup >> key) {
    if ((key == "Private_Clean:" || key == "Private_Dirty:") && rollup >> kb) sum += kb;
    rollup.ignore(1 << 12, '\n');
  }
  return sum / 1024;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The floor of the game's music: the program's own audio code alone, in a process of its own
// (this program run again) that loads nothing else, playing the piece in real time through
// SDL's dummy output as the start-up benchmark's game does. What the game costs beyond this
// while its music plays is the game's. With `music` false, the libraries' fixed cost: the same
// libraries loaded and the same output open and running, with no synthesizer behind it.
int PlayAlone(double seconds, bool music) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const double before_peak = PeakMB();
  const double before_private = PrivateMB();
  if (music) {
    if (!zelkor::audio::MidiOpen(nullptr, ZELKOR_MUSIC_FILE) || !zelkor::audio::MidiPlay()) {
      std::printf("the music alone: could not play\n");
      return 1;
    }
  } else if (!zelkor::audio::OpenAudioOutput()) {
    std::printf("the output alone: could not open\n");
    return 1;
  }
  // Past the soundfont's load, then measured.
  timespec settle{1, 0};
  nanosleep(&settle, nullptr);
  const double cpu0 = ProcessCpuSeconds();
  timespec wait{static_cast<time_t>(seconds), 0};
  nanosleep(&wait, nullptr);
  const double used = ProcessCpuSeconds() - cpu0;
  std::printf("%s: %.2f %% of one core, peak %+.1f MB, private %+.1f MB over a bare process\n",
              music ? "the music alone (libraries, output, synthesizer, the piece in real time)"
                    : "the output alone (the libraries loaded, the output running, no synthesizer)",
              100 * used / seconds, PeakMB() - before_peak, PrivateMB() - before_private);
  zelkor::audio::MidiClose();
  zelkor::audio::CloseAudioOutput();
  return 0;
}

// The upsampler alone: processor time per second of music to bring a stereo tone from the
// synthesizer's rate to the output's, a buffer of the output at a time as the game does; the
// least of five runs of ten seconds each.
double UpsamplerMsPerSecond() {
  constexpr int kSeconds = 10;
  std::vector<float> in(static_cast<size_t>(zelkor::audio::kSynthRate) * kSeconds *
                        kOutputChannels);
  for (size_t i = 0; i < in.size(); ++i) {
    const size_t frame_index = i / kOutputChannels;
    const auto frame = static_cast<double>(frame_index);
    in[i] =
        static_cast<float>(0.3 * std::sin(2 * M_PI * 440.0 * frame / zelkor::audio::kSynthRate));
  }
  std::vector<int16_t> out(static_cast<size_t>(kOutputChunkFrames) * kOutputChannels);
  double least = -1;
  for (int run = 0; run < 5; ++run) {
    zelkor::audio::HalfRateUpsampler upsampler;
    const double start = ThreadCpuSeconds();
    size_t used = 0;
    while ((used + kOutputChunkFrames / 2) * kOutputChannels <= in.size()) {
      upsampler.Run(in.data() + used * kOutputChannels, out.data(), kOutputChunkFrames);
      used += kOutputChunkFrames / 2;
    }
    const double ms = (ThreadCpuSeconds() - start) * 1e3 / kSeconds;
    if (least < 0 || ms < least) least = ms;
  }
  return least;
}

// The game's piece played once through the game's audio code into SDL's disk output, written
// to `path` as raw 16-bit stereo frames at the output's rate, faster than real time.
int PlayToDisk(const char* path) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path, 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  std::binary_semaphore ended(0);
  if (!zelkor::audio::MidiOpen([&] { ended.release(); }, ZELKOR_MUSIC_FILE) ||
      !zelkor::audio::MidiPlay()) {
    std::printf("the piece to disk: could not play\n");
    return 1;
  }
  const bool done = ended.try_acquire_for(std::chrono::minutes(5));
  zelkor::audio::MidiClose();
  zelkor::audio::CloseAudioOutput();
  return done ? 0 : 1;
}

std::vector<int16_t> ReadRaw(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t) / 2 * 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

// Two recordings of the output set side by side from their first sound on: loudness, octave
// bands, the difference of their samples and where they first differ.
int CompareRecordings(const char* before_path, const char* after_path) {
  std::vector<std::vector<int16_t>> recordings;
  for (const char* path : {before_path, after_path}) {
    std::vector<int16_t> samples = ReadRaw(path);
    // From the first whole frame with a sound in it.
    const auto first =
        std::find_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) > 2; });
    const auto from = (first - samples.begin()) / kOutputChannels * kOutputChannels;
    samples.erase(samples.begin(), samples.begin() + from);
    recordings.push_back(std::move(samples));
  }
  const size_t common = std::min(recordings[0].size(), recordings[1].size());
  size_t first_difference = common;
  for (size_t i = 0; i < common; ++i) {
    if (recordings[0][i] != recordings[1][i]) {
      first_difference = i;
      break;
    }
  }
  const Spectrum a = SpectrumOf(recordings[0]);
  const Spectrum b = SpectrumOf(recordings[1]);
  std::printf(
      "before: %.3f s from its first sound to the end notice, RMS %.2f dB; after: %.3f s, RMS %.2f "
      "dB\n",
      static_cast<double>(recordings[0].size()) / kOutputChannels / kOutputRate,
      RmsDb(recordings[0]),
      static_cast<double>(recordings[1].size()) / kOutputChannels / kOutputRate,
      RmsDb(recordings[1]));
  std::printf("octave bands 31 Hz..16 kHz, after against before, dB:");
  for (int band = 0; band < kBands; ++band) {
    std::printf(" %+5.2f", b.Bands[static_cast<size_t>(band)] - a.Bands[static_cast<size_t>(band)]);
  }
  std::printf("\n");
  if (first_difference == common) {
    std::printf("the samples are the same over the %.1f s both hold\n",
                static_cast<double>(common) / kOutputChannels / kOutputRate);
  } else {
    std::printf("the samples first differ %.3f s in; their difference is %.1f dB under the sound\n",
                static_cast<double>(first_difference) / kOutputChannels / kOutputRate,
                DifferenceDb(recordings[0], recordings[1]));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--play-alone") return PlayAlone(20, true);
  if (argc == 2 && std::string(argv[1]) == "--output-alone") return PlayAlone(20, false);
  if (argc == 3 && std::string(argv[1]) == "--to-disk") return PlayToDisk(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "--compare") {
    return CompareRecordings(argv[2], argv[3]);
  }
  if (argc == 3 && std::string(argv[1]) == "--memory") {
    return SynthMemory(argv[2]);
  }
  const char* soundfont = argc > 1 ? argv[1] : "/usr/share/sounds/sf2/default-GM.sf2";
  std::ifstream file(ZELKOR_MUSIC_FILE, std::ios::binary);
  const std::vector<char> piece{std::istreambuf_iterator<char>(file), {}};
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
  // The synthesizer's own defaults, which the game used before it chose its settings, and each
  // setting changed from them alone, all at the output's rate.
  const auto defaults = [](fluid_settings_t* s) {
    fluid_settings_setnum(s, "synth.sample-rate", kOutputRate);
    fluid_settings_setint(s, "synth.reverb.active", 1);
    fluid_settings_setint(s, "synth.chorus.active", 1);
    fluid_settings_setint(s, "synth.polyphony", 256);
  };
  const auto with = [](const std::function<void(fluid_settings_t*)>& base, const char* name,
                       int value) {
    return [base, name, value](fluid_settings_t* s) {
      if (base) base(s);
      fluid_settings_setint(s, name, value);
    };
  };
  const auto interpolation = [](int method) {
    return [method](fluid_synth_t* s) { fluid_synth_set_interp_method(s, -1, method); };
  };
  const auto fourth = interpolation(FLUID_INTERP_4THORDER);
  // Then the game's settings, first as they were at the output's rate, and each change from
  // them alone.
  const std::function<void(fluid_settings_t*)> game;
  const auto full_rate = [](fluid_settings_t* s) {
    fluid_settings_setnum(s, "synth.sample-rate", kOutputRate);
  };
  struct Group {
    const char* Title;
    std::vector<Variant> Variants;  // the first is the reference of the others
  };
  const std::vector<Group> groups = {
      {"from the synthesizer's defaults, at 44.1 kHz",
       {
           {"the synthesizer's defaults", defaults, fourth},
           {"  reverb off", with(defaults, "synth.reverb.active", 0), fourth},
           {"  chorus off", with(defaults, "synth.chorus.active", 0), fourth},
           {"  polyphony 32", with(defaults, "synth.polyphony", 32), fourth},
           {"  polyphony 24", with(defaults, "synth.polyphony", 24), fourth},
           {"  linear interpolation", defaults, interpolation(FLUID_INTERP_LINEAR)},
       }},
      {"the synthesizer's rate: the output's, or half of it and doubled",
       {
           {"the game's settings at 44.1 kHz", full_rate, {}},
           {"the game's settings", game, {}},
       }},
      {"from the game's settings",
       {
           {"the game's settings", game, {}},
           {"  chorus off", with(game, "synth.chorus.active", 0), {}},
           {"  polyphony 24", with(game, "synth.polyphony", 24), {}},
           {"  polyphony 16", with(game, "synth.polyphony", 16), {}},
           {"  linear interpolation", game, interpolation(FLUID_INTERP_LINEAR)},
           {"  7th-order interpolation", game, interpolation(FLUID_INTERP_7THORDER)},
       }},
  };
  std::printf("soundfont %s, piece %s (%zu bytes)\n", soundfont, ZELKOR_MUSIC_FILE, piece.size());
  std::printf("the upsampler alone, %d to %d Hz: %.3f ms per second of music\n",
              zelkor::audio::kSynthRate, kOutputRate, UpsamplerMsPerSecond());
  std::fflush(stdout);
  for (const char* what : {"--play-alone", "--output-alone"}) {
    std::fflush(stdout);
    if (std::system((std::string("'") + argv[0] + "' " + what).c_str()) != 0) {
      std::printf("%s: could not be measured\n", what);
    }
  }
  std::fflush(stdout);
  if (std::system((std::string("'") + argv[0] + "' --memory '" + soundfont + "'").c_str()) != 0) {
    std::printf("synthesizer memory: could not be measured\n");
  }
  for (const Group& group : groups) {
    std::printf("\n%s\n%-32s %6s %6s %6s %6s %6s  %s\n", group.Title, "settings", "ms/s", "voices",
                "RMS dB", ">10kHz", "diff", "octave bands 31 Hz..16 kHz, dB against the first row");
    Rendering reference;
    Spectrum reference_spectrum;
    for (const Variant& variant : group.Variants) {
      Rendering r;
      if (!Render(variant, piece, soundfont, r)) {
        std::printf("%-32s could not load the soundfont\n", variant.Name);
        return 1;
      }
      const Spectrum spectrum = SpectrumOf(r.Samples);
      const bool first = reference.Samples.empty();
      if (first) {
        reference = r;
        reference_spectrum = spectrum;
      }
      std::printf("%-32s %6.2f %6d %6.2f %6.1f ", variant.Name, r.CpuMsPerSecond, r.PeakVoices,
                  RmsDb(r.Samples), spectrum.Above10kDb);
      if (first) {
        std::printf("%6s ", "");
      } else {
        if (r.Samples == reference.Samples) {
          std::printf("%6s ", "same");
        } else {
          std::printf("%6.1f ", DifferenceDb(reference.Samples, r.Samples));
        }
      }
      for (int b = 0; b < kBands; ++b) {
        std::printf(" %+5.1f", spectrum.Bands[static_cast<size_t>(b)] -
                                   reference_spectrum.Bands[static_cast<size_t>(b)]);
      }
      std::printf("\n");
    }
  }
  return 0;
}
