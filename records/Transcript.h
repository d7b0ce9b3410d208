#pragma once
// Move transcripts in the usual notation: per move the column letter a-h and the row
// number 1-8, one after the other ("f5d6c3d3c4"); passes are left out.
#include <string>
#include <string_view>
#include <vector>

#include "GameTypes.h"

std::string WriteTranscript(const std::vector<TSquare>& moves);
// "f5" for column 5, row 4; "pass" for a square off the board.
std::string SquareText(const TSquare& sq);

struct TTranscriptRead {
    std::vector<TSquare> Moves;
    bool Ok = true;
    std::size_t ErrorAt = 0;  // when !Ok: 0-based offset of the first byte not understood
};

// Reads a transcript. Letters may be capital or small; white space, commas, semicolons,
// move numbers followed by a full stop ("1.", "12.") and explicit passes ("pass", "pa",
// "ps", "--") may stand between the moves and are skipped. Anything else stops the
// reading with an error at its offset.
TTranscriptRead ReadTranscript(std::string_view text);
