/*
 * Collects both names, a comment and a category for the host's current game and hands them to
 * SaveFinishedGame when OK is pressed. Prepare has to run before a showing, because it fills in
 * the names and clears the comment and category left from the last use. Typing goes through
 * Changed, which plays the click, and in the comment first through LimitComment. Prepare and
 * LimitComment block signals while they set texts, so that filling is not taken for typing.
 * OkClicked closes the page after a successful write or when there is no game.
 */
#include "SavePage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ArchiveCtrl.h"
#include "FlatControls.h"
#include "GameCtrl.h"
#include "GameTypes.h"
#include "LangText.h"
#include "OwnerDrawnCombo.h"
#include "PageText.h"
#include "Palette.h"
#include "PositionGames.h"
#include "SkinnedMessageBox.h"

namespace {

constexpr int kSaveNameMax = 30;
constexpr int kCommentMax = 255;    // characters as stored, a line break counting two
constexpr int kCategoryTyped = 40;  // the archive keeps the first 30
constexpr uint32_t kBlackBack = kSlate;
constexpr uint32_t kDarkText = kInkGrey;

// A break is one character in the edit field but counts two here: "ab\ncd" has size 5 and one
// break, so 6.
int StoredLength(const QString& text) { return int(text.size() + text.count(QLatin1Char('\n'))); }

TCp1250Text SaveName(const TPlayer& p) {
    return p.Kind == kComputer ? StoredComputerName() : p.Name.Text();
}

}  // namespace

TSavePage::TSavePage(TfrmPopup& popup)
    : TPopupPage(popup, TPageId::SaveGame, {"POPUPSAVE", "Save Game"}) {
    auto makeName = [this](const char* name, int x, uint32_t back, uint32_t text) {
        auto* ed = new TFlatEdit(this);
        ed->setObjectName(QString::fromLatin1(name));
        ed->setGeometry(x, 40, 116, 21);
        ed->setMaxLength(kSaveNameMax);
        ed->SetColorFlat(WinColor(back));
        ed->SetColorFocused(WinColor(back));
        ed->SetFontColor(WinColor(text));
        connect(ed, &QLineEdit::textChanged, this, &TSavePage::Changed);
        return ed;
    };
    edSaveNameBlack = makeName("edSaveNameBlack", 72, kBlackBack, kCream);
    edSaveNameWhite = makeName("edSaveNameWhite", 213, kCream, kDarkText);

    lbSaveComment = MakePlainLabel(this, "lbSaveComment");
    lbSaveComment->move(80, 75);
    edSaveComment = new QPlainTextEdit(this);
    edSaveComment->setObjectName(QStringLiteral("edSaveComment"));
    edSaveComment->setGeometry(87, 95, 226, 76);
    edSaveComment->setTabChangesFocus(true);
    edSaveComment->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: #F8F7EE; color: #484848; border: 1px solid #808080; }"));
    // The cut comes first and is silent, so one edit gives one click even when it ran over the
    // limit.
    connect(edSaveComment, &QPlainTextEdit::textChanged, this, [this] {
        LimitComment();
        Changed();
    });

    lbSaveCategory = MakePlainLabel(this, "lbSaveCategory");
    lbSaveCategory->move(80, 180);
    auto* category = new TOwnerDrawnCombo(this);
    category->setEditable(true);
    category->SetItemHeight(16);
    category->SetColors(QColor(0xF8, 0xF7, 0xEE), WinColor(kDarkText));
    category->SetSelectColor([this] { return WinColor(Popup().FSelectColor); });
    category->SetTextPlace(3, 1);
    cbSaveCategory = category;
    cbSaveCategory->setObjectName(QStringLiteral("cbSaveCategory"));
    cbSaveCategory->setGeometry(87, 200, 226, 21);
    cbSaveCategory->setInsertPolicy(QComboBox::NoInsert);
    cbSaveCategory->setFocusPolicy(Qt::ClickFocus);
    cbSaveCategory->lineEdit()->setMaxLength(kCategoryTyped);
    cbSaveCategory->lineEdit()->setFrame(false);
    cbSaveCategory->lineEdit()->setStyleSheet(
        QStringLiteral("QLineEdit { background: #F8F7EE; color: #484848; border: none; }"));
    connect(cbSaveCategory, &QComboBox::editTextChanged, this, &TSavePage::Changed);
    connect(cbSaveCategory, &QComboBox::activated, this, &TSavePage::Changed);

    // The built-in labels, until a language file is applied.
    lbSaveComment->setText(QStringLiteral("Comment:"));
    lbSaveCategory->setText(QStringLiteral("Category:"));
    lbSaveComment->adjustSize();
    lbSaveCategory->adjustSize();
}

void TSavePage::ApplyTexts() {
    lbSaveComment->setText(QText(LanguageText("SAVECOMMENT") + ":"));
    lbSaveCategory->setText(QText(LanguageText("SAVECATEGORY") + ":"));
    lbSaveComment->adjustSize();
    lbSaveCategory->adjustSize();
}

// While the popup is hidden a change of text makes no sound.
void TSavePage::Changed() {
    if (Popup().isVisible()) Popup().Host().PlayClickSound();
}

// Drops characters from the end until the stored length fits. With 254 letters and a final line
// break the length is 254 + 2 = 256, one too many; chopping the break takes off two and leaves
// 254.
void TSavePage::LimitComment() {
    const QString text = edSaveComment->toPlainText();
    if (StoredLength(text) <= kCommentMax) return;
    QString cut = text;
    while (!cut.isEmpty() && StoredLength(cut) > kCommentMax) cut.chop(1);
    // setPlainText emits textChanged, which would call this method again from within itself.
    const QSignalBlocker block(edSaveComment);
    edSaveComment->setPlainText(cut);
    // setPlainText puts the cursor at the start, so without this the next typed letter would land
    // before the text.
    edSaveComment->moveCursor(QTextCursor::End);
}

void TSavePage::Prepare() {
    // All four fields are filled below without their change signals, which lead to the click sound
    // and the comment limit. The blockers hold until the method returns.
    const QSignalBlocker b1(edSaveNameBlack), b2(edSaveNameWhite), b3(edSaveComment),
        b4(cbSaveCategory);
    cbSaveCategory->clear();
    std::vector<TCp1250Text> categories;
    LoadArchiveCategories(categories);  // an unreadable archive offers no categories
    for (const TCp1250Text& c : categories) cbSaveCategory->addItem(QText(c));
    // Without a game the two names keep what they held; the comment and category are emptied
    // either way.
    if (TGame* game = Popup().Host().Game()) {
        edSaveNameWhite->setText(QText(SaveName(game->FWhite)).left(kSaveNameMax));
        edSaveNameBlack->setText(QText(SaveName(game->FBlack)).left(kSaveNameMax));
    }
    edSaveComment->clear();
    // Adding the first item to an empty combo box selects it, so the selection is taken back and
    // the edit text cleared; otherwise the first category would be offered as the player's choice.
    cbSaveCategory->setCurrentIndex(-1);
    cbSaveCategory->setEditText(QString());
}

void TSavePage::OkClicked() {
    TGame* game = Popup().Host().Game();
    // There is nothing to store without a game, so the page closes as cancelled.
    if (!game) {
        Popup().CloseModal(mrCancel);
        return;
    }
    const TArchiveStatus status = SaveFinishedGame(
        *game, ToCp1250Text(cbSaveCategory->currentText()), ToCp1250Text(edSaveNameBlack->text()),
        ToCp1250Text(edSaveNameWhite->text()), ToCp1250Text(edSaveComment->toPlainText()));
    if (status.Ok) {
        Popup().CloseModal(mrOk);
        return;
    }
    // Nothing was stored and the archive is as it was: the warning, with the system's
    // error text, in a message box; the page stays open with its texts, so the player
    // can try again or leave with Escape.
    const QString message =
        QText(FormatText(LanguageText("SAVEFAILED"), {Utf8ToCp1250Text(status.Error)}));
    // A reporter that is set takes the message in place of the box, so no dialog opens.
    if (errorReporter_) errorReporter_(message);
    else OpenPageWarning(Popup(), window(), message);
}
