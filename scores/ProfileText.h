// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

// The score file's values are kept as the bytes they are in the file. Names typed here are
// UTF-8; files made on Windows hold the system's ANSI code page (Windows-1252 in Western
// Europe and America, Windows-1251 in Russia, ...). Keeping the bytes lets a Windows name
// travel through the table and back into the file unchanged; only showing a value decodes it.
namespace zelkor {

bool IsValidUtf8(std::string_view bytes);

// The first `count` characters of `bytes`: code points when the text is valid UTF-8, else bytes
// (one Windows-1252 character each). A UTF-8 sequence is never split.
std::string FirstCharacters(std::string_view bytes, std::size_t count);

// The ANSI code page that Windows (and Wine) choose for a locale, from its language and, for
// Chinese, its territory: "ru_RU.UTF-8" gives 1251, "zh_TW" 950, "sr_RS@latin" 1250, and
// every language without a code page of its own, "C" and "" give 1252.
int AnsiCodePage(std::string_view localeName);
// The code page of this process's character locale: LC_ALL, LC_CTYPE or LANG, the first one
// set.
int SystemAnsiCodePage();

// The text to show for a stored value: UTF-8 when it is valid UTF-8, else the code page's. A
// byte that the code page does not define shows as the character of the same number.
QString DisplayText(std::string_view bytes, int codePage);
QString DisplayText(std::string_view bytes);  // in the system's code page

}  // namespace zelkor
