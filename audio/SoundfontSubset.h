#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/Smf.h"

namespace zelkor::audio {

// A SoundFont 2 file cut down to some of its presets, the instruments they use and the samples
// those use, laid out as a file of its own: what the synthesizer builds from a soundfont's
// presets takes memory for every zone of every instrument, whether it ever plays or not. Only
// the file's structure is held in memory; the samples are read from the original file when
// read from this one.
class SoundfontSubset {
 public:
  // Keeps of each preset only the zones that play one of its notes, and of each instrument only
  // those that play one of the notes that reach it. Nothing when the file is not a SoundFont 2
  // file this can cut (a RIFF "sfbk" file with its sample data and a well-formed preset
  // structure), or holds none of the presets. The presets are sorted by number.
  static std::shared_ptr<const SoundfontSubset> Make(const std::string& path,
                                                     const std::vector<PiecePreset>& presets);

  const std::string& Path() const { return path_; }
  int64_t Size() const { return size_; }
  // Reads `count` bytes at `offset` of the cut-down file, taking sample data from `original`,
  // the file at Path(), opened for reading. False past the end or when the original fails.
  bool Read(QFile& original, int64_t offset, char* out, int64_t count) const;

 private:
  // A run of the cut-down file: from the bytes built here, from the original, or zeros.
  struct Segment {
    int64_t At = 0;  // in the cut-down file
    int64_t Length = 0;
    enum { Built, Original, Zeros } From = Built;
    int64_t Source = 0;  // offset in built_ or in the original
  };

  std::string path_;
  QByteArray built_;
  std::vector<Segment> segments_;
  int64_t size_ = 0;

  friend class SubsetWriter;
};

}  // namespace zelkor::audio
