#pragma once
// The subscribers of a report, kept so that a report may change the list while it runs:
// a listener may subscribe or leave from inside its own call (a window that closes, a
// network link that drops), also from a report nested in another.
//   - One that leaves is not called again, in this report or any other; the others are
//     each called once, none skipped.
//   - One that subscribes is first called from the next report that starts.
// Listeners are called in the order they subscribed.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class TListener>
class TListenerList {
public:
    TListenerList() = default;
    TListenerList(const TListenerList&) = delete;
    TListenerList& operator=(const TListenerList&) = delete;

    // A listener already in the list, or a null one, is not added again.
    void Add(TListener* l) {
        if (l == nullptr || std::find(items_.begin(), items_.end(), l) != items_.end()) return;
        items_.push_back(l);
    }

    void Remove(TListener* l) {
        if (l == nullptr) return;
        const auto it = std::find(items_.begin(), items_.end(), l);
        if (it == items_.end()) return;
        // While a report runs, the slot is emptied and the list closes up afterwards:
        // the positions the running reports walk stay where they are.
        if (depth_ > 0) *it = nullptr;
        else items_.erase(it);
    }

    // Calls `call(listener)` for every listener subscribed when the report starts and
    // still subscribed when its turn comes.
    template <class TCall>
    void Notify(TCall&& call) {
        const TDepth depth(*this);
        const std::size_t count = items_.size();  // later subscribers wait for the next report
        for (std::size_t i = 0; i < count; ++i)
            if (TListener* l = items_[i]) call(*l);
    }

private:
    // Counts the reports running; the last one to end closes up the emptied slots (also
    // when a listener throws).
    class TDepth {
    public:
        explicit TDepth(TListenerList& list) : list_(list) { ++list_.depth_; }
        ~TDepth() {
            if (--list_.depth_ == 0)
                list_.items_.erase(std::remove(list_.items_.begin(), list_.items_.end(), nullptr),
                                   list_.items_.end());
        }
        TDepth(const TDepth&) = delete;
        TDepth& operator=(const TDepth&) = delete;

    private:
        TListenerList& list_;
    };

    std::vector<TListener*> items_;  // null: left during a report that still runs
    int depth_ = 0;                  // reports running, nested ones counted
};
