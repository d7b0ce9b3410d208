/*
 * Turns typed text and bar positions into numbers within the accepted range. The text readers
 * share ReadDecimal and use a fallback constant when it gives nothing or the number is out of
 * range, so a caller cannot tell a fallback from a typed value.
 */
#include "ConfigValues.h"

#include <algorithm>
#include <cmath>

std::optional<int32_t> ReadDecimal(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps long input from overflowing the 64-bit sum; 2147483648
        // still passes here so that -2147483648 can be read.
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return int32_t(value);
}

int32_t PortFromText(std::string_view text) {
    const std::optional<int32_t> v = ReadDecimal(text);
    return v && *v >= 1 && *v <= 65535 ? *v : kFallbackTcpPort;
}

int32_t LookupTimeoutFromText(std::string_view text) {
    const std::optional<int32_t> v = ReadDecimal(text);
    return v && *v >= 10 && *v <= 10000 ? *v : kFallbackLookupTimeout;
}

int VolumeForBar(int stored) { return stored > 100 ? kVolumeFromBigStore : stored; }

int VolumeStepUp(int position) { return std::min(position + kVolumeStep, 100); }

int VolumeStepDown(int position) { return std::max(position - kVolumeStep, 0); }

int VolumeAtBarClick(int x, int width) {
    if (width <= 0) return 0;
    // On a bar 100 wide, x = 25 gives 2.5, rounded to 2, so 20; x = 35 gives 3.5, rounded to 4, so
    // 40.
    const int step = int(std::nearbyint(double(x) * 10.0 / double(width)));
    return std::clamp(10 * step, 0, 100);
}
