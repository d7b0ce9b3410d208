#include "AI.h"

#include <dlfcn.h>

#include <cstring>
#include <memory>

#include "AddOnFiles.h"
#include "CountedText.h"
#include "Cp1250.h"
#include "FaultGuard.h"
#include "Folders.h"
#include "LangText.h"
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
std::string WithFileName(const char* utf8Text, const std::string& fileName) {
    return FormatText(Utf8ToCp1250(utf8Text), {Utf8ToCp1250(fileName)});
}

struct TMakeMoveCall {
    TMakeMoveProc proc;
    const uint8_t* board;
    uint8_t turn;
    uint8_t level;
    uint8_t result;
};

void RunMakeMove(void* context) {
    auto* call = static_cast<TMakeMoveCall*>(context);
    call->result = call->proc(call->board, call->turn, call->level);
}

struct TModuleInfoCall {
    TGetModuleInfoProc proc;
    TAIModuleInfo* info;
};

void RunGetModuleInfo(void* context) {
    auto* call = static_cast<TModuleInfoCall*>(context);
    call->proc(call->info);
}

}  // namespace

void* OpenModuleLibrary(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    // A bare name is looked up in the module folders only, never on the library path.
    if (fileName.find('/') != std::string::npos)
        return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    const std::string path = ModuleFilePath(fileName);
    return path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

namespace {

// Releases a library on leaving the scope that loaded it.
struct TLibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};
using TLibrary = std::unique_ptr<void, TLibraryCloser>;

// Loads module `name` on its own, independent of the one in play, shows its description
// and releases it again. Returns the warning that tells why it could not, else nothing.
std::string DescribeModule(IAIView& view, const std::string& name) {
    const TLibrary library(OpenModuleLibrary(name));
    if (!library) return TAIUnit::MessageM2(name);
    auto proc = reinterpret_cast<TGetModuleInfoProc>(dlsym(library.get(), "GetModuleInfo"));
    if (proc == nullptr) return TAIUnit::MessageM1(name);
    // The record starts zeroed, so a module that skips a field shows nothing.
    TAIModuleInfo info;
    std::memset(&info, 0, sizeof info);
    TModuleInfoCall call{proc, &info};
    if (GuardedCall(RunGetModuleInfo, &call) != TCallOutcome::Ok) return TAIUnit::MessageM3();
    view.SetModuleLabels(CountedText(info.Name), CountedText(info.Author),
                         FormatText("%d.%d", {info.Version / 10, info.Version % 10}),
                         CountedText(info.Copyrights), CountedText(info.Comment));
    const std::string email = CountedText(info.EMail);
    const std::string www = CountedText(info.WWW);
    view.SetEmailButton(email, !email.empty());
    view.SetWWWButton(www, !www.empty());
    return {};
}

}  // namespace

TAIUnit::TAIUnit(TGame& game, IAIView& view) : game_(game), view_(view) {}

TAIUnit::~TAIUnit() { UnloadModule(); }

std::string TAIUnit::MessageM1(const std::string& fileName) {
    return WithFileName(kTextM1, fileName);
}
std::string TAIUnit::MessageM2(const std::string& fileName) {
    return WithFileName(kTextM2, fileName);
}
std::string TAIUnit::MessageM3() { return Utf8ToCp1250(kTextM3); }

bool TAIUnit::LoadModule() {
    // 1. A loaded module stays in use until it is released.
    if (libHandle_ != nullptr) return true;
    // Open the module by name (a bare name in the program folder only).
    void* handle = OpenModuleLibrary(FLibName);
    if (handle == nullptr) {
        view_.ShowWarning(MessageM2(FLibName));
        return false;
    }
    // It must export MakeMove.
    auto proc = reinterpret_cast<TMakeMoveProc>(dlsym(handle, "MakeMove"));
    if (proc == nullptr) {
        dlclose(handle);
        view_.ShowWarning(MessageM1(FLibName));
        return false;
    }
    // Keep it for the game.
    libHandle_ = handle;
    makeMoveProc_ = proc;
    return true;
}

void TAIUnit::UnloadModule() {
    if (libHandle_ != nullptr) dlclose(libHandle_);
    libHandle_ = nullptr;
    makeMoveProc_ = nullptr;
}

TFieldsPos TAIUnit::CollectCandidates(uint8_t color) const {
    TFieldsPos list;
    for (int k = 0; k < 64; ++k) {
        const int col = k % 8, row = k / 8;
        if (game_.FlipCounts(col, row, color).Total > 0) {
            list.Points.push_back(TSquare{col, row});
            ++list.Count;
        }
    }
    return list;
}

bool TAIUnit::AskModule(uint8_t color, uint8_t level, uint8_t& square) {
    // The board as the side to move sees it, row-major.
    uint8_t board[64];
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const uint8_t c = game_.Cell(col, row).Color;
            board[row * 8 + col] = c == 0 ? 0 : (c == color ? 1 : 2);
        }
    // Busy cursor during the guarded call into the module.
    view_.SetBusyCursor();
    TMakeMoveCall call{makeMoveProc_, board, game_.FTurn, level, 0};
    // Without a loaded module (a game that did not load one, such as one hosted from the
    // command line) there is nothing to call: that fails like a faulting call, and the
    // module is not loaded behind the game's back.
    const TCallOutcome outcome =
        makeMoveProc_ != nullptr ? GuardedCall(RunMakeMove, &call) : TCallOutcome::Fault;
    // Normal cursor again, whatever the call did.
    view_.SetNormalCursor();
    square = call.result;
    return outcome == TCallOutcome::Ok;
}

std::optional<TSquare> TAIUnit::ComputerMove(uint8_t color) {
    // 1. A side without a legal square ends the game; the module is not asked.
    if (CollectCandidates(color).Count == 0) {
        game_.FGameEnded = true;
        return std::nullopt;
    }
    // 2-4. The module's answer for the player's level.
    uint8_t square = 0;
    const uint8_t level = game_.FCurrentPlayer ? game_.FCurrentPlayer->Level : uint8_t{0};
    // 6. The module stays loaded; a later game may call it again.
    if (!AskModule(color, level, square)) {
        view_.ShowWarning(MessageM3());
        game_.FGameEnded = true;
        return std::nullopt;
    }
    // 5. Passed on as it is; the rules ignore a square that is not legal.
    return TSquare{square % 8, square / 8};
}

std::optional<TSquare> TAIUnit::SuggestMove(uint8_t color, uint8_t level) {
    if (makeMoveProc_ == nullptr || CollectCandidates(color).Count == 0) return std::nullopt;
    uint8_t square = 0;
    if (!AskModule(color, level, square)) return std::nullopt;
    const TSquare sq{square % 8, square / 8};
    if (square >= 64 || game_.FlipCounts(sq.Col, sq.Row, color).Total == 0) return std::nullopt;
    return sq;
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
    const std::string warning = DescribeModule(view_, name);
    if (!warning.empty()) {
        view_.ShowWarning(warning);
        view_.SelectModuleItem(0);
    }
    if (picked) view_.PlayClickSound();
}

void TAIUnit::btEmailClick() {
    view_.PlayClickSound();
    view_.OpenDocument("mailto:" + view_.EmailButtonHint());
}

void TAIUnit::btWWWClick() {
    view_.PlayClickSound();
    view_.OpenDocument(view_.WWWButtonHint());
}
