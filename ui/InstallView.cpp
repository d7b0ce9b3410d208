#include "InstallView.h"

#include <QMessageBox>

#include "LanguageFonts.h"
#include "QtTranslations.h"
#include "pages/PageText.h"

namespace {

int Show(QMessageBox::Icon icon, const TUiText& text, QMessageBox::StandardButtons buttons) {
    UseQtTranslations();  // the buttons in the language of the texts
    UseLanguageFonts();
    QMessageBox box(icon, QStringLiteral("Quorvel"), QText(text), buttons);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

}  // namespace

bool TInstallMessages::AskYesNo(const TUiText& text) {
    return Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TInstallMessages::ShowSuccess(const TUiText& text) {
    Show(QMessageBox::Information, text, QMessageBox::Ok);
}

void TInstallMessages::ShowFailure(const TUiText& text) {
    Show(QMessageBox::Warning, text, QMessageBox::Ok);
}
