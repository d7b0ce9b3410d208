/*
 * Lets the user set up a board and a side to move, exchange positions with the clipboard, and
 * leave to play or analyse the result. Everything works on position_: board clicks, buttons and
 * keys alter it and then call Changed, which refreshes the board, the side button and the message
 * line. Unplayable positions are allowed while editing; Close is the gate that keeps them from
 * leaving. Prepare sets the page up for a new visit, and the way the user left waits in outcome_
 * until TakeOutcome fetches it.
 */
#include "PositionEditorPage.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>

#include "EditorBoard.h"
#include "FlatControls.h"
#include "GameCtrl.h"
#include "GivenStart.h"
#include "LangText.h"
#include "ListPageParts.h"
#include "PageText.h"
#include "PositionText.h"

namespace {

// Rows are 28 pixels apart and buttons 24 high, which leaves gaps of 4.
constexpr int kColumn = 212, kWide = 176, kNarrow = 86, kRow = 28, kButtonHeight = 24;

TFlatButton* MakeButton(TPopupPage& page, const char* name, int x, int y, int w,
                        const char* caption, std::function<void()> clicked) {
    TFlatButton* b = MakeRowButton(page, name, x, caption, std::move(clicked));
    // MakeRowButton is given only x, so the row, width and height are set here.
    b->setGeometry(x, y, w, kButtonHeight);
    return b;
}

// Why a text is no position, in the language's words.
TUiText PasteProblem(const TPositionText& read) {
    switch (read.Error) {
        case TPositionTextError::None:
            return {};
        case TPositionTextError::Empty:
            return LanguageText("POSITIONTEXTEMPTY");
        case TPositionTextError::Length:
            return FormatText(LanguageText("POSITIONTEXTLENGTH"), {read.Count});
        case TPositionTextError::NoSide:
            return LanguageText("POSITIONNOSIDE");
        case TPositionTextError::BadSquare:
            // What At means depends on the error: here it is a row-major square index, while for
            // GgfUnreadable it is a position counted from 0.
            return FormatText(LanguageText("POSITIONTEXTSQUARE"),
                              {TUiText::FromUtf8(SquareName(TSquare::FromRowMajor(read.At))),
                               TUiText::FromUtf8(std::string(1, read.Found))});
        case TPositionTextError::BadSide:
            return FormatText(LanguageText("POSITIONTEXTSIDE"),
                              {TUiText::FromUtf8(std::string(1, read.Found))});
        case TPositionTextError::GgfUnreadable:
            // Shown counting from 1, so At 0 reads as 1.
            return FormatText(LanguageText("IMPORTUNREADABLE"), {read.At + 1});
        case TPositionTextError::GgfNotOthello:
            return LanguageText("IMPORTNOTOTHELLO");
    }
    return {};
}

}  // namespace

TPositionEditorPage::TPositionEditorPage(TfrmPopup& popup)
    : TPopupPage(popup, TPageId::PositionEditor, {"POPUPPOSITIONEDITOR", "Edytor pozycji"}) {
    pbEditorBoard = new TEditorBoard(this);
    pbEditorBoard->setGeometry(10, 6, 185, 185);
    // The board only reports which disc is wanted where; the page writes it into position_, and
    // Changed hands the whole board back.
    connect(pbEditorBoard, &TEditorBoard::discWanted, this, [this](TSquare sq, TSide disc) {
        Popup().Host().PlayClickSound();
        Put(sq, disc);
    });

    // The right-hand narrow column starts at 212 + 176 - 86 = 302, so the pair ends flush with the
    // wide buttons and leaves a gap of 4 after the left one, which ends at 298.
    const int right = kColumn + kWide - kNarrow;
    // This caption lasts only until the Changed at the end of the constructor, which sets it from
    // the side to move.
    btEditorSide = MakeButton(*this, "btEditorSide", kColumn, 6, kWide, "Ruch czarnych",
                              [this] { SetSideToMove(Opponent(position_.ToMove)); });
    btEditorEmpty = MakeButton(*this, "btEditorEmpty", kColumn, 6 + kRow, kNarrow, "Pusta",
                               [this] { EmptyBoard(); });
    btEditorLayout = MakeButton(*this, "btEditorLayout", right, 6 + kRow, kNarrow, "Początek",
                                [this] { NextLayout(); });
    btEditorCurrent = MakeButton(*this, "btEditorCurrent", kColumn, 6 + 2 * kRow, kWide,
                                 "Bieżąca pozycja", [this] { TakeCurrent(); });
    btEditorCopy = MakeButton(*this, "btEditorCopy", kColumn, 6 + 3 * kRow, kNarrow, "Kopiuj",
                              [this] { Copy(); });
    btEditorCopyGgf = MakeButton(*this, "btEditorCopyGgf", right, 6 + 3 * kRow, kNarrow,
                                 "Kopiuj GGF", [this] { CopyGgf(); });
    btEditorPaste = MakeButton(*this, "btEditorPaste", kColumn, 6 + 4 * kRow, kNarrow, "Wklej",
                               [this] { Paste(QApplication::clipboard()->text()); });
    btEditorAnalyse = MakeButton(*this, "btEditorAnalyse", right, 6 + 4 * kRow, kNarrow, "Analizuj",
                                 [this] { Analyse(); });

    lbEditorMessage = MakePlainLabel(this, "lbEditorMessage");
    // The fifth button row ends at 6 + 4 * 28 + 24 = 142, and the message begins at 146.
    lbEditorMessage->setGeometry(kColumn, 6 + 5 * kRow, kWide, 90);
    lbEditorMessage->setWordWrap(true);
    lbEditorMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbEditorMessage->setFont(QuorvelFont(11, false));

    lbEditorKeys = MakePlainLabel(this, "lbEditorKeys");
    lbEditorKeys->setGeometry(10, 194, 196, 46);
    lbEditorKeys->setWordWrap(true);
    lbEditorKeys->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbEditorKeys->setFont(QuorvelFont(10, false));

    // Comes after all the controls exist, because Changed writes to the board, the side button and
    // the message label. Prepare replaces this layout on its first call.
    position_ = StartOf(TPosition::Start(0));
    Changed();
}

void TPositionEditorPage::ApplyTexts() {
    // The side button is missing here because its text depends on the position; the Changed below
    // sets it. That call also rewrites the message in the new language, replacing a note that was
    // showing.
    const std::pair<TFlatButton*, const char*> texts[] = {
        {btEditorEmpty, "EDITOREMPTY"},     {btEditorLayout, "EDITORLAYOUT"},
        {btEditorCurrent, "EDITORCURRENT"}, {btEditorCopy, "EDITORCOPY"},
        {btEditorCopyGgf, "EDITORCOPYGGF"}, {btEditorPaste, "EDITORPASTE"},
        {btEditorAnalyse, "EDITORANALYSE"}};
    for (const auto& [button, key] : texts) button->setText(QText(LanguageText(key)));
    lbEditorKeys->setText(QText(LanguageText("EDITORKEYS")));
    pbEditorBoard->setAccessibleName(QText(LanguageText("A11YBOARD")));
    Changed();
}

void TPositionEditorPage::Activated() {
    LookLikeOk(*this, {btEditorSide, btEditorEmpty, btEditorLayout, btEditorCurrent, btEditorCopy,
                       btEditorCopyGgf, btEditorPaste, btEditorAnalyse});
    // Colours are read from the popup at each activation, so a change of them is picked up the
    // next time the page opens.
    pbEditorBoard->SetCursorColor(WinColor(Popup().FSelectColor));
    QPalette pal = lbEditorKeys->palette();
    pal.setColor(QPalette::WindowText, WinColor(Popup().FFontColor));
    lbEditorKeys->setPalette(pal);
    Changed();
    // Key events that the focused board ignores travel up to its parent, this page, where
    // keyPressEvent handles the shortcuts.
    pbEditorBoard->setFocus();
}

void TPositionEditorPage::Prepare(const std::optional<TStartPosition>& current) {
    current_ = current;
    // Without this, an outcome nobody fetched could be taken for the result of the new visit.
    outcome_.reset();
    // Later visits skip this block, so the position being edited survives closing and reopening
    // the page.
    if (!prepared_) {
        // The first time: the start layout a new game would have.
        const TGame* game = Popup().Host().Game();
        // A stored type above 3 counts as 3, and without a game layout 0 is used.
        layout_ = game ? std::min<int>(game->Settings().FStartupType, 3) : 0;
        position_ = StartOf(TPosition::Start(uint8_t(layout_)));
        // layout_ names the layout NextLayout will show next, not the one on the board: after
        // starting with 3 it wraps to 0.
        layout_ = (layout_ + 1) % 4;
        prepared_ = true;
    }
    btEditorCurrent->setEnabled(current_.has_value());
    Changed();
}

// ---- changing the position -----------------------------------------------------------

void TPositionEditorPage::SetPosition(const TStartPosition& position) {
    position_ = position;
    Changed();
}

void TPositionEditorPage::Put(TSquare square, TSide disc) {
    // An invalid square must not be used as an index into the board.
    if (!square.Valid()) return;
    position_.Board[square] = disc;
    Changed();
}

void TPositionEditorPage::SetSideToMove(TSide side) {
    // Somebody has to be on move, so kNone is ignored and the old side stays.
    if (side == kNone) return;
    position_.ToMove = side;
    Changed();
}

void TPositionEditorPage::EmptyBoard() {
    // Only the discs go; the side to move is kept.
    position_.Board.Clear();
    Changed();
}

void TPositionEditorPage::NextLayout() {
    position_ = StartOf(TPosition::Start(uint8_t(layout_)));
    // Remembered before layout_ moves on, for the message: layout 3 is announced as 4, while
    // layout_ is already back at 0.
    const int shown = layout_;
    layout_ = (layout_ + 1) % 4;
    Changed(FormatText(LanguageText("EDITORLAYOUTN"), {shown + 1}));
}

void TPositionEditorPage::TakeCurrent() {
    // Disabling the button does not cover the C key, which calls this directly, so the missing
    // position is checked here as well.
    if (!current_) return;
    SetPosition(*current_);
}

// ---- the clipboard -------------------------------------------------------------------

void TPositionEditorPage::Copy() {
    // Copying does not ask whether the position can be played, so an unfinished one can be copied
    // too. Changed is called just to show the note.
    const std::string text = WritePositionText(position_);
    QApplication::clipboard()->setText(QString::fromStdString(text));
    Changed(LanguageText("EDITORCOPIED"));
}

void TPositionEditorPage::CopyGgf() {
    const std::string text = WriteGgfBoard(position_);
    QApplication::clipboard()->setText(QString::fromStdString(text));
    Changed(LanguageText("EDITORCOPIED"));
}

bool TPositionEditorPage::Paste(const QString& text) {
    const TPositionText read = ReadPositionText(text.toStdString());
    if (read.Error != TPositionTextError::None) {
        // A text that can't be read leaves position_ as it was; only the message changes.
        Changed(PasteProblem(read), true);
        return false;
    }
    position_ = read.Position;
    Changed(LanguageText("EDITORPASTED"));
    return true;
}

// ---- leaving -------------------------------------------------------------------------

void TPositionEditorPage::Play() { Close(TEditorOutcome::Play); }
void TPositionEditorPage::Analyse() { Close(TEditorOutcome::Analyse); }

void TPositionEditorPage::Close(TEditorOutcome outcome) {
    // A position that can't be played stays on the page with its reason.
    const TStartProblem problem = CheckStart(position_);
    if (problem != TStartProblem::None) {
        Changed(StartProblemText(problem), true);
        return;
    }
    // Stored before the dialog closes, so it is in place by the time whoever opened the dialog
    // goes on.
    outcome_ = outcome;
    Popup().CloseModal(mrOk);
}

std::optional<TEditorOutcome> TPositionEditorPage::TakeOutcome() {
    // Hands the outcome out once: a second call gets nothing.
    return std::exchange(outcome_, std::nullopt);
}

// ---- what the page shows -------------------------------------------------------------

void TPositionEditorPage::Changed(const std::optional<TUiText>& note, bool problem) {
    pbEditorBoard->SetBoard(position_.Board);
    btEditorSide->setText(QText(
        LanguageText(position_.ToMove == kWhite ? "EDITORWHITETOMOVE" : "EDITORBLACKTOMOVE")));
    // A note takes the place of the problem or the disc counts until the next Changed without one.
    // The message line therefore doesn't always tell whether the position can be played, and Close
    // checks for itself.
    if (note) {
        ShowMessage(*note, problem);
        return;
    }
    // What keeps the position from being played, else the discs of each side.
    const TStartProblem startProblem = CheckStart(position_);
    if (startProblem != TStartProblem::None) {
        ShowMessage(StartProblemText(startProblem), true);
        return;
    }
    // Reached only after CheckStart found no problem, so an unplayable position is never converted
    // for counting.
    TPosition pos = PositionOfStart(position_);
    const TDiscCounts counts = pos.Counts();
    ShowMessage(FormatText(LanguageText("EDITORCOUNTS"), {counts.Black, counts.White}), false);
}

void TPositionEditorPage::ShowMessage(const TUiText& text, bool problem) {
    problem_ = problem;
    ShowMessageLine(*lbEditorMessage, *this, text, problem);
}

TUiText TPositionEditorPage::Message() const { return ToUiText(lbEditorMessage->text()); }

void TPositionEditorPage::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
    // Shift is deliberately not tested, so a capital letter works like a small one.
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier));
    // The sound comes before the action and is played even when the action then does nothing, as
    // with C when there is no current position.
    auto click = [this](auto&& action) {
        Popup().Host().PlayClickSound();
        action();
    };
    switch (e->key()) {
        case Qt::Key_C:
            // Ctrl+Shift has to be tested before Ctrl alone, which would also match it. Alt+C fits
            // none of the three, and its break leaves the switch for the base class.
            if (ctrl && shift) click([this] { CopyGgf(); });
            else if (ctrl) click([this] { Copy(); });
            else if (plain) click([this] { TakeCurrent(); });
            else break;
            return;
        case Qt::Key_V:
            if (!ctrl) break;
            click([this] { Paste(QApplication::clipboard()->text()); });
            return;
        case Qt::Key_S:
            if (!plain) break;
            click([this] { SetSideToMove(Opponent(position_.ToMove)); });
            return;
        case Qt::Key_E:
            if (!plain) break;
            click([this] { EmptyBoard(); });
            return;
        case Qt::Key_L:
            if (!plain) break;
            click([this] { NextLayout(); });
            return;
        case Qt::Key_A:
            if (!plain) break;
            click([this] { Analyse(); });
            return;
        default:
            break;
    }
    // Handled keys have returned by now; the rest, such as Ctrl+E, get the base page's handling.
    TPopupPage::keyPressEvent(e);
}
