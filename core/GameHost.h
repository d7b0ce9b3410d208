#pragma once
// What the game core asks of the rest of the program. The presenter, the AI host and the
// network session implement these; tests fake them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "GameTypes.h"

// The board as the turn control has it shown at the start and end of a game and at the end
// of each animation: drawn, its status, the faint disc of the player to move. (What a move
// shows comes from the game's reports, GameListener.h.)
class IGameDisplay {
public:
    virtual ~IGameDisplay() = default;
    virtual void DrawBoard() = 0;
    virtual void UpdateStatus() = 0;
    virtual void UpdateHoverDisk() = 0;
};

// Told by the animation clock when the flip animation has ended: the turn control, which
// then stops the timer and lets the game go on.
class IAnimationListener {
public:
    virtual ~IAnimationListener() = default;
    virtual void AnimationEnded() = 0;
};

// The animation clock, the game clock and the disc sound as the turn control uses them.
class IGameWindow {
public:
    virtual ~IGameWindow() = default;
    virtual void StartAnimationTimer() = 0;
    virtual void StopAnimationTimer() = 0;
    virtual bool AnimationTimerRunning() const = 0;
    // The game clock stops; its reading stays.
    virtual void StopGameClock() = 0;
    // The time the game has been played (ms): the game clock's reading.
    virtual uint32_t GameClockReading() const = 0;
    virtual void PlayDiskSound(int column) = 0;
};

// The computer player's answer: a legal square, or nothing when the player failed (the
// game then aborts; the player tells the person why).
using TMoveAnswer = std::function<void(std::optional<TSquare>)>;

// The computer player: the AI host.
class IComputerPlayer {
public:
    virtual ~IComputerPlayer() = default;
    virtual bool LoadModule() = 0;
    virtual void UnloadModule() = 0;
    // Chooses the square for the side `side` and hands it to `done` once, on the game's
    // thread: before this returns, or later from the event loop while the window goes on.
    virtual void RequestMove(TSide side, TMoveAnswer done) = 0;
    // Forgets the open request: its `done` is never called.
    virtual void CancelMove() = 0;
};

// Told by the game when the computer player's answer has been dealt with (the square
// played, or the game ended without one): the turn control.
class IComputerListener {
public:
    virtual ~IComputerListener() = default;
    virtual void ComputerAnswered() = 0;
};
