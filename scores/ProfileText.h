#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

// The score file's values are kept as the bytes they are in the file. Names typed here are
// UTF-8; files made on Windows hold Windows-1252. Keeping the bytes lets a Windows name travel
// through the table and back into the file unchanged; only showing a value decodes it.
namespace zelkor {

bool IsValidUtf8(std::string_view bytes);

// The first `count` characters of `bytes`: code points when the text is valid UTF-8, else bytes
// (one Windows-1252 character each). A UTF-8 sequence is never split.
std::string FirstCharacters(std::string_view bytes, std::size_t count);

// The text to show for a stored value: UTF-8 when it is valid UTF-8, else Windows-1252.
QString DisplayText(std::string_view bytes);

}  // namespace zelkor
