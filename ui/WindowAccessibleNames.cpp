/*
 * Fills in screen reader texts from a table that finds the window's controls by object name. Those
 * names must match the ones given when the controls are made, and the controls must exist before
 * the call.
 */
#include "WindowAccessibleNames.h"

#include <QWidget>

#include "LangText.h"
#include "pages/PageText.h"

namespace {

struct TDescribed {
    const char* control;  // object name
    const char* key;      // language text
    bool name;            // the text is the control's name (a picture), else its description
};

// Labels with text of their own get a description, so the points or the player's name are still
// read as the name. The pictures and the gauge have no such text and get a name.
constexpr TDescribed kDescribed[] = {
    {"lbPointsBlack", "A11YPOINTSBLACK", false},
    {"lbPointsWhite", "A11YPOINTSWHITE", false},
    {"lbPlayerBlackName", "A11YPLAYERBLACK", false},
    {"lbPlayerWhiteName", "A11YPLAYERWHITE", false},
    {"lbGameTime", "A11YGAMETIME", false},
    {"imResult", "A11YSCOREBOX", true},
    {"Gauge", "A11YGAUGE", true},
    {"imKMBSoftwareLogo", "A11YABOUT", true},
};

}  // namespace

void DescribeWindowControls(QWidget* window) {
    for (const TDescribed& d : kDescribed) {
        QWidget* c = window->findChild<QWidget*>(QString::fromLatin1(d.control));
        if (!c) continue;
        const QString text = QText(LanguageText(d.key));
        if (d.name) c->setAccessibleName(text);
        else c->setAccessibleDescription(text);
    }
    // The product's name is not translated.
    if (QWidget* logo = window->findChild<QWidget*>(QStringLiteral("imQuorvelLogo")))
        logo->setAccessibleName(QStringLiteral("Quorvel"));
}

// A kind that is neither computer nor remote reads as local.
QString PlayerKindAccessibleName(TPlayerKind kind) {
    return QText(LanguageText(kind == kComputer ? "PLAYERCOMP"
                              : kind == kRemote ? "PLAYERREMOTE"
                                                : "PLAYERLOCAL"));
}

// A side other than white reads as black to move.
QString TurnMarkAccessibleName(TSide side) {
    return QText(LanguageText(side == kWhite ? "A11YWHITETOMOVE" : "A11YBLACKTOMOVE"));
}
