#pragma once
// The named openings of Reversi (Tiger, Rose, Buffalo, ...), recognised by position: a
// game is in an opening when its board, with the same side to move, is the opening's
// position or one of its images under the board's eight symmetries, however the game
// came there. The table is the text file Data/openings.txt:
//
//   # comment lines and blank lines are skipped
//   KEY<TAB>Name<TAB>moves
//
// KEY names the opening in the language files (as "OPENING-" KEY); Name is the name as
// players use it, shown where a language has no text for the key; moves is the line from
// the usual start (d5 and e4 black, black to move) in the usual notation ("f5d6c3d3c4").
// Every line must be legal; two lines that reach one position are one opening, named by
// the line listed first.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MoveList.h"
#include "Position.h"

// The square that symmetry `s` (0..7: bit 2 swaps rows and columns, then bit 0 mirrors
// left-right, bit 1 top-bottom) moves `sq` to.
TSquare SquareImage(int s, TSquare sq);

struct TNamedOpening {
    std::string Key;   // e.g. "TIGER"
    std::string Name;  // e.g. "Tiger"
    std::vector<TSquare> Moves;
};

class TOpeningTable {
public:
    // The table in `text`; nullopt, with the line and the reason in `error` when given,
    // when a line is not of the form above or its moves are not a legal line.
    static std::optional<TOpeningTable> Parse(std::string_view text, std::string* error = nullptr);
    // Data/openings.txt of the program folder, read once; an empty table when it is
    // missing or damaged.
    static const TOpeningTable& Shipped();

    const std::vector<TNamedOpening>& Openings() const { return openings_; }

    // The opening whose position this is (in any symmetry), or null.
    const TNamedOpening* At(const TPosition& pos) const;
    // The longest named opening a game reached: of its positions from the start on, the
    // last one that is a named opening's; null when none is, or when a move of the list
    // is not legal where it stands (a game this does not describe).
    const TNamedOpening* Reached(const TMoveList& game) const;
    // The same for a position that carries its own history in its move order (the start
    // marks and the number of each move), as the game, the replay and the analysis keep
    // it; null also when the move order explains no game that ends in this board.
    const TNamedOpening* ReachedBy(const TPosition& pos) const;

private:
    struct TEntry {
        uint64_t Black, White;
        TSide ToMove;
        size_t Opening;
    };
    std::vector<TNamedOpening> openings_;
    std::vector<TEntry> entries_;  // sorted by position
};
