#pragma once
// The values the configuration page reads from its boxes and bars: plain rules, no
// widgets.
#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr int32_t kFallbackTcpPort = 12345;
inline constexpr int32_t kFallbackLookupTimeout = 1000;  // ms
inline constexpr int kVolumeStep = 10;
inline constexpr int kVolumeFromBigStore = 80;

// A decimal integer as typed: an optional sign and at least one digit, nothing else
// (no blanks); nothing when the text is not one or does not fit 32 bits.
std::optional<int32_t> ReadDecimal(std::string_view text);
// The TCP port of the port box: 12345 when the text is not a decimal number, and also
// when the number is not a port (outside 1..65535).
int32_t PortFromText(std::string_view text);
// The lookup time-out of its box: 1000 when the text is not a decimal number, or the
// number lies outside 10..10000.
int32_t LookupTimeoutFromText(std::string_view text);

// The volume bar shows a stored volume above 100 as 80.
int VolumeForBar(int stored);
// The step buttons: 10 up or down, within 0..100.
int VolumeStepUp(int position);
int VolumeStepDown(int position);
// A click on the bar at x of a bar `width` wide: 0..100 in steps of 10, the nearest step
// (halves to even).
int VolumeAtBarClick(int x, int width);
