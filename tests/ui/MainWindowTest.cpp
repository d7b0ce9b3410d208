/*
 * Drives a real main window with key and mouse events and reads the effect back from the game's
 * position, the child widgets and the presenter. The fixture's helpers send clicks in board
 * pixels, 43 to a square, and count discs, so a test of a move sets up a local game, presses once
 * and compares the count with the four discs of the start position. A click is ignored while the
 * flip animation runs, which is why the tests stop that timer or wait for its end before the next
 * press. The splash test at the end builds its own program and window without the fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>

#include "EditPosition.h"
#include "EventWait.h"
#include "FlatControls.h"
#include "Folders.h"
#include "GameTimeText.h"
#include "LangText.h"
#include "SlowModule.h"
#include "Splash.h"
#include "WindowFixture.h"
#include "pages/PageText.h"

namespace {

// The helpers find widgets by their Qt object names, so a control that is renamed comes back from
// findChild as a null pointer.
class MainWindowTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        p.Game.Settings().FSoundVolume = 50;
    }

    // Black (local) to move on the start position, white local too.
    void StartLocalGame() {
        // Both sides must be local for a click to count as a move. The tests that need another
        // kind of player change it after this call, and the next call puts it back.
        p.Game.FBlack.Kind = kLocal;
        p.Game.FWhite.Kind = kLocal;
        p.Game.FBlack.Side = kBlack;
        p.Game.FWhite.Side = kWhite;
        p.Game.NewBoard();
        // Black has to be the side to move because FirstLegalSquare works out its squares for
        // black only.
        p.Game.SetTurn(kBlack);
        // A timer still running from an earlier move would make the window ignore the next press.
        w->Presenter().StopAnimationTimer();
    }

    // Takes x and y in the board widget's own pixels. sendEvent delivers the press before it
    // returns, so the caller can check the position on its next line.
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF pos(x, y);
        QMouseEvent e(QEvent::MouseButtonPress, pos,
                      w->findChild<TDisplay32*>("Display32")->mapToGlobal(pos), button, button,
                      Qt::NoModifier);
        QApplication::sendEvent(w->findChild<TDisplay32*>("Display32"), &e);
    }

    // Counts the squares that are not kNone, whatever their colour. A flip only changes a colour,
    // so each move played adds exactly one: 4 at the start, 5 after one move, 6 after the reply.
    int Discs() const {
        int n = 0;
        for (TSide c : p.Game.Position().FBoard) n += c != kNone;
        return n;
    }

    // Scans row by row and takes a square as legal when a black disc there would flip at least one
    // other. The side to move is not looked at. With no such square it returns a default TSquare,
    // which callers can test with Valid().
    TSquare FirstLegalSquare() const {
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (p.Game.Position().FlipCounts(TSquare(col, row), kBlack).Total > 0)
                    return {col, row};
        return {};
    }

    // Returns null for an unknown name. The geometry test asserts on that before it uses the
    // pointer; the other callers rely on names that exist.
    QWidget* Control(const char* name) const {
        return w->findChild<QWidget*>(QString::fromLatin1(name));
    }
};

}  // namespace

TEST_F(MainWindowTest, EveryControlSitsAtItsPlace) {
    // Some rectangles overlap on purpose of the layout: btClose and btMenu share one place, and
    // btChat covers the strip that btUndo and btHint, or the replay buttons, divide between them.
    // btUndo ends at 395 + 66 = 461 and btHint runs from 465 to 531, the right edge of the whole
    // column (395 + 136). The board is 344 pixels wide because it holds 8 squares of 43.
    const struct {
        const char* name;
        QRect geometry;
    } rows[] = {
        {"Display32", {19, 19, 344, 344}},
        {"btNewGame", {395, 35, 136, 25}},
        {"btJoinGame", {395, 70, 136, 25}},
        {"btHelp", {395, 145, 136, 25}},
        {"btConfig", {395, 180, 136, 25}},
        {"btClose", {395, 270, 136, 25}},
        {"btMenu", {395, 270, 136, 25}},
        {"btChat", {395, 230, 135, 25}},
        {"btSavedGames", {395, 105, 136, 25}},
        {"btUndo", {395, 230, 66, 25}},
        {"btHint", {465, 230, 66, 25}},
        {"btReplayFirst", {395, 230, 24, 25}},
        {"btReplayLast", {507, 230, 24, 25}},
        {"lbPointsBlack", {410, 40, 31, 15}},
        {"lbPointsWhite", {487, 40, 31, 15}},
        {"imPlayerBlack", {405, 85, 16, 16}},
        {"imPlayerWhite", {505, 85, 16, 16}},
        {"lbPlayerBlackName", {385, 105, 76, 16}},
        {"lbPlayerWhiteName", {465, 105, 76, 16}},
        {"Gauge", {395, 125, 136, 11}},
        {"lbGameTime", {385, 170, 161, 16}},
        {"lbGameTurn", {385, 186, 161, 14}},
        {"lbHint", {395, 296, 136, 55}},
        {"lbCurPos", {280, 365, 85, 13}},
    };
    EXPECT_EQ(w->size(), QSize(566, 410));
    for (const auto& r : rows) {
        QWidget* c = Control(r.name);
        // Stops at the first missing control, since the next line reads through the pointer.
        ASSERT_NE(c, nullptr) << r.name;
        EXPECT_EQ(c->geometry(), r.geometry) << r.name;
    }
}

TEST_F(MainWindowTest, ChangeMPageShowsOneSetOfControls) {
    const char* menu[] = {"btClose", "btNewGame", "btJoinGame", "btConfig", "btSavedGames"};
    const char* game[] = {
        "btMenu",        "Gauge",         "imResult",          "imActivePlayer",
        "lbPointsBlack", "lbPointsWhite", "lbPlayerBlackName", "lbPlayerWhiteName",
        "imPlayerWhite", "imPlayerBlack", "lbGameTime",        "lbGameTurn"};
    const char* always[] = {"Display32", "lbHint", "lbCurPos", "imQuorvelLogo",
                            "imKMBSoftwareLogo"};
    // The order 1, 0, 1 covers the switch in both directions, so a control that is shown but not
    // hidden again is found too.
    for (int page : {1, 0, 1}) {
        w->ChangeMPage(page);
        EXPECT_EQ(w->FPage, page);
        // The window is not shown in this test, and isVisible would be false for every child of
        // it. isHidden tells the control's own state.
        for (const char* n : menu)
            EXPECT_EQ(!Control(n)->isHidden(), page == 0) << n << " on page " << page;
        for (const char* n : game)
            EXPECT_EQ(!Control(n)->isHidden(), page == 1) << n << " on page " << page;
        for (const char* n : always) EXPECT_FALSE(Control(n)->isHidden()) << n;
        EXPECT_TRUE(Control("btChat")->isHidden()) << "no network game";
    }
    // The game clock runs with a game, not with its page.
    EXPECT_FALSE(w->Presenter().GameClockRunning());
    // The loop ended on page 1 with the clock still off, so the clock seen running below comes
    // from the start of the game. Menu then has to undo both: back to page 0 and clock stopped.
    ASSERT_TRUE(w->Turn().StartFromNewGame(TNewGameChoice{}));
    EXPECT_EQ(w->FPage, 1);
    EXPECT_TRUE(w->Presenter().GameClockRunning());
    w->btMenuClick();
    EXPECT_EQ(w->FPage, 0);
    EXPECT_FALSE(w->Presenter().GameClockRunning());
}

TEST_F(MainWindowTest, TheGameClockCountsThePlayedTimeAndShowsOneReadingEverywhere) {
    uint32_t tick = 1000;
    // The clock reads `tick` by reference, in milliseconds, so the test moves time by adding to it
    // and never waits. The source is set before the game starts, so that the game's first reading
    // is 1000.
    w->Presenter().SetTickSource([&] { return tick; });
    ASSERT_TRUE(w->Turn().StartFromNewGame(TNewGameChoice{}));
    QLabel* panel = w->findChild<QLabel*>("lbGameTime");
    // The game ends 7.9 s in: the result page's time and the side panel agree, to the
    // second, however the panel's last tick fell.
    tick += 7900;
    // Ending the game stores the time played: 8900 - 1000 = 7900 ms.
    p.Game.GameResult();
    EXPECT_EQ(p.Game.FGameTime, 7900);
    EXPECT_EQ(panel->text(), QText(GameTimeText(7900)));
    // A minute on the result and save pages, then an undo takes the game on: the clock
    // counts on from 7.9 s.
    tick += 60000;
    // The 60000 ms added while the game was over must not count. After the resume only the next
    // 1500 do: 7900 + 1500 = 9400.
    w->Presenter().ResumeGameClock();
    tick += 1500;
    EXPECT_EQ(w->Presenter().GameClockReading(), 9400u);
    p.Game.GameResult();
    EXPECT_EQ(p.Game.FGameTime, 9400);
    // Leaving the game stops its clock while `tick`, which the tick source refers to, still
    // exists.
    w->btMenuClick();
}

TEST_F(MainWindowTest, HelpButtonOnlyWhenHelpIsAvailable) {
    w->Popup()->FHelpAvailable = false;
    // The button's state is worked out when the page changes, so ChangeMPage(0) is called again
    // after each change of the flag, although page 0 is already the current one.
    w->ChangeMPage(0);
    EXPECT_TRUE(w->findChild<TFlatButton*>("btHelp")->isHidden());
    w->Popup()->FHelpAvailable = true;
    w->ChangeMPage(0);
    EXPECT_FALSE(w->findChild<TFlatButton*>("btHelp")->isHidden());
    // Page 1 hides the button even with help available: both conditions have to hold for it to
    // show.
    w->ChangeMPage(1);
    EXPECT_TRUE(w->findChild<TFlatButton*>("btHelp")->isHidden());
}

TEST_F(MainWindowTest, BoardClickPlaysTheSquareUnderThePixel) {
    StartLocalGame();
    const TSquare sq = FirstLegalSquare();
    ASSERT_TRUE(sq.Valid());
    // The square's corners map to it: x div 43, y div 43.
    const struct {
        const char* where;
        int dx, dy;
    } rows[] = {
        {"top left", 0, 0}, {"bottom right", 42, 42}, {"middle", 21, 21}, {"top right", 42, 0}};
    for (const auto& r : rows) {
        // Every row needs a fresh board, because the press before it filled the square and started
        // the animation.
        StartLocalGame();
        // For D3, column 3 and row 2, the bottom right pixel is x = 3 * 43 + 42 = 171, and 171 div
        // 43 is still 3. One pixel further, 172, belongs to column 4.
        Press(sq.Col * 43 + r.dx, sq.Row * 43 + r.dy);
        EXPECT_EQ(p.Game.Position().FBoard[TSquare(sq.Col, sq.Row)], kBlack) << r.where;
        EXPECT_EQ(Discs(), 5) << r.where;
        EXPECT_TRUE(w->Presenter().AnimationTimerRunning()) << "the move starts the flip animation";
    }
}

TEST_F(MainWindowTest, BoardClicksThatAreIgnored) {
    const TSquare sq = FirstLegalSquare().Valid() ? FirstLegalSquare() : TSquare{2, 3};
    const struct {
        const char* why;
        int setup;
    } rows[] = {{"right button", 0},   {"animation running", 1}, {"computer to move", 2},
                {"remote to move", 3}, {"nobody to move", 4},    {"illegal square", 5}};
    // Each row starts from a game in which the press would be played and then changes one thing,
    // so an unchanged board is due to that one thing.
    for (const auto& r : rows) {
        StartLocalGame();
        const TSquare legal = FirstLegalSquare();
        TSquare target = legal;
        Qt::MouseButton button = Qt::LeftButton;
        switch (r.setup) {
            case 0:
                button = Qt::RightButton;
                break;
            case 1:
                // The timer is started by hand, with no move behind it, so the board still holds
                // its four discs.
                w->Presenter().StartAnimationTimer();
                break;
            case 2:
                p.Game.FBlack.Kind = kComputer;
                break;
            case 3:
                p.Game.FBlack.Kind = kRemote;
                break;
            case 4:
                // Only the side to move is taken away; the discs stay, so the target square would
                // still flip something.
                EditPosition(p.Game, [&](TPosition& pos) { pos.FSideToMove = kNone; });
                break;
            case 5:
                // The corner touches none of the four discs in the middle, so a disc there flips
                // nothing.
                target = {0, 0};
                break;
        }
        Press(target.Col * 43 + 5, target.Row * 43 + 5, button);
        EXPECT_EQ(Discs(), 4) << r.why;
        w->Presenter().StopAnimationTimer();
    }
    (void)sq;
}

TEST_F(MainWindowTest, HoverShowsTheSquareNameAndOnlyLegalSquaresHighlight) {
    // QApplication::widgetAt finds only widgets on the screen, so the window has to be shown
    // before the pointer is placed.
    w->show();
    StartLocalGame();
    const TSquare legal = FirstLegalSquare();
    // The real pointer is put over the board as well as calling the handler. Where the platform
    // does not find the board under it, the test is skipped, not failed.
    QCursor::setPos(
        w->findChild<TDisplay32*>("Display32")->mapToGlobal(QPoint(2 * 43 + 10, 4 * 43 + 10)));
    if (QApplication::widgetAt(QCursor::pos()) != w->findChild<TDisplay32*>("Display32"))
        GTEST_SKIP() << "the platform does not report the widget under the pointer";
    // The pixel is (96, 182): 96 div 43 = 2 gives column C, and 182 div 43 = 4 gives the fifth
    // row, counted from 1 in the name.
    w->Display32MouseMove(2 * 43 + 10, 4 * 43 + 10);
    EXPECT_EQ(w->findChild<QLabel*>("lbCurPos")->text(), QStringLiteral("C5"));
    EXPECT_EQ(w->FLastHoverSquare, (TSquare{2, 4}));

    const struct {
        TSquare sq;
        bool highlight;
    } rows[] = {{legal, true}, {{0, 0}, false}, {{7, 7}, false}};
    for (const auto& r : rows) {
        w->Display32MouseMove(r.sq.Col * 43 + 1, r.sq.Row * 43 + 1);
        // Compares two booleans: the legal square has to become the hover square, and the two
        // corners must not.
        EXPECT_EQ(w->Presenter().Board().View().Hover == r.sq, r.highlight)
            << r.sq.Col << "," << r.sq.Row;
    }
    // The computer to move: nothing highlights.
    p.Game.FBlack.Kind = kComputer;
    // Forgets the last square, so that the coming move counts as entering a new one.
    w->FLastHoverSquare = {-1, -1};
    w->Display32MouseMove(legal.Col * 43 + 1, legal.Row * 43 + 1);
    EXPECT_FALSE(w->Presenter().Board().View().Hover.Valid());
    // Clearing the hover square.
    p.Game.FBlack.Kind = kLocal;
    // The move before went to this same square, so it has to be forgotten again for the next one
    // to be taken as a change.
    w->FLastHoverSquare = {-1, -1};
    w->Display32MouseMove(legal.Col * 43 + 1, legal.Row * 43 + 1);
    w->ClearHoverSquare();
    EXPECT_FALSE(w->Presenter().Board().View().Hover.Valid());
}

TEST_F(MainWindowTest, VolumeKeysStayWithinRange) {
    // A key moves the volume by 10 and the result is held between 0 and 100: 95 + 10 gives 100,
    // not 105. The setting is a uint8_t, so 0 - 10 without the lower limit would wrap round to
    // 246.
    const struct {
        int key, before, after;
    } rows[] = {{Qt::Key_F9, 50, 40}, {Qt::Key_F10, 50, 60}, {Qt::Key_F10, 100, 100},
                {Qt::Key_F9, 0, 0},   {Qt::Key_F9, 10, 0},   {Qt::Key_F10, 95, 100}};
    for (const auto& r : rows) {
        p.Game.Settings().FSoundVolume = uint8_t(r.before);
        Key(r.key);
        EXPECT_EQ(p.Game.Settings().FSoundVolume, r.after)
            << "key " << r.key << " from " << r.before;
    }
}

TEST_F(MainWindowTest, KeysThatOpenPopupPages) {
    // Each key opens its page; the page is closed again as soon as it shows.
    const struct {
        int key, gamePage;
        std::optional<TPageId> opens;  // none: no page opens
    } rows[] = {{Qt::Key_Return, 0, TPageId::NewGame}, {Qt::Key_Return, 1, std::nullopt},
                {Qt::Key_F4, 0, TPageId::Config},      {Qt::Key_F4, 1, TPageId::Config},
                {Qt::Key_F8, 1, std::nullopt},         {Qt::Key_F1, 0, std::nullopt}};
    for (const auto& r : rows) {
        w->ChangeMPage(r.gamePage);
        // Starts each row on a page that no key here opens. A key that opened the popup without
        // choosing its page would be reported as Warning.
        w->Popup()->SetPage(TPageId::Warning);
        std::optional<TPageId> page;
        QTimer poll;
        poll.setInterval(5);
        // Records the page before closing it, and does nothing until the popup is modal. `poll` is
        // declared after `page`, so it is destroyed first and cannot write to a variable that is
        // gone.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!w->Popup()->IsModal()) return;
            page = w->Popup()->CurrentPage();
            w->Popup()->CloseModal(mrCancel);
        });
        poll.start();
        Key(r.key);
        // A page opens and the key returns; the page closes when the poll sees it.
        if (r.opens) {
            // Waiting runs the event loop, and the poll timer needs that to fire.
            EXPECT_TRUE(WaitUntil([&] { return page.has_value(); }, kEventWaitMs, "the page"));
        }
        poll.stop();
        EXPECT_EQ(page, r.opens) << "key " << r.key << " on page " << r.gamePage;
    }
}

TEST_F(MainWindowTest, EscapeLeavesTheGameAndClosesTheProgram) {
    // Without this the window would be invisible from the start, and the check after Escape would
    // prove nothing.
    w->show();
    StartLocalGame();
    w->ChangeMPage(1);
    Key(Qt::Key_Escape);
    EXPECT_EQ(w->FPage, 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(p.Game.CurrentPlayer(), nullptr) << "the game was reset";
}

// While the module thinks the window animates, counts and answers Menu and Escape; an
// answer given up on is never played, and the next game's answer comes after it. The
// module thinks until the test lets each answer go.
TEST_F(MainWindowTest, WindowLivesWhileTheModuleThinks) {
    TSlowModule slow;
    ASSERT_TRUE(slow.Ok());
    // Squares are numbered row * 8 + column, so 20 is row 2, column 4, the TSquare(4, 2) checked
    // further down.
    slow.SetAnswer(20);  // E3: white's reply to D3 (a move that makes a full game is not needed)
    // The gate is closed before the first search, so each call waits until LetThrough releases one
    // answer.
    slow.CloseGate();
    p.AI.FLibName = TSlowModule::Path();
    ASSERT_TRUE(w->PrepareForm());
    w->show();
    TNewGameChoice choice;
    // Index 1 is black and index 0 is white: the local player makes the first move and the
    // computer has to reply.
    choice.Kind[1] = kLocal;
    choice.Kind[0] = kComputer;
    // An ASSERT in a lambda leaves only the lambda. The failure is recorded, but the test itself
    // goes on.
    auto playD3 = [&] {
        ASSERT_TRUE(w->Turn().StartFromNewGame(choice));
        Press(3 * 43 + 20, 2 * 43 + 20);  // D3
        ASSERT_TRUE(p.Game.ComputerThinking());
    };

    playD3();
    // Read before waiting, so that any later change of the text shows the clock at work.
    const QString clockBefore = w->findChild<QLabel*>("lbGameTime")->text();
    // The flip animation runs to its end and the clock goes on while the module thinks.
    EXPECT_TRUE(WaitUntil([&] { return !w->Presenter().AnimationTimerRunning(); }, kEventWaitMs,
                          "the flip animation to end"));
    EXPECT_TRUE(
        WaitUntil([&] { return w->findChild<QLabel*>("lbGameTime")->text() != clockBefore; },
                  kEventWaitMs, "the game clock to move on from " + clockBefore.toStdString()));
    EXPECT_TRUE(p.Game.ComputerThinking());
    // Menu gives the answer up; the next game asks again and gets its own answer.
    w->btMenuClick();
    EXPECT_EQ(w->FPage, 0);
    // The game stops waiting at once, although the module's call is still held at the gate.
    EXPECT_FALSE(p.Game.ComputerThinking());
    playD3();
    // The first release goes to the first game's call, which is still ahead of the second one.
    slow.LetThrough();  // the answer given up on
    EXPECT_TRUE(WaitUntil([&] { return slow.Calls() == 1; }, kEventWaitMs, "the given-up answer"));
    // Gives an answer that is queued for the window the chance to arrive. Without it the disc
    // count would be checked too early to catch a wrongly played move.
    QApplication::processEvents();
    EXPECT_EQ(Discs(), 5) << "the given-up answer is not played";
    EXPECT_TRUE(p.Game.ComputerThinking());
    slow.LetThrough();  // the second game's answer
    EXPECT_TRUE(WaitUntil([&] { return !p.Game.ComputerThinking(); }, kEventWaitMs,
                          "the second game's answer"));
    EXPECT_EQ(Discs(), 6) << "D3, then the reply E3";
    EXPECT_EQ(p.Game.Position().FBoard[TSquare(4, 2)], kWhite);
    // Escape during the next search leaves and closes at once.
    TSquare black = FirstLegalSquare();
    // A press during the reply's flips would be ignored and no third search would start.
    ASSERT_TRUE(WaitUntil([&] { return !w->Presenter().AnimationTimerRunning(); }, kEventWaitMs,
                          "the reply's flips to end"));
    Press(black.Col * 43 + 20, black.Row * 43 + 20);
    ASSERT_TRUE(WaitUntil([&] { return p.Game.ComputerThinking(); }, kEventWaitMs,
                          "the module to think again"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(w->FPage, 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(p.Game.CurrentPlayer(), nullptr);
    // Also frees the last call from the gate, so that none is held there when the module is
    // unloaded below.
    slow.LetThrough();  // the answer nobody waits for any more
    EXPECT_TRUE(
        WaitUntil([&] { return slow.Calls() == 3; }, kEventWaitMs, "the answer after Escape"));
    QApplication::processEvents();
    // Escape has emptied the board, so a late answer that was played would show up as a disc.
    EXPECT_EQ(Discs(), 0);
    p.AI.UnloadModule();
}

TEST_F(MainWindowTest, StatusViewFillsTheLabels) {
    // A name with markup in it has to appear letter for letter, hence the check for the plain text
    // format as well.
    w->Status().SetPlayerName(kBlack, Utf8ToCp1250Text("<b>Ala</b>"));
    w->Status().SetPoints(kWhite, TCp1250Text("07"));
    w->Status().SetGameTurn(TCp1250Text("Ruch: 5"));
    w->Status().SetActivePlayerLeft(477);
    EXPECT_EQ(w->findChild<QLabel*>("lbPlayerBlackName")->text(), QStringLiteral("<b>Ala</b>"));
    EXPECT_EQ(w->findChild<QLabel*>("lbPlayerBlackName")->textFormat(), Qt::PlainText);
    EXPECT_EQ(w->findChild<QLabel*>("lbPointsWhite")->text(), QStringLiteral("07"));
    EXPECT_EQ(w->findChild<QLabel*>("lbGameTurn")->text(), QStringLiteral("Ruch: 5"));
    EXPECT_EQ(w->findChild<QLabel*>("imActivePlayer")->x(), 477);
    // Compares addresses: the status view has to hand out the display's own buffer, not a copy
    // that never reaches the screen.
    EXPECT_EQ(&w->Status().BoardBuffer(), &w->findChild<TDisplay32*>("Display32")->Buffer());
    EXPECT_EQ(w->Status().BoardBuffer().Width(), 344);
}

TEST_F(MainWindowTest, ButtonHintsGoToTheHintLabel) {
    w->show();
    // Enter and Leave are sent by hand, so the test does not depend on where the pointer is.
    // sendEvent does not take the events over, so `enter` can be sent again later.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w->findChild<TFlatButton*>("btConfig"), &enter);
    EXPECT_EQ(w->findChild<QLabel*>("lbHint")->text(), QStringLiteral("Konfiguracja Gry"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->findChild<TFlatButton*>("btConfig"), &leave);
    EXPECT_TRUE(w->findChild<QLabel*>("lbHint")->text().isEmpty());
    // Language texts replace captions and hints.
    SetLanguageText("BTCONFIG", "Settings");
    SetLanguageText("BTCONFIGHINT", "Game settings");
    // Setting a language text changes nothing on a window already built; ApplyTexts carries it to
    // the captions and hints.
    w->ApplyTexts();
    EXPECT_EQ(w->findChild<TFlatButton*>("btConfig")->text(), QStringLiteral("Settings"));
    QApplication::sendEvent(w->findChild<TFlatButton*>("btConfig"), &enter);
    EXPECT_EQ(w->findChild<QLabel*>("lbHint")->text(), QStringLiteral("Game settings"));
}

TEST_F(MainWindowTest, NamePlateOnlyOnTheGamePage) {
    ASSERT_TRUE(w->PrepareForm());
    // Empty names keep letters away from the pixels sampled below.
    w->Status().SetPlayerName(kBlack, Utf8ToCp1250Text(""));
    w->Status().SetPlayerName(kWhite, Utf8ToCp1250Text(""));
    // Inside the plate: behind black's name on the left, behind white's on the right (beside
    // the menu page's third button, which lies over the plate's middle).
    const QPoint left(388, 113), right(540, 113);
    for (const char* skin : {"", "Midnight.qsk", "Parchment.qsk"}) {
        SCOPED_TRACE(skin);
        if (*skin) { ASSERT_TRUE(w->LoadSkin(skin)); }
        w->ChangeMPage(0);
        // grab paints the window into a pixmap, so it need not be on the screen.
        const QImage menu = w->grab().toImage();
        w->ChangeMPage(1);
        const QImage game = w->grab().toImage();
        EXPECT_NE(menu.pixel(left), game.pixel(left));
        EXPECT_NE(menu.pixel(right), game.pixel(right));
        // On the menu page the column's plate carries no two-tone strip.
        EXPECT_LT(std::abs(menu.pixelColor(left).lightness() - menu.pixelColor(right).lightness()),
                  40);
        // On the game page: light behind the dark name, dark behind the light name.
        EXPECT_GT(game.pixelColor(left).lightness(), 190);
        EXPECT_LT(game.pixelColor(right).lightness(), 80);
    }
}

TEST(Splash, ControlsSitAtTheirPlacesBeforeLoading) {
    // The folder is set before the program and the splash window are built, and emptied at the end
    // so that it does not carry over into other tests.
    SetProgramFolder(QUORVEL_DIR);
    TProgram p;
    TfrmSplash splash(p);
    const struct {
        const char* name;
        QRect geometry;
    } rows[] = {
        {"the splash picture", {0, 0, 400, 80}},
        {"the version", {350, 64, 46, 13}},
    };
    // Same order as `rows`: the loop pairs the two arrays by index.
    const QWidget* controls[] = {splash.imSplash, splash.lbVersion};
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(controls[i]->geometry(), rows[i].geometry) << rows[i].name;
    // Only the position of the label and the bar is fixed here, not their size.
    EXPECT_EQ(splash.lbProgress->pos(), QPoint(7, 62));
    EXPECT_EQ(splash.pbLoading->pos(), QPoint(125, 58));
    EXPECT_EQ(splash.size(), QSize(400, 80)) << "as large as the splash picture";
    EXPECT_EQ(splash.lbProgress->text(), QStringLiteral("Initialization..."));
    EXPECT_FALSE(splash.pbLoading->Animated());
    EXPECT_EQ(splash.pbLoading->BackColor(), QColor(0x3A, 0x8A, 0x00));
    EXPECT_EQ(splash.pbLoading->BarColor(), QColor(Qt::white));
    EXPECT_EQ(splash.pbLoading->Position(), 0);
    EXPECT_FALSE(splash.lbProgress->font().bold()) << "plain white Tahoma";
    EXPECT_EQ(splash.lbProgress->palette().color(QPalette::WindowText), QColor(Qt::white));
    SetProgramFolder("");
}
