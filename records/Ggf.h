#pragma once
// Games in the Generic Game Format of Othello servers:
//
//   (;GM[Othello]PC[Quorvel]DT[2024.05.01_14:03:00]PB[Anna]PW[Computer]TY[8]RE[+12.000]
//     BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]
//     B[f5]W[d6]B[c3]...;)
//
// BO holds the start position row by row from the top ('-' empty, '*' black, 'O' white)
// and the side to move, so the start travels with the game, whatever it is. A side
// without a move passes explicitly (W[pa]). RE is black's margin, "?" for an unfinished
// game. Texts are UTF-8; ']' and '\' inside a value are escaped with '\'.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameTypes.h"
#include "MoveList.h"
#include "Position.h"

struct TGgfGame {
    std::string BlackName, WhiteName;  // UTF-8
    std::optional<double> Start;       // DT, days since 1899-12-30
    // The start position and the side to move.
    TBoard Board;
    TSide SideToMove = kBlack;
    // The moves in order, each with the side its tag names; a pass has an invalid square.
    struct TMove {
        TSide Side = kBlack;
        TSquare Square;
    };
    std::vector<TMove> Moves;
};

// The GGF record of a game (its moves are replayed to place the passes and the result).
std::string WriteGgf(const TMoveList& game, const std::string& blackNameUtf8,
                     const std::string& whiteNameUtf8, double start);

enum class TGgfError : uint8_t {
    None,
    Syntax,      // not "(;" ... ";)" with TAG[value] pairs; ErrorAt says where
    NotOthello,  // GM names another game
    BoardSize,   // TY or BO is not an 8 x 8 board
    BadMove,     // a move value is not a square or a pass; ErrorAt says where
};

struct TGgfRead {
    TGgfGame Game;
    TGgfError Error = TGgfError::None;
    std::size_t ErrorAt = 0;  // byte offset in the text
};

// Reads the first game of a GGF text. Tags it does not know are skipped.
TGgfRead ReadGgf(std::string_view text);

// The start variant (0..3) whose position `board` shows, or nothing.
std::optional<uint8_t> VariantOfBoard(const TBoard& board);
