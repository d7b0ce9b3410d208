#pragma once
// A text of the interface in any script, kept as UTF-8: the texts of a language file
// (Cyrillic, Japanese and Chinese as well as the Windows-1250 languages), and everything
// built from them for the screen. Windows-1250 text widens to it without loss (every
// byte has its character), so a function that shows a text takes a TUiText and accepts
// both; the way back, for the records and packets that hold Windows-1250, is by name
// only and says what it does with a character Windows-1250 has not.
#include <string>
#include <string_view>

#include "Cp1250.h"

class TUiText {
public:
    TUiText() = default;
    TUiText(TAsciiText ascii) : utf8_(ascii.View()) {}
    // Without loss: every Windows-1250 byte has its character.
    TUiText(const TCp1250Text& text) : utf8_(Cp1250ToUtf8(text)) {}
    // UTF-8 from a file or the window system; a malformed sequence becomes U+FFFD.
    static TUiText FromUtf8(std::string_view utf8);

    const std::string& Utf8() const { return utf8_; }
    bool empty() const { return utf8_.empty(); }
    // True when Windows-1250 holds every character of the text.
    bool FitsCp1250() const;
    // For a record or a packet: a character Windows-1250 has not becomes '?'.
    TCp1250Text LossyCp1250() const { return Utf8ToCp1250Text(utf8_); }

    TUiText& operator+=(const TUiText& more) {
        utf8_ += more.utf8_;
        return *this;
    }
    TUiText& operator+=(TAsciiText more) {
        utf8_ += more.View();
        return *this;
    }
    friend TUiText operator+(TUiText a, const TUiText& b) { return a += b; }
    friend TUiText operator+(TUiText a, TAsciiText b) { return a += b; }
    friend TUiText operator+(TAsciiText a, const TUiText& b) { return TUiText(a) += b; }
    friend bool operator==(const TUiText& a, const TUiText& b) { return a.utf8_ == b.utf8_; }
    friend bool operator==(const TUiText& a, TAsciiText b) { return a.utf8_ == b.View(); }

private:
    struct Raw {};
    TUiText(Raw, std::string utf8) : utf8_(std::move(utf8)) {}
    std::string utf8_;
};
