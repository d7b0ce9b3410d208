#pragma once
// A plain, step-by-step rendering of the search as the module's design describes it:
// (X, Y) coordinates, CountFlips per direction, a recursive ReturnValue and a weight
// table B rewritten on every use. Nothing is tuned for speed; it exists so that the
// tuned module can be held against it square for square.
#include <cstdint>

class TReferenceQuorvel {
public:
    uint8_t MakeMove(const uint8_t* Board, uint8_t Turn, uint8_t Level);

    uint8_t Grade = 0;
    int32_t MaxDepth = 0;
    uint8_t Boards[11][100] = {};
    int32_t Ply = 0;
    int32_t Mover = 0;
    int32_t Opponent = 0;
    bool Running = false;
    int32_t Cursor = 0;
    int32_t X = 0, Y = 0;
    int32_t SavedCursor[11] = {};
    int32_t BestIndex[11] = {};
    int32_t Alpha[11] = {};
    int32_t Beta[11] = {};
    int32_t TableB[64] = {};  // lives as long as the instance

    int32_t Evaluate();
    int32_t FinalScore();
    void LoadBoard(const uint8_t* Board);

private:
    uint8_t& Cell(int c, int r) { return Boards[Ply][c * 10 + r]; }
    void SetOrderSquare(int index);
    void SetLevel(uint8_t Level);
    void BeginSearch();
    void Step();
    bool NextCandidate();
    bool IsLegal();
    int CountFlips(int d);
    void Descend();
    void CloseNode();
    bool HasAnyMove();
    void ReturnValue(int32_t v);
};
