#pragma once
// What the running game reports about itself. The game only tells; the board view (flips,
// last-move mark, discs), the presenter (animation clock, drawing the board and the
// status, disc sound) and the network link (moves to the peer) subscribe and decide what
// each report shows.
//
// A move is reported in three steps, always in this order:
//   MovePlayed  the disc is placed and the bracketed discs turned; the turn is still
//               with the mover;
//   TurnChanged once for each hand-over of the turn (twice when a side without a move
//               passes); the computer's reply during the first turn is asked here, so a
//               whole reply (its three steps) may come in between;
//   MoveDone    the turn has settled: what the move did can be drawn and heard.
// Listeners hear every report in the order they subscribed, each report after the game's
// state has changed.
#include <cstdint>

#include "Position.h"

// Why a game ended early (GameCtrl.h).
enum class TAbortReason : uint8_t;

class IGameListener {
public:
    virtual ~IGameListener() = default;
    // A new game's board is set up (start discs, nothing played yet).
    virtual void BoardStarted() {}
    // The board is emptied for the menu: no game, nobody to move.
    virtual void BoardCleared() {}
    // The game jumped to a position at rest (undo, replay): nothing is moving.
    virtual void PositionSet() {}
    // `side` placed a disc on `square`, turning over `flipped` (each with the start delay
    // of its flip, in animation frames).
    virtual void MovePlayed(TSquare square, TSide side, const TFlips& flipped) {
        (void)square, (void)side, (void)flipped;
    }
    // `side` holds the turn now.
    virtual void TurnChanged(TSide side) { (void)side; }
    // The move of `side` on `square` is complete: the turn is with the side that moves next.
    virtual void MoveDone(TSquare square, TSide side) { (void)square, (void)side; }
    // The game ended before the rules ended it, for `why` (TGame::Abort).
    virtual void GameAborted(TAbortReason why) { (void)why; }
};
