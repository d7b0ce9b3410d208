#pragma once
// The text table of the language in use. Keys and texts are Windows-1250 bytes.
#include <string>
#include <string_view>

// The text of a key in the current language; empty when the key is missing.
std::string LanguageText(std::string_view key);

// Replaces the whole table (the language loader and tests use these).
void ClearLanguageTexts();
void SetLanguageText(std::string_view key, std::string_view text);
