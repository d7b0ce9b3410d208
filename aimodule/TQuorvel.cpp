#include "TQuorvel.h"

#include <cstring>

#if defined(__SSE2__) && !defined(QUORVEL_SCALAR_EVAL)
#include <emmintrin.h>
#define QUORVEL_SSE2_EVAL 1
#endif

// A benchmark build counts searched positions (the root and every position made by
// Descend); the shipped module compiles the hook away.
#ifdef QUORVEL_COUNT_NODES
extern uint64_t QuorvelNodeCount;
#define QUORVEL_NODE() (++QuorvelNodeCount)
#else
#define QUORVEL_NODE() ((void)0)
#endif

namespace {

constexpr int kSquares = 64;

constexpr int CellOf(int k) { return TQuorvel::SquareCell(k); }

// The 60 squares that can ever be empty, as interface squares, in the order tried:
// corners; edge squares two from a corner; middle of the edges; diagonal two from a
// corner; the rest of that inner ring; the second ring's middles, then its others;
// edge squares next to a corner; last the squares diagonally next to a corner.
constexpr int kMoveOrder[TQuorvel::kOrderLength] = {
    0,  56, 7,  63, 16, 2,  40, 5,  58, 23, 61, 47, 24, 3,  32, 4,  59, 31, 60, 39,
    18, 42, 21, 45, 26, 34, 19, 43, 20, 44, 29, 37, 25, 33, 11, 51, 12, 52, 30, 38,
    17, 41, 10, 50, 13, 53, 22, 46, 8,  48, 1,  57, 6,  62, 15, 55, 9,  49, 14, 54};

struct TOrderCells {
    int Cell[TQuorvel::kOrderLength];
    constexpr TOrderCells() : Cell{} {
        for (int i = 0; i < TQuorvel::kOrderLength; ++i) Cell[i] = CellOf(kMoveOrder[i]);
    }
};
constexpr TOrderCells kOrder;

// Interface square -> bit of its move-order entry (the centre squares have none).
struct TOrderBits {
    uint64_t Bit[kSquares];
    constexpr TOrderBits() : Bit{} {
        for (int i = 0; i < TQuorvel::kOrderLength; ++i) Bit[kMoveOrder[i]] = uint64_t{1} << i;
    }
};
constexpr TOrderBits kOrderBits;

// Engine cell -> bit of its interface square (border cells have none).
struct TCellBits {
    uint64_t Bit[TQuorvel::kCells];
    constexpr TCellBits() : Bit{} {
        for (int k = 0; k < kSquares; ++k) Bit[CellOf(k)] = uint64_t{1} << k;
    }
};
constexpr TCellBits kCellBits;

// Squares (bit k = interface square k) where the side with discs `own` may play
// against `other`: empty squares from which a line of `other` discs runs, in one of
// the eight directions, up to a disc of `own`. Same answer as testing each square.
inline uint64_t LegalSquares(uint64_t own, uint64_t other) {
    constexpr uint64_t kNotEdge = 0x7e7e7e7e7e7e7e7eull;  // columns 1..6
    const uint64_t empty = ~(own | other);
    const uint64_t inner = other & kNotEdge;  // a horizontal or diagonal run never wraps
    uint64_t moves = 0;
    const auto line = [&](int shift, uint64_t runs) {
        uint64_t t = runs & (own << shift);
        for (int i = 0; i < 5; ++i) t |= runs & (t << shift);
        moves |= empty & (t << shift);
        t = runs & (own >> shift);
        for (int i = 0; i < 5; ++i) t |= runs & (t >> shift);
        moves |= empty & (t >> shift);
    };
    line(1, inner);
    line(8, other);
    line(7, inner);
    line(9, inner);
    return moves;
}

inline int LowestBit(uint64_t m) { return __builtin_ctzll(m); }

// Directions (dc, dr) in this order: (-1,-1) (0,-1) (1,-1) (-1,0) (1,0) (-1,1) (0,1)
// (1,1); a step (dc, dr) adds dc * 10 + dr to a cell index.
constexpr int kStep[8] = {-11, -1, 9, -10, 10, -9, 1, 11};

// Weight table A, used while all four corners are empty; row by row.
constexpr int kTableA[kSquares] = {50,  -10, 10, 6,  6,  10, -10, 50,   //
                                   -10, -30, -4, -5, -5, -4, -30, -10,  //
                                   10,  -4,  7,  4,  4,  7,  -4,  10,   //
                                   6,   -5,  4,  0,  0,  4,  -5,  6,    //
                                   6,   -5,  4,  0,  0,  4,  -5,  6,    //
                                   10,  -4,  7,  4,  4,  7,  -4,  10,   //
                                   -10, -30, -4, -5, -5, -4, -30, -10,  //
                                   50,  -10, 10, 6,  6,  10, -10, 50};

// Weight table B, used once a corner is taken. The twelve squares next to a corner
// (0 here) are set by the corner rule on every use. Square 46 weighs 1, unlike the
// seven squares symmetric to it.
constexpr int kTableB[kSquares] = {50, 0, 8, 6, 6, 8, 0, 50,  //
                                   0,  0, 0, 1, 1, 0, 0, 0,   //
                                   8,  0, 7, 4, 4, 7, 0, 8,   //
                                   6,  1, 4, 1, 1, 4, 1, 6,   //
                                   6,  1, 4, 1, 1, 4, 1, 6,   //
                                   8,  0, 7, 4, 4, 7, 1, 8,   //
                                   0,  0, 0, 1, 1, 0, 0, 0,   //
                                   50, 0, 8, 6, 6, 8, 0, 50};

// Weights by engine cell, stored with a bias of 64 so that they fit an unsigned byte
// (weights lie in -30..50): a sum over n discs is the biased sum minus 64 * n. Border
// cells weigh nothing; the table is padded so that six 16-byte loads cover cells 0..95
// (cells 96..99 are border).
constexpr int kBias = 64;
constexpr int kTableBytes = 112;

struct TCellTable {
    uint8_t W[kTableBytes];
    constexpr explicit TCellTable(const int* bySquare) : W{} {
        for (int k = 0; k < kSquares; ++k)
            W[CellOf(k)] = static_cast<uint8_t>((bySquare ? bySquare[k] : 1) + kBias);
    }
    int Weight(int cell) const { return W[cell] - kBias; }
};
constexpr TCellTable kCellsA(kTableA);
constexpr TCellTable kCellsOne(nullptr);  // grade 0: every disc counts 1

// Each corner with its two edge neighbours and its diagonal neighbour, as cells.
struct TCorner {
    int Corner, Edge1, Edge2, Diagonal;
};
constexpr TCorner kCorners[4] = {
    {CellOf(0), CellOf(1), CellOf(8), CellOf(9)},
    {CellOf(7), CellOf(6), CellOf(15), CellOf(14)},
    {CellOf(56), CellOf(48), CellOf(57), CellOf(49)},
    {CellOf(63), CellOf(55), CellOf(62), CellOf(54)},
};

// Table B lives as long as the module; its rule squares follow the corners of the
// board evaluated last. gTableBCorners is the corner pattern (bit i: corner i taken)
// the rule squares were last written for, so that an unchanged pattern needs no rewrite.
TCellTable gTableB(kTableB);
int gTableBCorners = -1;

// For every cell, the directions in which at least two cells lie before the border
// (an opponent disc and the mover's disc that brackets it); no other direction can
// flip anything. Table order is kept.
struct TRays {
    int8_t Count[TQuorvel::kCells];
    int8_t Step[TQuorvel::kCells][8];
    constexpr TRays() : Count{}, Step{} {
        constexpr int dc[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
        constexpr int dr[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
        for (int c = 1; c <= 8; ++c)
            for (int r = 1; r <= 8; ++r) {
                const int cell = c * 10 + r;
                for (int d = 0; d < 8; ++d) {
                    const int c2 = c + 2 * dc[d], r2 = r + 2 * dr[d];
                    if (c2 >= 1 && c2 <= 8 && r2 >= 1 && r2 <= 8)
                        Step[cell][Count[cell]++] = static_cast<int8_t>(kStep[d]);
                }
            }
    }
};
constexpr TRays kRays;

}  // namespace

TQuorvel::TQuorvel() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

int TQuorvel::TableBWeight(int cell) { return gTableB.Weight(cell); }

uint8_t TQuorvel::CellSquare() const {
    return static_cast<uint8_t>((Cell % 10 - 1) * 8 + (Cell / 10 - 1));
}

uint8_t TQuorvel::MakeMove(const uint8_t* board, uint8_t level) {
    uint8_t copy[kSquares];
    std::memcpy(copy, board, kSquares);
    Ply = 0;
    LoadBoard(copy);
    SetLevel(level);
    BeginSearch();
    while (Running) Step();
    return CellSquare();
}

void TQuorvel::LoadBoard(const uint8_t* board) {
    uint8_t* b = Boards[Ply];
    std::memset(b, 0, kCells);
    for (int k = 0; k < kSquares; ++k) {
        // Own discs become 2, the other side's 1; every other byte is an empty square.
        b[CellOf(k)] = board[k] == 1 ? 2 : board[k] == 2 ? 1 : 0;
    }
    for (int i = 0; i < 10; ++i) { b[i] = b[90 + i] = b[i * 10] = b[i * 10 + 9] = kBorder; }
    Discs[Ply][0] = Discs[Ply][1] = Discs[Ply][2] = 0;
    for (int k = 0; k < kSquares; ++k) Discs[Ply][b[CellOf(k)]] |= uint64_t{1} << k;
    Discs[Ply][0] = 0;
}

void TQuorvel::SetLevel(uint8_t level) {
    switch (level) {
        case 0:
            Grade = 0;
            MaxDepth = kLevelDepth[0];
            break;
        case 1:
            Grade = 2;
            MaxDepth = kLevelDepth[1];
            break;
        case 2:
            Grade = 3;
            MaxDepth = kLevelDepth[2];
            break;
        default:
            // Another level repeats the previous call's Grade and MaxDepth. The very first
            // call of a loaded module has no previous level (MaxDepth still 0, and the
            // search needs at least 2): it plays as level 0 does.
            if (MaxDepth < 2) {
                Grade = 0;
                MaxDepth = kLevelDepth[0];
            }
            break;
    }
}

void TQuorvel::BeginSearch() {
    BestIndex[0] = kOrderLength;
    Cursor = 0;
    Alpha[0] = -32767;
    Beta[0] = 32767;
    Running = true;
    QUORVEL_NODE();
}

void TQuorvel::Step() {
    if (NextCandidate()) Descend();
    else CloseNode();
}

bool TQuorvel::NextCandidate() {
    if (Ply & 1) {
        Mover = 1;
        Opponent = 2;
    } else {
        Mover = 2;
        Opponent = 1;
    }
    // The legal squares of a node are found once, when it is entered (Cursor 0); the
    // cursor then walks the move order over them.
    if (Cursor == 0) Legal[Ply] = LegalOrderMask();
    const uint64_t rest = Legal[Ply] >> Cursor;  // Cursor <= 60
    if (rest == 0) {
        Cursor = kOrderLength;
        Cell = kOrder.Cell[kOrderLength - 1];  // the last entry, square 54
        return false;
    }
    const int i = Cursor + LowestBit(rest);
    Cell = kOrder.Cell[i];
    Cursor = i + 1;
    return true;
}

uint64_t TQuorvel::LegalOrderMask() const {
    uint64_t squares = LegalSquares(Discs[Ply][Mover], Discs[Ply][Opponent]);
    uint64_t order = 0;
    while (squares) {
        order |= kOrderBits.Bit[LowestBit(squares)];
        squares &= squares - 1;
    }
    return order;
}

bool TQuorvel::HasAnyMove() {
    // Like trying the move order square by square: Cell ends on the first legal square,
    // or on the last entry when there is none.
    const uint64_t order = LegalOrderMask();
    Cell = kOrder.Cell[order ? LowestBit(order) : kOrderLength - 1];
    return order != 0;
}

void TQuorvel::Descend() {
    const int mover = Mover, opp = Opponent;
    // At the last depth the square only proves that the side to move has a move:
    //    the position is valued from the side that moved into it.
    if (Ply >= MaxDepth) {
        Mover = opp;
        Opponent = mover;
        ReturnValue(Evaluate());
        return;
    }
    // Play the square on a copy one depth down, with the window turned round.
    SavedCursor[Ply] = Cursor;
    Cursor = 0;
    std::memcpy(Boards[Ply + 1], Boards[Ply], kCells);
    Alpha[Ply + 1] = -Beta[Ply];
    Beta[Ply + 1] = -Alpha[Ply];
    ++Ply;
    QUORVEL_NODE();
    uint8_t* b = Boards[Ply];
    const int cell = Cell;
    b[cell] = static_cast<uint8_t>(mover);
    uint64_t flipped = 0;
    const int8_t* steps = kRays.Step[cell];
    for (int d = 0, n = kRays.Count[cell]; d < n; ++d) {
        const int step = steps[d];
        int p = cell + step;
        if (b[p] != opp) continue;
        do p += step;
        while (b[p] == opp);
        if (b[p] != mover) continue;
        for (int q = cell + step; q != p; q += step) {
            b[q] = static_cast<uint8_t>(mover);
            flipped |= kCellBits.Bit[q];
        }
    }
    Discs[Ply][mover] = Discs[Ply - 1][mover] | flipped | kCellBits.Bit[cell];
    Discs[Ply][opp] = Discs[Ply - 1][opp] & ~flipped;
}

void TQuorvel::CloseNode() {
    // At the root the search is over.
    if (Ply == 0) {
        Running = false;
        if (BestIndex[0] < kOrderLength) Cell = kOrder.Cell[BestIndex[0]];
        return;
    }
    // An inner node hands up its own static value, seen from the side that moved
    //    into it; the final score when that side cannot move either.
    const int m = Mover;
    Mover = Opponent;
    Opponent = m;
    ReturnValue(HasAnyMove() ? Evaluate() : FinalScore());
}

void TQuorvel::ReturnValue(int32_t v) {
    // v is a value from the side to move one depth up. A cut-off hands -v up once more;
    // it never raises that depth's Alpha (Beta here is its negated Alpha), so the node
    // is abandoned and the search goes on with the next candidate further up.
    for (;;) {
        --Ply;
        Cursor = SavedCursor[Ply];
        if (v <= Alpha[Ply]) return;
        Alpha[Ply] = v;
        BestIndex[Ply] = Cursor - 1;
        if (v < Beta[Ply]) return;
        if (Ply == 0) {
            CloseNode();
            return;
        }
        v = -v;
    }
}

int32_t TQuorvel::Evaluate() {
    const uint8_t* b = Boards[Ply];
    // The table: A while every corner is empty, else B with the corner rule applied.
    const int corners = (b[kCorners[0].Corner] != 0) | (b[kCorners[1].Corner] != 0) << 1 |
                        (b[kCorners[2].Corner] != 0) << 2 | (b[kCorners[3].Corner] != 0) << 3;
    const uint8_t* w = kCellsA.W;
    if (corners) {
        if (corners != gTableBCorners) {
            for (int i = 0; i < 4; ++i) {
                const TCorner& c = kCorners[i];
                const bool taken = corners >> i & 1;
                gTableB.W[c.Edge1] = gTableB.W[c.Edge2] =
                    static_cast<uint8_t>((taken ? 12 : -8) + kBias);
                gTableB.W[c.Diagonal] = static_cast<uint8_t>((taken ? 8 : -24) + kBias);
            }
            gTableBCorners = corners;
        }
        w = gTableB.W;
    }
    if (Grade == 0) w = kCellsOne.W;
    // Weigh the discs of colour 1 and colour 2; border cells (3) match neither.
    int32_t sum1, sum2, count1, count2;
#ifdef QUORVEL_SSE2_EVAL
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1), two = _mm_set1_epi8(2);
    __m128i s1 = zero, s2 = zero, n1 = zero, n2 = zero;
    for (int o = 0; o < 96; o += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + o));
        const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + o));
        const __m128i m1 = _mm_cmpeq_epi8(v, one), m2 = _mm_cmpeq_epi8(v, two);
        s1 = _mm_add_epi64(s1, _mm_sad_epu8(_mm_and_si128(m1, wv), zero));
        s2 = _mm_add_epi64(s2, _mm_sad_epu8(_mm_and_si128(m2, wv), zero));
        n1 = _mm_sub_epi8(n1, m1);  // a match is -1: at most 6 per byte lane
        n2 = _mm_sub_epi8(n2, m2);
    }
    n1 = _mm_sad_epu8(n1, zero);
    n2 = _mm_sad_epu8(n2, zero);
    const auto total = [](__m128i x) {
        return _mm_cvtsi128_si32(x) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(x, x));
    };
    count1 = total(n1);
    count2 = total(n2);
    sum1 = total(s1) - kBias * count1;
    sum2 = total(s2) - kBias * count2;
#else
    sum1 = sum2 = count1 = count2 = 0;
    for (int i = 11; i <= 88; ++i) {
        const int v = b[i], wi = w[i] - kBias;
        sum1 += v == 1 ? wi : 0;
        count1 += v == 1;
        sum2 += v == 2 ? wi : 0;
        count2 += v == 2;
    }
#endif
    // No disc of the opponent left: a won position.
    const bool moverIs1 = Mover == 1;
    if ((moverIs1 ? count2 : count1) == 0) return kWin;
    return moverIs1 ? sum1 - sum2 : sum2 - sum1;
}

int32_t TQuorvel::FinalScore() const {
    const uint8_t* b = Boards[Ply];
    int32_t c = 0;
    for (int k = 0; k < kSquares; ++k) {
        const int v = b[CellOf(k)];
        if (v == Mover || v == 0) ++c;
        else if (v == Opponent) --c;
    }
    if (c > 0) return c + kWin;
    if (c < 0) return c - kWin;
    return 0;
}
