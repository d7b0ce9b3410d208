// The analysis page of a game: the graph of the evaluation with exact and estimated points
// and the mistakes circled by size, the list of mistakes, progress and Cancel while the
// source works, a click that leads to the position in the replay, and the way in from the
// result page and back to it.
#include <QListWidget>
#include <QMouseEvent>

#include "AnalysisGraph.h"
#include "FakeAnalysisSource.h"
#include "FlatControls.h"
#include "PageClose.h"
#include "PagesFixture.h"
#include "RandomGame.h"
#include "pages/AnalysisPage.h"
#include "pages/GameOverPage.h"
#include "pages/ListPageParts.h"
#include "pages/PageText.h"

namespace {

class AnalysisPageTest : public PopupPagesTest {
protected:
    void BeforePopup() override {
        SetLanguageLines({"ANALYSISPROGRESS=Position %d of %d", "ANALYSISCANCELLED=Cancelled.",
                          "ANALYSISDECLINED=%s declined move %d.",
                          "ANALYSISUNSUPPORTED=%s cannot analyse.", "ANALYSISBLACK=Black",
                          "ANALYSISWHITE=White",
                          "ANALYSISMISTAKE=%d. %s: %s %s, better %s %s, loses %d",
                          "ANALYSISSUMMARY=Black %d (%d), white %d (%d)"});
        host.analysis = &source;
    }
    void SetUp() override {
        PopupPagesTest::SetUp();
        ASSERT_NE(popup, nullptr);
        page = popup->PageAs<TAnalysisPage>(TPageId::Analysis);
        ASSERT_NE(page, nullptr);
        game = PlayRandomMoves(1, 77);
        request.Game = game.List;
        request.BlackName = "Ala";
        request.WhiteName = "Computer";
    }
    void Click(QWidget* w, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    int Moves() const { return int(game.List.Moves.size()); }

    TFakeAnalysisSource source;
    TAnalysisPage* page = nullptr;
    TRandomGame game;
    TReplayRequest request;
};

QColor PixelNear(const QImage& img, QPointF at, int radius, const QColor& wanted) {
    // The pixel closest in colour to `wanted` within `radius` of `at`.
    QColor best;
    int bestDistance = 1 << 30;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QColor c = img.pixelColor(int(at.x()) + dx, int(at.y()) + dy);
            const int d = std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
                          std::abs(c.blue() - wanted.blue());
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
    return best;
}

int Distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

}  // namespace

TEST_F(AnalysisPageTest, ProgressThenGraphAndMistakesOfTheAnalysis) {
    page->Prepare(request, std::nullopt);
    EXPECT_EQ(source.GameRequests, 1);
    EXPECT_EQ(source.Game, game.List);
    EXPECT_TRUE(page->Running());
    EXPECT_FALSE(page->pbProgress->isHidden());
    EXPECT_FALSE(page->btAnalysisCancel->isHidden());
    // The moves judged so far: the bar, the text and the graph follow.
    source.Report(MadeUpAnalysis(game.List, 15));
    EXPECT_EQ(page->pbProgress->Position(), 15 * 100 / Moves());
    EXPECT_EQ(page->Info().LossyCp1250().Bytes(), "Position 15 of " + std::to_string(Moves()));
    EXPECT_TRUE(page->pbGraph->ValueAt(15).has_value());
    EXPECT_FALSE(page->pbGraph->ValueAt(16).has_value());

    const TAnalysedGame analysis = MadeUpAnalysis(game.List);
    source.Report(analysis);
    EXPECT_FALSE(page->Running());
    EXPECT_TRUE(page->pbProgress->isHidden());
    EXPECT_TRUE(page->btAnalysisCancel->isHidden());

    // The graph: one point per position, from black's view, exact where the analysis is.
    TAnalysisGraph& graph = *page->pbGraph;
    ASSERT_EQ(graph.Steps(), Moves());
    for (const TAnalysedMove& m : analysis.Moves) {
        ASSERT_EQ(graph.ValueAt(m.Number), m.Side == kBlack ? m.Value : -m.Value);
        EXPECT_EQ(graph.ExactAt(m.Number), m.Exact) << m.Number;
    }
    EXPECT_EQ(graph.ValueAt(0), analysis.Moves[0].Best) << "black's best at the start";

    // What is drawn: the points in the ink (an exact one filled, an estimate hollow), and
    // each mistake circled in the colour of its size.
    graph.resize(370, 116);
    const QImage img = graph.grab().toImage();
    const QColor ink = WinColor(kInkGrey);
    EXPECT_LT(
        Distance(img.pixelColor(graph.PointOf(Moves(), *graph.ValueAt(Moves())).toPoint()), ink),
        60)
        << "an exact point is filled";
    EXPECT_GT(Distance(img.pixelColor(graph.PointOf(2, *graph.ValueAt(2)).toPoint()), ink), 200)
        << "an estimate is a ring";
    for (const auto& [number, size] :
         {std::pair{5, TMistakeSize::Small}, std::pair{10, TMistakeSize::Medium},
          std::pair{20, TMistakeSize::Large}}) {
        const QColor wanted = TAnalysisGraph::MistakeColor(size);
        const QPointF at = graph.PointOf(number, *graph.ValueAt(number));
        EXPECT_LT(Distance(PixelNear(img, at, 7, wanted), wanted), 40) << "move " << number;
    }
    // No mistake mark where there is none.
    const QColor red = TAnalysisGraph::MistakeColor(TMistakeSize::Large);
    EXPECT_GT(Distance(PixelNear(img, graph.PointOf(30, *graph.ValueAt(30)), 7, red), red), 80);

    // The list: the three mistakes in game order, each with its squares, values and loss.
    ASSERT_EQ(page->Mistakes().size(), 3u);
    ASSERT_EQ(page->lbMistakes->count(), 3);
    const TAnalysedMove& big = analysis.Moves[19];
    const std::string side = big.Side == kBlack ? "Black" : "White";
    EXPECT_EQ(ToCp1250Text(page->lbMistakes->item(2)->text()).Bytes(),
              "20. " + side + ": " + SquareName(big.Played) + " " + ValueText(big.Value) +
                  ", better A2 " + ValueText(big.Best) + ", loses 20");
    EXPECT_EQ(page->lbMistakes->item(0)->text().left(3), QStringLiteral("5. "));
    EXPECT_EQ(page->lbMistakes->item(1)->text().left(4), QStringLiteral("10. "));
    // The summary counts each side's mistakes and discs.
    int count[3] = {}, lost[3] = {};
    for (const TAnalysedMove& m : page->Mistakes()) {
        ++count[SideByte(m.Side)];
        lost[SideByte(m.Side)] += m.Loss();
    }
    EXPECT_EQ(page->Info().LossyCp1250().Bytes(),
              "Black " + std::to_string(count[SideByte(kBlack)]) + " (" +
                  std::to_string(lost[SideByte(kBlack)]) + "), white " +
                  std::to_string(count[SideByte(kWhite)]) + " (" +
                  std::to_string(lost[SideByte(kWhite)]) + ")");
    // Choosing a row marks its move on the graph.
    page->lbMistakes->setCurrentRow(1);
    EXPECT_EQ(graph.MarkedStep(), 10);

    // The same game again shows what is known without asking anew.
    page->Prepare(request, std::nullopt);
    EXPECT_EQ(source.GameRequests, 1);
    EXPECT_EQ(page->lbMistakes->count(), 3);
}

TEST_F(AnalysisPageTest, AClickOnTheGraphOrAMistakeLeadsToThatPosition) {
    page->Prepare(request, std::nullopt);
    source.Report(MadeUpAnalysis(game.List));
    TAnalysisGraph& graph = *page->pbGraph;

    // The graph: the position nearest to the click.
    for (int step : {0, 17, Moves()}) {
        SCOPED_TRACE(step);
        popup->SetPage(TPageId::Analysis);
        WhenShown([&] {
            const QPointF at = graph.PointOf(step, 0);
            Click(&graph, QPoint(int(std::lround(at.x())) + 1, 20));
        });
        EXPECT_EQ(OpenAndWait(), mrOk);
        const auto jump = page->TakeJump();
        ASSERT_TRUE(jump.has_value());
        EXPECT_EQ(jump->Step, step);
        EXPECT_EQ(jump->Game.Game, game.List);
        EXPECT_EQ(jump->Game.BlackName.Bytes(), "Ala");
        EXPECT_FALSE(page->TakeJump().has_value()) << "taken once";
    }
    // A mistake: the position in which it was played.
    popup->SetPage(TPageId::Analysis);
    WhenShown([&] {
        QListWidget& list = *page->lbMistakes;
        Click(list.viewport(), list.visualItemRect(list.item(1)).center());
    });
    EXPECT_EQ(OpenAndWait(), mrOk);
    const auto jump = TakeAnalysisJump(*popup);
    ASSERT_TRUE(jump.has_value());
    EXPECT_EQ(jump->Step, 9);
    // OK closes without a position.
    popup->SetPage(TPageId::Analysis);
    WhenShown([&] { popup->btOKClick(); });
    OpenAndWait();
    EXPECT_FALSE(page->TakeJump().has_value());
}

TEST_F(AnalysisPageTest, CancelStopsTheAnalysisAndALateAnswerIsIgnored) {
    page->Prepare(request, std::nullopt);
    source.Report(MadeUpAnalysis(game.List, 3));
    popup->SetPage(TPageId::Analysis);
    WhenShown([&] {
        page->btAnalysisCancel->click();
        EXPECT_EQ(popup->CurrentPage(), TPageId::Analysis) << "the page stays";
        popup->btOKClick();
    });
    OpenAndWait();
    EXPECT_EQ(source.Cancels, 1);
    EXPECT_FALSE(page->Running());
    EXPECT_EQ(page->Info().LossyCp1250().Bytes(), "Cancelled.");
    EXPECT_TRUE(page->pbProgress->isHidden());
    EXPECT_TRUE(page->pbGraph->ValueAt(3).has_value()) << "what was judged stays";
    source.ReportLate(MadeUpAnalysis(game.List));
    EXPECT_EQ(page->Info().LossyCp1250().Bytes(), "Cancelled.");
    EXPECT_EQ(page->lbMistakes->count(), 0);
    EXPECT_FALSE(page->pbGraph->ValueAt(5).has_value());
    // Opened again, it starts anew.
    page->Prepare(request, std::nullopt);
    EXPECT_EQ(source.GameRequests, 2);
    // Leaving the page while it runs cancels too.
    popup->SetPage(TPageId::Analysis);
    WhenShown([&] { popup->btOKClick(); });
    OpenAndWait();
    EXPECT_EQ(source.Cancels, 2);
}

TEST_F(AnalysisPageTest, AModuleWithoutMoveValuesIsSaidPlainly) {
    page->Prepare(request, std::nullopt);
    TAnalysedGame none;
    none.End = TAnalysisEnd::CannotAnalyse;
    source.Report(none);
    EXPECT_EQ(page->Info().LossyCp1250().Bytes(), "fake.qai cannot analyse.");
    EXPECT_EQ(page->lbMistakes->count(), 0);
    EXPECT_EQ(page->lbAnalysisInfo->palette().color(QPalette::WindowText), WinColor(kProblemText));
    // Not kept: the next opening asks again (another module may have been chosen).
    page->Prepare(request, std::nullopt);
    EXPECT_EQ(source.GameRequests, 2);
    // A failure names the move the module stopped at.
    TAnalysedGame declined = MadeUpAnalysis(game.List, 7);
    declined.End = TAnalysisEnd::Declined;
    declined.FailedMove = 8;
    source.Report(declined);
    EXPECT_EQ(page->Info().LossyCp1250().Bytes(), "fake.qai declined move 8.");
    EXPECT_EQ(page->lbMistakes->count(), 1) << "the mistakes before it stay";
}

// The module's file name is UTF-8 on disk; the message shows it as the texts are shown.
TEST(AnalysisEndText, NamesTheModuleFileInTheTextsEncoding) {
    ClearLanguageTexts();
    SetLanguageText("ANALYSISFAILED", Utf8ToCp1250Text("Moduł %s zawiódł."));
    EXPECT_EQ(AnalysisEndText(TAnalysisEnd::ModuleFailed, "żółw.qai", 0).Utf8(),
              "Moduł żółw.qai zawiódł.");
    EXPECT_TRUE(AnalysisEndText(TAnalysisEnd::Complete, "żółw.qai", 0).empty());
    ClearLanguageTexts();
}

TEST_F(AnalysisPageTest, FromTheResultPageAndBackOrOnToTheReplay) {
    TGame& g = host.game;
    g.SetPosition(game.Positions.back());
    g.FBlack.Name = Utf8ToCp1250Text("Ala");
    g.FWhite.Kind = kComputer;
    g.Settings().FSaveGameMode = 0;  // don't save
    auto* result = popup->PageAs<TGameOverPage>(TPageId::GameOver);
    ASSERT_NE(result, nullptr);
    WhenShown([&] {
        result->btAnalysis->click();
        ASSERT_EQ(popup->CurrentPage(), TPageId::Analysis);
        EXPECT_EQ(source.Game, game.List);
        source.Report(MadeUpAnalysis(game.List));
        popup->btOKClick();
        EXPECT_EQ(popup->CurrentPage(), TPageId::GameOver) << "OK leads back to the result";
        result->btAnalysis->click();
        EXPECT_EQ(source.GameRequests, 1) << "the same game's analysis is kept";
        page->ChooseStep(12);
    });
    EXPECT_EQ(ResultWhenClosed([&](auto then) { popup->ShowGameOver(kBlack, then); }), mrOk);
    const auto jump = page->TakeJump();
    ASSERT_TRUE(jump.has_value());
    EXPECT_EQ(jump->Step, 12);
    EXPECT_EQ(jump->Game.BlackName.Bytes(), "Ala");
}
