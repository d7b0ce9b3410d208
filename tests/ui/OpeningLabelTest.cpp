// The named opening under the move number: it follows the moves of a game, an undo and
// the menu, in the language's texts.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include "MainWindow.h"
#include "ReplayPanel.h"
#include "WindowFixture.h"
#include "pages/ReplayRequest.h"

namespace {

class OpeningLabelTest : public TWindowTest {
protected:
    // The whole line; the label shows it on one line, cut with an ellipsis where longer.
    QString Line() {
        const QLabel* label = w->findChild<QLabel*>("lbOpening");
        const QString shown = label->text(), whole = label->toolTip();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());
        if (shown != whole) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
        }
        return whole;
    }
    void Click(const char* square) {
        const int col = square[0] - 'a', row = square[1] - '1';
        w->Display32MouseDown(col * 43 + 20, row * 43 + 20, true);
        FinishAnimations();
    }
};

}  // namespace

TEST_F(OpeningLabelTest, ShowsTheLongestOpeningTheGameReached) {
    SetLanguageText("OPENING", "Opening: %s");
    SetLanguageText("OPENING-TIGER", "Tygrys");
    w->show();
    StartGame(kLocal);
    EXPECT_EQ(Line(), QString());
    Click("f5");
    EXPECT_EQ(Line(), QString()) << "one move names nothing";
    Click("d6");
    // No text for the key in the language: the name as players use it.
    EXPECT_EQ(Line(), QStringLiteral("Opening: Perpendicular Opening"));
    for (const char* sq : {"c3", "d3", "c4"}) Click(sq);
    EXPECT_EQ(Line(), QStringLiteral("Opening: Tygrys"));
    Click("f4");
    EXPECT_EQ(Line(), QStringLiteral("Opening: Tygrys")) << "no name of its own";
    Key(Qt::Key_Z, Qt::ControlModifier);
    FinishAnimations();
    Key(Qt::Key_Z, Qt::ControlModifier);
    FinishAnimations();
    EXPECT_EQ(Line(), QStringLiteral("Opening: Perpendicular Opening"))
        << "after taking back c4 and d3";
    if (const char* shot = std::getenv("QUORVEL_OPENING_SHOT")) w->grab().save(shot);
}

TEST_F(OpeningLabelTest, FollowsTheReplayStepByStep) {
    SetLanguageText("OPENING", "Opening: %s");
    w->show();
    // The Buffalo from the mirrored start, then a move of no name of its own.
    TReplayRequest request;
    request.Game.Variant = 1;
    for (const char* sq : {"c5", "c6", "d6", "c4", "f3", "f6"})
        request.Game.Moves.push_back(TSquare{sq[0] - 'a', sq[1] - '1'});
    w->Helpers().Replay().Start(request);
    const char* expected[] = {
        "", "", "Diagonal Opening", "Diagonal Opening", "Diagonal Opening", "Buffalo", "Buffalo"};
    for (int step = 0; step <= 6; ++step) {
        FinishAnimations();
        ASSERT_EQ(w->Helpers().Replay().Step(), step);
        const QString want = *expected[step]
                                 ? QStringLiteral("Opening: ") + QString::fromLatin1(expected[step])
                                 : QString();
        EXPECT_EQ(Line(), want) << "step " << step;
        Key(Qt::Key_Right);
    }
    Key(Qt::Key_Home);
    FinishAnimations();
    EXPECT_EQ(Line(), QString());
}
