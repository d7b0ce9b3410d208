#pragma once
// The host's reading of the counted texts of a module's description record: Windows-1250
// text, as the record carries it (the module side writes them with CountedText.h).
#include <cstddef>
#include <cstdint>

#include "CountedText.h"
#include "Cp1250.h"

template <std::size_t N>
TCp1250Text ModuleText(const uint8_t (&field)[N]) {
    return TCp1250Text::FromBytes(CountedText(field));
}
