#include "ComputerRelay.h"

void TComputerRelay::RequestMove(TSide color, TMoveAnswer done) {
    computer_.RequestMove(color,
                          [this, color, done = std::move(done)](std::optional<TSquare> square) {
                              // Only a square that is played goes out: the game applies it right after this.
                              if (square && net_ && game_.RemotePlayer() != nullptr &&
                                  game_.FPosition.IsLegal(*square, color))
                                  net_->SendMove(square->Col, square->Row);
                              done(square);
                          });
}
