#pragma once
// The text table of the language in use: exactly the lines of the last language file
// loaded. Keys and texts are Windows-1250 text, shown as they are.
//
// A line that holds '=' is an entry: the key is everything before the first '=', the
// text everything after it. Nothing is trimmed. Keys compare without regard to letter
// case; of several lines with the same key the first one counts. Lines without '='
// stay in the table but are never found.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1250.h"

// The text of a key in the current language; empty when the key is missing.
TCp1250Text LanguageText(std::string_view key);

// Empties the table.
void ClearLanguageTexts();
// Sets the text of the first entry with this key, or adds an entry "key=text".
void SetLanguageText(std::string_view key, const TCp1250Text& text);
inline void SetLanguageText(std::string_view key, TAsciiText text) {
    SetLanguageText(key, TCp1250Text(text));
}
// Replaces the whole table with these lines (as a language file holds them).
void SetLanguageLines(std::vector<TCp1250Text> lines);
void SetLanguageLines(std::initializer_list<TAsciiText> lines);
const std::vector<TCp1250Text>& LanguageLines();

// Splits the contents of a language file into lines: a line ends at CR, LF or CR LF,
// a zero byte ends the text, and a break at the very end opens no further line.
std::vector<TCp1250Text> SplitLanguageLines(std::string_view contents);

// One argument of FormatText: a number or a Windows-1250 text (an ASCII literal too).
struct FormatArg {
    FormatArg(int v) : isNumber(true), number(v) {}
    FormatArg(unsigned v) : isNumber(true), number(v) {}
    FormatArg(long v) : isNumber(true), number(v) {}
    FormatArg(long long v) : isNumber(true), number(v) {}
    FormatArg(const TCp1250Text& v) : text(v.Bytes()) {}
    consteval FormatArg(const char* v) : text(TAsciiText(v).View()) {}
    bool isNumber = false;
    long long number = 0;
    std::string_view text;
};

// Fills a format that may come from a language file: "%s", "%d", "%.2d", "%5s", "%-5s",
// "%%". The format can never read past the arguments or write into memory: a missing
// argument gives nothing, a number for %s is written in decimal, a text for %d is
// written as it is, and an unknown conversion is copied as it stands.
TCp1250Text FormatText(const TCp1250Text& format, std::initializer_list<FormatArg> args);
TCp1250Text FormatText(TAsciiText format, std::initializer_list<FormatArg> args);
