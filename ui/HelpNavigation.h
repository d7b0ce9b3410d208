#pragma once
// What the help page does with a navigation inside its viewer: the documents of the help
// folder open inside, other addresses (web, mail) through the desktop, and the click
// sound plays for what the user starts (a followed link), never for what the program
// loads (the frame document, a topic it opens, a frame's own start document).
#include <QUrl>

#include "HelpViewer.h"

struct THelpNavigation {
    bool FollowInside = false;  // the viewer loads it
    bool OpenOutside = false;   // the desktop opens it (web browser, mail program)
    bool ClickSound = false;    // the user started it
};

// A navigation the user started: a followed link, a sent form, back or forward.
bool UserStartedNavigation(THelpNavigationKind kind);
// A document the viewer shows itself: a local file, or the engine's own blank page.
bool OpensInsideViewer(const QUrl& url);
THelpNavigation DecideHelpNavigation(const QUrl& url, THelpNavigationKind kind);
