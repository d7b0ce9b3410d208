/*
 * Compares a game, move by move, with a line and its symmetric images. The constructor prepares
 * the images once, the line itself first; StateOf and NextMove then use Shared to measure how far
 * the game agrees with each.
 */
#include "OpeningPractice.h"

#include <algorithm>

#include "NamedOpenings.h"

TOpeningPractice::TOpeningPractice(std::vector<TSquare> line) {
    images_.push_back(line);
    const TPosition start = TPosition::Start(0);
    for (int s = 1; s < 8; ++s) {
        // Only the symmetries under which the usual start is itself.
        bool keeps = true;
        // With d5 and e4 black, symmetries 3, 4 and 7 pass, so a line that opens f5 is also held
        // opening c4, d3 and e6.
        for (const TSquare& sq : kAllSquares)
            if (start.FBoard[SquareImage(s, sq)] != start.FBoard[sq]) keeps = false;
        if (!keeps) continue;
        std::vector<TSquare> image;
        for (const TSquare& sq : line) image.push_back(SquareImage(s, sq));
        if (std::find(images_.begin(), images_.end(), image) == images_.end())
            images_.push_back(std::move(image));
    }
}

size_t TOpeningPractice::Shared(size_t i, const std::vector<TSquare>& game) const {
    const std::vector<TSquare>& image = images_[i];
    size_t n = 0;
    while (n < image.size() && n < game.size() && image[n] == game[n]) ++n;
    return n;
}

TLineState TOpeningPractice::StateOf(const std::vector<TSquare>& game) const {
    const size_t lineLength = images_.front().size();
    size_t best = 0, bestImage = 0;
    for (size_t i = 0; i < images_.size(); ++i) {
        const size_t n = Shared(i, game);
        if (n > best) {
            best = n;
            bestImage = i;
        }
    }
    TLineState state;
    state.Played = int(best);
    // Tested before the game's length, since a game may run on: 10 moves against an 8-move line
    // still count as completed. Past both tests, `best` is a valid index into game and image.
    if (best == lineLength) {
        state.Stage = TLineStage::Completed;
        return state;
    }
    if (best == game.size()) return state;  // Following
    state.Stage = TLineStage::Left;
    state.MoveNumber = int(best) + 1;
    state.Square = game[best];
    state.LineSquare = images_[bestImage][best];
    // The mover of that move: the line's moves are legal, so replay them.
    TPosition pos = TPosition::Start(0);
    // Passes are left out of the game, so counting moves could name the wrong side; the board
    // tells who moves.
    for (size_t k = 0; k < best; ++k) pos.Play(game[k]);
    state.Mover = pos.FSideToMove;
    return state;
}

std::optional<TSquare> TOpeningPractice::NextMove(const std::vector<TSquare>& game) const {
    // An empty game matches at once and gets the first move of the line as written.
    for (size_t i = 0; i < images_.size(); ++i)
        if (Shared(i, game) == game.size() && game.size() < images_[i].size())
            return images_[i][game.size()];
    return std::nullopt;
}
