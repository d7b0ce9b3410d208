/*
 * Builds the status column from child widgets of the game window and turns the renderer's
 * IStatusView calls into changes to them, passing the buffer and repaint calls on to the board
 * control. The constructor lays the widgets out with null pictures, and LoadPictures fills them
 * later. A kind icon asked for before that is a null pixmap. The window owns the widgets as their
 * Qt parent, so the raw pointers kept here are good only while those children live.
 */
#include "StatusPanel.h"

#include <initializer_list>

#include "BoardControl.h"
#include "FlatControls.h"
#include "Palette.h"
#include "PictureNames.h"
#include "UiData.h"
#include "WindowAccessibleNames.h"
#include "WindowControls.h"
#include "pages/PageText.h"

TStatusPanel::TStatusPanel(QWidget& window, TDisplay32& board, std::function<bool()> kindsKnown)
    : window_(window), board_(board), kindsKnown_(std::move(kindsKnown)) {
    imActivePlayer_ = MakeWindowImage(window, "imActivePlayer", 399, 23, 50, 49, {}, false);
    // Sibling widgets stack in the order they are made: the plate has to come after the marker it
    // overlaps and before the two point labels, which would otherwise be hidden behind it. Its 111
    // x 35 is a placeholder until LoadPictures sizes it to the picture.
    imResult_ = MakeWindowImage(window, "imResult", 408, 30, 111, 35, {}, true);
    const QFont points = QuorvelFont(13);
    lbPointsBlack_ = MakeWindowLabel(window, "lbPointsBlack", 410, 40, 31, 15, kCream,
                                     Qt::AlignHCenter | Qt::AlignTop);
    lbPointsBlack_->setFont(points);
    lbPointsBlack_->setText(QStringLiteral("02"));
    lbPointsWhite_ = MakeWindowLabel(window, "lbPointsWhite", 487, 40, 31, 15, kCharcoal,
                                     Qt::AlignHCenter | Qt::AlignTop);
    lbPointsWhite_->setFont(points);
    lbPointsWhite_->setText(QStringLiteral("02"));
    imPlayerBlack_ = MakeWindowImage(window, "imPlayerBlack", 405, 85, 16, 16, {}, false);
    imPlayerWhite_ = MakeWindowImage(window, "imPlayerWhite", 505, 85, 16, 16, {}, false);
    lbPlayerBlackName_ = MakeWindowLabel(window, "lbPlayerBlackName", 385, 105, 76, 16, kCharcoal,
                                         Qt::AlignLeft | Qt::AlignTop);
    lbPlayerWhiteName_ = MakeWindowLabel(window, "lbPlayerWhiteName", 465, 105, 76, 16, kCream,
                                         Qt::AlignRight | Qt::AlignTop);

    // The range 0 to 100 lets SetGauge pass its percentage straight through; 50 is an even share,
    // shown until the first call.
    gauge_ = new TFlatProgressBar(&window);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setGeometry(395, 125, 136, 11);
    gauge_->SetRange(0, 100);
    gauge_->SetBackColor(WinColor(0xF4F2AE));
    gauge_->SetColor(WinColor(kCharcoal));
    gauge_->SetContrast(255);
    gauge_->SetPosition(50);
    gauge_->SetAnimated(true);

    lbGameTime_ = MakeWindowLabel(window, "lbGameTime", 385, 170, 161, 16, 0x575757,
                                  Qt::AlignHCenter | Qt::AlignTop);
    lbGameTurn_ = MakeWindowLabel(window, "lbGameTurn", 385, 186, 161, 14, 0x575757,
                                  Qt::AlignHCenter | Qt::AlignTop);
}

// The marker keeps its 50 x 49 box with the picture centred in it, while the plate takes the
// picture's size. A missing picture leaves its label as it was.
void TStatusPanel::LoadPictures() {
    PutWindowPicture(*imActivePlayer_, UiPicture(pic::kActivePlayer), false);
    PutWindowPicture(*imResult_, UiPicture(pic::kScoreBack), true);
    for (int i = 0; i < 3; ++i) {
        // Frame i becomes the icon of kind i, so the order of the strip must agree with the
        // numbers PlayerKindByte gives.
        const QImage icon = UiPictureFrame(pic::kPlayerKinds, i);
        kindIcons_[size_t(i)] = icon.isNull() ? QPixmap() : MagentaKeyed(icon);
    }
}

// Lists each widget of the column by hand: one added to the constructor must be added here too, or
// it stays visible on the other pages.
void TStatusPanel::ShowFor(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             gauge_, imResult_, imActivePlayer_, lbPointsBlack_, lbPointsWhite_, lbPlayerBlackName_,
             lbPlayerWhiteName_, imPlayerWhite_, imPlayerBlack_, lbGameTime_, lbGameTurn_})
        w->setVisible(on);
}

void TStatusPanel::ShowTime(const QString& text) { lbGameTime_->setText(text); }

QPixmap TStatusPanel::PlayerKindIcon(int kind) const {
    return kind >= 0 && kind < 3 ? kindIcons_[size_t(kind)] : QPixmap();
}

void TStatusPanel::SetPlayerName(TSide side, const TUiText& text) {
    (side == kBlack ? lbPlayerBlackName_ : lbPlayerWhiteName_)->setText(QText(text));
}

// With no `kindsKnown_` function given, the kinds count as known.
void TStatusPanel::SetPlayerKindIcon(TSide side, TPlayerKind kind) {
    QLabel* l = side == kBlack ? imPlayerBlack_ : imPlayerWhite_;
    // Cleared before anything else, so that neither the early return nor a null icon leaves the
    // previous player's picture standing.
    l->clear();
    // A saved game keeps the players' names, not who played: a replay shows no kind
    // rather than a person for the computer.
    if (kindsKnown_ && !kindsKnown_()) return;
    const QPixmap icon = PlayerKindIcon(PlayerKindByte(kind));
    if (!icon.isNull()) l->setPixmap(icon);
    // Set even when the icon is missing, so a screen reader can still tell the kind.
    l->setAccessibleName(PlayerKindAccessibleName(kind));
}

void TStatusPanel::SetGauge(int percent) { gauge_->SetPosition(percent); }

// Moves the marker sideways only and works out the side from the position. 438 lies midway between
// the two stops, so 400 reads as black and 477 as white; if the stops move, this limit must move
// with them.
void TStatusPanel::SetActivePlayerLeft(int x) {
    imActivePlayer_->move(x, imActivePlayer_->y());
    // Left 400 over black's count, 477 over white's.
    imActivePlayer_->setAccessibleName(TurnMarkAccessibleName(x > 438 ? kWhite : kBlack));
}

void TStatusPanel::SetPoints(TSide side, const TUiText& text) {
    (side == kBlack ? lbPointsBlack_ : lbPointsWhite_)->setText(QText(text));
}

void TStatusPanel::SetGameTurn(const TUiText& text) { lbGameTurn_->setText(QText(text)); }

// A fixed size sets both the minimum and the maximum, so the user cannot resize the window.
void TStatusPanel::SetClientSize(int w, int h) { window_.setFixedSize(w, h); }

TBitmap32& TStatusPanel::BoardBuffer() { return board_.Buffer(); }

TBitmap32* TStatusPanel::ScreenBoardBuffer() { return &board_.ScreenBuffer(); }

void TStatusPanel::RepaintBoard() { board_.Repaint(); }
