#pragma once
// The flip animation of the 64 squares, as the renderer keeps and advances it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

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

    // One tick of the animation: every flipping disc first waits out its delay, in
    // quarters of `step`, then turns `step` frames; a disc past `lastFrame` lands, back at
    // its first picture, and `landed` hears its column. False when no disc was flipping:
    // the first tick that finds none ends the animation.
    bool Advance(int step, int lastFrame, const std::function<void(int column)>& landed) {
        bool running = false;
        for (size_t i = 0; i < flips_.size(); ++i) {
            TDiscFlip& cell = flips_[i];
            if (!cell.Flipping) continue;
            running = true;
            int frame = cell.Frame;
            if (cell.FramesLeft > 0) cell.FramesLeft -= static_cast<float>(step) / 4.0f;
            else frame += step;
            if (frame > lastFrame) {
                cell.Flipping = false;
                cell.Frame = 0;
                if (landed) landed(static_cast<int>(i % 8));
            } else {
                cell.Frame = static_cast<uint8_t>(frame);
            }
        }
        return running;
    }

private:
    std::array<TDiscFlip, 64> flips_{};
};

// How far a disc turns per tick at animation speed `speed` with frames 0..lastFrameIndex:
// all at once (0, at least one frame so that delays run out), two frames (2), four (3),
// one (1 and any other value).
inline int FlipStep(int speed, int lastFrameIndex) {
    switch (speed) {
        case 0:
            return std::max(lastFrameIndex + 1, 1);
        case 2:
            return 2;
        case 3:
            return 4;
        default:
            return 1;
    }
}
// The last frame a flip shows: the strip's last, at most 255 (a frame is a byte).
inline int LastFlipFrame(int lastFrameIndex) { return std::min(lastFrameIndex, 255); }
