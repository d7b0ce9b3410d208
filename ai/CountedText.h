#pragma once
// The counted texts of the module description record TAIModuleInfo: one length byte,
// then that many characters; the bytes after them are undefined.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Writes `text` into a counted field, cut to the field's capacity. The bytes after the
// characters keep what the record held.
template <std::size_t N>
void PutCountedText(uint8_t (&field)[N], std::string_view text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    field[0] = static_cast<uint8_t>(n);
    std::memcpy(field + 1, text.data(), n);
}

// The text of a counted field. A length byte beyond the field's capacity is cut to the
// capacity, so a careless module can't make the reader run past the field.
template <std::size_t N>
std::string CountedText(const uint8_t (&field)[N]) {
    const std::size_t n = field[0] < N - 1 ? field[0] : N - 1;
    return std::string(reinterpret_cast<const char*>(field + 1), n);
}
