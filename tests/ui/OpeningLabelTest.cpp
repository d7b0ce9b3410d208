// The named opening under the move number: it follows the moves of a game, an undo and
// the menu, in the language's texts.
#include <gtest/gtest.h>

#include <QLabel>

#include "MainWindow.h"
#include "WindowFixture.h"

namespace {

class OpeningLabelTest : public TWindowTest {
protected:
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
    EXPECT_EQ(w->lbOpening->text(), QString());
    Click("f5");
    EXPECT_EQ(w->lbOpening->text(), QString()) << "one move names nothing";
    Click("d6");
    // No text for the key in the language: the name as players use it.
    EXPECT_EQ(w->lbOpening->text(), QStringLiteral("Opening: Perpendicular Opening"));
    for (const char* sq : {"c3", "d3", "c4"}) Click(sq);
    EXPECT_EQ(w->lbOpening->text(), QStringLiteral("Opening: Tygrys"));
    Click("f4");
    EXPECT_EQ(w->lbOpening->text(), QStringLiteral("Opening: Tygrys")) << "no name of its own";
    Key(Qt::Key_Z, Qt::ControlModifier);
    FinishAnimations();
    Key(Qt::Key_Z, Qt::ControlModifier);
    FinishAnimations();
    EXPECT_EQ(w->lbOpening->text(), QStringLiteral("Opening: Perpendicular Opening"))
        << "after taking back c4 and d3";
    if (const char* shot = std::getenv("QUORVEL_OPENING_SHOT")) w->grab().save(shot);
}
