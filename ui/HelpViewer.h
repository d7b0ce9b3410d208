#pragma once
// The embedded HTML viewer of the help page, as the program sees it.
//
// The viewer is a web engine: large, and slow to start. It lives in a module of its own
// beside the program (quorvel_help.so, built from ui/webview/), which the program loads
// the first time help is shown, so that a run without help never loads or starts it.
// Both sides are built from this one header by the same build; the factory refuses a
// caller of another interface version.
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

// How a navigation inside the viewer came about, as the web engine reports it.
enum class THelpNavigationKind : int {
    LinkClicked = 0,  // a link (also a document's script that follows one)
    Typed = 1,        // the program loaded a document into the viewer
    FormSubmitted = 2,
    BackForward = 3,  // back or forward in the viewer's history
    Reload = 4,
    Other = 5,     // e.g. a frame loading the document its frame document names
    Redirect = 6,  // e.g. a document replaced by a script (the program's topic loads)
};

// What the viewer asks of the help page.
class IHelpViewerHost {
public:
    virtual ~IHelpViewerHost() = default;
    // Before every navigation inside the viewer (the frame document, a frame, a link);
    // the viewer follows it only when this returns true.
    virtual bool BeforeNavigate(const QUrl& url, THelpNavigationKind kind, bool mainFrame) = 0;
};

class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    // The viewer's widget, a child of the parent it was created on.
    virtual QWidget* Widget() = 0;
    // Loads a document (the frame document) into the viewer as a whole.
    virtual void Load(const QUrl& document) = 0;
    // Loads a document into the frame of that name inside the loaded frame document,
    // replacing the frame's current document. Asked while the frame document is still
    // loading, it waits for it. Nothing visible happens when there is no such frame.
    virtual void LoadIntoFrame(const QUrl& document, const QString& frameName) = 0;
    // Runs a script on the loaded document in the program's own script world (the
    // documents' own scripts stay off) and hands its result to `done` when it is there.
    // For the program's tools and tests that read what the viewer shows.
    virtual void Evaluate(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

// The interface version both sides were built with; raise it with every change above.
inline constexpr int kHelpViewerInterface = 1;
// The factory the module exports: a silent viewer (no dialogs, no context menu, no
// network of its own) on `parent`, or null when it can not be created.
using TCreateHelpViewerProc = IHelpViewer* (*)(QWidget* parent, IHelpViewerHost* host,
                                               int interfaceVersion);
inline constexpr const char* kCreateHelpViewerName = "QuorvelCreateHelpViewer";
