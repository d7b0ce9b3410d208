/*
 * Applies the rules of play to the position: where discs start, which squares are legal, what a
 * move turns over and who is next. FlipCounts is the scan behind a move, and PlaceDisc repeats it
 * before turning discs. PlaceDisc leaves the turn alone; Play adds the hand-over and a silent
 * pass, while a caller that reports each step drives PlaceDisc and NextSide itself. The turn
 * counter moves only in NextSide, so a fresh board needs its counters cleared before the turn is
 * set.
 */
#include "Position.h"

namespace {

// (column step, row step) in the fixed order: up, up-right, right, down-right,
// down, down-left, left, up-left. The order fixes the order of the flips.
constexpr int kDirCol[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDirRow[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Colours of D4, E4, D5, E5 for each variant; index 4 is every other value.
constexpr TSide kStartDisks[5][4] = {
    {kWhite, kBlack, kBlack, kWhite}, {kBlack, kWhite, kWhite, kBlack},
    {kWhite, kWhite, kBlack, kBlack}, {kBlack, kBlack, kWhite, kWhite},
    {kWhite, kWhite, kBlack, kBlack},
};
// D4, E4, D5, E5.
constexpr TSquare kCentre[4] = {{3, 3}, {4, 3}, {3, 4}, {4, 4}};

// Both lie above 60, so a mark can't be mistaken for a move number.
constexpr uint8_t kBlackMark = 100, kWhiteMark = 101;

// The result may lie off the board; check Valid before indexing with it.
TSquare Step(TSquare sq, int dir, int n) {
    return TSquare{sq.Col + n * kDirCol[dir], sq.Row + n * kDirRow[dir]};
}

}  // namespace

// {3, 3} gives "D4"; a square off the board gives an empty string.
std::string SquareName(TSquare sq) {
    if (!sq.Valid()) return {};
    return std::string(1, static_cast<char>('A' + sq.Col)) + std::to_string(sq.Row + 1);
}

// Clear writes the start marks, which NewBoard leaves alone. SetTurn comes last because it raises
// FTurn from 0 to 1, which NewBoard would reset.
TPosition TPosition::Start(uint8_t variant) {
    TPosition pos;
    pos.Clear(variant);
    pos.NewBoard(variant);
    pos.SetTurn(kBlack);
    return pos;
}

void TPosition::Clear(uint8_t variant) {
    FBoard.Clear();
    ClearCounters();
    FMoveOrder.fill(0);
    SetStartMarks(variant);
    FSideToMove = kNone;
}

void TPosition::NewBoard(uint8_t variant) {
    FBoard.Clear();
    SetStartDisks(variant);
    ClearCounters();
}

void TPosition::ClearCounters() {
    FTurn = 0;
    FMoveCount = 0;
}

void TPosition::SetStartDisks(uint8_t variant) {
    const auto& row = kStartDisks[variant <= 3 ? variant : 4];
    for (int i = 0; i < 4; ++i) FBoard[kCentre[i]] = row[i];
}

void TPosition::SetStartMarks(uint8_t variant) {
    if (variant > 3) return;
    for (int i = 0; i < 4; ++i)
        FMoveOrder[static_cast<size_t>(kCentre[i].RowMajor())] =
            kStartDisks[variant][i] == kBlack ? kBlackMark : kWhiteMark;
}

// In variant 0, black on D3 meets white D4, then black D5: Dir[4] and Total are 1. An occupied
// square yields all zeros.
TFlipCounts TPosition::FlipCounts(TSquare sq, TSide side) const {
    TFlipCounts r;
    if (!sq.Valid() || FBoard[sq] != kNone) return r;
    for (int d = 0; d < 8; ++d) {
        uint8_t run = 0;
        for (int n = 1;; ++n) {
            const TSquare at = Step(sq, d, n);
            if (!at.Valid() || FBoard[at] == kNone) {
                // No disc of the mover closes this line, so nothing in it turns.
                run = 0;
                break;
            }
            if (FBoard[at] == side) break;
            ++run;
        }
        r.Dir[static_cast<size_t>(d)] = run;
        r.Total = static_cast<uint8_t>(r.Total + run);
    }
    return r;
}

bool TPosition::SideHasMove(TSide side) const {
    for (const TSquare& sq : kAllSquares)
        if (IsLegal(sq, side)) return true;
    return false;
}

std::vector<TSquare> TPosition::LegalMoves(TSide side) const {
    std::vector<TSquare> moves;
    for (const TSquare& sq : kAllSquares)
        if (IsLegal(sq, side)) moves.push_back(sq);
    return moves;
}

TDiscCounts TPosition::Counts() const {
    TDiscCounts c;
    for (TSide s : FBoard) {
        if (s == kBlack) ++c.Black;
        else if (s == kWhite) ++c.White;
    }
    return c;
}

TFlips TPosition::PlaceDisc(TSquare sq, TSide side) {
    const TFlipCounts counts = FlipCounts(sq, side);
    TFlips flips;
    if (counts.Total == 0) return flips;
    // The move is recorded; the 60th as 60 while the counter stays at 59.
    FMoveCount = static_cast<uint8_t>(FMoveCount + 1);
    FMoveOrder[static_cast<size_t>(sq.RowMajor())] = FMoveCount;
    if (FMoveCount > 59) FMoveCount = 59;
    // The bracketed discs turn; the farthest one of each line starts first.
    for (int d = 0; d < 8; ++d) {
        const int n = counts.Dir[static_cast<size_t>(d)];
        for (int i = 1; i <= n; ++i) {
            const TSquare at = Step(sq, d, i);
            FBoard[at] = side;
            // With three discs in a line the delays are 2, 1, 0 going outwards.
            flips.Items[flips.Count++] = TFlip{at, static_cast<uint8_t>(n - i)};
        }
    }
    FBoard[sq] = side;
    return flips;
}

void TPosition::NextSide() {
    if (FSideToMove == kWhite) {
        FSideToMove = kBlack;
        // A round ends when white hands over, so a white pass counts too; a start from kNone
        // doesn't.
        FTurn = static_cast<uint8_t>(FTurn + 1);
    } else if (FSideToMove == kBlack) {
        FSideToMove = kWhite;
    } else {
        FSideToMove = kBlack;
    }
}

void TPosition::SetTurn(TSide side) {
    // Stepping from the opposite side makes setting black raise FTurn, while setting white leaves
    // it.
    FSideToMove = side == kBlack ? kWhite : kBlack;
    NextSide();
}

bool TPosition::Play(TSquare sq) {
    if (FSideToMove == kNone || !IsLegal(sq, FSideToMove)) return false;
    PlaceDisc(sq, FSideToMove);
    NextSide();
    // Passes once at most: when neither side can move, the turn ends up back with the mover.
    if (!SideHasMove(FSideToMove)) NextSide();
    return true;
}

bool TPosition::Pass() {
    if (FSideToMove == kNone || SideHasMove(FSideToMove) || GameOver()) return false;
    NextSide();
    return true;
}
