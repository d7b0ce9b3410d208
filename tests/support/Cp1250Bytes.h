#pragma once
// Windows-1250 text in tests: written as its bytes, and printed as UTF-8 when a check
// fails.
#include <ostream>
#include <string_view>

#include "Cp1250.h"

inline TCp1250Text Cp(std::string_view bytes) { return TCp1250Text::FromBytes(bytes); }

inline void PrintTo(const TCp1250Text& text, std::ostream* os) {
    *os << '"' << Cp1250ToUtf8(text) << '"';
}
