// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scores/IniText.h"

#include <algorithm>
#include <initializer_list>

#include "scores/ProfileText.h"

namespace zelkor {
namespace {

// Splits an INI text into lines that point into one buffer, looks up and edits values by section
// and key, and joins the lines up again. The constructor decodes UTF-16 to UTF-8, takes off a
// UTF-8 mark and classifies the lines; Bytes undoes those steps in reverse. Value and SetValue
// both search with FindSection, then FindKey. An edit never changes old text in buffer_: Appended
// adds the new text at its end and a Line is pointed at it, so the offsets of all other lines stay
// valid. Views into buffer_, however, hold only until the next append.
constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kNewLine = "\r\n";

std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  // For a text of blanks alone, first is npos, and substr would throw.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool QuotedPair(std::string_view s) {
  // The size test keeps a lone quote from counting as both ends of a pair.
  return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

// Only ASCII letters are folded; the bytes of other UTF-8 characters must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

// The name of a section heading "[name]", or nothing for any other line.
std::optional<std::string_view> HeadingName(std::string_view line) {
  const std::string_view t = Trimmed(line);
  if (!t.starts_with('[')) return std::nullopt;
  const std::size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Text after the bracket is ignored and blanks inside it are trimmed, so "[ Main ] x" gives
  // "Main".
  return Trimmed(t.substr(1, close - 1));
}

// The key of a "key=value" line, or nothing when the line has no "=".
std::optional<std::string_view> KeyName(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trimmed(line.substr(0, eq));
}

// FNV-1a over the name without regard to case.
uint32_t NameHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  // Folding case here as SameName does gives equal names equal hashes, without which the searches
  // would miss them. The cast keeps bytes above 0x7F from being sign-extended.
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(Lower(c))) * 16777619u;
  return hash;
}

// The parts one after the other, appended to one string sized for them all.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  // The result owns its bytes, so parts may point into buffer_ even when the result is then
  // appended to it.
  std::string joined;
  joined.reserve(size);
  for (const std::string_view part : parts) joined += part;
  return joined;
}

std::string ReadValue(std::string_view line) {
  // The line must hold a "=". The first one ends the key, so "a=b=c" has the value "b=c".
  std::string_view v = Trimmed(line.substr(line.find('=') + 1));
  // Trimming came first, so blanks inside the quotes survive.
  if (QuotedPair(v)) v = v.substr(1, v.size() - 2);
  return std::string(v);
}

constexpr std::string_view kUtf16Le = "\xFF\xFE";
constexpr std::string_view kUtf16Be = "\xFE\xFF";

// UTF-16 text after its mark, as UTF-8; nothing when it is not well formed.
std::optional<std::string> FromUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<uint8_t>(bytes[2 * i]);
    const auto b = static_cast<uint8_t>(bytes[2 * i + 1]);
    return static_cast<uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  std::string utf8;
  // Two bytes of UTF-16 become at most three of UTF-8, and a surrogate pair's four bytes stay
  // four.
  utf8.reserve(bytes.size() * 3 / 2);
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    uint32_t c = unit(i);
    // A low surrogate met here has no high one before it, as a pair is consumed whole below.
    if (c >= 0xDC00 && c < 0xE000) return std::nullopt;
    if (c >= 0xD800 && c < 0xDC00) {
      if (i + 1 == units || unit(i + 1) < 0xDC00 || unit(i + 1) >= 0xE000) return std::nullopt;
      // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(++i) - 0xDC00);
    }
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // U+20AC, for example, becomes E2 82 AC.
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// Each line as UTF-16 after the mark: a line of UTF-8 as it is, any other line (a name of the
// Windows version merged in) in the ANSI code page.
std::string ToUtf16(std::string_view text, bool bigEndian) {
  std::string out(bigEndian ? kUtf16Be : kUtf16Le);
  out.reserve(out.size() + 2 * text.size());
  for (std::size_t begin = 0; begin < text.size();) {
    // The piece includes its LF. Without one, npos is cut to size - 1 and the piece runs to the
    // end of the text.
    const std::size_t end = std::min(text.find('\n', begin), text.size() - 1) + 1;
    std::string_view piece = text.substr(begin, end - begin);
    // The toolkit's decoder drops a mark at the start of what it decodes; the text's own stay.
    QString line;
    while (piece.starts_with(kBom) && IsValidUtf8(piece)) {
      line += QChar(0xFEFF);
      piece.remove_prefix(kBom.size());
    }
    line += DisplayText(piece);
    for (const QChar c : line) {
      const auto hi = static_cast<char>(c.unicode() >> 8);
      const auto lo = static_cast<char>(c.unicode() & 0xFF);
      out += bigEndian ? hi : lo;
      out += bigEndian ? lo : hi;
    }
    begin = end;
  }
  return out;
}

}  // namespace

bool IniText::Readable(std::string_view bytes) {
  const bool le = bytes.starts_with(kUtf16Le);
  // Without a UTF-16 mark the bytes are kept undecoded, so there is nothing that could fail.
  if (!le && !bytes.starts_with(kUtf16Be)) return true;
  return FromUtf16(bytes.substr(2), !le).has_value();
}

IniText::IniText(std::string_view bytes) {
  // This must outlive the loan to bytes below, until buffer_ has its own copy.
  std::optional<std::string> decoded;
  if (bytes.starts_with(kUtf16Le) || bytes.starts_with(kUtf16Be)) {
    const bool bigEndian = bytes.starts_with(kUtf16Be);
    decoded = FromUtf16(bytes.substr(2), bigEndian);
    if (decoded) {
      encoding_ = bigEndian ? Encoding::Utf16Be : Encoding::Utf16Le;
      bytes = *decoded;
    }
  }
  // Left in place, the mark would hide a heading on the first line, which must start with "[".
  if (bytes.starts_with(kBom)) {
    bom_ = kBom;
    bytes.remove_prefix(kBom.size());
  }
  buffer_ = bytes;
  // A line ends at CR LF, LF or a lone CR, so no value ever holds a line break.
  const std::string_view all = buffer_;
  for (std::size_t begin = 0; begin < all.size();) {
    const std::size_t stop = std::min(all.find_first_of("\r\n", begin), all.size());
    // In "a=1\r\n" stop is 3 and endSize 2, so the next line begins at 5. A lone CR at the very
    // end gives 1.
    const uint8_t endSize = stop == all.size() ? 0 : all.substr(stop, 2) == kNewLine ? 2 : 1;
    const Line line = Classified(begin, stop - begin, endSize, endSize == 1 ? all[stop] : '\0');
    if (line.Type != Kind::Other) {
      lines_.push_back(line);
    } else if (!lines_.empty() && lines_.back().Type == Kind::Other) {
      // The lines of a run are adjacent in buffer_, so a larger Size takes in the next one with
      // its line end.
      lines_.back().Size += line.Size + endSize;
    } else {
      lines_.push_back({begin, line.Size + endSize, Kind::Other, 0, '\0', 0});
    }
    begin = stop + endSize;
  }
}

std::string IniText::Bytes() const {
  std::string bytes = bom_;
  for (const Line& line : lines_) {
    bytes += TextOf(line);
    if (line.EndSize == 2) bytes += kNewLine;
    if (line.EndSize == 1) bytes += line.End;
  }
  // bom_ is part of the text by now and is encoded along with it.
  if (encoding_ != Encoding::Bytes) return ToUtf16(bytes, encoding_ == Encoding::Utf16Be);
  return bytes;
}

IniText::Line IniText::Classified(std::size_t begin, std::size_t size, uint8_t endSize,
                                  char end) const {
  Line line{begin, size, Kind::Other, endSize, end, 0};
  const std::string_view text = TextOf(line);
  // Headings are tested first, so "[a=b]" is a heading and not a key.
  if (const auto heading = HeadingName(text)) {
    line.Type = Kind::Heading;
    line.NameHash = NameHash(*heading);
  } else if (const auto key = KeyName(text)) {
    line.Type = Kind::Key;
    line.NameHash = NameHash(*key);
  }
  return line;
}

// A new line, taken as a reading of the file would take it.
IniText::Line IniText::Appended(std::string_view text) {
  const std::size_t begin = buffer_.size();
  buffer_ += text;
  // The caller must put the result into lines_, since Bytes writes only what is listed there.
  return Classified(begin, text.size(), 2, '\0');
}

std::optional<IniText::Found> IniText::FindSection(std::string_view section) const {
  const uint32_t hash = NameHash(Trimmed(section));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].Type != Kind::Heading || lines_[i].NameHash != hash) continue;
    // Different names can share a hash, so the names themselves decide.
    if (!SameName(*HeadingName(TextOf(lines_[i])), Trimmed(section))) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && lines_[end].Type != Kind::Heading) ++end;
    return Found{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(const Found& section, std::string_view key) const {
  const uint32_t hash = NameHash(Trimmed(key));
  for (std::size_t i = section.Section + 1; i < section.End; ++i) {
    if (lines_[i].Type == Kind::Key && lines_[i].NameHash == hash &&
        SameName(*KeyName(TextOf(lines_[i])), Trimmed(key))) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
  const auto found = FindSection(section);
  if (!found) return std::nullopt;
  const auto line = FindKey(*found, key);
  if (!line) return std::nullopt;
  // A key with nothing after "=" gives an empty string, unlike a missing key, which gives nothing.
  return ReadValue(TextOf(lines_[*line]));
}

std::string IniText::StoredForm(std::string_view value) {
  std::string stored(value);
  // Breaks are replaced before the ends are looked at: "a\n" becomes "a " and so gets its quotes.
  std::ranges::replace(stored, '\r', ' ');
  std::ranges::replace(stored, '\n', ' ');
  const bool blankEnds = !stored.empty() && (kBlanks.find(stored.front()) != std::string::npos ||
                                             kBlanks.find(stored.back()) != std::string::npos);
  if (blankEnds || QuotedPair(stored)) stored = Joined({"\"", stored, "\""});
  return stored;
}

void IniText::EndLastLine() {
  if (lines_.empty()) return;
  Line& last = lines_.back();
  const std::string_view text = TextOf(last);
  // A run of other lines carries its own line ends.
  const bool ended = last.EndSize > 0 || (last.Type == Kind::Other && !text.empty() &&
                                          (text.back() == '\r' || text.back() == '\n'));
  if (!ended) last.EndSize = 2;
}

void IniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string stored = StoredForm(value);
  const auto found = FindSection(section);
  if (!found) {
    // Without a line end on the last line, the new heading would run on from it.
    EndLastLine();
    lines_.push_back(Appended(Joined({"[", section, "]"})));
    lines_.push_back(Appended(Joined({key, "=", stored})));
    return;
  }
  if (const auto index = FindKey(*found, key)) {
    Line& line = lines_[*index];
    const std::string_view text = TextOf(line);
    // A value that already reads the same keeps its bytes and its spacing.
    if (ReadValue(text) == value) return;
    // The blanks after "=" stay, so "Name = Old" becomes "Name = New".
    const std::size_t start =
        std::min(text.find_first_not_of(kBlanks, text.find('=') + 1), text.size());
    // Joined copies the start of the old line before Appended grows buffer_, which may invalidate
    // text.
    const Line edited = Appended(Joined({text.substr(0, start), stored}));
    // The entry keeps its place and its own line end, even where that is none.
    line = {edited.Begin, edited.Size, edited.Type, line.EndSize, line.End, edited.NameHash};
    return;
  }
  // With no key in the section the new one goes right under the heading. Otherwise, blank lines
  // and other text after the last key stay below the new line.
  std::size_t after = found->Section;
  for (std::size_t i = found->Section + 1; i < found->End; ++i) {
    if (lines_[i].Type == Kind::Key) after = i;
  }
  // Only the last line of the file can lack a line end.
  if (after + 1 == lines_.size()) EndLastLine();
  const Line added = Appended(Joined({key, "=", stored}));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after) + 1, added);
}

}  // namespace zelkor
