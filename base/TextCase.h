#pragma once
// Letter case of Windows-1250 text, the one definition the whole program uses: language
// keys, picture and sound names, module names, categories and file names all compare
// through these. Letters outside ASCII are the Windows-1250 ones (ą, ł, ś, ž, ...);
// every other byte is its own upper and lower case.
#include <cstdint>
#include <string>
#include <string_view>

uint8_t UpperCp1250(uint8_t c);
uint8_t LowerCp1250(uint8_t c);

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Same length and the same letters, whatever their case.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// Orders by the lower-case bytes; texts that differ only in case are ordered by their bytes.
bool LessIgnoringCase(std::string_view a, std::string_view b);
