/*
 * Test double for INetEvents: callbacks append to lists or raise counters that are not reset here,
 * so checks see totals since construction.
 */
#pragma once
// Records what the session tells the window.
#include <string>
#include <vector>

#include "NetCtrl.h"

struct FakeNetEvents : INetEvents {
    std::vector<std::string> warnings, statuses, chats;  // Windows-1250 bytes
    // In call order: a join that connects leaves {1, 2}, and a failed one ends with 0.
    std::vector<int> joinStates;
    std::vector<TNetState> lost;
    std::vector<TLinkEnd> ends;  // how each lost connection ended
    int accepted = 0, left = 0, replies = 0, hellos = 0;

    void NetWarning(const TUiText& t) override { warnings.push_back(t.LossyCp1250().Bytes()); }
    void PeerAccepted() override { ++accepted; }
    // A peer gone before its hello reply counts here and adds nothing to `lost`.
    void PeerLeft() override { ++left; }
    void HelloReplyReceived() override { ++replies; }
    void SetJoinState(int s) override { joinStates.push_back(s); }
    void SetJoinStatus(const TUiText& t) override { statuses.push_back(t.LossyCp1250().Bytes()); }
    void HelloReceived() override { ++hellos; }
    void ChatReceived(const TCp1250Text& m) override { chats.push_back(m.Bytes()); }
    void ConnectionLost(TNetState before, TLinkEnd how) override {
        // Both lists grow in one call, so equal indexes describe the same loss.
        lost.push_back(before);
        ends.push_back(how);
    }
};
