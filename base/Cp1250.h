#pragma once
// Texts inside the program are the Windows-1250 bytes that files and packets carry.
// These two functions are the boundary to UTF-8 (the window system, the terminal).
#include <string>
#include <string_view>

// Every byte maps to one code point; the five unassigned bytes become U+FFFD.
std::string Cp1250ToUtf8(std::string_view cp1250);
// Characters without a Windows-1250 byte become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1250(std::string_view utf8);
