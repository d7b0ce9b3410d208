#pragma once
// The computer player as the game state sees it when the other side may be a remote
// person: the AI host's squares, and each legal one also sent to the peer as a move
// packet, so that a host may set the computer against a joining player.
#include "GameCtrl.h"
#include "TurnCtrl.h"

class TComputerRelay : public IComputerPlayer {
public:
    TComputerRelay(TGame& game, IComputerPlayer& computer) : game_(game), computer_(computer) {}
    void SetNetLink(INetLink* net) { net_ = net; }

    bool LoadModule() override { return computer_.LoadModule(); }
    void UnloadModule() override { computer_.UnloadModule(); }
    void RequestMove(TSide color, TMoveAnswer done) override;
    void CancelMove() override { computer_.CancelMove(); }

private:
    TGame& game_;
    IComputerPlayer& computer_;
    INetLink* net_ = nullptr;
};
