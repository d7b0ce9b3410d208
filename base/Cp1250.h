#pragma once
// Texts inside the program are the Windows-1250 bytes that files and packets carry.
// These two functions are the boundary to UTF-8 (the window system, the terminal).
#include <compare>
#include <string>
#include <string_view>

// Every byte maps to one code point; the five unassigned bytes become U+FFFD.
std::string Cp1250ToUtf8(std::string_view cp1250);
// Characters without a Windows-1250 byte become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1250(std::string_view utf8);

// Text written in the program's own source: a string literal of plain ASCII, whose bytes
// are the same in Windows-1250 and in UTF-8. Anything else is refused when compiling.
class TAsciiText {
public:
    consteval TAsciiText(const char* literal) : text_(literal) {
        for (const char* p = literal; *p != '\0'; ++p)
            if (static_cast<unsigned char>(*p) >= 0x80)
                throw "only ASCII text is the same in both encodings";
    }
    constexpr std::string_view View() const { return text_; }

private:
    const char* text_;
};

// A Windows-1250 text as a type of its own, so that the compiler refuses to mix it with
// the UTF-8 text of std::string: it is made from bytes read as Windows-1250 (a record, a
// file, a packet), from an ASCII literal, or converted from UTF-8, and read as those bytes
// or converted to UTF-8, only through the named functions here.
class TCp1250Text {
public:
    TCp1250Text() = default;
    // An ASCII literal of the program's source.
    TCp1250Text(TAsciiText ascii) : bytes_(ascii.View()) {}
    // Bytes that are Windows-1250 already (from a record, a file or a packet).
    static TCp1250Text FromBytes(std::string_view bytes) { return TCp1250Text(Raw{}, bytes); }
    // The bytes, to store in a record, a file or a packet.
    const std::string& Bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    // The first `n` characters (one byte each).
    TCp1250Text Left(std::size_t n) const {
        return FromBytes(std::string_view(bytes_).substr(0, n));
    }
    TCp1250Text& operator=(TAsciiText ascii) {
        bytes_ = ascii.View();
        return *this;
    }
    TCp1250Text& operator+=(const TCp1250Text& more) {
        bytes_ += more.bytes_;
        return *this;
    }
    TCp1250Text& operator+=(TAsciiText more) {
        bytes_ += more.View();
        return *this;
    }
    friend TCp1250Text operator+(TCp1250Text a, const TCp1250Text& b) { return a += b; }
    friend TCp1250Text operator+(TCp1250Text a, TAsciiText b) { return a += b; }
    friend TCp1250Text operator+(TAsciiText a, const TCp1250Text& b) { return TCp1250Text(a) += b; }
    friend bool operator==(const TCp1250Text&, const TCp1250Text&) = default;
    friend bool operator==(const TCp1250Text& a, TAsciiText b) { return a.bytes_ == b.View(); }
    friend auto operator<=>(const TCp1250Text& a, const TCp1250Text& b) {
        return a.bytes_ <=> b.bytes_;
    }

private:
    struct Raw {};
    TCp1250Text(Raw, std::string_view bytes) : bytes_(bytes) {}
    std::string bytes_;
};

std::string Cp1250ToUtf8(const TCp1250Text& text);
TCp1250Text Utf8ToCp1250Text(std::string_view utf8);
