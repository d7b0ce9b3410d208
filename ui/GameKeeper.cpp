#include "GameKeeper.h"

#include <QtGlobal>
#include <cstring>

TGameKeeper::TGameKeeper(TGame& game, std::function<uint32_t()> clock, std::string path)
    : game_(game), clock_(std::move(clock)), path_(std::move(path)) {
    writer_.setMaxThreadCount(1);  // one write after another, in order
    const TKeptRead read = ReadKeptGame(path_);
    kept_ = read.Game;
    foreign_ = read.File == TKeptFile::Foreign;
    if (foreign_)
        qWarning(
            "unfinished game: %s is not one this program kept; it is left as it is and "
            "no game is kept in its place",
            path_.c_str());
    game_.AddListener(this);
}

TGameKeeper::~TGameKeeper() {
    game_.RemoveListener(this);
    Flush();
}

void TGameKeeper::Flush() { writer_.waitForDone(); }

void TGameKeeper::BoardStarted() {
    // A new local game: the one kept before is given up (the last game left is kept).
    if (!game_.IsNetworkGame()) Clear();
}

void TGameKeeper::PositionSet() { KeepNow(); }

void TGameKeeper::MoveDone(TSquare, TSide) { KeepNow(); }

void TGameKeeper::Keep() { KeepNow(); }

void TGameKeeper::KeepNow() {
    if (game_.IsNetworkGame()) return;
    std::optional<TKeptGame> now = KeptGameOf(game_, clock_ ? clock_() : 0);
    if (!now) {
        // Finished by the rules: nothing is left to continue. (A game aborted, or one
        // without a move, keeps what was kept.)
        if (game_.GameEnded() && !game_.AbortReason()) Clear();
        return;
    }
    if (now == kept_) return;
    kept_ = now;
    if (foreign_) return;
    writer_.start([path = path_, kept = *now] {
        if (const int err = WriteKeptGame(path, kept))
            qWarning("unfinished game: not kept in %s: %s", path.c_str(), std::strerror(err));
    });
}

void TGameKeeper::Clear() {
    if (!kept_) return;
    kept_.reset();
    if (foreign_) return;
    writer_.start([path = path_] { ClearKeptGame(path); });
}
