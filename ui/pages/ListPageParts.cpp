/*
 * Builds controls for pages that share one layout: combo boxes at the top, a message line and
 * small buttons at the bottom. Each control is a child of the page, which owns and deletes it.
 * Boxes and buttons route their signal through ClickThen, so the sound comes before the page's own
 * action.
 */
#include "ListPageParts.h"

#include <QLabel>

#include "ButtonLook.h"
#include "FlatControls.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "Palette.h"
#include "Popup.h"

namespace {

// The click sound, then `action`.
auto ClickThen(TPopupPage& page, std::function<void()> action) {
    // The page is held by reference; both connections use it as context object, so they end with
    // it. The action must not be empty, as calling an empty std::function throws.
    return [&page, action = std::move(action)] {
        page.Popup().Host().PlayClickSound();
        action();
    };
}

}  // namespace

TOwnerDrawnCombo* MakeTopRowBox(TPopupPage& page, const char* name, int x, int width,
                                std::function<void()> chosen) {
    auto* box = new TOwnerDrawnCombo(&page);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, 12, width, 21);
    box->SetItemHeight(16);
    box->SetColors(WinColor(kBoxBack), WinColor(kInkGrey));
    // A function rather than a fixed colour, so a later change of FSelectColor is picked up.
    box->SetSelectColor([&page] { return WinColor(page.Popup().FSelectColor); });
    box->SetTextPlace(3, 1);
    QObject::connect(box, &QComboBox::activated, &page, ClickThen(page, std::move(chosen)));
    return box;
}

QLabel* MakeMessageLine(TPopupPage& page, const char* name) {
    QLabel* line = MakePlainLabel(&page, name);
    line->setGeometry(15, 172, 370, 32);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setFont(QuorvelFont(11, false));
    return line;
}

void ShowMessageLine(QLabel& line, const TPopupPage& page, const TUiText& text, bool problem) {
    // The colour is set on every call, so the red of an earlier problem does not stay on a normal
    // message.
    QPalette pal = line.palette();
    pal.setColor(QPalette::WindowText,
                 problem ? WinColor(kProblemText) : WinColor(page.Popup().FFontColor));
    line.setPalette(pal);
    line.setText(QText(text));
}

TFlatButton* MakeRowButton(TPopupPage& page, const char* name, int x, const char* caption,
                           std::function<void()> clicked) {
    auto* b = new TFlatButton(&page);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, 208, 80, 24);
    b->setText(QString::fromUtf8(caption));
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QAbstractButton::clicked, &page, ClickThen(page, std::move(clicked)));
    return b;
}

void LookLikeOk(const TPopupPage& page, std::initializer_list<TFlatButton*> buttons) {
    // Needs the popup's OK button to exist. The look is copied once, so a later change to OK calls
    // for another call.
    for (TFlatButton* b : buttons) CopyButtonLook(*b, *page.Popup().OkButton());
}
