#include "HelpNavigation.h"

bool UserStartedNavigation(THelpNavigationKind kind) {
    switch (kind) {
        case THelpNavigationKind::LinkClicked:
        case THelpNavigationKind::FormSubmitted:
        case THelpNavigationKind::BackForward:
            return true;
        default:
            return false;
    }
}

bool OpensInsideViewer(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("file") || scheme == QLatin1String("about");
}

THelpNavigation DecideHelpNavigation(const QUrl& url, THelpNavigationKind kind) {
    THelpNavigation n;
    n.ClickSound = UserStartedNavigation(kind);
    if (OpensInsideViewer(url)) {
        n.FollowInside = true;
    } else {
        // Only what the user follows leaves the viewer; a document's own load of a web
        // address goes nowhere.
        n.OpenOutside = n.ClickSound && url.isValid();
    }
    return n;
}
