// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

// The text of an INI file, read and edited the way the Windows profile functions do it, so
// that files made by the Windows game read the same here and keep their shape when written.
// QSettings and the common INI libraries rewrite the whole file (sorted keys, dropped
// comments, escaped values); this editor changes only the lines it must and keeps every other
// byte, line endings included.
//
// Reading: section and key names match without regard to case; blanks around names and
// values, and one pair of matching quotes around a value, are not part of them; the first
// matching section and key win. Writing: an existing key gets its new value on its own line, a
// missing key goes after the last key of its section, a missing section at the end; new lines
// end in CR LF.
//
// A file that starts with a UTF-16 byte-order mark (either byte order) is read and written in
// UTF-16, as the profile functions do; its texts are UTF-8 here.
class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string_view bytes);

  // False for bytes that this editor cannot write back as they came: a UTF-16 mark followed by
  // what is not UTF-16 (an odd number of bytes, half of a surrogate pair). Such a file is
  // never to be replaced.
  static bool Readable(std::string_view bytes);
  bool IsUtf16() const { return encoding_ != Encoding::Bytes; }

  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  std::string Bytes() const;

  // How a value is written so that reading gives it back exactly: in quotes when it has blanks
  // at either end or is itself wrapped in a pair of quotes. Line breaks cannot be stored and
  // become blanks.
  static std::string StoredForm(std::string_view value);

 private:
  enum class Kind : uint8_t { Heading, Key, Other };
  // A heading or key line, or a run of other lines (blank lines, comments, junk) that are
  // never looked at. Texts live in buffer_, so a line costs a few bytes whatever it holds.
  struct Line {
    std::size_t Begin = 0;
    std::size_t Size = 0;  // without the line end; a run of other lines includes theirs
    Kind Type = Kind::Other;
    uint8_t EndSize = 0;    // 0 (last line), 1 (CR or LF) or 2 (CR LF)
    char End = 0;           // the end of size 1
    uint32_t NameHash = 0;  // of a heading's or key's name, to pass over most lines quickly
  };
  struct Found {
    std::size_t Section = 0;  // index of the section's heading line
    std::size_t End = 0;      // one past the section's last line
  };

  std::string_view TextOf(const Line& line) const {
    return {buffer_.data() + line.Begin, line.Size};
  }
  Line Classified(std::size_t begin, std::size_t size, uint8_t endSize, char end) const;
  Line Appended(std::string_view text);
  std::optional<Found> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(const Found& section, std::string_view key) const;
  void EndLastLine();

  enum class Encoding : uint8_t { Bytes, Utf16Le, Utf16Be };
  Encoding encoding_ = Encoding::Bytes;
  std::string bom_;     // a UTF-8 byte-order mark at the start, kept as it is
  std::string buffer_;  // the file's bytes after the mark, then the texts of edited lines
  std::vector<Line> lines_;
};

}  // namespace zelkor
