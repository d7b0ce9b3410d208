#pragma once
// The balanced openings: 8-move lines from the usual start that the master engine judges
// within two discs of even, from which a game may begin instead of the usual start (the
// moves are played as the game's own first moves, so the game stays one from the usual
// start). The list is the text file Data/balanced.txt, written by quorvel-balanced
// (tools/balanced), whose header says how:
//
//   # comment lines and blank lines are skipped
//   moves<TAB>value
//
// moves is the line from the usual start (d5 and e4 black, black to move) in the usual
// notation, value the engine's judgement in discs for black, who is to move after it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Position.h"

struct TBalancedOpening {
    std::vector<TSquare> Moves;
    int Value = 0;  // discs for black
};

class TBalancedList {
public:
    // The list in `text`; nullopt, with the line and the reason in `error` when given,
    // when a line is not of the form above, its moves are not a legal line without a
    // pass, or black has no move after them.
    static std::optional<TBalancedList> Parse(std::string_view text, std::string* error = nullptr);
    // Data/balanced.txt of the program folder, read once; an empty list when it is missing
    // or damaged.
    static const TBalancedList& Shipped();

    const std::vector<TBalancedOpening>& Openings() const { return openings_; }
    bool Empty() const { return openings_.empty(); }
    // The opening that `random` (any number, e.g. from a random generator) picks, each with
    // the same chance; null for an empty list.
    const TBalancedOpening* Pick(uint64_t random) const;

private:
    std::vector<TBalancedOpening> openings_;
};

// The position after `moves` from the usual start, the side to move after them; nullopt
// when a move is not legal where it stands.
std::optional<TPosition> PositionAfterLine(const std::vector<TSquare>& moves);

// The moves as players write them one by one: "f5 d6 c3".
std::string SpacedLine(const std::vector<TSquare>& moves);
