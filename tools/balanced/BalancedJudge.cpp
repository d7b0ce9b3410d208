/*
 * Reuses one set of search objects across calls, wiping what the last search left before each new
 * one.
 */
#include "BalancedJudge.h"

#include "Evaluation.h"
#include "Midgame.h"
#include "SearchControl.h"
#include "TranspositionTable.h"

namespace balanced {

using namespace master;

struct TJudge::TParts {
    TEvaluation Eval;
    TTranspositionTable Table{20};
    TSearchControl Control;
    // Declared last because members initialise in order and it is built from the other three.
    TMidgameSearch Search{Table, Control, Eval};
};

TJudge::TJudge() : parts_(std::make_unique<TParts>()) {}
TJudge::~TJudge() = default;

int TJudge::Value(uint64_t mover, uint64_t other, int depth) {
    TParts& p = *parts_;
    p.Table.Clear();
    p.Search.Forget();
    p.Control.Nodes = 0;
    p.Control.Unlimit();
    const int score = p.Search.Search(mover, other, depth).Score;
    // Division truncates toward zero, so half a disc is added away from zero first: -1.5 discs
    // gives -2.
    return (score >= 0 ? score + kDisc / 2 : score - kDisc / 2) / kDisc;
}

}  // namespace balanced
