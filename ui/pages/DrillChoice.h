#pragma once
// The new-game page's choice of how the game opens: from the usual start layout as set in
// the configuration, from a balanced opening (a random one of the 8-move lines the master
// engine judges even), or practising a named opening, whose name is typed into a search
// field (any part of the name in the player's language, or the name as players use it;
// the matching names drop down to pick). Kept off the page of a network game, whose
// packets carry a start layout only.
#include <QWidget>

#include "OpeningCoach.h"  // TDrillRequest

class QCompleter;
class QStringListModel;
class TFlatEdit;
class TOwnerDrawnCombo;
class TfrmPopup;

class TDrillChoice : public QWidget {
    Q_OBJECT
public:
    TDrillChoice(QWidget* page, TfrmPopup& popup);

    // What the page asks for; Practise without an opening when the name typed names none.
    TDrillRequest Request() const;
    // The opening the search field names: the one whose name (in the player's language, or
    // as players use it) is the text, else the only one whose name holds it; null for none.
    const TNamedOpening* TypedOpening() const;
    // The search field takes the focus and lists the openings that hold what is typed.
    void ListOpenings();
    // Offered on a page for a game at this computer only.
    void SetOffered(bool on);
    void ApplyTexts();

    TOwnerDrawnCombo* cbDrill = nullptr;
    TFlatEdit* edOpening = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KindChosen();

    TfrmPopup& popup_;
    QStringListModel* names_ = nullptr;
    QCompleter* completer_ = nullptr;
    bool offered_ = true;
};
