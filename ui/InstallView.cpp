/*
 * Turns the install steps' questions and notices into message boxes that do not block the caller.
 * Each method picks an icon and buttons and gives Show a small adapter, which runs when the box
 * closes and passes the outcome to the caller's continuation.
 */
#include "InstallView.h"

#include <QMessageBox>

#include "LanguageFonts.h"
#include "OpenDialog.h"
#include "QtTranslations.h"
#include "pages/PageText.h"

namespace {

// `then` hears the button that closed the box (NoButton when the window was closed).
void Show(QMessageBox::Icon icon, const TUiText& text, QMessageBox::StandardButtons buttons,
          std::function<void(QMessageBox::StandardButton button)> then) {
    UseQtTranslations();  // the buttons in the language of the texts
    UseLanguageFonts();
    QMessageBox* box = NewMessageBox(icon, QText(text), buttons);
    OpenDialog(box, [box, then = std::move(then)](int) {
        // clickedButton() is null when no button closed the box, so it is tested before
        // standardButton() looks it up.
        then(box->clickedButton() ? box->standardButton(box->clickedButton())
                                  : QMessageBox::NoButton);
    });
}

}  // namespace

void TInstallMessages::AskYesNo(const TUiText& text, std::function<void(bool yes)> answer) {
    Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
         [answer = std::move(answer)](QMessageBox::StandardButton button) {
             // Only an explicit Yes counts as consent: No and NoButton both answer false.
             answer(button == QMessageBox::Yes);
         });
}

void TInstallMessages::ShowSuccess(const TUiText& text, std::function<void()> closed) {
    Show(QMessageBox::Information, text, QMessageBox::Ok,
         [closed = std::move(closed)](QMessageBox::StandardButton) { closed(); });
}

void TInstallMessages::ShowFailure(const TUiText& text, std::function<void()> closed) {
    Show(QMessageBox::Warning, text, QMessageBox::Ok,
         [closed = std::move(closed)](QMessageBox::StandardButton) { closed(); });
}
