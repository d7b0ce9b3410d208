#pragma once
// Page 9, saving a finished game: both names, a comment and a category, appended to the
// archive by OK. A failed write is reported in a message box with the system's error
// text; the page stays open with its texts.
#include <functional>
#include <string>

#include "Popup.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class TFlatEdit;

class TSavePage : public TPopupPage {
    Q_OBJECT
public:
    explicit TSavePage(TfrmPopup& popup);

    // Fills the page for the game that just ended: the archive's categories, both save
    // names, an empty comment and category.
    void Prepare();
    void OkClicked() override;
    void ApplyTexts() override;
    // Replaces the message box of a failed write (tests): it gets the box's text. An
    // empty step restores the box.
    void SetErrorReporter(std::function<void(const QString& message)> reporter) {
        errorReporter_ = std::move(reporter);
    }

    TFlatEdit* edSaveNameBlack = nullptr;
    TFlatEdit* edSaveNameWhite = nullptr;
    QLabel* lbSaveComment = nullptr;
    QPlainTextEdit* edSaveComment = nullptr;
    QLabel* lbSaveCategory = nullptr;
    QComboBox* cbSaveCategory = nullptr;

private:
    void Changed();
    void LimitComment();

    std::function<void(const QString&)> errorReporter_;
};
