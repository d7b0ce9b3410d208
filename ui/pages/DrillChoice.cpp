/*
 * Offers three ways to open a game and, for practising, a search field for a named opening. The
 * kind box decides through KindChosen whether the field shows, and SetOffered can hide the whole
 * choice. ApplyTexts fills the box and the completer's names in the current language. Request
 * reads the result, resolving the typed text through TypedOpening. An event filter adjusts a few
 * keys and colours the completer's list as it opens.
 */
#include "DrillChoice.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QStringListModel>

#include "FlatControls.h"
#include "LangText.h"
#include "NamedOpenings.h"
#include "OpeningLabel.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "Palette.h"
#include "Popup.h"

namespace {

constexpr uint32_t kBoxBack = kCream;
constexpr uint32_t kBoxText = 0x363636;

}  // namespace

TDrillChoice::TDrillChoice(QWidget* page, TfrmPopup& popup) : QWidget(page), popup_(popup) {
    setObjectName(QStringLiteral("DrillChoice"));
    setGeometry(20, 210, 350, 24);

    cbDrill = new TOwnerDrawnCombo(this);
    cbDrill->setObjectName(QStringLiteral("cbDrill"));
    cbDrill->setGeometry(0, 1, 186, 22);
    cbDrill->SetItemHeight(16);
    cbDrill->SetColors(WinColor(kBoxBack), WinColor(kBoxText));
    cbDrill->SetSelectColor([this] { return WinColor(popup_.FSelectColor); });
    cbDrill->SetTextPlace(2, 1);
    // Empty rows for ApplyTexts to label, as setItemText needs existing ones. Their order is that
    // of TDrillKind, because Request casts the row number to it.
    for (int i = 0; i < 3; ++i) cbDrill->addItem(QString());
    cbDrill->setFocusPolicy(Qt::StrongFocus);
    cbDrill->installEventFilter(this);  // F4 is the program's key, not the list's
    // Connected after the rows are added: the first addItem moves the index from -1 to 0, and
    // KindChosen would then use edOpening before it exists. Unlike activated below, this signal
    // also reports changes made by code.
    connect(cbDrill, &QComboBox::currentIndexChanged, this, [this] { KindChosen(); });
    connect(cbDrill, &QComboBox::activated, this, [this] {
        if (popup_.isVisible()) popup_.Host().PlayClickSound();
    });

    edOpening = new TFlatEdit(this);
    edOpening->setObjectName(QStringLiteral("edOpening"));
    edOpening->setGeometry(192, 1, 158, 22);
    edOpening->SetColorFlat(WinColor(kBoxBack));
    edOpening->SetColorFocused(WinColor(kBoxBack));
    edOpening->SetFontColor(WinColor(kBoxText));
    edOpening->setFocusPolicy(Qt::StrongFocus);

    names_ = new QStringListModel(this);
    completer_ = new QCompleter(names_, this);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches the typed text anywhere in a name, as TypedOpening does too.
    completer_->setFilterMode(Qt::MatchContains);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    // A promise to the completer that the names are sorted without regard to case; the sort in
    // ApplyTexts has to keep it.
    completer_->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    completer_->setMaxVisibleItems(8);
    edOpening->setCompleter(completer_);
    // The list in the colours of the page's boxes, the selection in the skin's.
    QAbstractItemView* list = completer_->popup();
    list->setFont(font());
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, WinColor(kBoxBack));
    pal.setColor(QPalette::Text, WinColor(kBoxText));
    pal.setColor(QPalette::HighlightedText, WinColor(kBoxBack));
    list->setPalette(pal);
    list->installEventFilter(this);  // the skin's selection colour when it opens
    // Down in an empty field lists every opening.
    edOpening->installEventFilter(this);

    // Needs the box's rows, the field and names_, so it runs once all of them exist.
    ApplyTexts();
    // Sets the field's first visibility, since no change of the index has been reported yet.
    KindChosen();
}

void TDrillChoice::ApplyTexts() {
    const TUiText texts[3] = {DrillText("DRILLUSUAL", "From the start layout"),
                              DrillText("DRILLBALANCED", "Balanced opening"),
                              DrillText("DRILLPRACTISE", "Practise an opening")};
    for (int i = 0; i < 3; ++i) cbDrill->setItemText(i, QText(texts[i]));
    const QString search = QText(DrillText("DRILLSEARCH", "Type an opening's name"));
    edOpening->setPlaceholderText(search);
    edOpening->setAccessibleName(search);
    cbDrill->setAccessibleName(QText(DrillText("DRILLBOX", "How the game opens")));
    QStringList names;
    for (const TNamedOpening& o : TOpeningTable::Shipped().Openings()) {
        const QString name = QText(OpeningName(o));
        // Openings that share a name appear once in the list.
        if (!names.contains(name)) names << name;
    }
    names.sort(Qt::CaseInsensitive);
    names_->setStringList(names);
}

void TDrillChoice::KindChosen() {
    const bool practise = cbDrill->currentIndex() == int(TDrillKind::Practise);
    // Both conditions count: a practise choice left in the box must not show the field while the
    // choice isn't offered.
    edOpening->setVisible(offered_ && practise);
    // The focus moves only while the popup is visible, not during construction or preparation.
    if (practise && popup_.isVisible()) edOpening->setFocus();
}

void TDrillChoice::SetOffered(bool on) {
    offered_ = on;
    setVisible(on);
    // Runs after offered_ is set, because the field's visibility depends on it.
    KindChosen();
}

// Takes an exact name first, otherwise a part that fits one opening alone. If the table held just
// "Rose" and "Rose wide", "rose" would give the first, "wide" the second, and "ros" null because
// it fits both. The result points to an entry of the shipped table, so the caller must not delete
// it.
const TNamedOpening* TDrillChoice::TypedOpening() const {
    const QString typed = edOpening->text().trimmed();
    if (typed.isEmpty()) return nullptr;
    const TNamedOpening* containing = nullptr;
    int contained = 0;
    for (const TNamedOpening& o : TOpeningTable::Shipped().Openings()) {
        const QString local = QText(OpeningName(o));
        // The table's own name is compared as well, so it is found whatever language is in use.
        const QString usual = QText(TCp1250Text::FromBytes(o.Name));
        // An exact hit returns at once, even when earlier entries already contained the text.
        if (local.compare(typed, Qt::CaseInsensitive) == 0 ||
            usual.compare(typed, Qt::CaseInsensitive) == 0)
            return &o;
        if (local.contains(typed, Qt::CaseInsensitive) ||
            usual.contains(typed, Qt::CaseInsensitive)) {
            containing = &o;
            // Counted once per opening, even if both of its names contain the text.
            ++contained;
        }
    }
    return contained == 1 ? containing : nullptr;
}

TDrillRequest TDrillChoice::Request() const {
    TDrillRequest r;
    // When nothing is offered the request keeps its default values, whatever the box still holds.
    if (!offered_) return r;
    // The clamp turns the -1 of a box without selection into the first kind and keeps the cast
    // within the three.
    r.Kind = TDrillKind(std::clamp(cbDrill->currentIndex(), 0, 2));
    // Opening can be null here, when the text is empty, unknown or ambiguous, so users of the
    // request have to expect it.
    if (r.Kind == TDrillKind::Practise) r.Opening = TypedOpening();
    return r;
}

// Returning true keeps the event from the watched widget; everything not handled here goes on to
// the base class.
bool TDrillChoice::eventFilter(QObject* watched, QEvent* event) {
    // F4 opens the settings in the game window; here, over a page, it does nothing (a
    // combo box would open its list). Alt+Down and Space open the list.
    if (watched == cbDrill && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4)
        return true;
    if (watched == completer_->popup() && event->type() == QEvent::Show) {
        QPalette pal = completer_->popup()->palette();
        // Set at each opening of the list, so a skin chosen since the last one shows its colour.
        pal.setColor(QPalette::Highlight, WinColor(popup_.FSelectColor));
        completer_->popup()->setPalette(pal);
    }
    // Down in the search field lists the openings that hold what is typed (all of them
    // while it is empty).
    if (watched == edOpening && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
        !completer_->popup()->isVisible()) {
        ListOpenings();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TDrillChoice::ListOpenings() {
    edOpening->setFocus();
    // Trimmed as in TypedOpening, so stray blanks around the text don't empty the list. The prefix
    // must be set before complete(), which shows the matches for it.
    completer_->setCompletionPrefix(edOpening->text().trimmed());
    completer_->complete();
}
