/*
 * Received bytes collect at the end of one buffer while an offset moves past each decoded packet,
 * so taking a packet shifts nothing.
 */
#include "PacketReader.h"

void TPacketReader::Append(const uint8_t* data, std::size_t size) {
    if (size == 0) return;
    // Bytes already handed out go before the buffer grows again.
    if (start_ > 0 && (start_ == buffer_.size() || start_ >= buffer_.size() / 2)) {
        // With 600 bytes buffered and 530 handed out, 530 >= 300 and the 70 left move to the
        // front.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

std::optional<TNetPacket> TPacketReader::Next() {
    if (Pending() < kNetPacketSize) return std::nullopt;
    TNetPacket p = DecodePacket(buffer_.data() + start_);
    start_ += kNetPacketSize;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return p;
}

void TPacketReader::Clear() {
    buffer_.clear();
    start_ = 0;
}
