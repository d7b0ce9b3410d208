#pragma once
// Installing add-on files: the "/install_ai FILE" and "/install_skin FILE" steps of the
// program's start, run before any window exists. The desktop starts the program with one
// of them when the user opens an AI module (*.qai) or a skin (*.qsk).
//
// The file is copied into the folder where the program looks for such add-ons
// (AddOnFolder() for modules, AddOnSkinsFolder() for skins; see Folders.h), under its own
// file name, replacing a file of that name. Nothing but that file name comes from the
// command line: no folder in it can steer where the copy goes, and only a file with the
// add-on's extension is installed, so no other file of the program can be replaced.
#include <functional>
#include <string>

#include "Cp1250.h"
#include "UiText.h"

struct TSettings;

// The message boxes of the install steps (caption "Quorvel"). Each opens and returns at
// once; the user's answer, or the closing of a message, comes later through its
// continuation (at once from a view that shows nothing).
class IInstallView {
public:
    virtual ~IInstallView() = default;
    // A question with a question icon and the buttons Yes and No; `answer` hears true for Yes.
    virtual void AskYesNo(const TUiText& text, std::function<void(bool yes)> answer) = 0;
    // The result: an information icon on success, a warning icon on failure; `closed` runs
    // once the message is closed.
    virtual void ShowSuccess(const TUiText& text, std::function<void()> closed) = 0;
    virtual void ShowFailure(const TUiText& text, std::function<void()> closed) = 0;
};

// "/install_ai PATH": asks, copies the module into the module folder and reports the
// result, in the texts of the chosen language, or in built-in Polish and English ones
// when no language file loads. A path that can't be installed (another extension, a name
// with a control character, no readable regular file) gets the failure message without
// the question. A module already in a module folder is left as it is. Returns whether
// the program goes on to start: always false; `finished` runs once the last message is
// closed (at once when none shows), and the start of the program ends then.
bool InstallAIModule(const std::string& path, TSettings& settings, IInstallView& view,
                     std::function<void()> finished);

// "/install_skin PATH": like InstallAIModule for a skin. A skin that already lies in a
// skin folder becomes the chosen skin (FSkin) and the result is true: the program starts
// with it, and `finished` is not called. Otherwise the result is false.
bool InstallSkin(const std::string& path, TSettings& settings, IInstallView& view,
                 std::function<void()> finished);

// The file name part of a path: everything after the last '/'.
std::string FileNamePart(const std::string& path);

// Copies the regular file `source` to `target`, replacing a file (or a link) there. The
// copy is written to the target's one fixed temporary file, under its lock, and renamed
// over it once complete (AtomicFile.h), so a failure leaves the old target as it was and
// a source that is the target itself is never truncated.
// False when the source is no regular file or anything fails.
bool CopyAddOnFile(const std::string& source, const std::string& target);
