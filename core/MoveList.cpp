/*
 * Converts between a game's 64-byte move order and its list of moves. Both readers first settle
 * the start, from the centre marks or from marks anywhere on the board, then share one pass that
 * puts the numbered squares in playing order. Reading checks the numbering, not whether the moves
 * are legal; a replay of the list finds that out. Writing goes the other way, laying the move
 * numbers over the marks of the start.
 */
#include "MoveList.h"

#include "Position.h"

namespace {

constexpr int kCentre[4] = {27, 28, 35, 36};  // D4, E4, D5, E5, row-major
constexpr uint8_t kBlackMark = 100, kWhiteMark = 101;
constexpr int kMaxMoves = 60;

bool IsCentre(int k) { return k == 27 || k == 28 || k == 35 || k == 36; }

// Drops whatever was already read, so that a faulty order never hands out a partial list.
TMoveOrderRead Fail(TMoveOrderRead& out, TMoveOrderFault fault, int square) {
    out.List = TMoveList{};
    out.Fault = fault;
    out.Square = square;
    return out;
}

TMoveOrderRead ReadMoves(const std::array<uint8_t, 64>& order, TMoveOrderRead& out);

}  // namespace

std::array<uint8_t, 64> StartMarks(uint8_t variant) {
    TPosition pos;  // zero-filled move order; the rules write the marks
    pos.SetStartMarks(variant);
    return pos.FMoveOrder;
}

TMoveOrderRead ReadMoveOrder(const std::array<uint8_t, 64>& order) {
    TMoveOrderRead out;
    // Every byte is a move number, a start mark or empty; marks only on the centre.
    for (int k = 0; k < 64; ++k) {
        const uint8_t v = order[size_t(k)];
        const bool mark = v == kBlackMark || v == kWhiteMark;
        if (!(v <= kMaxMoves || mark)) return Fail(out, TMoveOrderFault::BadValue, k);
        if (mark && !IsCentre(k)) return Fail(out, TMoveOrderFault::StartMarks, k);
    }
    // The centre: the marks of one variant, or no marks at all. A centre square is
    // never empty, so it can't carry a move number either.
    bool unmarked = true;
    // One nonzero centre byte, even a move number, leads to the variant match below, which then
    // fails.
    for (int k : kCentre) unmarked = unmarked && order[size_t(k)] == 0;
    if (unmarked) {
        out.List.Variant = kUnmarkedStart;
    } else {
        int found = -1;
        for (int v = 0; v <= 3 && found < 0; ++v) {
            const auto marks = StartMarks(uint8_t(v));
            bool same = true;
            for (int k : kCentre) same = same && marks[size_t(k)] == order[size_t(k)];
            if (same) found = v;
        }
        if (found < 0) {
            // The fault is put on the first centre square without a mark; when all four have one
            // but in no variant's pattern, on D4.
            for (int k : kCentre)
                if (order[size_t(k)] != kBlackMark && order[size_t(k)] != kWhiteMark)
                    return Fail(out, TMoveOrderFault::StartMarks, k);
            return Fail(out, TMoveOrderFault::StartMarks, kCentre[0]);
        }
        out.List.Variant = uint8_t(found);
    }
    return ReadMoves(order, out);
}

TMoveOrderRead ReadGivenStartOrder(const std::array<uint8_t, 64>& order, TSide toMove) {
    TMoveOrderRead out;
    TStartPosition start;
    start.ToMove = toMove;
    for (int k = 0; k < 64; ++k) {
        const uint8_t v = order[size_t(k)];
        if (v == kBlackMark) start.Board[TSquare::FromRowMajor(k)] = kBlack;
        else if (v == kWhiteMark) start.Board[TSquare::FromRowMajor(k)] = kWhite;
        else if (v > kMaxMoves) return Fail(out, TMoveOrderFault::BadValue, k);
    }
    // The start is judged as a whole, so no single square is to blame and D4 stands in for it.
    if (CheckStart(start) != TStartProblem::None)
        return Fail(out, TMoveOrderFault::StartMarks, kCentre[0]);
    out.List.Variant = kGivenStart;
    out.List.Start = start;
    return ReadMoves(order, out);
}

TMoveList ListFromStart(const TStartPosition& start, std::vector<TSquare> moves) {
    TMoveList list;
    list.Moves = std::move(moves);
    // With white to move the loop ends at once, since a variant number implies that black begins.
    for (uint8_t v = 0; v <= 3 && start.ToMove == kBlack; ++v)
        if (TPosition::Start(v).FBoard == start.Board) {
            list.Variant = v;
            return list;
        }
    list.Variant = kGivenStart;
    list.Start = start;
    return list;
}

namespace {

TMoveOrderRead ReadMoves(const std::array<uint8_t, 64>& order, TMoveOrderRead& out) {
    // The moves 1..n, each on one square.
    std::array<int, kMaxMoves + 1> squareOf;
    squareOf.fill(-1);
    int highest = 0;
    for (int k = 0; k < 64; ++k) {
        const uint8_t v = order[size_t(k)];
        // Empty squares and the start marks 100 and 101 are passed over; the callers have already
        // refused other values above 60.
        if (v == 0 || v > kMaxMoves) continue;
        if (squareOf[v] >= 0) return Fail(out, TMoveOrderFault::Duplicate, k);
        squareOf[v] = k;
        if (v > highest) highest = v;
    }
    for (int n = 1; n <= highest; ++n) {
        // With moves 1, 2 and 4 present, n = 3 has no square and the fault names the square of
        // move 4.
        if (squareOf[size_t(n)] < 0)
            return Fail(out, TMoveOrderFault::Gap, squareOf[size_t(highest)]);
        out.List.Moves.push_back(TSquare::FromRowMajor(squareOf[size_t(n)]));
    }
    return out;
}

}  // namespace

std::array<uint8_t, 64> WriteMoveOrder(const TMoveList& list) {
    std::array<uint8_t, 64> order =
        list.Start ? BoardOfStart(*list.Start).FMoveOrder : StartMarks(list.Variant);
    int n = 0;
    for (const TSquare& sq : list.Moves) {
        ++n;
        // A square off the board is left out but still uses up its number, so later moves keep
        // their place in the list.
        if (sq.Valid() && n <= kMaxMoves) order[size_t(sq.RowMajor())] = uint8_t(n);
    }
    return order;
}
