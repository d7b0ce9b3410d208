/*
 * Runs opening drills on top of an ordinary game: a balanced drill starts the board from a picked
 * line, a practice drill answers the computer's turns with the moves of a named opening. Start
 * fills the drill state and then begins the game through the turn control; later board events
 * either refresh the label or end the drill. Progress is not counted anywhere but worked out from
 * the game's move list at each Show. Once the player leaves the line, Show also requests move
 * values, and the reply calls Show again to add the cost.
 */
#include "OpeningCoach.h"

#include <QLabel>
#include <QTimer>

#include "AnalysisSource.h"
#include "BalancedOpenings.h"
#include "LangText.h"
#include "NamedOpenings.h"
#include "OpeningLabel.h"
#include "Replay.h"
#include "Transcript.h"
#include "pages/PageText.h"

// Falls back to the built-in English when the language text for the key comes back empty.
TUiText DrillText(const char* key, const char* english) {
    TUiText t = LanguageText(key);
    return t.empty() ? TUiText::FromUtf8(english) : t;
}

// The cost is the line move's value minus the played move's: 4 against 1 gives 3, and a negative
// result means the played move was valued higher. It is exact only if both values are; one
// estimate makes the whole difference an estimate. An invalid square or one without a legal value
// gives no cost.
std::optional<TLineCost> CostOfLeaving(const TMoveValues& values, TSquare line, TSquare played) {
    if (!line.Valid() || !played.Valid()) return std::nullopt;
    const int l = line.RowMajor(), p = played.RowMajor();
    if (!values.Legal(l) || !values.Legal(p)) return std::nullopt;
    return TLineCost{values.Value(l) - values.Value(p),
                     values.Kind(l) == TValueKind::Exact && values.Kind(p) == TValueKind::Exact};
}

TOpeningCoach::TOpeningCoach(TGame& game, IComputerPlayer& computer, IAnalysisSource& values,
                             QLabel& label, QObject* parent)
    : QObject(parent), game_(game), computer_(computer), values_(&values), label_(label) {
    game_.AddListener(this);
}

TOpeningCoach::~TOpeningCoach() {
    values_->Cancel();
    game_.RemoveListener(this);
}

// The old source is cancelled while the pointer still names it. The new one is kept by address, so
// it must outlive the coach or be replaced first.
void TOpeningCoach::SetValueSource(IAnalysisSource& values) {
    values_->Cancel();
    values_ = &values;
}

bool TOpeningCoach::Start(TTurnControl& turn, const TNewGameChoice& choice,
                          const TDrillRequest& drill, uint64_t random) {
    std::vector<TSquare> line;
    if (drill.Kind == TDrillKind::Balanced) {
        const TBalancedOpening* picked = TBalancedList::Shipped().Pick(random);
        // Both refusals return before any member changes, so a drill already running stays as it
        // was.
        if (!picked) return false;
        line = picked->Moves;
    } else if (drill.Kind == TDrillKind::Practise && drill.Opening) {
        line = {};  // from the usual start; the computer follows the line from there
    } else {
        return false;
    }
    // The drill holds from the board's set-up on, so that the computer's first move
    // (asked during the start) already follows the line.
    values_->Cancel();
    asked_.reset();
    cost_.reset();
    kind_ = drill.Kind;
    balanced_ = drill.Kind == TDrillKind::Balanced ? line : std::vector<TSquare>{};
    opening_ = drill.Kind == TDrillKind::Practise ? drill.Opening : nullptr;
    if (opening_) practice_.emplace(opening_->Moves);
    else practice_.reset();
    // Tells BoardStarted that this start belongs to the drill; without it, the state just filled
    // in would be wiped as for a foreign game.
    starting_ = true;
    const bool started = turn.StartFromLine(choice, line);
    starting_ = false;
    if (!started) {
        kind_ = TDrillKind::UsualStart;
        practice_.reset();
        opening_ = nullptr;
        balanced_.clear();
    }
    Show();
    return started;
}

std::vector<TSquare> TOpeningCoach::GameMoves() const {
    const std::optional<TMoveList> list = MovesOfGame(game_);
    return list ? list->Moves : std::vector<TSquare>{};
}

void TOpeningCoach::BoardStarted() {
    // A game begun otherwise than by this drill ends it.
    if (!starting_) {
        kind_ = TDrillKind::UsualStart;
        practice_.reset();
        opening_ = nullptr;
        values_->Cancel();
    }
    Show();
}

void TOpeningCoach::BoardCleared() {
    kind_ = TDrillKind::UsualStart;
    practice_.reset();
    opening_ = nullptr;
    values_->Cancel();
    Show();
}

void TOpeningCoach::UnloadModule() {
    CancelMove();
    computer_.UnloadModule();
}

void TOpeningCoach::RequestMove(TSide side, TMoveAnswer done) {
    if (practice_) {
        // Once the line offers no next move, or its move is not legal for this side, the request
        // falls through to the real computer player.
        if (const std::optional<TSquare> next = practice_->NextMove(GameMoves());
            next && game_.Position().IsLegal(*next, side)) {
            // The line's move, from the event loop as a module's answer comes.
            const uint64_t id = ++moveRequest_;
            QTimer::singleShot(0, this, [this, id, square = *next, done = std::move(done)] {
                if (moveRequest_ != id) return;
                moveRequest_ = 0;
                done(square);
            });
            return;
        }
    }
    computer_.RequestMove(side, std::move(done));
}

void TOpeningCoach::CancelMove() {
    moveRequest_ = 0;
    computer_.CancelMove();
}

void TOpeningCoach::AskCost(const std::vector<TSquare>& game, const TLineState& state) {
    const std::pair<int, TSquare> place{state.MoveNumber, state.Square};
    // Show runs again when the reply arrives, so this check keeps one departure from being asked
    // over and over, even when the answer held no values.
    if (asked_ == place) return;
    asked_ = place;
    cost_.reset();
    // Move numbers count from 1: leaving at move 5 keeps the first 4 moves, the position where the
    // line's move and the played one were both still choices.
    const std::vector<TSquare> before(game.begin(), game.begin() + (state.MoveNumber - 1));
    const std::optional<TPosition> pos = PositionAfterLine(before);
    if (!pos) return;
    values_->Cancel();
    std::weak_ptr<int> alive = alive_;
    values_->RequestValues(*pos, [this, alive, place, line = state.LineSquare,
                                  played = state.Square](const TValuesReply& reply) {
        // The lifetime test must come first, since asked_ is a member and may be read only while
        // the coach exists. The second test drops a reply for an earlier departure.
        if (alive.expired() || asked_ != place) return;
        if (reply.Outcome == TValuesOutcome::Answered)
            cost_ = CostOfLeaving(reply.Values, line, played);
        Show();
    });
}

TUiText TOpeningCoach::Text() const {
    if (kind_ == TDrillKind::Balanced)
        return FormatText(DrillText("DRILLBALANCEDLINE", "Balanced opening: %s"),
                          {TUiText::FromUtf8(SpacedLine(balanced_))});
    if (kind_ != TDrillKind::Practise || !practice_ || !opening_) return {};
    const TUiText name = OpeningName(*opening_);
    const TLineState state = practice_->StateOf(GameMoves());
    const int length = int(practice_->Line().size());
    switch (state.Stage) {
        case TLineStage::Following:
            return FormatText(DrillText("DRILLFOLLOWING", "Practising the %s: %d of %d moves"),
                              {name, state.Played, length});
        case TLineStage::Completed:
            return FormatText(DrillText("DRILLCOMPLETED", "The %s is played to its end: play on!"),
                              {name});
        case TLineStage::Left:
            break;
    }
    const TUiText left =
        FormatText(DrillText("DRILLLEFT", "You left the %s at move %d: %s instead of %s"),
                   {name, state.MoveNumber, TUiText::FromUtf8(SquareText(state.Square)),
                    TUiText::FromUtf8(SquareText(state.LineSquare))});
    // A cost is shown only for the departure it was asked for; until it arrives, the sentence
    // stands without it.
    if (!cost_ || asked_ != std::pair<int, TSquare>{state.MoveNumber, state.Square}) return left;
    TUiText cost;
    if (cost_->Discs <= 0) cost = DrillText("DRILLCOSTNONE", ", no worse by the module's values");
    else if (cost_->Exact)
        cost = FormatText(DrillText("DRILLCOST", ", cost in discs: %d"), {cost_->Discs});
    else
        cost = FormatText(DrillText("DRILLCOSTABOUT", ", cost in discs: about %d"), {cost_->Discs});
    return TUiText::FromUtf8(left.Utf8() + cost.Utf8());
}

void TOpeningCoach::Show() {
    if (kind_ == TDrillKind::Practise && practice_) {
        const std::vector<TSquare> game = GameMoves();
        const TLineState state = practice_->StateOf(game);
        if (state.Stage == TLineStage::Left) AskCost(game, state);
    }
    const QString text = QText(Text());
    label_.setText(text);
    label_.setVisible(!text.isEmpty());
}
