#include "ComputerRelay.h"

void TComputerRelay::RequestMove(uint8_t color, TMoveAnswer done) {
    computer_.RequestMove(color,
                          [this, color, done = std::move(done)](std::optional<TSquare> square) {
                              // Only a square that is played goes out: the game applies it right after this.
                              if (square && net_ && game_.RemotePlayer() != nullptr &&
                                  game_.FlipCounts(square->Col, square->Row, color).Total > 0)
                                  net_->SendMove(square->Col, square->Row);
                              done(square);
                          });
}
