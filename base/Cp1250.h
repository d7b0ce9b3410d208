#pragma once
// Texts inside the program are the Windows-1250 bytes that files and packets carry.
// These two functions are the boundary to UTF-8 (the window system, the terminal).
#include <string>
#include <string_view>

// Every byte maps to one code point; the five unassigned bytes become U+FFFD.
std::string Cp1250ToUtf8(std::string_view cp1250);
// Characters without a Windows-1250 byte become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1250(std::string_view utf8);

// A Windows-1250 text as a type of its own, so that the compiler refuses to mix it with
// the UTF-8 text of std::string: it is made from bytes read as Windows-1250 (a record, a
// file, a packet) or converted from UTF-8, and read as those bytes or converted to UTF-8,
// only through the named functions here.
class TCp1250Text {
public:
    TCp1250Text() = default;
    // Bytes that are Windows-1250 already (from a record, a file or a packet).
    static TCp1250Text FromBytes(std::string_view bytes) { return TCp1250Text(bytes); }
    // The bytes, to store in a record, a file or a packet.
    const std::string& Bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    // The first `n` characters (one byte each).
    TCp1250Text Left(std::size_t n) const {
        return TCp1250Text(std::string_view(bytes_).substr(0, n));
    }
    friend bool operator==(const TCp1250Text&, const TCp1250Text&) = default;

private:
    explicit TCp1250Text(std::string_view bytes) : bytes_(bytes) {}
    std::string bytes_;
};

std::string Cp1250ToUtf8(const TCp1250Text& text);
TCp1250Text Utf8ToCp1250Text(std::string_view utf8);
