#include "audio/SoundfontSubset.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

namespace zelkor::audio {

namespace {

uint32_t U32(const char* p) {
  const auto* b = reinterpret_cast<const uint8_t*>(p);
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}
uint16_t U16(const char* p) {
  const auto* b = reinterpret_cast<const uint8_t*>(p);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}
void Put32(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(QByteArray& out, uint32_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}
void Set32(QByteArray& out, qsizetype at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Set16(QByteArray& out, qsizetype at, uint32_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The records of one chunk of the preset structure.
struct Records {
  const char* data = nullptr;
  size_t size = 0;  // of one record
  size_t count = 0;
  const char* operator[](size_t i) const { return data + i * size; }
};

constexpr uint16_t kInstrumentGen = 41;
constexpr uint16_t kKeyRangeGen = 43;
constexpr uint16_t kVelocityRangeGen = 44;
constexpr uint16_t kSampleGen = 53;
constexpr int64_t kPadPoints = 46;  // the zero points the format asks for after each sample

}  // namespace

// Builds the cut-down file into a SoundfontSubset.
class SubsetWriter {
 public:
  explicit SubsetWriter(SoundfontSubset& subset) : s_(subset) {}

  void Bytes(const QByteArray& bytes) {
    Add(SoundfontSubset::Segment::Built, s_.built_.size(), bytes.size());
    s_.built_ += bytes;
  }
  void FromOriginal(int64_t at, int64_t length) {
    Add(SoundfontSubset::Segment::Original, at, length);
  }
  void Zeros(int64_t length) { Add(SoundfontSubset::Segment::Zeros, 0, length); }
  // Patches a little-endian size already written among the built bytes.
  void PatchSize(qsizetype at, uint32_t value) { Set32(s_.built_, at, value); }
  qsizetype BuiltSize() const { return s_.built_.size(); }

 private:
  void Add(decltype(SoundfontSubset::Segment::From) from, int64_t source, int64_t length) {
    if (length <= 0) return;
    s_.segments_.push_back({s_.size_, length, from, source});
    s_.size_ += length;
  }
  SoundfontSubset& s_;
};

std::shared_ptr<const SoundfontSubset> SoundfontSubset::Make(
    const std::string& path, const std::vector<PiecePreset>& presets) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const int64_t file_size = file.size();
  QByteArray head = file.read(12);
  if (head.size() != 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "sfbk") return nullptr;
  QByteArray info;
  QByteArray pdta;
  int64_t smpl_at = -1;
  int64_t smpl_size = 0;
  // The three lists of the file: information, sample data and the preset structure.
  for (int64_t at = 12; at + 12 <= file_size;) {
    file.seek(at);
    const QByteArray list = file.read(12);
    if (list.size() != 12) return nullptr;
    const int64_t size = U32(list.constData() + 4);
    if (!list.startsWith("LIST") || size < 4 || at + 8 + size > file_size) return nullptr;
    const QByteArray type = list.mid(8, 4);
    if (type == "INFO" || type == "pdta") {
      file.seek(at);
      QByteArray whole = file.read(8 + size);
      if (whole.size() != 8 + size) return nullptr;
      (type == "INFO" ? info : pdta) = whole;
    } else if (type == "sdta") {
      for (int64_t sub = at + 12; sub + 8 <= at + 8 + size;) {
        file.seek(sub);
        const QByteArray chunk = file.read(8);
        if (chunk.size() != 8) return nullptr;
        const int64_t length = U32(chunk.constData() + 4);
        if (chunk.startsWith("smpl")) {
          smpl_at = sub + 8;
          smpl_size = length;
        }
        sub += 8 + length + (length & 1);
      }
    }
    at += 8 + size + (size & 1);
  }
  if (info.isEmpty() || pdta.isEmpty() || smpl_at < 0 || smpl_at + smpl_size > file_size) {
    return nullptr;
  }

  // The nine chunks of the preset structure, in their order.
  const char* const names[] = {"phdr", "pbag", "pmod", "pgen", "inst",
                               "ibag", "imod", "igen", "shdr"};
  const size_t sizes[] = {38, 4, 10, 4, 22, 4, 10, 4, 46};
  Records r[9];
  qsizetype at = 12;
  for (int i = 0; i < 9; ++i) {
    if (at + 8 > pdta.size() || pdta.mid(at, 4) != names[i]) return nullptr;
    const uint32_t length = U32(pdta.constData() + at + 4);
    if (at + 8 + static_cast<int64_t>(length) > pdta.size() || length % sizes[i] != 0 ||
        length / sizes[i] < 1) {
      return nullptr;
    }
    r[i] = {pdta.constData() + at + 8, sizes[i], length / sizes[i]};
    at += 8 + static_cast<qsizetype>(length);
  }
  const Records &phdr = r[0], &pbag = r[1], &pmod = r[2], &pgen = r[3], &inst = r[4], &ibag = r[5],
                &imod = r[6], &igen = r[7], &shdr = r[8];
  // Each list ends with a terminal record, which the one before it reads its end from.
  const auto bags = [](const Records& headers, size_t i, size_t offset, const Records& bag) {
    const size_t from = U16(headers[i] + offset);
    const size_t to = U16(headers[i + 1] + offset);
    return std::pair{from, std::min(std::max(from, to), bag.count - 1)};
  };
  const auto in_bounds = [](const Records& bag, size_t b, const Records& gen, const Records& mod) {
    return U16(bag[b]) <= U16(bag[b + 1]) && U16(bag[b + 1]) < gen.count &&
           U16(bag[b] + 2) <= U16(bag[b + 1] + 2) && U16(bag[b + 1] + 2) < mod.count;
  };

  // Whether a zone plays a note: the synthesizer picks a zone of a preset, and then one of its
  // instrument, by the key and velocity ranges the zone gives. It takes a key range only as a
  // zone's first generator and a velocity range only first or right after it, as the format
  // has them; a range anywhere else, or one that holds no value at all, is taken here to hold
  // every value, which keeps the zone whatever the synthesizer makes of it.
  const auto plays = [](const Records& bag, size_t b, const Records& gen, const Note& note) {
    size_t g = U16(bag[b]);
    const size_t end = U16(bag[b + 1]);
    const auto within = [&](uint16_t range_gen, int value) {
      if (g == end || U16(gen[g]) != range_gen) return true;
      const auto low = static_cast<uint8_t>(gen[g][2]);
      const auto high = static_cast<uint8_t>(gen[g][3]);
      ++g;
      return low > high || (low <= value && value <= high);
    };
    const bool key = within(kKeyRangeGen, note.Key);
    const bool velocity = within(kVelocityRangeGen, note.Velocity);
    return key && velocity;
  };

  // What is kept: the presets asked for, of their zones those that play any of the presets'
  // notes, the instruments those use, of their zones those that play any of the notes that
  // reach them, the samples those use and the samples those are linked to. A zone that plays
  // no note the piece has takes memory in the synthesizer for its settings and, once its preset
  // is chosen, for its sample data, and never sounds.
  // Marks which zones of one preset or instrument to keep, given the notes that reach it, and
  // adds the instruments or samples the kept zones point to, each with the notes that reach it
  // through them. A zone that points to nothing (the global zone, whose generators the others
  // start from) is kept. False when a zone points past the end.
  const auto used = [&](const Records& headers, size_t i, size_t offset, const Records& bag,
                        const Records& gen, const Records& mod, uint16_t index_gen, size_t count,
                        const std::vector<Note>& notes, std::vector<bool>& keep_zone,
                        std::map<size_t, std::set<Note>>& kept) {
    const auto [from, to] = bags(headers, i, offset, bag);
    for (size_t b = from; b < to; ++b) {
      if (!in_bounds(bag, b, gen, mod)) return false;
      std::vector<size_t> targets;
      for (size_t g = U16(bag[b]); g < U16(bag[b + 1]); ++g) {
        if (U16(gen[g]) != index_gen) continue;
        if (U16(gen[g] + 2) + size_t{1} >= count) return false;
        targets.push_back(U16(gen[g] + 2));
      }
      std::vector<Note> reaching;
      std::copy_if(notes.begin(), notes.end(), std::back_inserter(reaching),
                   [&](const Note& note) { return plays(bag, b, gen, note); });
      keep_zone[b] = targets.empty() || !reaching.empty();
      if (reaching.empty()) continue;
      for (size_t target : targets) kept[target].insert(reaching.begin(), reaching.end());
    }
    return true;
  };
  std::vector<bool> keep_pbag(pbag.count, false);
  std::vector<bool> keep_ibag(ibag.count, false);
  std::vector<size_t> kept_presets;
  std::map<size_t, std::set<Note>> kept_instruments;
  for (size_t p = 0; p + 1 < phdr.count; ++p) {
    const PresetNumber number{U16(phdr[p] + 22), U16(phdr[p] + 20)};
    const auto asked = std::lower_bound(
        presets.begin(), presets.end(), number,
        [](const PiecePreset& preset, const PresetNumber& n) { return preset.Number < n; });
    if (asked == presets.end() || asked->Number != number) continue;
    kept_presets.push_back(p);
    if (!used(phdr, p, 24, pbag, pgen, pmod, kInstrumentGen, inst.count, asked->Notes, keep_pbag,
              kept_instruments)) {
      return nullptr;
    }
  }
  if (kept_presets.empty()) return nullptr;
  std::map<size_t, std::set<Note>> samples_used;
  for (const auto& [i, notes] : kept_instruments) {
    if (!used(inst, i, 20, ibag, igen, imod, kSampleGen, shdr.count,
              std::vector<Note>(notes.begin(), notes.end()), keep_ibag, samples_used)) {
      return nullptr;
    }
  }
  std::set<size_t> kept_samples;
  for (const auto& entry : samples_used) kept_samples.insert(entry.first);
  for (std::vector<size_t> open(kept_samples.begin(), kept_samples.end()); !open.empty();) {
    const size_t s = open.back();
    open.pop_back();
    const uint16_t type = U16(shdr[s] + 44);
    const size_t link = U16(shdr[s] + 42);
    if ((type & 0x0E) != 0 && link + 1 < shdr.count && kept_samples.insert(link).second) {
      open.push_back(link);
    }
  }
  std::vector<size_t> instruments;
  instruments.reserve(kept_instruments.size());
  for (const auto& entry : kept_instruments) instruments.push_back(entry.first);
  const auto renumber = [](const auto& kept) {
    std::map<size_t, size_t> to;
    for (size_t old : kept) to.emplace(old, to.size());
    return to;
  };
  const std::map<size_t, size_t> new_instrument = renumber(instruments);
  const std::map<size_t, size_t> new_sample = renumber(kept_samples);

  auto subset = std::make_shared<SoundfontSubset>();
  subset->path_ = path;
  SubsetWriter out(*subset);
  QByteArray start = "RIFF";
  Put32(start, 0);  // patched at the end
  start += "sfbk";
  start += info;
  const qsizetype sdta_size_at = start.size() + 4;
  start += "LIST";
  Put32(start, 0);
  start += "sdtasmpl";
  Put32(start, 0);
  out.Bytes(start);

  // The samples' data, one after another, each followed by its zero points.
  QByteArray samples;
  int64_t points = 0;
  for (size_t s : kept_samples) {
    QByteArray header(shdr[s], 46);
    const int64_t from = U32(shdr[s] + 20);
    const int64_t to = std::max<int64_t>(from, U32(shdr[s] + 24));
    if ((U16(shdr[s] + 44) & 0x8000) == 0) {  // not a sample of a sound card's memory
      if (2 * to > smpl_size) return nullptr;
      out.FromOriginal(smpl_at + 2 * from, 2 * (to - from));
      out.Zeros(2 * kPadPoints);
      const auto moved = [&](int64_t point) {
        return static_cast<uint32_t>(std::max<int64_t>(0, point - from + points));
      };
      Set32(header, 20, moved(from));
      Set32(header, 24, moved(to));
      Set32(header, 28, moved(U32(shdr[s] + 28)));
      Set32(header, 32, moved(U32(shdr[s] + 32)));
      points += to - from + kPadPoints;
    }
    const auto link = new_sample.find(U16(shdr[s] + 42));
    Set16(header, 42, link != new_sample.end() ? link->second : 0);
    samples += header;
  }
  const auto smpl_bytes = static_cast<uint32_t>(2 * points);

  // The preset structure of what is kept, with its indexes renumbered.
  QByteArray hdr[9];
  const auto copy_zone = [](const Records& bag, size_t b, const Records& gen, const Records& mod,
                            QByteArray& bags_out, QByteArray& gens_out, QByteArray& mods_out,
                            uint16_t index_gen, const std::map<size_t, size_t>& renumbered) {
    Put16(bags_out, static_cast<uint32_t>(gens_out.size() / 4));
    Put16(bags_out, static_cast<uint32_t>(mods_out.size() / 10));
    for (size_t g = U16(bag[b]); g < U16(bag[b + 1]); ++g) {
      QByteArray record(gen[g], 4);
      if (U16(gen[g]) == index_gen) Set16(record, 2, renumbered.at(U16(gen[g] + 2)));
      gens_out += record;
    }
    for (size_t m = U16(bag[b] + 2); m < U16(bag[b + 1] + 2); ++m)
      mods_out += QByteArray(mod[m], 10);
  };
  // The headers kept of presets or instruments, each with its zones.
  const auto copy_headers = [&](const std::vector<size_t>& kept, const Records& headers,
                                size_t offset, const Records& bag, const Records& gen,
                                const Records& mod, const std::vector<bool>& keep_zone, int out,
                                uint16_t index_gen, const std::map<size_t, size_t>& renumbered) {
    for (size_t i : kept) {
      QByteArray record(headers[i], static_cast<qsizetype>(headers.size));
      Set16(record, static_cast<qsizetype>(offset), static_cast<uint32_t>(hdr[out + 1].size() / 4));
      hdr[out] += record;
      const auto [from, to] = bags(headers, i, offset, bag);
      for (size_t b = from; b < to; ++b) {
        if (!keep_zone[b]) continue;
        copy_zone(bag, b, gen, mod, hdr[out + 1], hdr[out + 3], hdr[out + 2], index_gen,
                  renumbered);
      }
    }
  };
  copy_headers(kept_presets, phdr, 24, pbag, pgen, pmod, keep_pbag, 0, kInstrumentGen,
               new_instrument);
  copy_headers(instruments, inst, 20, ibag, igen, imod, keep_ibag, 4, kSampleGen, new_sample);
  // The terminal records.
  QByteArray eop = QByteArray("EOP").leftJustified(20, '\0') + QByteArray(18, '\0');
  Set16(eop, 24, static_cast<uint32_t>(hdr[1].size() / 4));
  hdr[0] += eop;
  QByteArray eoi = QByteArray("EOI").leftJustified(20, '\0') + QByteArray(2, '\0');
  Set16(eoi, 20, static_cast<uint32_t>(hdr[5].size() / 4));
  hdr[4] += eoi;
  for (int bag : {1, 5}) {
    Put16(hdr[bag], static_cast<uint32_t>(hdr[bag + 2].size() / 4));
    Put16(hdr[bag], static_cast<uint32_t>(hdr[bag + 1].size() / 10));
  }
  for (int mod : {2, 6}) hdr[mod] += QByteArray(10, '\0');
  for (int gen : {3, 7}) hdr[gen] += QByteArray(4, '\0');
  hdr[8] = samples + QByteArray("EOS").leftJustified(46, '\0');

  QByteArray structure = "LIST";
  Put32(structure, 0);
  structure += "pdta";
  for (int i = 0; i < 9; ++i) {
    structure += names[i];
    Put32(structure, static_cast<uint32_t>(hdr[i].size()));
    structure += hdr[i];
  }
  Set32(structure, 4, static_cast<uint32_t>(structure.size() - 8));
  out.Bytes(structure);
  out.PatchSize(4, static_cast<uint32_t>(subset->size_ - 8));
  out.PatchSize(sdta_size_at, 12 + smpl_bytes);
  out.PatchSize(sdta_size_at + 12, smpl_bytes);
  return subset;
}

bool SoundfontSubset::Read(QFile& original, int64_t offset, char* out, int64_t count) const {
  if (offset < 0 || count < 0 || offset + count > size_) return false;
  auto segment = std::upper_bound(segments_.begin(), segments_.end(), offset,
                                  [](int64_t at, const Segment& s) { return at < s.At; });
  for (--segment; count > 0; ++segment) {
    const int64_t skip = offset - segment->At;
    const int64_t n = std::min(count, segment->Length - skip);
    switch (segment->From) {
      case Segment::Built:
        std::memcpy(out, built_.constData() + segment->Source + skip, static_cast<size_t>(n));
        break;
      case Segment::Original:
        if (!original.seek(segment->Source + skip) || original.read(out, n) != n) return false;
        break;
      case Segment::Zeros:
        std::memset(out, 0, static_cast<size_t>(n));
        break;
    }
    out += n;
    offset += n;
    count -= n;
  }
  return true;
}

}  // namespace zelkor::audio
