#pragma once
// The AI module host: loads the module named in the settings, asks it for the computer
// player's squares, lists the installed modules and shows a module's description on the
// configuration page. Each module runs in a sandboxed process of its own (ModuleThread.h);
// one that crashes, throws, hangs or breaks the sandbox's rules ends the running game with
// a message and is out of service for the rest of the run; the program keeps running.
//
// Module file names (FLibName, the items of the module list) are file names as the file
// system spells them; the fixed warnings and a module's description are Windows-1250
// (TCp1250Text), shown as interface text (TUiText) with the language's texts; an address
// handed to the desktop is UTF-8.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "GameCtrl.h"
#include "GameHost.h"
#include "ModuleThread.h"
#include "MoveValues.h"
#include "QuorvelAI.h"
#include "UiText.h"

// What the host needs of widgets and the desktop. The main window and the configuration
// page implement it; tests fake it.
class IAIView {
public:
    virtual ~IAIView() = default;
    // Message box with the caption "Quorvel", a warning icon and an OK button.
    virtual void ShowWarning(const TUiText& text) = 0;
    virtual void SetBusyCursor() = 0;
    virtual void SetNormalCursor() = 0;

    // The AI configuration page: the module list, the module description labels
    // lbAIName, lbAIAuthor, lbAIVersion, lbAICopyrights and lbAIComment, and the hint and
    // visibility of the btEmail and btWWW buttons. A view without that page keeps these
    // empty bodies.
    virtual void ClearModuleList() {}
    virtual void AddModuleItem(const std::string& /*fileName*/) {}
    virtual void SelectModuleItem(int /*index*/) {}
    virtual void SetModuleLabels(const TUiText& /*name*/, const TUiText& /*author*/,
                                 const TUiText& /*version*/, const TUiText& /*copyrights*/,
                                 const TUiText& /*comment*/) {}
    virtual void SetEmailButton(const TCp1250Text& /*hint*/, bool /*visible*/) {}
    virtual void SetWWWButton(const TCp1250Text& /*hint*/, bool /*visible*/) {}
    // The note under the description: empty, or why the module runs with less protection.
    virtual void SetProtectionNote(const TUiText& /*note*/) {}
    virtual TCp1250Text EmailButtonHint() const { return {}; }
    virtual TCp1250Text WWWButtonHint() const { return {}; }

    virtual void PlayClickSound() = 0;
    // Runs `fn` on the interface thread from its event loop, `delayMs` milliseconds from
    // now at the earliest. Called from any thread when `delayMs` is 0, else from the
    // interface thread. False when the view has no event loop.
    virtual bool Post(std::function<void()> /*fn*/, int /*delayMs*/) { return false; }
    // Whether Post works here. Without an event loop (a terminal tool) the host waits for
    // the module's answers itself.
    virtual bool HasEventLoop() const { return false; }
    // The desktop's "open" action on an address or document, with no parameters. The
    // text goes to the desktop as one address, never through a shell.
    virtual void OpenDocument(const std::string& utf8Address) = 0;
};

// Receives the move values asked for with RequestMoveValues.
using TValuesAnswer = std::function<void(const TValuesReply& reply)>;

class TAIUnit : public IComputerPlayer {
public:
    // The module to use is the one the game's settings name.
    TAIUnit(TGame& game, IAIView& view);
    // The module to use is named by `libName`, which outlives the host (several hosts
    // playing one game).
    TAIUnit(TGame& game, IAIView& view, std::string& libName);
    ~TAIUnit() override;
    TAIUnit(const TAIUnit&) = delete;
    TAIUnit& operator=(const TAIUnit&) = delete;

    // File name of the module to use; a name without '/' lies in a module folder.
    std::string& FLibName;

    // True when a usable module is loaded. A loaded module stays in use until
    // UnloadModule, even when FLibName has changed meanwhile. A module that is out of
    // service in this run is refused with a warning that says why.
    bool LoadModule() override;
    // Also forgets an unanswered request; a search under way finishes on the module's
    // thread and its answer is dropped.
    void UnloadModule() override;
    bool ModuleLoaded() const { return module_ != nullptr; }

    // The module's square for the side `color`, or nothing: the side has no legal square
    // (the module is not asked), or the module failed (the host aborts the game with
    // TAbortReason::ModuleFailed and shows a message). A
    // module fails when it crashes, throws, answers with a square that is not a legal move
    // for the side, or gives no answer within the answer limit; asking without a loaded
    // module, or one out of service, fails too (a module is never loaded here).
    //
    // RequestMove asks on the module's thread and hands the result to `done` on the
    // interface thread, from the event loop (at once when the side has no square or the
    // view has no event loop); the busy cursor shows meanwhile. One request is open at a
    // time: a new one, CancelMove and UnloadModule forget the open one, whose `done` is
    // then never called. ComputerMove asks and waits for the result.
    void RequestMove(TSide color, TMoveAnswer done) override;
    void CancelMove() override;
    std::optional<TSquare> ComputerMove(TSide color);

    // The square the module would play for `color` at `level` (0..2), asked without any
    // effect on the game: nothing when no module is loaded, the side has no legal square,
    // the module fails or is too slow, or its square is not legal for the side. No warning
    // is shown and the game goes on. RequestSuggestion hands it to `done` later, as
    // RequestMove does (a new suggestion, CancelSuggestion and UnloadModule forget an open
    // one); SuggestMove waits for it.
    void RequestSuggestion(TSide color, uint8_t level, TMoveAnswer done);
    void CancelSuggestion();
    std::optional<TSquare> SuggestMove(TSide color, uint8_t level);

    // True when the loaded module exports EvaluateMoves, so that it can analyse.
    bool CanEvaluateMoves() const { return canEvaluate_; }
    // The value of every legal square of `color` at `level` (0..2) in the position on the
    // board, from the module's EvaluateMoves, asked without any effect on the game. Nothing
    // is shown to the player (no warning, no busy cursor): the outcome tells the caller
    // what to say. The module is asked only when it is loaded, has EvaluateMoves and the
    // side has a legal square; the answer is checked against the legal squares, and no
    // answer within kAnswerLimit is a failure.
    //
    // RequestMoveValues hands the reply to `done` on the interface thread, from the event
    // loop (at once when the module is not asked or the view has no event loop). One such
    // request is open at a time, beside a move or a suggestion: a new one,
    // CancelMoveValues and UnloadModule forget the open one, whose `done` is then never
    // called. MoveValues asks and waits for the reply.
    void RequestMoveValues(TSide color, uint8_t level, TValuesAnswer done);
    void CancelMoveValues();
    TValuesReply MoveValues(TSide color, uint8_t level);

    // How long a module may think before it counts as failing. A module is meant to
    // answer within a few seconds; this only catches one that hangs. Every call into a
    // module (a move, a hint, a description) has this limit; tests shorten it.
    static constexpr std::chrono::milliseconds kAnswerLimit{30000};
    void SetAnswerLimit(std::chrono::milliseconds limit) { answerLimit_ = limit; }

    // Fills the module list: the default module first, then every *.qai of the module
    // folders (ModuleFolders(): the user's, then the program's, when the program folder is
    // not writable), each in the order its folder lists them; a name is listed once.
    // Returns the names as listed.
    std::vector<std::string> ListModules();
    // Index of the list item equal to `name` regardless of letter case, else 0.
    static int ModuleItemIndex(const std::vector<std::string>& items, const std::string& name);
    // Loads `name` on its own, shows its description and releases it again. What needs
    // no call into the module (a file that does not load, no GetModuleInfo, a module out
    // of service) is shown at once; the description itself is asked on the module's
    // thread and shown when it arrives, through the event loop (the labels stay empty
    // meanwhile; without an event loop this waits for it). A newer ShowModuleInfo and
    // CancelModuleInfo (the page closed) drop an older one's description.
    void ShowModuleInfo(const std::string& name, bool picked);
    void CancelModuleInfo();

    void btEmailClick();
    void btWWWClick();

    // The fixed warnings, Windows-1250, with %s replaced by the module's file name.
    static TCp1250Text MessageM1(const std::string& fileName);
    static TCp1250Text MessageM2(const std::string& fileName);
    static TCp1250Text MessageM3();
    // Why module `fileName` is not used again in this run (a language text); empty for a
    // sound module.
    static TUiText OutOfServiceText(TModuleHealth health, const std::string& fileName);
    // The configuration page's note on how far the module's sandbox reaches (a language
    // text); empty for full protection.
    static TUiText ProtectionText(THostProtection protection);

    struct TMailbox;
    // What came back from one call into the module.
    struct TReply {
        bool ok = false;  // answered in time, without a fault
        uint8_t square = 0;
        // Why a module that failed is out of service (Sound when it answered).
        TModuleHealth health = TModuleHealth::Sound;
    };
    // The warning for a failed move: the fixed M3, after the reason when the sandbox
    // stopped the module.
    static TUiText FailureWarning(const TReply& reply, const std::string& fileName);

private:
    struct TRequest {
        uint64_t id = 0;  // 0: none open
        TSide color = kNone;
        TMoveAnswer done;
    };
    // Queues one guarded MakeMove for `color` at `level` on the board as that side sees
    // it; `reply` runs on the module's thread with the outcome.
    void QueueCall(TSide color, uint8_t level, std::function<void(TReply)> reply);
    // Asks and waits (the module thread answers within the limit); without a module the
    // call fails.
    TReply CallAndWait(TSide color, uint8_t level);
    // Asks on the module's thread; the reply reaches Finish on the interface thread.
    // False when the view has no event loop.
    bool CallLater(TSide color, uint8_t level, uint64_t id);
    // Opens `slot` for a call on the module's thread; false (and `done` left alone) when
    // the view has no event loop.
    bool Start(TRequest& slot, TSide color, uint8_t level, TMoveAnswer& done);
    // The reply to request `id`, on the interface thread.
    void Finish(uint64_t id, TReply reply);
    struct TDescription;
    // The description asked by ShowModuleInfo number `id`, on the interface thread.
    void FinishDescription(uint64_t id, const std::string& name, TCallStatus status,
                           TModuleHealth health, const TDescription& description);
    // The game's side of a reply to a move request: the legal square, or the failure.
    std::optional<TSquare> Conclude(TSide color, TReply reply);
    bool Legal(TSide color, uint8_t square) const;
    uint8_t CurrentLevel() const;
    // The board as `color` sees it, row-major, as the module gets it.
    TModuleBoard BoardFor(TSide color) const;
    // Why the module is not asked for move values of `color`, or nothing when it is.
    std::optional<TValuesOutcome> ValuesNotAsked(TSide color) const;
    // Queues one guarded EvaluateMoves; `reply` runs on the module's thread.
    void QueueValuesCall(TSide color, uint8_t level, std::function<void(TValuesReply)> reply);
    // A reply or the time limit for values request `id`, on the interface thread.
    void FinishValues(uint64_t id, const TValuesReply& reply);

    TGame& game_;
    IAIView& view_;
    std::shared_ptr<TModuleThread> module_;
    bool canEvaluate_ = false;  // the loaded module exports EvaluateMoves
    std::shared_ptr<TMailbox> mailbox_;
    uint64_t lastId_ = 0;
    TRequest move_, suggestion_;
    struct TValuesRequest {
        uint64_t id = 0;  // 0: none open
        TValuesAnswer done;
    } values_;
    uint64_t describeId_ = 0;  // the description still awaited, 0: none
    std::chrono::milliseconds answerLimit_ = kAnswerLimit;
};

// The absolute path of a module file: a name without '/' from the module folders only (the
// first that holds it), any other name as given. Empty when there is no such file.
std::string ModuleLibraryPath(const std::string& fileName);
