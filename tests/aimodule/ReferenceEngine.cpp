/*
 * Chooses a move by a depth-limited alpha-beta search that runs as a loop. MakeMove loads the
 * board, sets the level and repeats Step until Running is cleared; a step either enters a child
 * through Descend or closes the node, and ReturnValue carries the score back up. Ply selects the
 * board, window and cursor in use, while X, Y, Mover and Opponent are scratch state shared by the
 * methods, so the order of assignments matters. The level outlasts a call.
 */
#include "ReferenceEngine.h"

#include <cstring>

namespace {

// Squares in the order they are tried, corners first and their diagonal neighbours last. The
// centre squares 27, 28, 35 and 36 are left out, so they are never played even when empty.
const int MoveOrder[60] = {0,  56, 7,  63, 16, 2,  40, 5,  58, 23, 61, 47, 24, 3,  32,
                           4,  59, 31, 60, 39, 18, 42, 21, 45, 26, 34, 19, 43, 20, 44,
                           29, 37, 25, 33, 11, 51, 12, 52, 30, 38, 17, 41, 10, 50, 13,
                           53, 22, 46, 8,  48, 1,  57, 6,  62, 15, 55, 9,  49, 14, 54};

const int DirC[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
const int DirR[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Used only while all four corners are empty, so its 50s never enter a sum.
const int TableA[64] = {50,  -10, 10, 6,  6,  10, -10, 50,  -10, -30, -4, -5, -5, -4, -30, -10,
                        10,  -4,  7,  4,  4,  7,  -4,  10,  6,   -5,  4,  0,  0,  4,  -5,  6,
                        6,   -5,  4,  0,  0,  4,  -5,  6,   10,  -4,  7,  4,  4,  7,  -4,  10,
                        -10, -30, -4, -5, -5, -4, -30, -10, 50,  -10, 10, 6,  6,  10, -10, 50};

// Table B without its rule squares (those are set on every use).
const int TableBFixed[64] = {50, 0, 8, 6, 6, 8, 0, 50, 0, 0, 0, 1, 1,  0, 0, 0, 8, 0, 7, 4, 4, 7,
                             0,  8, 6, 1, 4, 1, 1, 4,  1, 6, 6, 1, 4,  1, 1, 4, 1, 6, 8, 0, 7, 4,
                             4,  7, 1, 8, 0, 0, 0, 1,  1, 0, 0, 0, 50, 0, 8, 6, 6, 8, 0, 50};

// Each row holds a corner, its two edge neighbours and its diagonal neighbour.
const int Corners[4][4] = {{0, 1, 8, 9}, {7, 6, 15, 14}, {56, 48, 57, 49}, {63, 55, 62, 54}};

}  // namespace

uint8_t TReferenceQuorvel::MakeMove(const uint8_t* Board, uint8_t, uint8_t Level) {
    uint8_t copy[64];
    std::memcpy(copy, Board, 64);
    // Cell addresses Boards[Ply], so this must come before LoadBoard.
    Ply = 0;
    LoadBoard(copy);
    SetLevel(Level);
    BeginSearch();
    while (Running) Step();
    // X = 3 and Y = 4 give 3 * 8 + 2 = 26.
    return static_cast<uint8_t>((Y - 1) * 8 + (X - 1));
}

void TReferenceQuorvel::LoadBoard(const uint8_t* Board) {
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) Cell(c, r) = 0;
    for (int k = 0; k < 64; ++k) {
        int column = k % 8, row = k / 8;
        // The numbers swap: byte 1, the side to move, becomes 2, the Mover at even plies. Bytes
        // other than 1 and 2 leave the cell empty.
        if (Board[k] == 1) Cell(column + 1, row + 1) = 2;
        if (Board[k] == 2) Cell(column + 1, row + 1) = 1;
    }
    // The border value 3 matches neither side nor an empty cell, so runs in CountFlips stop there
    // without range checks.
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r)
            if (c == 0 || c == 9 || r == 0 || r == 9) Cell(c, r) = 3;
}

void TReferenceQuorvel::SetLevel(uint8_t Level) {
    if (Level == 0) {
        Grade = 0;
        MaxDepth = 2;
    } else if (Level == 1) {
        Grade = 2;
        MaxDepth = 6;
    } else if (Level == 2) {
        Grade = 3;
        MaxDepth = 6;
    } else if (MaxDepth == 0) {
        // The module's choice for a first call without a previous level: level 0.
        Grade = 0;
        MaxDepth = 2;
    }
}

void TReferenceQuorvel::BeginSearch() {
    // One past the last index, meaning no best square yet.
    BestIndex[0] = 60;
    Cursor = 0;
    Alpha[0] = -32767;
    Beta[0] = 32767;
    Running = true;
}

void TReferenceQuorvel::SetOrderSquare(int index) {
    X = MoveOrder[index] % 8 + 1;
    Y = MoveOrder[index] / 8 + 1;
}

void TReferenceQuorvel::Step() {
    if (NextCandidate()) Descend();
    else CloseNode();
}

bool TReferenceQuorvel::NextCandidate() {
    if (Ply % 2 == 0) {
        Mover = 2;
        Opponent = 1;
    } else {
        Mover = 1;
        Opponent = 2;
    }
    while (Cursor < 60) {
        SetOrderSquare(Cursor);
        // Advanced before the test, so the candidate found sits at Cursor - 1, as ReturnValue
        // expects.
        Cursor = Cursor + 1;
        if (IsLegal()) return true;
    }
    return false;
}

bool TReferenceQuorvel::IsLegal() {
    if (Cell(X, Y) != 0) return false;
    for (int d = 0; d < 8; ++d)
        if (CountFlips(d) > 0) return true;
    return false;
}

int TReferenceQuorvel::CountFlips(int d) {
    int c = X + DirC[d], r = Y + DirR[d];
    if (Cell(c, r) != Opponent) return 0;
    int run = 0;
    while (Cell(c, r) == Opponent) {
        ++run;
        c += DirC[d];
        r += DirR[d];
    }
    if (Cell(c, r) == Mover) return run;
    return 0;
}

void TReferenceQuorvel::Descend() {
    // At full depth the candidate is not played: one legal square is enough to have the position
    // valued, from the view of the side that moved into it.
    if (Ply >= MaxDepth) {
        if (Ply % 2 == 0) {
            Mover = 1;
            Opponent = 2;
        } else {
            Mover = 2;
            Opponent = 1;
        }
        ReturnValue(Evaluate());
        return;
    }
    SavedCursor[Ply] = Cursor;
    Cursor = 0;
    std::memcpy(Boards[Ply + 1], Boards[Ply], 100);
    // The window is negated and swapped for the other side: 5 to 20 becomes -20 to -5.
    Alpha[Ply + 1] = -Beta[Ply];
    Beta[Ply + 1] = -Alpha[Ply];
    Ply = Ply + 1;
    // Ply has already advanced, so this changes the child's copy and the parent needs no undoing.
    Cell(X, Y) = static_cast<uint8_t>(Mover);
    for (int d = 0; d < 8; ++d) {
        int n = CountFlips(d);
        for (int i = 1; i <= n; ++i)
            Cell(X + i * DirC[d], Y + i * DirR[d]) = static_cast<uint8_t>(Mover);
    }
}

void TReferenceQuorvel::CloseNode() {
    if (Ply == 0) {
        Running = false;
        if (BestIndex[0] < 60) SetOrderSquare(BestIndex[0]);
        return;
    }
    int t = Mover;
    Mover = Opponent;
    Opponent = t;
    // The node hands up its own value, not its best child's; a child's score gets past this node
    // only through the cutoff in ReturnValue.
    if (HasAnyMove()) ReturnValue(Evaluate());
    else ReturnValue(FinalScore());
}

bool TReferenceQuorvel::HasAnyMove() {
    for (int i = 0; i < 60; ++i) {
        SetOrderSquare(i);
        if (IsLegal()) return true;
    }
    return false;
}

void TReferenceQuorvel::ReturnValue(int32_t v) {
    Ply = Ply - 1;
    Cursor = SavedCursor[Ply];
    // An equal score does not replace an earlier one, so the first square in MoveOrder wins ties.
    if (v <= Alpha[Ply]) return;
    Alpha[Ply] = v;
    BestIndex[Ply] = Cursor - 1;
    // With Beta at 20, a v of 25 abandons the node's remaining candidates and passes -25 one ply
    // further up.
    if (v < Beta[Ply]) return;
    if (Ply == 0) CloseNode();
    else ReturnValue(-v);
}

int32_t TReferenceQuorvel::Evaluate() {
    bool allEmpty = true;
    for (int i = 0; i < 4; ++i) {
        int k = Corners[i][0];
        if (Cell(k % 8 + 1, k / 8 + 1) != 0) allEmpty = false;
    }
    const int* table = TableA;
    if (!allEmpty) {
        for (int k = 0; k < 64; ++k) TableB[k] = TableBFixed[k];
        for (int i = 0; i < 4; ++i) {
            int k = Corners[i][0];
            bool empty = Cell(k % 8 + 1, k / 8 + 1) == 0;
            TableB[Corners[i][1]] = empty ? -8 : 12;
            TableB[Corners[i][2]] = empty ? -8 : 12;
            TableB[Corners[i][3]] = empty ? -24 : 8;
        }
        table = TableB;
    }
    int32_t first = 0, second = 0;
    bool opponentHasDisc = false;
    for (int k = 0; k < 64; ++k) {
        int v = Cell(k % 8 + 1, k / 8 + 1);
        if (v == Mover) first += Grade == 0 ? 1 : table[k];
        if (v == Opponent) {
            second += Grade == 0 ? 1 : table[k];
            opponentHasDisc = true;
        }
    }
    // This holds even when Mover has no disc either, as on an empty board.
    if (!opponentHasDisc) return 32000;
    return first - second;
}

int32_t TReferenceQuorvel::FinalScore() {
    int32_t mover = 0, empty = 0, opponent = 0;
    for (int k = 0; k < 64; ++k) {
        int v = Cell(k % 8 + 1, k / 8 + 1);
        if (v == Mover) ++mover;
        if (v == 0) ++empty;
        if (v == Opponent) ++opponent;
    }
    // Empty squares count for Mover: 10 + 20 - 34 = -4 gives -32004, far outside any sum of
    // weights.
    int32_t c = mover + empty - opponent;
    if (c > 0) return c + 32000;
    if (c < 0) return c - 32000;
    return 0;
}
