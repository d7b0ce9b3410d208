// The position editor page by keyboard and mouse: discs put and taken off, the side to
// move, an empty board and the start layouts, the position copied and pasted in both
// forms, each kind of text that is no position refused with its reason and the board
// left as it was, and a position that can't be played kept on the page with its reason
// instead of closing it.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

#include "FlatControls.h"
#include "PageClose.h"
#include "PagesFixture.h"
#include "PositionText.h"
#include "pages/EditorBoard.h"
#include "pages/PositionEditorPage.h"

namespace {

const char* const kTexts[] = {"EDITORBLACKTOMOVE=Black to move",
                              "EDITORWHITETOMOVE=White to move",
                              "EDITORCOUNTS=Black %d, white %d",
                              "EDITORCOPIED=Copied.",
                              "EDITORPASTED=Pasted.",
                              "EDITORLAYOUTN=Layout %d",
                              "POSITIONOVER=Over.",
                              "IMPORTSTARTCENTRE=Centre empty.",
                              "POSITIONTEXTEMPTY=Nothing.",
                              "POSITIONTEXTLENGTH=Length %d.",
                              "POSITIONNOSIDE=No side.",
                              "POSITIONTEXTSQUARE=Square %s holds %s.",
                              "POSITIONTEXTSIDE=Side %s.",
                              "IMPORTUNREADABLE=Unreadable at %d.",
                              "IMPORTNOTOTHELLO=Not Reversi."};

class PositionEditorTest : public PopupPagesTest {
protected:
    void BeforePopup() override {
        std::vector<TUiText> lines;
        for (const char* t : kTexts) lines.push_back(TUiText::FromUtf8(t));
        SetLanguageLines(lines);
    }
    void SetUp() override {
        PopupPagesTest::SetUp();
        page = popup->PageAs<TPositionEditorPage>(TPageId::PositionEditor);
        ASSERT_NE(page, nullptr);
        popup->ApplyTexts();
    }
    // A key as the user types it where the keyboard focus is (the board, once shown).
    void Type(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != popup.get()) target = page->pbEditorBoard;
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &press);
    }
    void ClickSquare(TSquare sq, Qt::MouseButton button) {
        TEditorBoard* b = page->pbEditorBoard;
        const qreal cell = (std::min(b->width(), b->height()) - 1) / 8.0;
        const QPointF at(0.5 + (sq.Col + 0.5) * cell, 0.5 + (sq.Row + 0.5) * cell);
        QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(b, &press);
    }
    std::string Message() const { return page->Message().Utf8(); }
    // The editor shown with `current` on the main board; `steps` run once it is on screen.
    int Show(std::function<void()> steps,
             const std::optional<TStartPosition>& current = std::nullopt) {
        page->Prepare(current);
        popup->SetPage(TPageId::PositionEditor);
        WhenShown(std::move(steps));
        return ResultWhenClosed(*popup);
    }

    TPositionEditorPage* page = nullptr;
};

const std::string kUsual = "---------------------------OX------XO---------------------------";

TEST_F(PositionEditorTest, DiscsSideAndBoardsByKeyboardThenOkPlays) {
    const int result = Show(
        [&] {
            // The first showing: the start layout of the settings (the first), black to move.
            EXPECT_EQ(page->Position(), StartOf(TPosition::Start(0)));
            EXPECT_EQ(Message(), "Black 2, white 2");
            // The cursor from d4: Right to e4 (black), X keeps it black; Up to e3: X, O.
            EXPECT_EQ(page->pbEditorBoard->Cursor(), TSquare(3, 3));
            Type(Qt::Key_Right);
            Type(Qt::Key_Up);
            EXPECT_EQ(page->pbEditorBoard->Cursor(), TSquare(4, 2));
            Type(Qt::Key_X);
            EXPECT_EQ(page->Position().Board[TSquare(4, 2)], kBlack);
            Type(Qt::Key_O);
            EXPECT_EQ(page->Position().Board[TSquare(4, 2)], kWhite);
            // Space turns it on: white -> empty -> black.
            Type(Qt::Key_Space);
            EXPECT_EQ(page->Position().Board[TSquare(4, 2)], kNone);
            Type(Qt::Key_Space);
            EXPECT_EQ(page->Position().Board[TSquare(4, 2)], kBlack);
            EXPECT_EQ(Message(), "Black 3, white 2");
            // Delete takes it off again; the cursor stops at the edge.
            Type(Qt::Key_Delete);
            EXPECT_EQ(page->Position().Board[TSquare(4, 2)], kNone);
            for (int i = 0; i < 9; ++i) Type(Qt::Key_Up);
            EXPECT_EQ(page->pbEditorBoard->Cursor(), TSquare(4, 0));
            // S: the side to move, on the button too.
            Type(Qt::Key_S);
            EXPECT_EQ(page->Position().ToMove, kWhite);
            EXPECT_EQ(page->btEditorSide->text(), QStringLiteral("White to move"));
            // E: an empty board, which can't be played; OK (Enter) says so and stays.
            Type(Qt::Key_E);
            EXPECT_EQ(page->Position().Board, TBoard{});
            EXPECT_EQ(Message(), "Centre empty.");
            EXPECT_TRUE(page->MessageIsProblem());
            Press(Qt::Key_Return);
            EXPECT_TRUE(popup->IsModal()) << "an empty board is refused";
            // L: the start layouts in turn, from the one after the settings' own.
            for (int v : {1, 2, 3, 0}) {
                Type(Qt::Key_L);
                EXPECT_EQ(page->Position(), StartOf(TPosition::Start(uint8_t(v))));
                EXPECT_EQ(Message(), "Layout " + std::to_string(v + 1));
            }
            // C: the position on the main board.
            Type(Qt::Key_C);
            EXPECT_EQ(page->Position().ToMove, kWhite);
            Press(Qt::Key_Return);
        },
        [] {
            TStartPosition s = StartOf(TPosition::Start(2));
            s.ToMove = kWhite;
            return s;
        }());
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(page->TakeOutcome(), TEditorOutcome::Play);
    EXPECT_FALSE(page->TakeOutcome().has_value()) << "taken once";
    // The next showing keeps the position; without one on the main board C does nothing.
    Show([&] {
        EXPECT_FALSE(page->btEditorCurrent->isEnabled());
        Type(Qt::Key_C);
        EXPECT_EQ(page->Position().ToMove, kWhite);
        Type(Qt::Key_A);  // analyse: closes
    });
    EXPECT_EQ(page->TakeOutcome(), TEditorOutcome::Analyse);
}

TEST_F(PositionEditorTest, MouseCyclesAndRightClickEmpties) {
    Show([&] {
        const TSquare a1{0, 0};
        for (TSide expected : {kBlack, kWhite, kNone, kBlack}) {
            ClickSquare(a1, Qt::LeftButton);
            EXPECT_EQ(page->Position().Board[a1], expected);
        }
        EXPECT_EQ(page->pbEditorBoard->Cursor(), a1);
        ClickSquare(TSquare{3, 3}, Qt::RightButton);
        EXPECT_EQ(page->Position().Board[TSquare(3, 3)], kNone);
        EXPECT_EQ(page->pbEditorBoard->Cursor(), TSquare(3, 3));
        page->btEditorEmpty->click();
        EXPECT_EQ(page->Position().Board, TBoard{});
        page->btEditorSide->click();
        EXPECT_EQ(page->Position().ToMove, kWhite);
        Press(Qt::Key_Escape);
    });
    EXPECT_FALSE(page->TakeOutcome().has_value()) << "Escape only closes";
}

TEST_F(PositionEditorTest, CopyAndPasteBothFormsThroughTheClipboard) {
    TStartPosition s = StartOf(TPosition::Start(3));
    s.Board[TSquare(0, 7)] = kWhite;
    s.ToMove = kWhite;
    Show([&] {
        page->SetPosition(s);
        Type(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), WritePositionText(s));
        EXPECT_EQ(Message(), "Copied.");
        Type(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const std::string ggf = QApplication::clipboard()->text().toStdString();
        EXPECT_EQ(ggf, WriteGgfBoard(s));
        // Pasted back on another board: the same position again.
        Type(Qt::Key_E);
        Type(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(page->Position(), s);
        EXPECT_EQ(Message(), "Pasted.");
        QApplication::clipboard()->setText(QString::fromStdString(kUsual + "X"));
        page->btEditorPaste->click();
        EXPECT_EQ(page->Position().Board[TSquare(3, 3)], kWhite);
        EXPECT_EQ(page->Position().Board[TSquare(4, 3)], kBlack);
        EXPECT_EQ(page->Position().ToMove, kBlack);
        Press(Qt::Key_Escape);
    });
}

struct TPasteRow {
    const char* name;
    std::string text;
    std::string message;  // the message line after the paste
    bool accepted;
    bool playable = false;  // OK then closes the page (the board before a refused paste can
                            // be played)
};

void PrintTo(const TPasteRow& row, std::ostream* os) { *os << row.name; }

class PositionEditorPaste : public PositionEditorTest,
                            public ::testing::WithParamInterface<TPasteRow> {};

// Every text: what the line says, whether the board took it, and whether OK then plays
// (the board before it, for a text refused).
TEST_P(PositionEditorPaste, AcceptedOrRefusedWithItsReason) {
    const TPasteRow& row = GetParam();
    TStartPosition before = StartOf(TPosition::Start(0));
    before.Board[TSquare(7, 7)] = kBlack;
    bool closedByOk = false;
    const int result = Show([&] {
        page->SetPosition(before);
        EXPECT_EQ(page->Paste(QString::fromStdString(row.text)), row.accepted);
        if (!row.accepted) { EXPECT_EQ(page->Position(), before) << "the board is left as it was"; }
        EXPECT_EQ(Message(), row.message);
        EXPECT_EQ(page->MessageIsProblem(), !row.accepted);
        if (row.accepted && !row.playable) {
            // The line names why, once the next change shows the usual line, and OK stays.
            page->SetSideToMove(page->Position().ToMove);
            EXPECT_TRUE(page->MessageIsProblem());
        }
        Press(Qt::Key_Return);
        closedByOk = !popup->IsModal();
        if (!closedByOk) Press(Qt::Key_Escape);
    });
    EXPECT_EQ(closedByOk, !row.accepted || row.playable);
    EXPECT_EQ(result, closedByOk ? mrOk : mrCancel);
}

std::string Full() {
    // Every square black but h8, which is empty: neither side can move there.
    return std::string(63, 'X') + "- O";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PositionEditorPaste,
    ::testing::Values(
        TPasteRow{"usual start", kUsual + " X", "Pasted.", true, true},
        TPasteRow{"white to move, no space", kUsual + "O", "Pasted.", true, true},
        TPasteRow{"GGF tag",
                  "BO[8 -------- -------- -------- ---O*--- ---*O--- -------- "
                  "-------- -------- O]",
                  "Pasted.", true, true},
        TPasteRow{"game over", Full(), "Pasted.", true, false},
        TPasteRow{"centre empty", std::string(63, '-') + "X X", "Pasted.", true, false},
        TPasteRow{"nothing", " \n", "Nothing.", false},
        TPasteRow{"no side", kUsual, "No side.", false},
        TPasteRow{"too short", kUsual.substr(4) + " X", "Length 61.", false},
        TPasteRow{"bad square", "#" + kUsual.substr(1) + " X", "Square A1 holds #.", false},
        TPasteRow{"bad side", kUsual + " B", "Side B.", false},
        TPasteRow{"GGF not closed", "BO[8 --------", "Unreadable at 3.", false},
        TPasteRow{"GGF of 10 x 10", "BO[10 --]", "Not Reversi.", false}));

}  // namespace
