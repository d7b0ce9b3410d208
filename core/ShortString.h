#pragma once
// A counted text of at most N bytes, as records, files and packets carry it: the bytes
// are Windows-1250 and every assignment cuts the text to N bytes. It is made only from a
// Windows-1250 text (TCp1250Text) or from the counted bytes of a record or packet, so
// UTF-8 text can not slip into it; UTF-8 goes in and out through the named conversions
// of Cp1250.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Cp1250.h"

template <std::size_t N>
class TShortString {
    static_assert(N <= 255, "a counted text has a one-byte length");

public:
    TShortString() = default;
    TShortString(const TCp1250Text& text) { assign(text); }  // NOLINT: implicit on purpose
    TShortString& operator=(const TCp1250Text& text) {
        assign(text);
        return *this;
    }
    // The counted bytes of a record or a packet, Windows-1250 already.
    static TShortString FromBytes(std::string_view bytes) {
        return TShortString(TCp1250Text::FromBytes(bytes));
    }

    void assign(const TCp1250Text& text) { text_ = text.Left(N); }
    const TCp1250Text& Text() const { return text_; }
    // The bytes, to store in a record or a packet.
    const std::string& Bytes() const { return text_.Bytes(); }
    std::size_t size() const { return text_.Bytes().size(); }
    bool empty() const { return text_.empty(); }
    static constexpr std::size_t capacity() { return N; }

    friend bool operator==(const TShortString& a, const TShortString& b) {
        return a.text_ == b.text_;
    }
    friend bool operator==(const TShortString& a, const TCp1250Text& b) { return a.text_ == b; }

private:
    TCp1250Text text_;
};
