#include "NewGamePage.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

#include "BoardPicture.h"
#include "DrillChoice.h"
#include "FlatControls.h"
#include "GivenStartView.h"
#include "LangText.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "Palette.h"

namespace {

constexpr uint32_t kBlackBack = kSlate;
constexpr uint32_t kBlackText = kCream;
constexpr uint32_t kWhiteBack = kCream;
constexpr uint32_t kWhiteText = 0x363636;
constexpr int kNameMax = 15;
constexpr int kAnnouncedNameMax = 20;

// A disc beside each side's boxes, so the page says at a glance which side is which.
class TSideDisc : public QWidget {
public:
    TSideDisc(QWidget* parent, bool black) : QWidget(parent), black_(black) {
        // Mouse events pass through the disc to the page beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(r.translated(1.5, 2));
        PaintDiscPicture(p, r, black_ ? kBlack : kWhite);
    }

private:
    bool black_;
};

}  // namespace

TNewGamePage::TNewGamePage(TfrmPopup& popup)
    : TNewGamePageBase(popup, TPageId::NewGame, {"POPUPNEWGAME", "Nowa partia Quorvel"}) {
    auto makeBox = [this](const char* name, int x, int y, int w, int h, int itemHeight, bool kind,
                          bool black) {
        auto* box = new TOwnerDrawnCombo(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(x, y, w, h);
        box->SetItemHeight(itemHeight);
        box->SetColors(WinColor(black ? kBlackBack : kWhiteBack),
                       WinColor(black ? kBlackText : kWhiteText));
        box->SetSelectColor([this] { return WinColor(Popup().FSelectColor); });
        box->setProperty("tag", kind ? 0 : 1);  // 0 kind box, 1 level box
        if (kind) {
            box->SetPictures([this](int i) { return Popup().Host().PlayerKindIcon(i); }, 2, 1);
            box->SetTextPlace(22, 2);
        } else {
            box->SetTextPlace(2, 1);
        }
        connect(box, &QComboBox::activated, this, [this, box] { ClickStep(box); });
        return box;
    };
    auto makeName = [this](const char* name, int x, int y, bool black) {
        auto* ed = new TFlatEdit(this);
        ed->setObjectName(QString::fromLatin1(name));
        ed->setGeometry(x, y, 120, 22);
        ed->setMaxLength(kNameMax);
        ed->SetColorFlat(WinColor(black ? kBlackBack : kWhiteBack));
        ed->SetColorFocused(WinColor(black ? kBlackBack : kWhiteBack));
        ed->SetFontColor(WinColor(black ? kBlackText : kWhiteText));
        ed->installEventFilter(this);
        connect(ed, &QLineEdit::textChanged, this, [this] {
            if (PopupShowing()) Popup().Host().PlayClickSound();
        });
        return ed;
    };

    auto* blackDisc = new TSideDisc(this, true);
    blackDisc->setGeometry(100, 78, 36, 36);
    auto* whiteDisc = new TSideDisc(this, false);
    whiteDisc->setGeometry(100, 155, 36, 36);

    cbPlayerBlackType = makeBox("cbPlayerBlackType", 145, 75, 145, 24, 18, true, true);
    edPlayerBlackName = makeName("edPlayerBlackName", 170, 105, true);
    cbPlayerBlackLevel = makeBox("cbPlayerBlackLevel", 170, 105, 120, 22, 16, false, true);
    cbPlayerWhiteType = makeBox("cbPlayerWhiteType", 145, 152, 145, 24, 18, true, false);
    edPlayerWhiteName = makeName("edPlayerWhiteName", 170, 182, false);
    cbPlayerWhiteLevel = makeBox("cbPlayerWhiteLevel", 170, 182, 120, 22, 16, false, false);

    for (QWidget* w :
         {static_cast<QWidget*>(cbPlayerBlackType), static_cast<QWidget*>(edPlayerBlackName),
          static_cast<QWidget*>(cbPlayerBlackLevel), static_cast<QWidget*>(cbPlayerWhiteType),
          static_cast<QWidget*>(edPlayerWhiteName), static_cast<QWidget*>(cbPlayerWhiteLevel)})
        w->setFocusPolicy(w == edPlayerBlackName || w == edPlayerWhiteName ? Qt::ClickFocus
                                                                           : Qt::NoFocus);

    // The built-in texts, until a language file is applied.
    SetKindItems(Utf8ToCp1250Text("Gracz Lokalny"), TCp1250Text("Komputer"),
                 TCp1250Text("Gracz Zdalny"));
    for (TOwnerDrawnCombo* box : {cbPlayerBlackLevel, cbPlayerWhiteLevel})
        for (int i = 1; i <= 3; ++i) box->addItem(QStringLiteral("Poziom %1").arg(i));
    drills = new TDrillChoice(this, popup);
    givenStartView_ = new TGivenStartView(this);
    ClickStep(cbPlayerBlackType);
    ClickStep(cbPlayerWhiteType);
}

void TNewGamePage::SetGivenStart(const std::optional<TGivenStart>& given) {
    givenStart_ = given;
    givenStartView_->Show(given, WinColor(Popup().FFontColor));
    // A network game begins from a start layout only: the remote person is not offered
    // (the last item of each kind box, so the others keep their indices).
    for (TOwnerDrawnCombo* box : {cbPlayerBlackType, cbPlayerWhiteType}) {
        if (given && box->count() == 3) {
            if (box->currentIndex() == 2) box->setCurrentIndex(0);
            box->removeItem(2);
        } else if (!given && box->count() == 2) box->addItem(QText(remoteText_));
    }
    ClickStep(cbPlayerBlackType);
    ClickStep(cbPlayerWhiteType);
}

void TNewGamePage::SetKindItems(const TUiText& local, const TUiText& comp, const TUiText& remote) {
    const TUiText texts[3] = {local, comp, remote};
    remoteText_ = remote;
    for (TOwnerDrawnCombo* box : {cbPlayerBlackType, cbPlayerWhiteType}) {
        if (box->count() == 0)
            for (const TUiText& t : texts) box->addItem(QText(t));
        else
            for (int i = 0; i < box->count(); ++i) box->setItemText(i, QText(texts[i]));
    }
}

void TNewGamePage::SetLevelItems(const TUiText& level) {
    for (TOwnerDrawnCombo* box : {cbPlayerBlackLevel, cbPlayerWhiteLevel})
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, QText(FormatText("%s %d", {level, i + 1})));
}

void TNewGamePage::ApplyTexts() {
    SetKindItems(LanguageText("PLAYERLOCAL"), LanguageText("PLAYERCOMP"),
                 LanguageText("PLAYERREMOTE"));
    SetLevelItems(LanguageText("LEVEL"));
    // The name boxes stand beside their side's disc, not a label: named for a screen reader.
    edPlayerBlackName->setAccessibleName(QText(LanguageText("A11YPLAYERBLACK")));
    edPlayerWhiteName->setAccessibleName(QText(LanguageText("A11YPLAYERWHITE")));
    drills->ApplyTexts();
    givenStartView_->ApplyTexts();
}

bool TNewGamePage::PopupShowing() const { return Popup().isVisible(); }

// The range check matters for a box without a selection: its index is -1, and OK then stays
// hidden.
bool TNewGamePage::KindsAllowed(int black, int white) {
    // Every pair of kinds; two remote persons are refused with a warning when OK is
    // pressed (there would be nobody at this computer to play).
    return black >= 0 && black <= 2 && white >= 0 && white <= 2;
}

bool TNewGamePage::OkVisible() const {
    return KindsAllowed(cbPlayerBlackType->currentIndex(), cbPlayerWhiteType->currentIndex());
}

bool TNewGamePage::RemotePlayerChosen() const {
    // A disabled kind box doesn't count. After SetKindsEnabled(false), OK closes the dialog
    // normally even if a box shows the remote person.
    return (cbPlayerBlackType->isEnabled() && cbPlayerBlackType->currentIndex() == 2) ||
           (cbPlayerWhiteType->isEnabled() && cbPlayerWhiteType->currentIndex() == 2);
}

void TNewGamePage::ClickStep(TOwnerDrawnCombo* box) {
    TFlatButton* ok = Popup().OkButton();
    // A click's choice moves the focus on; one made with the keys in the box leaves it
    // there (only Tab brings the focus to a box).
    const bool keyed = box->hasFocus();
    // The focus leaves the box.
    if (!keyed && PopupShowing() && ok && ok->isVisible() && ok->isEnabled()) ok->setFocus();
    // A kind box shows the name box of a local person or the level box of the computer.
    if (box == cbPlayerBlackType || box == cbPlayerWhiteType) {
        const bool black = box == cbPlayerBlackType;
        TFlatEdit* name = black ? edPlayerBlackName : edPlayerWhiteName;
        TOwnerDrawnCombo* level = black ? cbPlayerBlackLevel : cbPlayerWhiteLevel;
        const int kind = box->currentIndex();
        name->setVisible(kind == 0);
        level->setVisible(kind == 1 && levelsVisible_);
        if (kind == 0 && PopupShowing() && !keyed) {
            name->setFocus();
            name->selectAll();
        }
    }
    // A network game opens from its start layout; a game from a given position opens there.
    if (drills)
        drills->SetOffered(cbPlayerBlackType->isEnabled() && !RemotePlayerChosen() && !givenStart_);
    // OK only for pairs that can be played.
    if (ok && Popup().CurrentPage() == Id()) ok->setVisible(OkVisible());
    // The click.
    if (PopupShowing()) Popup().Host().PlayClickSound();
}

void TNewGamePage::SetChoice(const TNewGameChoice& choice) {
    // Index 0 is white, 1 black. The kind box lists the kinds in the order of their stored
    // bytes; a stored byte beyond them (and a level beyond the box) selects the first item.
    // (A remote person, while a given start leaves it out, is a local one.)
    auto set = [](QComboBox* box, int v) {
        box->setCurrentIndex(v >= 0 && v < box->count() ? v : 0);
    };
    set(cbPlayerWhiteType, PlayerKindByte(choice.Kind[0]));
    set(cbPlayerBlackType, PlayerKindByte(choice.Kind[1]));
    set(cbPlayerWhiteLevel, choice.Level[0]);
    set(cbPlayerBlackLevel, choice.Level[1]);
    edPlayerWhiteName->setText(QText(choice.Name[0]).left(kNameMax));
    edPlayerBlackName->setText(QText(choice.Name[1]).left(kNameMax));
    ClickStep(cbPlayerBlackType);
    ClickStep(cbPlayerWhiteType);
}

TNewGameChoice TNewGamePage::Choice() const {
    TNewGameChoice c;
    auto kindOf = [](const QComboBox* box) {
        const int i = box->currentIndex();
        return i >= 0 && i <= 2 ? PlayerKindFromByte(uint8_t(i)).value_or(kLocal) : kLocal;
    };
    auto levelOf = [](const QComboBox* box) {
        const int i = box->currentIndex();
        return uint8_t(i >= 0 && i <= 2 ? i : 0);
    };
    c.Kind[0] = kindOf(cbPlayerWhiteType);
    c.Kind[1] = kindOf(cbPlayerBlackType);
    c.Name[0] = ToCp1250Text(edPlayerWhiteName->text());
    c.Name[1] = ToCp1250Text(edPlayerBlackName->text());
    c.Level[0] = levelOf(cbPlayerWhiteLevel);
    c.Level[1] = levelOf(cbPlayerBlackLevel);
    return c;
}

void TNewGamePage::SetKindsEnabled(bool on) {
    cbPlayerBlackType->setEnabled(on);
    cbPlayerWhiteType->setEnabled(on);
    drills->SetOffered(on && !RemotePlayerChosen() && !givenStart_);
}

void TNewGamePage::SetNamesEnabled(bool on) { SetNamesEnabled(on, on); }

void TNewGamePage::SetNamesEnabled(bool black, bool white) {
    edPlayerBlackName->setEnabled(black);
    edPlayerWhiteName->setEnabled(white);
}

void TNewGamePage::SetLevelsVisible(bool on) {
    // The flag is remembered for later calls of ClickStep(). The two lines below apply it now, and
    // a level box still needs kind 1 to show.
    levelsVisible_ = on;
    cbPlayerBlackLevel->setVisible(on && cbPlayerBlackType->currentIndex() == 1);
    cbPlayerWhiteLevel->setVisible(on && cbPlayerWhiteType->currentIndex() == 1);
}

void TNewGamePage::OkClicked() {
    if (!OkVisible()) return;
    if (RemotePlayerChosen()) {
        const bool blackRemote =
            cbPlayerBlackType->isEnabled() && cbPlayerBlackType->currentIndex() == 2;
        const bool whiteRemote =
            cbPlayerWhiteType->isEnabled() && cbPlayerWhiteType->currentIndex() == 2;
        if (blackRemote && whiteRemote) {
            // The warning's OK ends the dialog with Cancel: no hosting starts.
            Popup().ShowWarning(LanguageText("BOTHREMOTE"));
            return;
        }
        // The name that lookup replies announce: the local side's.
        const QString local = (blackRemote ? edPlayerWhiteName : edPlayerBlackName)->text();
        if (TGame* game = Popup().Host().Game())
            game->FAnnouncedName = ToCp1250Text(local.left(kAnnouncedNameMax));
        // The session listens and shows the host page; the dialog stays open until a
        // peer has joined (OK) or the host page is cancelled.
        emit hostRequested(blackRemote);
        return;
    }
    // Practising needs an opening: the search field lists those that match what is typed.
    if (drills->Request().Kind == TDrillKind::Practise && !drills->Request().Opening) {
        drills->ListOpenings();
        return;
    }
    Popup().CloseModal(mrOk);
}

bool TNewGamePage::eventFilter(QObject* watched, QEvent* event) {
    // Entering a name box selects its whole text.
    if (event->type() == QEvent::FocusIn &&
        (watched == edPlayerBlackName || watched == edPlayerWhiteName)) {
        auto* ed = static_cast<TFlatEdit*>(watched);
        // The selection waits for the next turn of the event loop. Done at once, it would be
        // cleared by the mouse press that gave the focus, which then places the cursor. With `ed`
        // as context, the call is dropped if the box is gone.
        QTimer::singleShot(0, ed, [ed] { ed->selectAll(); });
    }
    // The event is passed on, so the edit box still gets its normal focus handling.
    return TNewGamePageBase::eventFilter(watched, event);
}
