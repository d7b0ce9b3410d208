#pragma once
// A counted text of at most N bytes, as records, files and packets carry it:
// the bytes are Windows-1250 and every assignment cuts the text to N bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

template <std::size_t N>
class TShortString {
    static_assert(N <= 255, "a counted text has a one-byte length");

public:
    TShortString() = default;
    TShortString(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose
    TShortString& operator=(std::string_view s) {
        assign(s);
        return *this;
    }

    void assign(std::string_view s) { text_.assign(s.substr(0, N)); }
    const std::string& str() const { return text_; }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    static constexpr std::size_t capacity() { return N; }

    friend bool operator==(const TShortString& a, const TShortString& b) {
        return a.text_ == b.text_;
    }
    friend bool operator==(const TShortString& a, std::string_view b) { return a.text_ == b; }

private:
    std::string text_;
};
