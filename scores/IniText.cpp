#include "scores/IniText.h"

#include <algorithm>

namespace zelkor {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kNewLine = "\r\n";

std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool QuotedPair(std::string_view s) {
  return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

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
  return Trimmed(t.substr(1, close - 1));
}

// The key of a "key=value" line, or nothing when the line has no "=".
std::optional<std::string_view> KeyName(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trimmed(line.substr(0, eq));
}

std::string ReadValue(std::string_view line) {
  std::string_view v = Trimmed(line.substr(line.find('=') + 1));
  if (QuotedPair(v)) v = v.substr(1, v.size() - 2);
  return std::string(v);
}

}  // namespace

IniText::IniText(std::string_view bytes) {
  if (bytes.starts_with(kBom)) {
    bom_ = kBom;
    bytes.remove_prefix(kBom.size());
  }
  // A line ends at CR LF, LF or a lone CR, so no value ever holds a line break.
  while (!bytes.empty()) {
    const std::size_t stop = std::min(bytes.find_first_of("\r\n"), bytes.size());
    const std::size_t endSize = stop == bytes.size()                ? 0
                                : bytes.substr(stop, 2) == kNewLine ? 2
                                                                    : 1;
    lines_.push_back(
        {std::string(bytes.substr(0, stop)), std::string(bytes.substr(stop, endSize))});
    bytes.remove_prefix(stop + endSize);
  }
}

std::string IniText::Bytes() const {
  std::size_t size = bom_.size();
  for (const Line& line : lines_) size += line.Text.size() + line.End.size();
  std::string bytes;
  bytes.reserve(size);
  bytes += bom_;
  for (const Line& line : lines_) {
    bytes += line.Text;
    bytes += line.End;
  }
  return bytes;
}

std::optional<IniText::Found> IniText::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = HeadingName(lines_[i].Text);
    if (!name || !SameName(*name, Trimmed(section))) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !HeadingName(lines_[end].Text)) ++end;
    return Found{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(const Found& section, std::string_view key) const {
  for (std::size_t i = section.Section + 1; i < section.End; ++i) {
    const auto name = KeyName(lines_[i].Text);
    if (name && SameName(*name, Trimmed(key))) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
  const auto found = FindSection(section);
  if (!found) return std::nullopt;
  const auto line = FindKey(*found, key);
  if (!line) return std::nullopt;
  return ReadValue(lines_[*line].Text);
}

std::string IniText::StoredForm(std::string_view value) {
  std::string stored(value);
  std::ranges::replace(stored, '\r', ' ');
  std::ranges::replace(stored, '\n', ' ');
  const bool blankEnds = !stored.empty() && (kBlanks.find(stored.front()) != std::string::npos ||
                                             kBlanks.find(stored.back()) != std::string::npos);
  if (blankEnds || QuotedPair(stored)) stored = '"' + stored + '"';
  return stored;
}

void IniText::EndLastLine() {
  if (!lines_.empty() && lines_.back().End.empty()) lines_.back().End = kNewLine;
}

void IniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string stored = StoredForm(value);
  const auto found = FindSection(section);
  if (!found) {
    EndLastLine();
    lines_.push_back({"[" + std::string(section) + "]", std::string(kNewLine)});
    lines_.push_back({std::string(key) + "=" + stored, std::string(kNewLine)});
    return;
  }
  if (const auto line = FindKey(*found, key)) {
    std::string& text = lines_[*line].Text;
    // A value that already reads the same keeps its bytes and its spacing.
    if (ReadValue(text) == value) return;
    // The blanks after "=" stay, so "Name = Old" becomes "Name = New".
    const std::size_t start = text.find_first_not_of(kBlanks, text.find('=') + 1);
    text.replace(std::min(start, text.size()), std::string::npos, stored);
    return;
  }
  std::size_t after = found->Section;
  for (std::size_t i = found->Section + 1; i < found->End; ++i) {
    if (KeyName(lines_[i].Text)) after = i;
  }
  if (after + 1 == lines_.size()) EndLastLine();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                Line{std::string(key) + "=" + stored, std::string(kNewLine)});
}

}  // namespace zelkor
