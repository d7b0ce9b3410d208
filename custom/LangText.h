#pragma once
// The text table of the language in use: exactly the lines of the last language file
// loaded, kept as interface text (TUiText): a Windows-1250 file's bytes are shown as they
// are, a UTF-8 file's characters too.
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
#include "UiText.h"

// The text of a key in the current language; empty when the key is missing. The key is
// Windows-1250 (the program's keys are ASCII).
TUiText LanguageText(std::string_view key);

// Empties the table.
void ClearLanguageTexts();
// Sets the text of the first entry with this key, or adds an entry "key=text".
void SetLanguageText(std::string_view key, const TUiText& text);
inline void SetLanguageText(std::string_view key, TAsciiText text) {
    SetLanguageText(key, TUiText(text));
}
// Replaces the whole table with these lines (as a language file holds them).
void SetLanguageLines(std::vector<TUiText> lines);
void SetLanguageLines(std::initializer_list<TAsciiText> lines);
const std::vector<TUiText>& LanguageLines();

// Splits the contents of a language file into lines: a line ends at CR, LF or CR LF,
// a zero byte ends the text, and a break at the very end opens no further line.
std::vector<TCp1250Text> SplitLanguageLines(std::string_view contents);
// The same for a language file in UTF-8 (see LangCtrl.h): a byte-order mark at the start
// is no text, and a malformed sequence becomes U+FFFD.
std::vector<TUiText> SplitUtf8LanguageLines(std::string_view contents);

// One argument of FormatText: a number, a Windows-1250 text, an interface text or an
// ASCII literal.
struct FormatArg {
    enum class Kind { Number, Cp1250, Utf8 };
    FormatArg(int v) : kind(Kind::Number), number(v) {}
    FormatArg(unsigned v) : kind(Kind::Number), number(v) {}
    FormatArg(long v) : kind(Kind::Number), number(v) {}
    FormatArg(long long v) : kind(Kind::Number), number(v) {}
    FormatArg(const TCp1250Text& v) : kind(Kind::Cp1250), text(v.Bytes()) {}
    FormatArg(const TUiText& v) : kind(Kind::Utf8), text(v.Utf8()) {}
    // ASCII: the same bytes in both encodings.
    consteval FormatArg(const char* v) : kind(Kind::Cp1250), text(TAsciiText(v).View()) {}
    Kind kind;
    long long number = 0;
    std::string_view text;
};

// Fills a format that may come from a language file: "%s", "%d", "%.2d", "%5s", "%-5s",
// "%%". The format can never read past the arguments or write into memory: a missing
// argument gives nothing, a number for %s is written in decimal, a text for %d is
// written as it is, and an unknown conversion is copied as it stands. A width or a
// precision counts characters.
//
// A language text or a literal format gives interface text; a Windows-1250 format gives
// Windows-1250 (for a record or a packet), where an interface text argument loses the
// characters Windows-1250 has not ('?').
TUiText FormatText(const TUiText& format, std::initializer_list<FormatArg> args);
TUiText FormatText(TAsciiText format, std::initializer_list<FormatArg> args);
TCp1250Text FormatText(const TCp1250Text& format, std::initializer_list<FormatArg> args);

// The computer player's name where it is stored or sent as Windows-1250 (the game
// archive, the network hello): the language's "PLAYERCOMP" when Windows-1250 can write
// it, else "Computer" (a Cyrillic or Japanese name would arrive as question marks).
TCp1250Text StoredComputerName();
