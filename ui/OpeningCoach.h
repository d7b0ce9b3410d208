#pragma once
// The two drills of the new-game page during the game they start:
//  - a balanced opening: the game begins with one of the balanced 8-move lines, picked at
//    random, played as the game's first moves (so the game is one from the usual start
//    in the archive, the move list and the transcript); the side panel names the line;
//  - practising a named opening: the computer follows the opening's line for its moves
//    (it stands between the game and the AI module as the game's computer player); each
//    move that leaves the line is shown in the side panel with its cost in discs, the
//    module's value of the line's move minus the value of the move played, from the
//    mover's side ("costs about" where either value is an estimate); after the line ends
//    or is left, the computer plays its own moves at the chosen level.
// The drill ends when the game is left or another game begins. Network games have no
// drills: the session's packets carry a start layout and each side's own moves only.
#include <QObject>
#include <memory>
#include <optional>

#include "GameHost.h"
#include "GameListener.h"
#include "MoveValues.h"
#include "OpeningPractice.h"
#include "TurnCtrl.h"
#include "UiText.h"

class QLabel;
class IAnalysisSource;
struct TNamedOpening;
struct TBalancedOpening;

// What the new-game page asks for besides the players.
enum class TDrillKind : uint8_t { UsualStart, Balanced, Practise };
struct TDrillRequest {
    TDrillKind Kind = TDrillKind::UsualStart;
    const TNamedOpening* Opening = nullptr;  // for Practise
};

// A drill's language text, or the built-in English one where the language file has none.
TUiText DrillText(const char* key, const char* english);

// The cost of playing `played` where the line plays `line`, from the values of the
// mover's legal moves: nothing when either square has no value.
struct TLineCost {
    int Discs = 0;
    bool Exact = false;  // both values are exact
};
std::optional<TLineCost> CostOfLeaving(const TMoveValues& values, TSquare line, TSquare played);

class TOpeningCoach : public QObject, public IGameListener, public IComputerPlayer {
    Q_OBJECT
public:
    // `computer`: the module host, which the coach stands before; `values`: what values
    // the moves that leave a line; `label`: the side panel's line, which must outlive this.
    TOpeningCoach(TGame& game, IComputerPlayer& computer, IAnalysisSource& values, QLabel& label,
                  QObject* parent = nullptr);
    ~TOpeningCoach() override;

    // Starts the game of a drill through `turn`: false, and no game, when the turn control
    // refuses it (see StartFromLine) or the drill has nothing to start from (an empty
    // list of balanced openings, no opening chosen). `random` picks the balanced opening.
    bool Start(TTurnControl& turn, const TNewGameChoice& choice, const TDrillRequest& drill,
               uint64_t random);
    // Another source of move values (tests).
    void SetValueSource(IAnalysisSource& values);

    // What the side panel shows now (empty without a drill).
    TUiText Text() const;
    // The panel's line again (a new language).
    void Show();
    bool Active() const { return kind_ != TDrillKind::UsualStart; }

    // ---- the game's computer player ----
    bool LoadModule() override { return computer_.LoadModule(); }
    void UnloadModule() override;
    void RequestMove(TSide side, TMoveAnswer done) override;
    void CancelMove() override;

    // ---- the game's reports ----
    void BoardStarted() override;
    void BoardCleared() override;
    void PositionSet() override { Show(); }
    void MoveDone(TSquare, TSide) override { Show(); }

private:
    std::vector<TSquare> GameMoves() const;
    // Asks for the values of the position in which the line was left, once for each place.
    void AskCost(const std::vector<TSquare>& game, const TLineState& state);

    TGame& game_;
    IComputerPlayer& computer_;
    IAnalysisSource* values_;
    QLabel& label_;
    TDrillKind kind_ = TDrillKind::UsualStart;
    bool starting_ = false;
    std::vector<TSquare> balanced_;
    const TNamedOpening* opening_ = nullptr;
    std::optional<TOpeningPractice> practice_;
    // The place the line was left that was asked about, and its cost when known.
    std::optional<std::pair<int, TSquare>> asked_;
    std::optional<TLineCost> cost_;
    uint64_t moveRequest_ = 0;  // the open line move; 0 for none
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
