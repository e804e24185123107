// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scores/ProfileText.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>

namespace zelkor {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not well formed).
std::size_t SequenceLength(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
  const auto continuation = [&](std::size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return continuation(1) ? 2 : 0;
  if (lead < 0xF0) {
    if (!continuation(1) || !continuation(2)) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && byte(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (lead < 0xF5) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;   // overlong
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

// Windows-1252 at 0x80..0x9F; the five unassigned bytes map to the C1 controls of the same
// value, as Windows itself decodes them.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The bytes in one of the other code pages, by the C library's converters; nothing when it has
// none for it. Every step takes at least one byte, so the time is bounded by the length.
std::optional<QString> Decoded(std::string_view bytes, int codePage) {
  const std::string name = "CP" + std::to_string(codePage);
  const iconv_t converter = ::iconv_open("UTF-8", name.c_str());
  // iconv_open's own failure value is the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string utf8;
  // A byte gives at most one character, of at most four bytes in UTF-8.
  std::string out(4 * bytes.size() + 4, '\0');
  auto* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = ::iconv(converter, &in, &inLeft, &outAt, &outLeft);
    utf8.append(out.data(), static_cast<std::size_t>(outAt - out.data()));
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // A byte the code page does not define, or a lead byte without its second byte: the
    // character of the same number, as for Windows-1252 above.
    const auto b = static_cast<uint8_t>(*in);
    utf8 += QString(QChar(char16_t{b})).toStdString();
    ++in;
    --inLeft;
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  // What a stateful code page (Windows-1258's tone marks) still holds.
  char* outAt = out.data();
  std::size_t outLeft = out.size();
  ::iconv(converter, nullptr, nullptr, &outAt, &outLeft);
  utf8.append(out.data(), static_cast<std::size_t>(outAt - out.data()));
  ::iconv_close(converter);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = SequenceLength(bytes.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string FirstCharacters(std::string_view bytes, std::size_t count) {
  if (!IsValidUtf8(bytes)) return std::string(bytes.substr(0, count));
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < count && end < bytes.size(); ++taken) {
    end += SequenceLength(bytes.substr(end));
  }
  return std::string(bytes.substr(0, end));
}

int AnsiCodePage(std::string_view localeName) {
  const std::size_t languageEnd = std::min(localeName.find_first_of("_.@"), localeName.size());
  const std::string_view language = localeName.substr(0, languageEnd);
  std::string_view territory;
  if (languageEnd < localeName.size() && localeName[languageEnd] == '_') {
    territory = localeName.substr(languageEnd + 1);
    territory = territory.substr(0, std::min(territory.find_first_of(".@"), territory.size()));
  }
  const std::size_t at = localeName.find('@');
  const std::string_view modifier =
      at == std::string_view::npos ? std::string_view() : localeName.substr(at + 1);
  const auto any = [&](std::initializer_list<std::string_view> names) {
    return std::ranges::find(names, language) != names.end();
  };
  // Serbian in Latin letters is written in the Central European code page.
  if (language == "sr" && modifier == "latin") return 1250;
  if (any({"ru", "uk", "be", "bg", "sr", "mk"})) return 1251;
  if (any({"cs", "pl", "hu", "sk", "sl", "hr", "ro", "sq"})) return 1250;
  if (language == "el") return 1253;
  if (any({"tr", "az"})) return 1254;
  if (language == "he") return 1255;
  if (any({"ar", "fa", "ur"})) return 1256;
  if (any({"et", "lv", "lt"})) return 1257;
  if (language == "vi") return 1258;
  if (language == "th") return 874;
  if (language == "ja") return 932;
  if (language == "ko") return 949;
  if (language == "zh")
    return territory == "TW" || territory == "HK" || territory == "MO" ? 950 : 936;
  return 1252;
}

int SystemAnsiCodePage() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return AnsiCodePage(value);
  }
  return 1252;
}

QString DisplayText(std::string_view bytes) { return DisplayText(bytes, SystemAnsiCodePage()); }

QString DisplayText(std::string_view bytes, int codePage) {
  if (IsValidUtf8(bytes))
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (codePage != 1252) {
    if (std::optional<QString> decoded = Decoded(bytes, codePage)) return *decoded;
  }
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    text.append(QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t{b}));
  }
  return text;
}

}  // namespace zelkor
