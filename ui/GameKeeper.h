#pragma once
// Keeps the local game being played in the unfinished-game file (persist/KeptGame.h), so
// that Menu, Escape, Exit or a closed window never lose it: after every move and every
// undo the game is written as it stands, and once more with the clock's reading when it
// is left. A local game that starts clears the file (the last game left unfinished is
// the one kept); a game the rules finish clears it too. Network games are not kept and
// leave the kept local game alone.
//
// The writes run one after another on a thread of their own, so that a slow disk never
// holds up the flip animation; the keeper's own copy (Kept) is always the latest.
#include <QThreadPool>
#include <optional>
#include <string>

#include "GameCtrl.h"
#include "GameListener.h"
#include "KeptGame.h"

class TGameKeeper : public IGameListener {
public:
    // Subscribes to `game`; `clock` reads the game clock. The file is read once, here.
    TGameKeeper(TGame& game, std::function<uint32_t()> clock, std::string path = KeptGamePath());
    ~TGameKeeper() override;
    TGameKeeper(const TGameKeeper&) = delete;
    TGameKeeper& operator=(const TGameKeeper&) = delete;

    // The game kept now (from this run, or found in the file at the start).
    const std::optional<TKeptGame>& Kept() const { return kept_; }
    // The game is about to be left or the program to end: it is kept as it stands, with
    // the clock's reading.
    void Keep();
    // Every write has reached the file (the tests, the end of the program).
    void Flush();

    // IGameListener
    void BoardStarted() override;
    void PositionSet() override;
    void MoveDone(TSquare square, TSide side) override;

private:
    void KeepNow();
    void Clear();

    TGame& game_;
    std::function<uint32_t()> clock_;
    std::string path_;
    std::optional<TKeptGame> kept_;
    bool foreign_ = false;  // the path holds what is not a kept game: never written over
    QThreadPool writer_;
};
