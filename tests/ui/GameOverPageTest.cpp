// The result page, the save page and the archive they write.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <cerrno>
#include <cstring>
#include <optional>

#include "ArchiveCtrl.h"
#include "EditPosition.h"
#include "FlatControls.h"
#include "GameTypes.h"
#include "PageClose.h"
#include "PagesFixture.h"
#include "pages/GameOverPage.h"
#include "pages/OwnerDrawnCombo.h"
#include "pages/SavePage.h"

namespace {

// Language texts whose placeholders show in the result.
void SetResultTexts() {
    // POINTS0 to POINTSELSE get four different words, so an expected summary shows which plural
    // form each number picked: 0 gives "zero", 1 gives "one", 2, 33 and 64 give "few", 17, 31 and
    // 40 give "many".
    SetLanguageLines({"SUMMARY=Summary", "BLACKPOINTS=Black %d %s", "WHITEPOINTS=White %d %s",
                      "WINNERIS=Winner: %s", "BLACKADV=Black by %d %s", "WHITEADV=White by %d %s",
                      "DRAW=Draw", "POINTS0=zero", "POINTS1=one", "POINTS2-4=few",
                      "POINTSELSE=many", "PLAYERCOMP=Computer", "GAMETIME=Time"});
}

// Fills the board in row-major order, black first. The index runs on through both loops, so 40 and
// 24 put black on 0 to 39 and white on 40 to 63. The two counts together must not exceed 64; a
// smaller sum leaves the remaining squares empty. Only the discs change, so the rest of the
// position, such as its move order, stays as it was.
void SetBoard(TGame& game, int black, int white) {
    EditPosition(game, [](TPosition& pos) { pos.FBoard.Clear(); });
    int i = 0;
    for (int n = 0; n < black; ++n)
        EditPosition(game,
                     [&](TPosition& pos) { pos.FBoard[TSquare::FromRowMajor(i++)] = kBlack; });
    for (int n = 0; n < white; ++n)
        EditPosition(game,
                     [&](TPosition& pos) { pos.FBoard[TSquare::FromRowMajor(i++)] = kWhite; });
}

// A finished game and the texts expected for it. The winner is handed over as its own value and
// not worked out from the counts, so a new row has to keep the two in agreement. Rows are filled
// by position, which makes the order of the fields matter.
struct TResultRow {
    const char* name;
    int black, white;
    TPlayerKind blackKind, whiteKind;
    TSide winner;
    const char* headline;
    const char* summary;
    const char* cup;
    bool applause;
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const TResultRow& row, std::ostream* os) { *os << row.name; }

// The language texts outlive a single test, so they are set before each row and cleared after it;
// otherwise the placeholder words would show up in later tests.
class GameOverText : public ::testing::TestWithParam<TResultRow> {
protected:
    void SetUp() override { SetResultTexts(); }
    void TearDown() override { ClearLanguageTexts(); }
};

}  // namespace

TEST_P(GameOverText, HeadlineSummaryCupAndApplause) {
    const TResultRow& row = GetParam();
    TGame game;
    game.FBlack.Kind = row.blackKind;
    game.FWhite.Kind = row.whiteKind;
    game.FBlack.Name = Utf8ToCp1250Text("Ala");
    game.FWhite.Name = Utf8ToCp1250Text("Ola");
    // In milliseconds: 3600000 for the hour, 120000 for two minutes and 3000 for three seconds.
    game.FGameTime = 3723000;  // 1:02:03
    SetBoard(game, row.black, row.white);
    const TGameOverText text = BuildGameOverText(game, row.winner);
    // Comparing CP1250 bytes makes the line breaks count too: the summary has to use "\r\n"
    // throughout.
    EXPECT_EQ(text.Headline.LossyCp1250().Bytes(), row.headline);
    EXPECT_EQ(text.Summary.LossyCp1250().Bytes(), row.summary);
    EXPECT_EQ(text.Cup, row.cup);
    EXPECT_EQ(text.Applause, row.applause);
}

// The rows cover how the winner is named: a local player by name, the computer by the PLAYERCOMP
// text even though its Name is "Ola" or "Ala", a remote player with "@" in front. Applause is
// expected just where a local player wins. A draw keeps the margin's line but leaves it empty
// after the indent.
INSTANTIATE_TEST_SUITE_P(
    Results, GameOverText,
    ::testing::Values(
        TResultRow{"BlackWinsAll", 64, 0, kLocal, kComputer, kBlack, "Winner: Ala",
                   "Summary:\r\n  Black 64 few\r\n  White 0 zero\r\n  Black by 64 few\r\n\r\n  "
                   "Time:  01:02:03",
                   "cup_black", true},
        TResultRow{"NarrowWhiteWin", 31, 33, kComputer, kLocal, kWhite, "Winner: Ola",
                   "Summary:\r\n  Black 31 many\r\n  White 33 few\r\n  White by 2 few\r\n\r\n  "
                   "Time:  01:02:03",
                   "cup_white", true},
        TResultRow{"DrawHasNoMargin", 32, 32, kLocal, kLocal, kNone, "Draw!",
                   "Summary:\r\n  Black 32 few\r\n  White 32 few\r\n  \r\n\r\n  Time:  01:02:03",
                   "cup_draw", false},
        TResultRow{"ComputerBeatsPerson", 40, 1, kComputer, kLocal, kBlack, "Winner: Computer",
                   "Summary:\r\n  Black 40 many\r\n  White 1 one\r\n  Black by 39 many\r\n\r\n  "
                   "Time:  01:02:03",
                   "cup_black", false},
        TResultRow{"RemoteWinnerShownWithAt", 3, 20, kLocal, kRemote, kWhite, "Winner: @Ola",
                   "Summary:\r\n  Black 3 few\r\n  White 20 many\r\n  White by 17 many\r\n\r\n  "
                   "Time:  01:02:03",
                   "cup_white", false}),
    [](const ::testing::TestParamInfo<TResultRow>& info) { return std::string(info.param.name); });

namespace {

// Takes a finished game, won by a local black player against the computer, through the result page
// and, if the chosen mode leads there, the save page. The name with "Ł" checks the conversion
// between Unicode and CP1250 on the way to the archive.
class SaveFlow : public PopupPagesTest {
protected:
    void SetUp() override {
        PopupPagesTest::SetUp();
        SetResultTexts();
        TGame& g = host.game;
        g.FBlack.Kind = kLocal;
        g.FBlack.Name = Utf8ToCp1250Text("Łucja");
        g.FWhite.Kind = kComputer;
        g.FWhite.Name = Utf8ToCp1250Text("ignored");
        g.FSoundAvailable = true;
        g.NewBoard();
        g.FGameStart = 45000.5;
        g.FGameTime = 61000;
        // Comes after NewBoard, because it replaces the squares set up there while keeping the
        // move order that the stored record is compared with.
        SetBoard(g, 40, 24);
    }
    // Shows the result page, picks `mode`, presses OK, then runs `onSavePage`.
    int RunResult(int mode, std::function<void(TSavePage&)> onSavePage) {
        // Queued before the page is opened, since ResultWhenClosed below returns only with the
        // popup's final result. A callback that is given the save page must therefore close it,
        // with OK or Escape.
        WhenShown([this, mode, onSavePage] {
            auto* page = popup->PageAs<TGameOverPage>(TPageId::GameOver);
            // The mode serves directly as the row of the list, so the sgm constants and the order
            // of the items have to match.
            page->cbSave->setCurrentIndex(mode);
            popup->btOKClick();
            // OK either closes the popup or turns it to the save page; the callback runs in the
            // second case only.
            if (popup->IsModal() && popup->CurrentPage() == TPageId::SaveGame)
                onSavePage(*popup->PageAs<TSavePage>(TPageId::SaveGame));
        });
        return ResultWhenClosed([&](auto then) { popup->ShowGameOver(kBlack, then); });
    }
};

// Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. After a
// failed read the callers' checks on the record count still stop the test.
std::vector<TArchiveRecord> Records(const std::string& path) {
    std::vector<TArchiveRecord> records;
    EXPECT_TRUE(ReadArchive(path, records).Ok);
    return records;
}

}  // namespace

TEST_F(SaveFlow, ResultPageShowsTheGameAndApplauds) {
    // Starts from a different page, so that the page noted during the applause can be GameOver
    // only if the popup has switched by then.
    popup->SetPage(TPageId::NewGame);
    std::optional<TPageId> pageAtApplause;
    host.OnClap = [&] { pageAtApplause = popup->CurrentPage(); };
    WhenShown([this] {
        auto* page = popup->PageAs<TGameOverPage>(TPageId::GameOver);
        EXPECT_EQ(page->lbResult->text(), QString::fromUtf8("Winner: Łucja"));
        // The label has plain "\n" where the built summary has "\r\n".
        EXPECT_TRUE(
            page->lbResultComment->text().startsWith(QStringLiteral("Summary:\n  Black 40 many")));
        // Plain text keeps a player's name that looks like markup from being rendered as rich
        // text.
        EXPECT_EQ(page->lbResult->textFormat(), Qt::PlainText);
        EXPECT_EQ(page->cbSave->currentIndex(), 0);
        Press(Qt::Key_Escape);
    });
    EXPECT_EQ(ResultWhenClosed([&](auto then) { popup->ShowGameOver(kBlack, then); }), mrCancel);
    EXPECT_EQ(host.Claps, 1);
    EXPECT_EQ(pageAtApplause, TPageId::GameOver);  // the result page is current before it is filled
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ArchivePath())));
}

namespace {

struct TCupRow {
    const char* name;
    TSide winner;
    int black, white;
    QSize cup;  // each cup of the board graphics has its own size
};

void PrintTo(const TCupRow& row, std::ostream* os) { *os << row.name; }

// PopupPagesTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class ResultCup : public PopupPagesTest, public ::testing::WithParamInterface<TCupRow> {};

}  // namespace

TEST_P(ResultCup, ComesFromTheBoardGraphics) {
    const TCupRow& row = GetParam();
    TG32ImageList graphics;
    const std::pair<const char*, QSize> cups[] = {
        {"cup_black", {30, 40}}, {"cup_white", {31, 41}}, {"cup_draw", {32, 42}}};
    for (const auto& [name, size] : cups) {
        TBitmap32 pixels(size.width(), size.height());
        pixels.Clear(Color32(200, 160, 40));
        TPictureCollectionItem& item = graphics.Items.Add();
        item.SetName(name);
        item.Picture.AssignPixels(pixels);
    }
    // The host only borrows this local list; the pointer is set back to null before the list goes
    // out of scope.
    host.graphics = &graphics;
    SetBoard(host.game, row.black, row.white);
    auto* page = popup->PageAs<TGameOverPage>(TPageId::GameOver);
    ASSERT_NE(page, nullptr);
    page->SetResult(row.winner);
    EXPECT_EQ(page->imCupWinner->size(), row.cup);
    EXPECT_EQ(page->imCupWinner->pixmap().size(), row.cup);
    // Without the board graphics the place stays empty.
    host.graphics = nullptr;
    // The same page is filled a second time, so the cup from the first call must be removed, not
    // merely left unset.
    page->SetResult(row.winner);
    EXPECT_EQ(page->imCupWinner->size(), QSize(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Winners, ResultCup,
                         ::testing::Values(TCupRow{"BlackWins", kBlack, 40, 24, {30, 40}},
                                           TCupRow{"WhiteWins", kWhite, 20, 44, {31, 41}},
                                           TCupRow{"Draw", kNone, 32, 32, {32, 42}}),
                         [](const ::testing::TestParamInfo<TCupRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SaveFlow, SaveGameStoresOnceAndOffersDontSaveNext) {
    // One record already there, with a category offered again.
    TArchiveRecord old;
    old.Category = "Turniej";
    ASSERT_TRUE(AppendToArchive(ArchivePath(), old).Ok);
    const int result = RunResult(sgmSaveThis, [this](TSavePage& save) {
        EXPECT_EQ(save.edSaveNameBlack->text(), QString::fromUtf8("Łucja"));
        // The computer's name comes from the language text; the "ignored" stored in the player is
        // not used.
        EXPECT_EQ(save.edSaveNameWhite->text(), QStringLiteral("Computer"));
        ASSERT_EQ(save.cbSaveCategory->count(), 1);
        EXPECT_EQ(save.cbSaveCategory->itemText(0), QStringLiteral("Turniej"));
        // Known categories are offered in the list, but none is chosen in advance.
        EXPECT_TRUE(save.cbSaveCategory->currentText().isEmpty());
        save.edSaveComment->setPlainText(QStringLiteral("first line\nsecond line"));
        save.cbSaveCategory->setEditText(QStringLiteral("Towarzyska partia z bardzo długą nazwą"));
        popup->btOKClick();
    });
    EXPECT_EQ(result, mrOk);
    // Saving this one game is not remembered as a habit: the stored mode falls back to sgmNever,
    // unlike sgmAlways, which stays.
    EXPECT_EQ(host.game.Settings().FSaveGameMode, sgmNever);
    const auto records = Records(ArchivePath());
    ASSERT_EQ(records.size(), 2u);
    const TArchiveRecord& r = records[1];
    EXPECT_EQ(r.BlackName.Bytes(), Utf8ToCp1250("Łucja"));
    EXPECT_EQ(r.WhiteName.Bytes(), "Computer");
    EXPECT_EQ(r.Comment.Bytes(), "first line\r\nsecond line");
    // The category is cut to 30 characters. "Towarzyska partia z bardzo " takes 27 and "dłu" the
    // last three; "ł" is a single byte in CP1250, so the cut does not split it.
    EXPECT_EQ(r.Category.Bytes(), Utf8ToCp1250("Towarzyska partia z bardzo dłu"));
    EXPECT_EQ(r.MoveOrder, host.game.Position().FMoveOrder);
    EXPECT_EQ(r.Duration, 61000);
    EXPECT_DOUBLE_EQ(r.Start, 45000.5);
}

TEST_F(SaveFlow, AlwaysSaveStaysAndEscapeOnTheSavePageStoresNothing) {
    // The mode is stored when OK is pressed on the result page, so Escape on the save page cancels
    // the saving but not the choice.
    const int result = RunResult(sgmAlways, [this](TSavePage&) { Press(Qt::Key_Escape); });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(host.game.Settings().FSaveGameMode, sgmAlways);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ArchivePath())));
    // The next result page offers "Always save game" again.
    WhenShown([this] {
        EXPECT_EQ(popup->PageAs<TGameOverPage>(TPageId::GameOver)->cbSave->currentIndex(),
                  sgmAlways);
        Press(Qt::Key_Escape);
    });
    ResultWhenClosed([&](auto then) { popup->ShowGameOver(kBlack, then); });
}

TEST_F(SaveFlow, DontSaveClosesWithOk) {
    host.game.Settings().FSaveGameMode = 7;  // a stored mode beyond the list selects the first item
    // The callback fails the test if the save page opens at all; OK on the result page has to
    // close the popup by itself.
    EXPECT_EQ(RunResult(sgmNever, [](TSavePage&) { ADD_FAILURE() << "no save page"; }), mrOk);
    EXPECT_EQ(host.game.Settings().FSaveGameMode, sgmNever);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ArchivePath())));
}

TEST_F(SaveFlow, FailedWriteWarnsWithTheSystemErrorAndKeepsTheSavePage) {
    // A folder where the archive should be: neither reading nor writing can work.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(ArchivePath())));
    SetLanguageText("SAVEFAILED", "Not saved: %s");
    std::vector<QString> reported;
    std::optional<TPageId> pageAfterFailure;
    QString commentAfterFailure;
    const int result = RunResult(sgmSaveThis, [&](TSavePage& save) {
        // Collects the message in the test, where its text and the number of reports can be
        // checked.
        save.SetErrorReporter([&](const QString& message) { reported.push_back(message); });
        save.edSaveComment->setPlainText(QStringLiteral("keep me"));
        popup->btOKClick();
        // Read straight after the failed OK and before Escape, while the page must still be open
        // with the typed comment for another try.
        pageAfterFailure = popup->CurrentPage();
        commentAfterFailure = save.edSaveComment->toPlainText();
        Press(Qt::Key_Escape);
    });
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(reported.size(), 1u);
    // Opening a folder for writing fails with EISDIR; strerror supplies the wording, so the test
    // does not depend on the system's exact text.
    EXPECT_EQ(reported[0],
              QStringLiteral("Not saved: ") + QString::fromUtf8(std::strerror(EISDIR)));
    EXPECT_EQ(pageAfterFailure, TPageId::SaveGame);
    EXPECT_EQ(commentAfterFailure, QStringLiteral("keep me"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(ArchivePath())).isDir());
}

TEST_F(SaveFlow, CommentIsCutAtWhatTheRecordHolds) {
    RunResult(sgmSaveThis, [this](TSavePage& save) {
        // 200 characters, a line break (two stored characters), then 100 more.
        save.edSaveComment->setPlainText(QString(200, QLatin1Char('a')) + QLatin1Char('\n') +
                                         QString(100, QLatin1Char('b')));
        popup->btOKClick();
    });
    const auto records = Records(ArchivePath());
    ASSERT_EQ(records.size(), 1u);
    // 200 letters, 2 bytes for the line break and 53 more letters make 255 bytes. The limit
    // applies after "\n" has become "\r\n"; counted before that, 54 of the second letters would
    // fit.
    EXPECT_EQ(records[0].Comment.Bytes(), std::string(200, 'a') + "\r\n" + std::string(53, 'b'));
}
