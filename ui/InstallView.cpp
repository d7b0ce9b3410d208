/*
 * Shows the install messages as modal boxes: all three methods go through Show, which blocks until
 * the user answers and returns the button pressed.
 */
#include "InstallView.h"

#include <QMessageBox>

#include "QtTranslations.h"
#include "pages/PageText.h"

namespace {

int Show(QMessageBox::Icon icon, const TCp1250Text& text, QMessageBox::StandardButtons buttons) {
    UseQtTranslations();  // the buttons in the language of the texts
    QMessageBox box(icon, QStringLiteral("Quorvel"), QText(text), buttons);
    // Keeps a message containing < or & from being rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

}  // namespace

bool TInstallMessages::AskYesNo(const TCp1250Text& text) {
    return Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TInstallMessages::ShowSuccess(const TCp1250Text& text) {
    Show(QMessageBox::Information, text, QMessageBox::Ok);
}

void TInstallMessages::ShowFailure(const TCp1250Text& text) {
    Show(QMessageBox::Warning, text, QMessageBox::Ok);
}
