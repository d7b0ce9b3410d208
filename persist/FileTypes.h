#pragma once
// The add-on file types on the desktop: each gets a MIME type with its own icon and
// description, and an "install" action that starts the program with "/install_ai FILE"
// or "/install_skin FILE".
//
// The registration follows the freedesktop conventions, written by the user's own
// program below XdgDataHome() ($XDG_DATA_HOME, default ~/.local/share):
//
//   mime/packages/quorvel.xml               shared-mime-info package: one MIME type per
//                                           extension, the glob, the description as comment
//   applications/quorvel-install-ai.desktop
//   applications/quorvel-install-skin.desktop
//                                           the install action of each type (NoDisplay)
//   icons/hicolor/NxN/mimetypes/application-x-quorvel-*.png
//                                           the types' icons, copied from the program
//                                           folder's icons/hicolor/ tree
//
// and below XdgConfigHome() ($XDG_CONFIG_HOME, default ~/.config), where the desktop keeps
// the user's choices:
//
//   mimeapps.list                           [Default Applications]: each type opens with
//                                           its install action
//   <desktop>-mimeapps.list                 the same, only where such a file of the user's
//                                           already names a default for the type
//
// The default application that a type had before (another program's) is the one the
// desktop would start: the first installed entry named for the type in the mimeapps.list
// files, read in the desktop's order (MimeAppsLists). It is kept in the install action's
// entry as X-Quorvel-UndoClass, so it can be put back; registering again keeps that value. Every file is written only when its contents change, so registering
// twice changes nothing. A part that cannot be written is skipped; the others are still
// written. Afterwards update-mime-database and update-desktop-database run on the two
// folders when they are installed (without a shell, with fixed arguments).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "UiText.h"

// One registered file type.
struct TFileType {
    const char* Extension;    // without the dot
    const char* TypeName;     // the type's name
    const char* MimeType;     // its freedesktop MIME type
    const char* Description;  // the MIME type's comment
    const char* Switch;       // the command-line switch of the install action
    int IconNumber;           // 2 or 3: the program's icons of the two add-on kinds
    const char* DesktopId;    // file name of the install action's desktop entry
};

// The module type first, then the skin type.
extern const std::array<TFileType, 2> kFileTypes;

// Runs a program (argv[0] looked up on PATH) with fixed arguments and waits for it;
// tests put a recorder in its place.
using TRunTool = std::function<void(const std::vector<std::string>& argv)>;
void RunTool(const std::vector<std::string>& argv);

// The themed icon name of a MIME type ("application/x-a" gives "application-x-a").
std::string MimeIconName(const TFileType& type);
// The shared-mime-info package that declares every type of kFileTypes.
std::string MimePackageXml();
// The install action's desktop entry. `caption` is UTF-8 (the type name when empty);
// `undoClass` the previous default application, left out when empty. Empty when the
// program path cannot be written into an Exec line (control characters).
std::string InstallActionEntry(const TFileType& type, const std::string& caption,
                               const std::string& programPath, const std::string& undoClass);
// One argument of a desktop entry's Exec line, quoted and escaped as the desktop entry
// format asks.
std::string DesktopExecArgument(const std::string& argument);

// Registers one file type for the program `programPath`, the install action captioned
// `caption`. Nothing happens when the extension or type name is empty.
void RegisterFileType(const TFileType& type, const TUiText& caption, const std::string& programPath,
                      const TRunTool& run = RunTool);

// Registers both file types for the running program, the action captioned with the
// current language's "EXTINSTALL" text.
void SetupFilesExt(const TRunTool& run = RunTool);

// A desktop entry file's value of `key` in its [Desktop Entry] group; empty when missing.
std::string DesktopEntryValue(const std::string& path, const std::string& key);
// The [Default Applications] value of `mimeType` in a mimeapps.list file; empty when none.
std::string DefaultApplication(const std::string& mimeAppsPath, const std::string& mimeType);

// Every mimeapps.list file the desktop reads, the one that wins first: for each of
// $XDG_CONFIG_HOME, the folders of $XDG_CONFIG_DIRS, $XDG_DATA_HOME/applications and the
// applications folders of $XDG_DATA_DIRS, first "<desktop>-mimeapps.list" for each name
// of $XDG_CURRENT_DESKTOP (in lower case), then "mimeapps.list".
std::vector<std::string> MimeAppsLists();
// The desktop entry that opens `mimeType` now: of the [Default Applications] entries named
// for it (a ';'-separated list in each file), the first that is installed, taking the
// files of MimeAppsLists() in order. Empty when none is.
std::string CurrentDefaultApplication(const std::string& mimeType);
