#include "ComputerRelay.h"

std::optional<TSquare> TComputerRelay::ComputerMove(uint8_t color) {
    const std::optional<TSquare> square = computer_.ComputerMove(color);
    // Only a square that is played goes out: the caller applies it right after this.
    if (square && net_ && game_.RemotePlayer() != nullptr &&
        game_.FlipCounts(square->Col, square->Row, color).Total > 0)
        net_->SendMove(square->Col, square->Row);
    return square;
}
