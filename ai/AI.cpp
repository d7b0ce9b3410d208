#include "AI.h"

#include <array>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "AddOnFiles.h"
#include "Cp1250.h"
#include "Folders.h"
#include "LangText.h"
#include "ModuleText.h"
#include "ModuleThread.h"
#include "TextCase.h"

namespace {

// The fixed warnings, written here in UTF-8 and shown as Windows-1250.
constexpr const char* kTextM1 =
    "Zewnętrzny moduł (%s) nie jest poprawnym modułem SI programu Quorvel.\r\n"
    "Wybierz inny moduł Sztucznej Inteligencji.";
constexpr const char* kTextM2 =
    "Zewnętrzny moduł SI (%s) nie może być wczytany.\r\n"
    "Upewnij się, czy biblioteka ta znajduje się w katalogu aplikacji\r\n"
    "lub wybierz inną bibliotekę.";
constexpr const char* kTextM3 =
    "Zewnętrzny moduł SI (Sztucznej Inteligencji) wykonał niedozwoloną operację.\r\n"
    "Gra zostanie przerwana.\r\n"
    "Jeśli problem będzie się powtarzał, skontaktuj się z autorem biblioteki.";

// The text with its %s replaced by the file name (shown as Windows-1250).
TCp1250Text WithFileName(const char* utf8Text, const std::string& fileName) {
    return FormatText(Utf8ToCp1250Text(utf8Text), {Utf8ToCp1250Text(fileName)});
}

// One result handed from a module's thread to a thread that waits for it.
template <class T>
class TWaitedResult {
public:
    void Set(T value) {
        const std::lock_guard<std::mutex> lock(mutex_);
        value_ = value;
        ready_.notify_all();
    }
    // Every call into a module is answered, within its limit at the latest.
    T Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return value_.has_value(); });
        return *value_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::optional<T> value_;
};

}  // namespace

std::string ModuleLibraryPath(const std::string& fileName) {
    if (fileName.empty()) return {};
    // A bare name is looked up in the module folders only, never on the library path.
    const std::string path =
        fileName.find('/') != std::string::npos ? fileName : ModuleFilePath(fileName);
    if (path.empty()) return {};
    // One module is one file, however it is named.
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string resolved = real;
    std::free(real);
    return resolved;
}

// The way back from the module's threads to the host. Replies are posted to the view's
// event loop; once the host is gone they are dropped.
struct TAIUnit::TMailbox {
    std::mutex mutex;
    IAIView* view = nullptr;  // null once the host is gone
    TAIUnit* unit = nullptr;  // read and cleared on the interface thread only

    // From any thread: `fn` runs on the host through the event loop, if it is still there.
    static void Deliver(const std::shared_ptr<TMailbox>& self, std::function<void(TAIUnit&)> fn) {
        const std::lock_guard<std::mutex> lock(self->mutex);
        if (self->view == nullptr) return;
        self->view->Post(
            [self, fn = std::move(fn)] {
                if (self->unit) fn(*self->unit);
            },
            0);
    }
};

// A module's description as its host filled it. The record starts zeroed, so a module
// that skips a field shows nothing.
struct TAIUnit::TDescription {
    TAIModuleInfo info{};
};

TAIUnit::TAIUnit(TGame& game, IAIView& view) : TAIUnit(game, view, game.Settings().FLibName) {}

TAIUnit::TAIUnit(TGame& game, IAIView& view, std::string& libName)
    : FLibName(libName), game_(game), view_(view), mailbox_(std::make_shared<TMailbox>()) {
    mailbox_->view = &view;
    mailbox_->unit = this;
}

TAIUnit::~TAIUnit() {
    UnloadModule();
    const std::lock_guard<std::mutex> lock(mailbox_->mutex);
    mailbox_->view = nullptr;
    mailbox_->unit = nullptr;
}

TCp1250Text TAIUnit::MessageM1(const std::string& fileName) {
    return WithFileName(kTextM1, fileName);
}
TCp1250Text TAIUnit::MessageM2(const std::string& fileName) {
    return WithFileName(kTextM2, fileName);
}
TCp1250Text TAIUnit::MessageM3() { return Utf8ToCp1250Text(kTextM3); }

TUiText TAIUnit::OutOfServiceText(TModuleHealth health, const std::string& fileName) {
    const char* key = nullptr;
    switch (health) {
        case TModuleHealth::Sound:
            return {};
        case TModuleHealth::Faulted:
            key = "AIMODULEFAULTED";
            break;
        case TModuleHealth::TimedOut:
            key = "AIMODULETIMEDOUT";
            break;
        case TModuleHealth::Forbidden:
            key = "AIMODULEFORBIDDEN";
            break;
        case TModuleHealth::Exhausted:
            key = "AIMODULEEXHAUSTED";
            break;
    }
    return FormatText(LanguageText(key), {Utf8ToCp1250Text(fileName)});
}

TUiText TAIUnit::ProtectionText(THostProtection protection) {
    return protection == THostProtection::Full ? TUiText{} : LanguageText("AIMODULELESSPROTECTION");
}

TUiText TAIUnit::FailureWarning(const TReply& reply, const std::string& fileName) {
    if (reply.health != TModuleHealth::Forbidden && reply.health != TModuleHealth::Exhausted)
        return MessageM3();
    // What the sandbox stopped, in the player's language, before the fixed message.
    return OutOfServiceText(reply.health, fileName) + "\r\n\r\n" + MessageM3();
}

bool TAIUnit::LoadModule() {
    // A loaded module stays in use until it is released.
    if (module_ != nullptr) return true;
    // Open the module by name (a bare name in the module folders only), in a host of its
    // own.
    const std::string path = ModuleLibraryPath(FLibName);
    if (path.empty()) {
        view_.ShowWarning(MessageM2(FLibName));
        return false;
    }
    // A module out of service stays so until the program restarts.
    std::shared_ptr<TModuleThread> module = TModuleThread::Open(path, answerLimit_);
    if (const TModuleHealth health = module->Health(); health != TModuleHealth::Sound) {
        view_.ShowWarning(OutOfServiceText(health, FLibName));
        return false;
    }
    if (module->Load() != TModuleLoad::Loaded) {
        view_.ShowWarning(MessageM2(FLibName));
        return false;
    }
    // It must export MakeMove.
    if (!module->Exports(kExportsMakeMove)) {
        view_.ShowWarning(MessageM1(FLibName));
        return false;
    }
    // Keep it for the game.
    // EvaluateMoves is optional: without it the module plays but cannot analyse.
    canEvaluate_ = module->Exports(kExportsEvaluateMoves);
    module_ = std::move(module);
    return true;
}

void TAIUnit::UnloadModule() {
    CancelMove();
    CancelSuggestion();
    CancelMoveValues();
    module_.reset();
    canEvaluate_ = false;
}

bool TAIUnit::Legal(TSide color, uint8_t square) const {
    return square < 64 && game_.Position().IsLegal(TSquare::FromRowMajor(square), color);
}

uint8_t TAIUnit::CurrentLevel() const {
    const TPlayer* current = game_.CurrentPlayer();
    return current ? current->Level : uint8_t{0};
}

TModuleBoard TAIUnit::BoardFor(TSide color) const {
    TModuleBoard board;
    for (const TSquare& sq : kAllSquares) {
        const TSide c = game_.Position().FBoard[sq];
        board[size_t(sq.RowMajor())] = c == kNone ? 0 : (c == color ? 1 : 2);
    }
    return board;
}

void TAIUnit::QueueCall(TSide color, uint8_t level, std::function<void(TReply)> reply) {
    // The board as the side to move sees it, copied into the request.
    const TModuleRequest request{THostCall::MakeMove, game_.Position().FTurn, level,
                                 BoardFor(color)};
    module_->Call(request, answerLimit_,
                  [module = module_, reply = std::move(reply)](TCallStatus status,
                                                               const TModuleAnswer& answer) {
                      // The square is read only from a call that returned.
                      const bool ok = status == TCallStatus::Done;
                      reply(TReply{ok, ok ? answer.Result : uint8_t{0}, module->Health()});
                  });
}

TAIUnit::TReply TAIUnit::CallAndWait(TSide color, uint8_t level) {
    // Without a loaded module (a game that did not load one, such as one hosted from the
    // command line) there is nothing to call: that fails like a faulting call, and the
    // module is not loaded behind the game's back.
    if (module_ == nullptr) return TReply{};
    auto result = std::make_shared<TWaitedResult<TReply>>();
    QueueCall(color, level, [result](TReply reply) { result->Set(reply); });
    return result->Wait();
}

bool TAIUnit::CallLater(TSide color, uint8_t level, uint64_t id) {
    if (!view_.HasEventLoop()) return false;
    const std::shared_ptr<TMailbox> box = mailbox_;
    QueueCall(color, level, [box, id](TReply reply) {
        TMailbox::Deliver(box, [id, reply](TAIUnit& unit) { unit.Finish(id, reply); });
    });
    return true;
}

std::optional<TSquare> TAIUnit::Conclude(TSide color, TReply reply) {
    // A fault, no answer in time, a module out of service, or a square that is no move:
    // the module failed. A module that faulted or hung is not called again in this run.
    if (!reply.ok || !Legal(color, reply.square)) {
        // The host reports the failure and the game ends before the message opens:
        // whatever runs while it is shown sees an ended game.
        game_.Abort(TAbortReason::ModuleFailed);
        view_.ShowWarning(FailureWarning(reply, FLibName));
        return std::nullopt;
    }
    return TSquare::FromRowMajor(reply.square);
}

std::optional<TSquare> TAIUnit::ComputerMove(TSide color) {
    // A side without a legal square has nothing to ask the module for.
    if (!game_.Position().SideHasMove(color)) return std::nullopt;
    // The module's answer for the player's level, with the busy cursor meanwhile.
    view_.SetBusyCursor();
    const TReply reply = CallAndWait(color, CurrentLevel());
    view_.SetNormalCursor();
    return Conclude(color, reply);
}

void TAIUnit::RequestMove(TSide color, TMoveAnswer done) {
    CancelMove();
    if (!game_.Position().SideHasMove(color)) {
        done(std::nullopt);
        return;
    }
    // Without a module the waiting form reports the failure at once.
    if (module_ == nullptr || !Start(move_, color, CurrentLevel(), done)) done(ComputerMove(color));
}

bool TAIUnit::Start(TRequest& slot, TSide color, uint8_t level, TMoveAnswer& done) {
    const uint64_t id = ++lastId_;
    if (!CallLater(color, level, id)) return false;
    slot = TRequest{id, color, std::move(done)};
    view_.SetBusyCursor();
    return true;
}

void TAIUnit::CancelMove() {
    if (move_.id == 0) return;
    move_ = TRequest{};
    view_.SetNormalCursor();
}

std::optional<TSquare> TAIUnit::SuggestMove(TSide color, uint8_t level) {
    if (module_ == nullptr || !game_.Position().SideHasMove(color)) return std::nullopt;
    view_.SetBusyCursor();
    const TReply reply = CallAndWait(color, level);
    view_.SetNormalCursor();
    if (!reply.ok || !Legal(color, reply.square)) return std::nullopt;
    return TSquare::FromRowMajor(reply.square);
}

void TAIUnit::RequestSuggestion(TSide color, uint8_t level, TMoveAnswer done) {
    CancelSuggestion();
    if (module_ == nullptr || !game_.Position().SideHasMove(color)) {
        done(std::nullopt);
        return;
    }
    if (!Start(suggestion_, color, level, done)) done(SuggestMove(color, level));
}

void TAIUnit::CancelSuggestion() {
    if (suggestion_.id == 0) return;
    suggestion_ = TRequest{};
    if (move_.id == 0) view_.SetNormalCursor();
}

void TAIUnit::Finish(uint64_t id, TReply reply) {
    if (id != 0 && id == move_.id) {
        TRequest request = std::move(move_);
        move_ = TRequest{};
        view_.SetNormalCursor();
        request.done(Conclude(request.color, reply));
    } else if (id != 0 && id == suggestion_.id) {
        TRequest request = std::move(suggestion_);
        suggestion_ = TRequest{};
        if (move_.id == 0) view_.SetNormalCursor();
        std::optional<TSquare> square;
        if (reply.ok && Legal(request.color, reply.square))
            square = TSquare::FromRowMajor(reply.square);
        request.done(square);
    }
    // Anything else answers a request that was given up on: dropped.
}

std::optional<TValuesOutcome> TAIUnit::ValuesNotAsked(TSide color) const {
    if (module_ == nullptr) return TValuesOutcome::NoModule;
    if (!canEvaluate_) return TValuesOutcome::Unsupported;
    if (!game_.Position().SideHasMove(color)) return TValuesOutcome::NoMove;
    return std::nullopt;
}

void TAIUnit::QueueValuesCall(TSide color, uint8_t level, std::function<void(TValuesReply)> reply) {
    const TModuleRequest request{THostCall::EvaluateMoves, game_.Position().FTurn, level,
                                 BoardFor(color)};
    TLegalSquares legal{};
    for (int k = 0; k < 64; ++k) legal[size_t(k)] = Legal(color, uint8_t(k));
    module_->Call(
        request, answerLimit_,
        [legal, reply = std::move(reply)](TCallStatus status, const TModuleAnswer& answer) {
            // The answer is read only from a call that returned.
            if (status != TCallStatus::Done) reply(TValuesReply{});
            else reply(JudgeMoveValues(answer.Result, answer.Values, legal));
        });
}

TValuesReply TAIUnit::MoveValues(TSide color, uint8_t level) {
    if (const auto outcome = ValuesNotAsked(color)) return TValuesReply{*outcome, {}};
    auto result = std::make_shared<TWaitedResult<TValuesReply>>();
    QueueValuesCall(color, level, [result](TValuesReply reply) { result->Set(reply); });
    return result->Wait();
}

void TAIUnit::RequestMoveValues(TSide color, uint8_t level, TValuesAnswer done) {
    CancelMoveValues();
    if (const auto outcome = ValuesNotAsked(color)) {
        done(TValuesReply{*outcome, {}});
        return;
    }
    if (!view_.HasEventLoop()) {
        done(MoveValues(color, level));
        return;
    }
    const uint64_t id = ++lastId_;
    const std::shared_ptr<TMailbox> box = mailbox_;
    QueueValuesCall(color, level, [box, id](TValuesReply reply) {
        TMailbox::Deliver(box, [id, reply](TAIUnit& unit) { unit.FinishValues(id, reply); });
    });
    values_ = TValuesRequest{id, std::move(done)};
}

void TAIUnit::CancelMoveValues() { values_ = TValuesRequest{}; }

void TAIUnit::FinishValues(uint64_t id, const TValuesReply& reply) {
    // Anything but the open request answers one that was given up on: dropped.
    if (id == 0 || id != values_.id) return;
    TValuesRequest request = std::move(values_);
    values_ = TValuesRequest{};
    request.done(reply);
}

std::vector<std::string> TAIUnit::ListModules() {
    std::vector<std::string> items{kDefaultModuleName};
    // Every module folder, a name met twice listed once (the user's copy wins).
    for (const std::string& path : ListFilesInFolders(ModuleFolders(), ".qai")) {
        std::string name = path.substr(path.rfind('/') + 1);
        if (name == kDefaultModuleName) continue;  // exact, case-sensitive
        items.push_back(std::move(name));
    }
    view_.ClearModuleList();
    for (const auto& item : items) view_.AddModuleItem(item);
    return items;
}

int TAIUnit::ModuleItemIndex(const std::vector<std::string>& items, const std::string& name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (SameTextIgnoringCase(items[i], name)) return static_cast<int>(i);
    return 0;
}

void TAIUnit::ShowModuleInfo(const std::string& name, bool picked) {
    CancelModuleInfo();
    // The module in its host, independent of the one in play, and its export.
    std::shared_ptr<TModuleThread> module;
    TCp1250Text warning;
    if (const std::string path = ModuleLibraryPath(name); path.empty()) {
        warning = MessageM2(name);
    } else {
        module = TModuleThread::Open(path, answerLimit_);
        if (module->Load() != TModuleLoad::Loaded && module->Health() == TModuleHealth::Sound)
            warning = MessageM2(name);
        else if (!module->Exports(kExportsGetModuleInfo)) warning = MessageM1(name);
    }
    if (!warning.empty()) {
        view_.ShowWarning(warning);
        view_.SelectModuleItem(0);
    } else if (const TModuleHealth health = module->Health(); health != TModuleHealth::Sound) {
        // Not asked again: the page says why instead.
        view_.SetModuleLabels({}, {}, {}, {}, OutOfServiceText(health, name));
        view_.SetEmailButton({}, false);
        view_.SetWWWButton({}, false);
        view_.SetProtectionNote({});
    } else {
        // Asked in the module's host, behind whatever it is still doing; the module is
        // released again when the call is over.
        const uint64_t id = describeId_ = ++lastId_;
        auto description = std::make_shared<TDescription>();
        view_.SetProtectionNote(ProtectionText(module->Protection()));
        // The health is read when the call is over: a refused call tells why.
        auto deliver = [description, id, name](TAIUnit& unit, TCallStatus status,
                                               TModuleHealth health) {
            unit.FinishDescription(id, name, status, health, *description);
        };
        TModuleRequest request;
        request.Call = THostCall::GetModuleInfo;
        if (view_.HasEventLoop()) {
            view_.SetModuleLabels({}, {}, {}, {}, {});
            view_.SetEmailButton({}, false);
            view_.SetWWWButton({}, false);
            const std::shared_ptr<TMailbox> box = mailbox_;
            module->Call(request, answerLimit_,
                         [box, module, description, deliver](TCallStatus status,
                                                             const TModuleAnswer& answer) {
                             description->info = answer.Info;
                             const TModuleHealth health = module->Health();
                             TMailbox::Deliver(box, [deliver, status, health](TAIUnit& unit) {
                                 deliver(unit, status, health);
                             });
                         });
        } else {
            auto result = std::make_shared<TWaitedResult<TCallStatus>>();
            module->Call(request, answerLimit_,
                         [result, description](TCallStatus s, const TModuleAnswer& answer) {
                             description->info = answer.Info;
                             result->Set(s);
                         });
            deliver(*this, result->Wait(), module->Health());
        }
    }
    // 5.
    if (picked) view_.PlayClickSound();
}

void TAIUnit::CancelModuleInfo() { describeId_ = 0; }

void TAIUnit::FinishDescription(uint64_t id, const std::string& name, TCallStatus status,
                                TModuleHealth health, const TDescription& description) {
    if (id == 0 || id != describeId_) return;  // a newer one was asked, or the page closed
    describeId_ = 0;
    if (status == TCallStatus::Refused) {
        // It went out of service behind a call that was already under way.
        view_.SetModuleLabels({}, {}, {}, {}, OutOfServiceText(health, name));
        return;
    }
    if (status != TCallStatus::Done) {
        view_.ShowWarning(MessageM3());
        view_.SelectModuleItem(0);
        return;
    }
    const TAIModuleInfo& info = description.info;
    view_.SetModuleLabels(ModuleText(info.Name), ModuleText(info.Author),
                          FormatText("%d.%d", {info.Version / 10, info.Version % 10}),
                          ModuleText(info.Copyrights), ModuleText(info.Comment));
    const TCp1250Text email = ModuleText(info.EMail);
    const TCp1250Text www = ModuleText(info.WWW);
    view_.SetEmailButton(email, !email.empty());
    view_.SetWWWButton(www, !www.empty());
}

void TAIUnit::btEmailClick() {
    view_.PlayClickSound();
    view_.OpenDocument("mailto:" + Cp1250ToUtf8(view_.EmailButtonHint()));
}

void TAIUnit::btWWWClick() {
    view_.PlayClickSound();
    view_.OpenDocument(Cp1250ToUtf8(view_.WWWButtonHint()));
}
