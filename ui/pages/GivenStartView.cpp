/*
 * Draws a given start position and its two lines over the new-game page. Show stores the position,
 * and both ApplyTexts and paintEvent work from that copy, so a change of language needs no new
 * call to Show. Without a position the texts are empty and the view is hidden.
 */
#include "GivenStartView.h"

#include <QLabel>
#include <QPainter>

#include "BoardPicture.h"
#include "FlatControls.h"
#include "LangText.h"
#include "PageText.h"

namespace {

// Left of the side discs, in the height of the kind boxes.
const QRectF kBoard(14, 84, 76, 76);

}  // namespace

TGivenStartView::TGivenStartView(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("GivenStartView"));
    // Taken once and not followed later, so the page must have its size by now.
    setGeometry(page->rect());
    // The view covers the whole page; without this it would take the clicks meant for the controls
    // beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto makeLine = [this](const char* name, int y) {
        QLabel* l = MakePlainLabel(this, name);
        l->setGeometry(14, y, 372, 15);
        l->setFont(QuorvelFont(11, false));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return l;
    };
    lbFrom_ = makeLine("lbGivenStart", 208);
    lbNoNetwork_ = makeLine("lbGivenStartNoNetwork", 223);
    hide();
}

void TGivenStartView::Show(const std::optional<TGivenStart>& given, const QColor& ink) {
    given_ = given;
    for (QLabel* l : {lbFrom_, lbNoNetwork_}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ink);
        l->setPalette(pal);
    }
    ApplyTexts();
    setVisible(given.has_value());
    // When one position replaces another the view is already visible, and setVisible alone would
    // not repaint the board.
    update();
}

void TGivenStartView::ApplyTexts() {
    lbFrom_->setText(given_ ? QText(GivenStartLine(*given_)) : QString());
    lbNoNetwork_->setText(given_ ? QText(LanguageText("PLAYONNONETWORK")) : QString());
    setAccessibleName(lbFrom_->text());
}

QString TGivenStartView::Line() const { return lbFrom_->text(); }
QString TGivenStartView::NetworkLine() const { return lbNoNetwork_->text(); }

void TGivenStartView::paintEvent(QPaintEvent*) {
    if (!given_) return;
    QPainter p(this);
    PaintBoardPicture(p, kBoard, given_->Position.Board);
}
