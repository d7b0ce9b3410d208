#pragma once
// The AI module host: loads the module named in the settings, asks it for the computer
// player's squares, lists the installed modules and shows a module's description on the
// configuration page. A module that crashes or throws ends the running game with a
// message; the program keeps running.
//
// Module file names (FLibName, the items of the module list) are file names as the file
// system spells them; every other text handed to the view is Windows-1250.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GameCtrl.h"
#include "GameHost.h"
#include "QuorvelAI.h"

// What the host needs of widgets and the desktop. The main window and the configuration
// page implement it; tests fake it.
class IAIView {
public:
    virtual ~IAIView() = default;
    // Message box with the caption "Quorvel", a warning icon and an OK button.
    virtual void ShowWarning(const std::string& text) = 0;
    virtual void SetBusyCursor() = 0;
    virtual void SetNormalCursor() = 0;

    // The AI configuration page: the module list, the module description labels
    // lbAIName, lbAIAuthor, lbAIVersion, lbAICopyrights and lbAIComment, and the hint and
    // visibility of the btEmail and btWWW buttons. A view without that page keeps these
    // empty bodies.
    virtual void ClearModuleList() {}
    virtual void AddModuleItem(const std::string& /*fileName*/) {}
    virtual void SelectModuleItem(int /*index*/) {}
    virtual void SetModuleLabels(const std::string& /*name*/, const std::string& /*author*/,
                                 const std::string& /*version*/, const std::string& /*copyrights*/,
                                 const std::string& /*comment*/) {}
    virtual void SetEmailButton(const std::string& /*hint*/, bool /*visible*/) {}
    virtual void SetWWWButton(const std::string& /*hint*/, bool /*visible*/) {}
    virtual std::string EmailButtonHint() const { return {}; }
    virtual std::string WWWButtonHint() const { return {}; }

    virtual void PlayClickSound() = 0;
    // The desktop's "open" action on an address or document, with no parameters. The
    // text goes to the desktop as one address, never through a shell.
    virtual void OpenDocument(const std::string& address) = 0;
};

// The squares where a side may play, in row-major order of the board.
struct TFieldsPos {
    std::vector<TSquare> Points;
    uint8_t Count = 0;
};

class TAIUnit : public IComputerPlayer {
public:
    TAIUnit(TGame& game, IAIView& view);
    ~TAIUnit() override;
    TAIUnit(const TAIUnit&) = delete;
    TAIUnit& operator=(const TAIUnit&) = delete;

    // File name of the module to use; a name without '/' lies in a module folder.
    std::string FLibName = kDefaultModuleName;

    // True when a usable module is loaded. A loaded module stays in use until
    // UnloadModule, even when FLibName has changed meanwhile.
    bool LoadModule() override;
    void UnloadModule() override;
    bool ModuleLoaded() const { return libHandle_ != nullptr; }

    // The module's square for the side `color`, or nothing: the side has no legal
    // square, or the module failed or none is loaded (then the game is ended with a
    // message; a module is never loaded here). The square
    // is the module's answer as it is, even when it lies off the board.
    std::optional<TSquare> ComputerMove(uint8_t color) override;
    // The square the module would play for `color` at `level` (0..2), asked without any
    // effect on the game: nothing when no module is loaded, the side has no legal square,
    // the module fails, or its square is not legal for the side. No warning is shown and
    // the game goes on.
    std::optional<TSquare> SuggestMove(uint8_t color, uint8_t level);
    TFieldsPos CollectCandidates(uint8_t color) const;

    // Fills the module list: the default module first, then every *.qai of the module
    // folders (ModuleFolders(): the user's, then the program's, when the program folder is
    // not writable), each in the order its folder lists them; a name is listed once.
    // Returns the names as listed.
    std::vector<std::string> ListModules();
    // Index of the list item equal to `name` regardless of letter case, else 0.
    static int ModuleItemIndex(const std::vector<std::string>& items, const std::string& name);
    // Loads `name` on its own, shows its description and releases it again.
    void ShowModuleInfo(const std::string& name, bool picked);

    void btEmailClick();
    void btWWWClick();

    // The fixed warnings, Windows-1250, with %s replaced by the module's file name.
    static std::string MessageM1(const std::string& fileName);
    static std::string MessageM2(const std::string& fileName);
    static std::string MessageM3();

private:
    // One guarded call of MakeMove for `color` on the board as that side sees it, with the
    // busy cursor meanwhile; false when the call faulted. The answer goes to `square`.
    bool AskModule(uint8_t color, uint8_t level, uint8_t& square);

    TGame& game_;
    IAIView& view_;
    void* libHandle_ = nullptr;
    TMakeMoveProc makeMoveProc_ = nullptr;
};

// Loads a module file: a name without '/' from the module folders only (the first that
// holds it), any other name as given. Null when the file can't be loaded.
void* OpenModuleLibrary(const std::string& fileName);
