#pragma once
// Reassembly of the game connection's byte stream into 265-byte packets. Each read
// appends whatever arrived; Next() hands out the complete packets one by one in arrival
// order. A packet split over several reads comes out once, when its last byte has
// arrived; the bytes of an incomplete packet wait for the rest (and are dropped by
// Clear when the connection ends).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "NetPacket.h"

class TPacketReader {
public:
    void Append(const uint8_t* data, std::size_t size);
    // The next complete packet, or nothing while fewer than 265 bytes wait.
    std::optional<TNetPacket> Next();
    // Bytes received and not yet handed out (less than one packet after Next() says no).
    std::size_t Pending() const { return buffer_.size() - start_; }
    void Clear();

private:
    std::vector<uint8_t> buffer_;
    std::size_t start_ = 0;  // first byte not yet handed out
};
