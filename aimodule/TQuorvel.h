#pragma once
// The move chooser of the standard AI module: an alpha-beta search over a stack of
// bordered 10x10 boards, written as a state machine whose whole state lives in the
// object and is advanced one Step at a time until Running is cleared.
//
// Engine board: cell c * 10 + r for column c and row r, both 0..9. The playing squares
// are c, r = 1..8 (interface square (r - 1) * 8 + (c - 1)); every other cell is border.
// Cell values: 0 empty, 1 the module's opponent, 2 the module's own side, 3 border.
//
// Rules of this search that look odd but decide which square is chosen:
//   - an inner node whose candidates are used up hands up its OWN static value (seen
//     from the side that moved into it), not the best value of its children;
//   - a child value >= Beta abandons the node (its negation never raises the parent);
//   - only a strictly greater value replaces the best, so ties keep the square that
//     comes first in the move order;
//   - a level outside 0..2 keeps Grade and MaxDepth of the previous call.
#include <cstdint>

class TQuorvel {
public:
    static constexpr int kCells = 100;
    static constexpr int kPlies = 11;        // MaxDepth never exceeds 10
    static constexpr int kOrderLength = 60;  // squares that can ever be empty
    static constexpr int kBorder = 3;
    static constexpr int32_t kWin = 32000;  // |value| <= kWin + 64
    // Plies searched at each level (0..2): the figures the help states as "moves ahead"
    // (filled in from here when the program is built).
    static constexpr int kLevelDepth[3] = {2, 6, 6};

    using TEngineBoard = uint8_t[kCells];

    TQuorvel();

    // One search for the side to move on a 64-byte interface board (0 empty, 1 own,
    // 2 other, anything else empty). Returns the chosen interface square; 54 when the
    // side to move has no legal square.
    uint8_t MakeMove(const uint8_t* board, uint8_t level);

    // ---- engine steps --------------------------------------------------------------
    void LoadBoard(const uint8_t* board);  // into Boards[Ply]
    void SetLevel(uint8_t level);
    void BeginSearch();
    void Step();
    bool NextCandidate();
    void Descend();
    void CloseNode();
    void ReturnValue(int32_t v);
    bool HasAnyMove();  // moves Cell as a side effect, like the candidate loop

    // Static value of Boards[Ply] seen from Mover (1 or 2; Opponent is the other). Uses
    // table A while all corners are empty, otherwise table B, whose twelve corner
    // neighbours are first brought in line with this board's corners. Table B lives as
    // long as the module.
    int32_t Evaluate();
    // Game-over score of Boards[Ply] seen from Mover; empty squares count for Mover.
    int32_t FinalScore() const;

    // Interface square of the cell under examination.
    uint8_t CellSquare() const;

    // Engine cell of interface square k (0..63).
    static constexpr int SquareCell(int k) { return (k % 8 + 1) * 10 + (k / 8 + 1); }
    // Current weight of an engine cell in table B: after an evaluation with a taken
    // corner, the weights that the corner rule gives for that board.
    static int TableBWeight(int cell);

    // ---- state, in declaration order ------------------------------------------------
    uint8_t Grade;     // 0: count discs; any other value: weigh them
    int32_t MaxDepth;  // plies searched, 2..10 once a level was set
    TEngineBoard Boards[kPlies];
    int32_t Ply;    // current depth, 0..MaxDepth
    int32_t Mover;  // colour code (1 or 2) of the side whose move is tried
    int32_t Opponent;
    bool Running;
    int32_t Cursor;  // next move-order entry to try at Ply, 0..60
    int32_t Cell;    // cell of the square examined: X = Cell / 10, Y = Cell % 10
    int32_t SavedCursor[kPlies];
    int32_t BestIndex[kPlies];  // 60 means none
    int32_t Alpha[kPlies];
    int32_t Beta[kPlies];

    // Working copies kept in step with Boards, for speed only: Discs[p][colour] has bit
    // k set when interface square k of Boards[p] holds that colour (1 or 2), and
    // Legal[p] has bit i set when move-order entry i is a legal square for the side to
    // move at depth p (filled when the node is entered).
    uint64_t Discs[kPlies][3];
    uint64_t Legal[kPlies];

private:
    uint64_t LegalOrderMask() const;  // Legal bits for Mover on Boards[Ply]
};
