#pragma once
// A board square: column 0..7 from the left, row 0..7 from the top; (-1, -1) for none.
// Squares are numbered in one order only, row-major (row * 8 + column): the move order,
// the boards handed to AI modules and the module's answers all use it.
#include <array>
#include <string>

struct TSquare {
    int Col = -1;
    int Row = -1;

    constexpr TSquare() = default;
    constexpr TSquare(int col, int row) : Col(col), Row(row) {}

    constexpr bool Valid() const { return Col >= 0 && Col < 8 && Row >= 0 && Row < 8; }
    // The square of row-major index 0..63, and back.
    static constexpr TSquare FromRowMajor(int index) { return TSquare{index % 8, index / 8}; }
    constexpr int RowMajor() const { return Row * 8 + Col; }

    friend constexpr bool operator==(const TSquare&, const TSquare&) = default;
};

// The 64 squares in row-major order (row by row from the top, left to right).
inline constexpr std::array<TSquare, 64> kAllSquares = [] {
    std::array<TSquare, 64> all{};
    for (int i = 0; i < 64; ++i) all[static_cast<size_t>(i)] = TSquare::FromRowMajor(i);
    return all;
}();

// Column letter and row number of a square, such as "C5"; empty for a square off the board.
std::string SquareName(TSquare sq);
