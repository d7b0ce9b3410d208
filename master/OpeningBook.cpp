/*
 * Reads, checks, writes and queries an opening book held as flat arrays: sorted position keys, the
 * start of each one's moves, and one shared move list. Parse accepts bytes only after checking
 * header, order, stored images and move legality, and the queries lean on those checks instead of
 * repeating them. Lookup turns the asked position into its canonical image, searches the keys and
 * turns the squares found back; Choose draws from what Lookup returns. Write produces the same
 * layout from unsorted entries.
 */
#include "OpeningBook.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Bitboard.h"

namespace master::book {

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'M', 'B', 'O', 'O', 'K', '\x1A'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 32;
constexpr size_t kPositionSize = 20;
constexpr size_t kMoveSize = 2;
// More positions than any book could sensibly hold: a count beyond it is damage, and no
// size computed from it can overflow.
constexpr uint32_t kMaxPositions = 1u << 24;

// Built byte by byte, so neither the host's byte order nor alignment matters; with 20-byte
// position records, many of the 8-byte fields do not start on a multiple of 8.
uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t Read64(const uint8_t* p) { return uint64_t(Read32(p)) | uint64_t(Read32(p + 4)) << 32; }
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
    Put32(out, uint32_t(v));
    Put32(out, uint32_t(v >> 32));
}

// Entry n is what the byte n leaves after eight shifts of the reflected polynomial, which lets
// Crc32 take a whole byte per step.
const std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

// The register starts inverted and is inverted again at the end, so empty input gives 0.
uint32_t Crc32(std::span<const uint8_t> bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// With Index 5, square 1 (row 0, column 1) swaps to row 1, column 0, then mirrors to column 7:
// square 15.
int TSymmetry::Apply(int square) const {
    int row = square / 8, col = square % 8;
    if (Index & 4) std::swap(row, col);
    if (Index & 1) col = 7 - col;
    if (Index & 2) row = 7 - row;
    return row * 8 + col;
}

TBits TSymmetry::Apply(TBits b) const {
    if (Index == 0) return b;
    TBits out = 0;
    // b &= b - 1 clears the lowest set bit, so the loop runs once per disc.
    for (; b; b &= b - 1) out |= TBits(1) << Apply(std::countr_zero(b));
    return out;
}

// Tries all eight. Square 1 lies on no mirror axis or diagonal, so only the identity leaves it in
// place, and a symmetry that brings it back undoes the whole board. Index 5 sends 1 to 15 and
// Index 6 sends 15 back to 1, so they undo each other.
TSymmetry TSymmetry::Inverse() const {
    for (int j = 0; j < kSymmetries; ++j) {
        const TSymmetry s{j};
        if (s.Apply(Apply(1)) == 1 && s.Apply(Apply(10)) == 10) return s;
    }
    return {};  // not reached: the eight form a group
}

TCanonical Canonical(TBits P, TBits O) {
    TCanonical best{{P, O}, {0}};
    for (int i = 1; i < kSymmetries; ++i) {
        const TSymmetry s{i};
        const TKey k{s.Apply(P), s.Apply(O)};
        // Strictly smaller, so when several symmetries give the same image the lowest index is
        // kept.
        if (k < best.Key) best = {k, s};
    }
    return best;
}

std::optional<TOpeningBook> TOpeningBook::Parse(std::span<const uint8_t> bytes,
                                                std::string* error) {
    auto fail = [&](const char* why) {
        Fail(error, why);
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize) return fail("shorter than the header");
    const uint8_t* h = bytes.data();
    if (std::memcmp(h, kMagic, sizeof kMagic) != 0) return fail("not a master opening book");
    if ((h[8] | h[9] << 8) != kVersion) return fail("a format version this module does not read");
    if ((h[10] | h[11] << 8) != kHeaderSize) return fail("a header of the wrong size");
    const uint32_t n = Read32(h + 12), m = Read32(h + 16);
    if (n > kMaxPositions || m > 32 * kMaxPositions) return fail("counts out of range");
    // Exact equality keeps every later read of positions and moves inside the bytes.
    if (bytes.size() != kHeaderSize + size_t(n) * kPositionSize + size_t(m) * kMoveSize)
        return fail("the size does not match the counts");
    if (Crc32(bytes.subspan(kHeaderSize)) != Read32(h + 20))
        return fail("the check value does not match");

    TOpeningBook book;
    book.deepestPly_ = h[24] | h[25] << 8;
    book.keys_.reserve(n);
    book.first_.reserve(n + 1);
    book.moves_.reserve(m);
    // The positions and where their moves lie first, then the moves of each.
    const uint8_t* pos = h + kHeaderSize;
    for (uint32_t i = 0; i < n; ++i, pos += kPositionSize) {
        const TKey key{Read64(pos), Read64(pos + 8)};
        const uint32_t first = Read32(pos + 16);
        if (key.P & key.O) return fail("a square held by both sides");
        // Lookup's binary search needs this order; the strict comparison also turns away
        // duplicates.
        if (!book.keys_.empty() && !(book.keys_.back() < key))
            return fail("positions out of order");
        // Starting at 0, never falling and never passing m, the indices split the move list into
        // ranges without gaps or overlaps.
        if (first > m || (i == 0 ? first != 0 : first < book.first_.back()))
            return fail("a move list out of place");
        // Lookup searches only for canonical keys, so any other image could never be found.
        if (Canonical(key.P, key.O).Key != key) return fail("a position not in its stored image");
        book.keys_.push_back(key);
        book.first_.push_back(first);
    }
    // The closing index lets the last position's range end like the others, at first_[i + 1].
    book.first_.push_back(m);
    const uint8_t* mv = h + kHeaderSize + size_t(n) * kPositionSize;
    for (uint32_t i = 0; i < n; ++i) {
        const TKey& key = book.keys_[i];
        const TBits legal = Moves(key.P, key.O);
        if (!legal) return fail("a position without a move");
        TBits seen = 0;
        for (uint32_t j = book.first_[i]; j < book.first_[i + 1]; ++j) {
            const uint8_t square = mv[2 * j];
            const int8_t value = int8_t(mv[2 * j + 1]);
            // The range test comes first, so that Bit is only asked for squares on the board.
            if (square >= 64 || !(legal & Bit(square)) || (seen & Bit(square)))
                return fail("a move that is not legal there");
            if (value < -64 || value > 64) return fail("a value out of range");
            seen |= Bit(square);
            book.moves_.push_back({square, value});
        }
        // As legal is not empty here, every position held has at least one move.
        if (seen != legal) return fail("a legal move missing");
    }
    return book;
}

std::optional<TOpeningBook> TOpeningBook::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot be opened");
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    if (in.bad()) {
        Fail(error, "cannot be read");
        return std::nullopt;
    }
    return Parse(bytes, error);
}

// Each position's index is the running count of moves before it: entries with 4 and 3 moves get 0
// and 4, and the header's count is 7. The body is built first because the header holds its check
// value.
std::vector<uint8_t> TOpeningBook::Write(std::vector<TBookEntry> entries, int deepestPly) {
    std::sort(entries.begin(), entries.end(),
              [](const TBookEntry& a, const TBookEntry& b) { return a.Key < b.Key; });
    std::vector<uint8_t> body;
    uint32_t moves = 0;
    for (const TBookEntry& e : entries) {
        Put64(body, e.Key.P);
        Put64(body, e.Key.O);
        Put32(body, moves);
        moves += uint32_t(e.Moves.size());
    }
    for (const TBookEntry& e : entries)
        for (const TBookMove& mv : e.Moves) {
            body.push_back(mv.Square);
            body.push_back(uint8_t(mv.Value));
        }
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    Put16(out, kVersion);
    Put16(out, uint16_t(kHeaderSize));
    Put32(out, uint32_t(entries.size()));
    Put32(out, moves);
    Put32(out, Crc32(body));
    Put16(out, uint16_t(deepestPly));
    // Fills the header from the 26 bytes written so far up to its fixed size.
    out.resize(kHeaderSize, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<TBookMove> TOpeningBook::Lookup(TBits P, TBits O) const {
    const TCanonical c = Canonical(P, O);
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), c.Key);
    // lower_bound stops at the first key not below the one sought, which may be a different
    // position.
    if (it == keys_.end() || *it != c.Key) return {};
    const size_t i = size_t(it - keys_.begin());
    const TSymmetry back = c.FromPosition.Inverse();
    std::vector<TBookMove> out;
    for (uint32_t j = first_[i]; j < first_[i + 1]; ++j)
        out.push_back({uint8_t(back.Apply(moves_[j].Square)), moves_[j].Value});
    return out;
}

std::optional<uint8_t> TOpeningBook::Choose(TBits P, TBits O, int variety,
                                            std::mt19937_64& random) const {
    const std::vector<TBookMove> moves = Lookup(P, O);
    if (moves.empty()) return std::nullopt;
    // One below the lowest value Parse accepts, so any move replaces it.
    int best = -65;
    for (const TBookMove& m : moves) best = std::max<int>(best, m.Value);
    std::vector<uint8_t> near;
    // A negative variety counts as 0. With values 4, 3 and 1 and a variety of 2, the limit is 2
    // and the first two stay. The best move always passes, so near is never empty and near.size()
    // - 1 cannot wrap.
    for (const TBookMove& m : moves)
        if (m.Value >= best - std::max(variety, 0)) near.push_back(m.Square);
    return near[std::uniform_int_distribution<size_t>(0, near.size() - 1)(random)];
}

}  // namespace master::book
