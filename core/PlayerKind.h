#pragma once
// Who plays a side: a person at this computer, the computer through the AI module, or a
// person at another computer over the network.
#include <cstdint>
#include <optional>

enum class TPlayerKind : uint8_t { Local = 0, Computer = 1, Remote = 2 };

inline constexpr TPlayerKind kLocal = TPlayerKind::Local;
inline constexpr TPlayerKind kComputer = TPlayerKind::Computer;
inline constexpr TPlayerKind kRemote = TPlayerKind::Remote;

// The byte a kind is stored as (settings, the player-kind icons and list items): 0 local,
// 1 computer, 2 remote.
constexpr uint8_t PlayerKindByte(TPlayerKind kind) { return static_cast<uint8_t>(kind); }

// The kind a byte 0, 1 or 2 stands for; nothing for any other byte.
constexpr std::optional<TPlayerKind> PlayerKindFromByte(uint8_t b) {
    if (b > 2) return std::nullopt;
    return static_cast<TPlayerKind>(b);
}

// The kind a stored setting names. The settings keep whatever byte they held (each
// consumer guards its own range), so every byte converts and writes back unchanged.
constexpr TPlayerKind StoredPlayerKind(uint8_t b) { return static_cast<TPlayerKind>(b); }
