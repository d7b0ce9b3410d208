/*
 * Supplies what the configuration sub-pages share: their size, a transparent background, labels in
 * the panel's style and the click sound.
 */
#include "ConfigSubPage.h"

#include "FlatControls.h"
#include "PageText.h"

TConfigSubPage::TConfigSubPage(QWidget* parent, TfrmPopup& popup, const char* name)
    : QWidget(parent), popup_(popup) {
    setObjectName(QString::fromLatin1(name));
    resize(277, 191);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TConfigSubPage::Click() {
    // Stays silent while the popup is hidden.
    if (popup_.isVisible()) popup_.Host().PlayClickSound();
}

QLabel* TConfigSubPage::Label(const char* name, int x, int y, const QString& text) {
    QLabel* l = MakePlainLabel(this, name);
    l->setFont(QuorvelFont());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, WinColor(kPanelText));
    l->setPalette(pal);
    l->move(x, y);
    l->setText(text);
    // Measured last, since the size depends on both the font and the text.
    l->adjustSize();
    return l;
}

void TConfigSubPage::SetLabelText(QLabel* label, const TUiText& text) {
    label->setText(QText(text + ":"));
    label->adjustSize();
}
