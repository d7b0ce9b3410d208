#pragma once
// The flip animation of the 64 squares, as the renderer keeps and advances it.
#include <array>
#include <cstdint>

#include "Position.h"

// The flip animation of one disc.
struct TDiscFlip {
    bool Flipping = false;    // the flip animation of this disc runs
    uint8_t Frame = 0;        // current picture of the flip animation
    float FramesLeft = 0.0f;  // delay in frames before the flip starts
};

class TDiscFlips {
public:
    TDiscFlip& operator[](TSquare sq) { return flips_[static_cast<size_t>(sq.RowMajor())]; }
    const TDiscFlip& operator[](TSquare sq) const {
        return flips_[static_cast<size_t>(sq.RowMajor())];
    }
    // Nothing flips any more.
    void Clear() { flips_.fill(TDiscFlip{}); }
    // Every disc back to its first picture; a flip that runs goes on from there.
    void Rewind() {
        for (TDiscFlip& f : flips_) f.Frame = 0;
    }
    // The discs a move turned start flipping after their delays; the placed disc rests.
    void Start(TSquare placed, const TFlips& flipped) {
        for (const TFlip& f : flipped)
            (*this)[f.Square] = TDiscFlip{true, 0, static_cast<float>(f.Delay)};
        (*this)[placed].Flipping = false;
        (*this)[placed].Frame = 0;
    }

private:
    std::array<TDiscFlip, 64> flips_{};
};
