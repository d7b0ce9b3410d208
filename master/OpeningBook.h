#pragma once
// The master module's opening book: for each position of its openings the value in discs
// of every legal move, found by deep searches of the engine (quorvel-masterbook writes
// it), so that the module answers there at once and, within a given number of discs of
// the best, not always with the same move.
//
// A position is kept once for its eight images under the board's symmetries: as the
// smallest (P, O) of the eight (P for the side to move), with its squares in that image.
//
// The file "master.book", little-endian:
//   header (32 bytes)
//     0   8  magic "QVMBOOK\x1A"
//     8   2  format version, 1
//    10   2  header size, 32
//    12   4  number of positions N
//    16   4  number of moves M (all positions together)
//    20   4  CRC-32 (the polynomial of zlib and PNG) of every byte after the header
//    24   2  the deepest ply of the book (moves from the start)
//    26   6  zero
//   N positions (20 bytes each), by (P, O) ascending, no two alike
//     0   8  P: the discs of the side to move (bit k: square k = row * 8 + column)
//     8   8  O: the other side's discs
//    16   4  index of the position's first move in the move list; the next position's
//            index (M for the last) ends its moves
//   M moves (2 bytes each): the square (0..63), the value in discs (-64..64, signed),
//     the final disc difference for the side to move with best play afterwards as far
//     as the searches see it; every legal square of its position exactly once.
// A file that breaks any of this (size, magic, version, check value, order, a move that
// is not legal or a legal one missing, a value out of range) is no book at all.
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace master::book {

using TBits = uint64_t;

// One of the board's eight symmetries: 0 the identity; bit 0 mirrors left-right, bit 1
// top-bottom, bit 2 swaps rows and columns (applied in that order: swap first).
struct TSymmetry {
    int Index = 0;
    TBits Apply(TBits b) const;
    int Apply(int square) const;
    // The symmetry that undoes this one.
    TSymmetry Inverse() const;
};
inline constexpr int kSymmetries = 8;

struct TKey {
    TBits P = 0;
    TBits O = 0;
    friend bool operator==(const TKey&, const TKey&) = default;
    friend bool operator<(const TKey& a, const TKey& b) {
        return a.P != b.P ? a.P < b.P : a.O < b.O;
    }
};

// The smallest of a position's eight images and a symmetry that makes it from the
// position.
struct TCanonical {
    TKey Key;
    TSymmetry FromPosition;
};
TCanonical Canonical(TBits P, TBits O);

struct TBookMove {
    uint8_t Square = 0;  // in the position as asked, not in the stored image
    int8_t Value = 0;    // discs for the side to move
};

struct TBookEntry {
    TKey Key;
    std::vector<TBookMove> Moves;  // in the stored image
};

class TOpeningBook {
public:
    // The book in `bytes`; nullopt (with the reason in `error` when given) for bytes that
    // are not a whole and sound book.
    static std::optional<TOpeningBook> Parse(std::span<const uint8_t> bytes,
                                             std::string* error = nullptr);
    static std::optional<TOpeningBook> Load(const std::string& path, std::string* error = nullptr);

    // The bytes of a book of these entries (each entry's moves every legal square of its
    // position; the keys canonical); entries are sorted here.
    static std::vector<uint8_t> Write(std::vector<TBookEntry> entries, int deepestPly);

    // The moves of the position P to move against O with their values, squares as in
    // this position; empty when the book does not hold it.
    std::vector<TBookMove> Lookup(TBits P, TBits O) const;

    // A move of the book for this position: one at random among those whose value is at
    // most `variety` discs below the best; nullopt when the position is not in the book.
    std::optional<uint8_t> Choose(TBits P, TBits O, int variety, std::mt19937_64& random) const;

    size_t Positions() const { return keys_.size(); }
    // The positions held, in their stored images.
    const std::vector<TKey>& Keys() const { return keys_; }
    int DeepestPly() const { return deepestPly_; }

private:
    std::vector<TKey> keys_;
    std::vector<uint32_t> first_;  // keys_.size() + 1 indices into moves_
    std::vector<TBookMove> moves_;
    int deepestPly_ = 0;
};

// CRC-32 as zlib computes it.
uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace master::book
