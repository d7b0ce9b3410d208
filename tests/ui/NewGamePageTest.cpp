// The new-game page and the warning page of the popup, opened and answered.
#include <QLineEdit>
#include <optional>

#include "FlatControls.h"
#include "PagesFixture.h"
#include "pages/NewGamePage.h"
#include "pages/OwnerDrawnCombo.h"
#include "pages/WarningPage.h"

namespace {

// Runs the popup's new-game and warning pages and checks the choice, the modal result and the
// signals that come out. Apart from the name-length test, which uses the page without opening it,
// a test first queues its keys and checks with WhenShown and then makes the call that opens the
// popup and waits for its result. The queued part must therefore close the popup, and it stores
// what can be seen only while the page is up in locals that are checked after the wait. Kinds
// builds the starting choice, where index 1 is black, index 0 is white, and the kinds are 0 local,
// 1 computer and 2 remote.
TNewGameChoice Kinds(int black, int white) {
    TNewGameChoice c;
    c.Kind[1] = PlayerKindFromByte(uint8_t(black)).value();
    c.Kind[0] = PlayerKindFromByte(uint8_t(white)).value();
    c.Name[1] = Utf8ToCp1250Text("Ala");
    c.Name[0] = Utf8ToCp1250Text("Ola");
    return c;
}

struct TKindPair {
    // Also the suffix of the test's name, so it must be unique among the rows and hold only
    // characters that GoogleTest allows in a name.
    const char* name;
    int black, white;
    bool okShown;
    bool bothRemote() const { return black == 2 && white == 2; }
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const TKindPair& row, std::ostream* os) { *os << row.name; }

class NewGamePairs : public PopupPagesTest, public ::testing::WithParamInterface<TKindPair> {};

}  // namespace

TEST_P(NewGamePairs, OkShowsForEveryPairAndEnterConfirmsHostsOrRefuses) {
    const TKindPair& row = GetParam();
    auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
    ASSERT_NE(page, nullptr);
    // A list rather than a flag, so that the later comparison catches a repeated request as well
    // as a wrong side.
    std::vector<bool> hostRequests;
    QObject::connect(page, &TNewGamePage::hostRequested,
                     [&](bool blackRemote) { hostRequests.push_back(blackRemote); });
    TNewGameChoice choice = Kinds(row.black, row.white);
    bool okVisible = false;
    WhenShown([&] {
        // Read here because the popup has closed by the time NewGameAndWait returns.
        okVisible = popup->OkButton()->isVisible();
        // The name box of a local person, the level box of the computer, neither for a
        // remote person.
        EXPECT_EQ(page->edPlayerBlackName->isVisible(), row.black == 0);
        EXPECT_EQ(page->cbPlayerBlackLevel->isVisible(), row.black == 1);
        EXPECT_EQ(page->edPlayerWhiteName->isVisible(), row.white == 0);
        EXPECT_EQ(page->cbPlayerWhiteLevel->isVisible(), row.white == 1);
        // Enter closes the dialog only for a pair without a remote side; otherwise ModalResult is
        // still mrNone and the branch below has to end the wait.
        Press(Qt::Key_Return);
        if (popup->ModalResult() == mrNone) {
            // One remote side asks for hosting (the session would show the host page);
            // two are refused with a warning.
            EXPECT_EQ(popup->CurrentPage(), row.bothRemote() ? TPageId::Warning : TPageId::NewGame);
            // Closes whichever page is up, the new-game page or the warning, so that the wait ends
            // with mrCancel.
            Press(Qt::Key_Escape);
        }
    });
    const int result = NewGameAndWait(choice);
    EXPECT_EQ(okVisible, row.okShown);
    const bool remote = row.black == 2 || row.white == 2;
    // A pair without a remote side is confirmed by Enter.
    EXPECT_EQ(result, !remote ? mrOk : mrCancel);
    // Exactly one request, carrying whether black is the remote side: LocalRemote (0, 2) gives
    // {false}, RemoteLocal (2, 0) gives {true}.
    if (remote && !row.bothRemote()) EXPECT_EQ(hostRequests, std::vector<bool>{row.black == 2});
    else EXPECT_TRUE(hostRequests.empty());
}

// All nine pairs of the three kinds, in both orders, since black and white have their own boxes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NewGamePairs,
    ::testing::Values(TKindPair{"LocalLocal", 0, 0, true},
                      TKindPair{"ComputerComputer", 1, 1, true},
                      TKindPair{"LocalComputer", 0, 1, true},
                      TKindPair{"ComputerLocal", 1, 0, true}, TKindPair{"LocalRemote", 0, 2, true},
                      TKindPair{"RemoteLocal", 2, 0, true}, TKindPair{"RemoteRemote", 2, 2, true},
                      TKindPair{"ComputerRemote", 1, 2, true},
                      TKindPair{"RemoteComputer", 2, 1, true}),
    [](const ::testing::TestParamInfo<TKindPair>& info) { return std::string(info.param.name); });

TEST_F(PopupPagesTest, NewGameHandsTheBoxesBackOnOk) {
    TNewGameChoice choice = Kinds(0, 1);
    // Letters outside ASCII show that the name survives the way from CP1250 into the box and back.
    choice.Name[1] = Utf8ToCp1250Text("Żółw");
    choice.Level[0] = 2;
    auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
    WhenShown([&] {
        // A user's click on the kind box: computer for black shows its level box.
        page->cbPlayerBlackType->setCurrentIndex(1);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it by hand.
        emit page->cbPlayerBlackType->activated(1);
        EXPECT_TRUE(page->cbPlayerBlackLevel->isVisible());
        EXPECT_FALSE(page->edPlayerBlackName->isVisible());
        // Black's level is set while its box is showing, then black goes back to a local person.
        // The level must still come back as 1 although its box is hidden again.
        page->cbPlayerBlackLevel->setCurrentIndex(1);
        page->cbPlayerBlackType->setCurrentIndex(0);
        emit page->cbPlayerBlackType->activated(0);
        popup->btOKClick();
    });
    ASSERT_EQ(NewGameAndWait(choice), mrOk);
    // Black went from local to computer and back, so the kind ends where it began; white was not
    // touched and keeps kind and level.
    EXPECT_EQ(choice.Kind[1], kLocal);
    EXPECT_EQ(choice.Kind[0], kComputer);
    EXPECT_EQ(choice.Name[1], Utf8ToCp1250Text("Żółw"));
    EXPECT_EQ(choice.Level[0], 2);
    EXPECT_EQ(choice.Level[1], 1);
    EXPECT_GT(host.Clicks, 0);
}

TEST_F(PopupPagesTest, NameBoxesTakeFifteenCharacters) {
    auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
    TNewGameChoice choice = Kinds(0, 0);
    choice.Name[1] = Utf8ToCp1250Text("ABCDEFGHIJKLMNOPQRST");  // 20, as the settings may hold
    page->SetChoice(choice);
    // The first 15 of the 20 letters, A to O, are kept.
    EXPECT_EQ(page->Choice().Name[1].Bytes(), "ABCDEFGHIJKLMNO");
    page->edPlayerWhiteName->clear();
    // Typed one character at a time, so the limit is met in the middle of the input: ten digits
    // and a to e fit, f to j are dropped.
    for (char c : std::string("0123456789abcdefghij"))
        page->edPlayerWhiteName->insert(QString(QChar(c)));
    EXPECT_EQ(page->Choice().Name[0].Bytes(), "0123456789abcde");
}

TEST_F(PopupPagesTest, RemoteSideAsksForHostingAndAnnouncesTheLocalName) {
    auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
    std::vector<bool> hostRequests;
    QObject::connect(page, &TNewGamePage::hostRequested,
                     [&](bool blackRemote) { hostRequests.push_back(blackRemote); });
    TNewGameChoice choice = Kinds(0, 2);
    choice.Name[1] = Utf8ToCp1250Text("Host player with a long name");
    // Stays empty if the queued part never runs, so the comparison with NewGame then fails instead
    // of passing by a default value.
    std::optional<TPageId> pageAfterOk;
    WhenShown([&] {
        popup->btOKClick();
        pageAfterOk = popup->CurrentPage();
        // OK has only sent the request and left the dialog modal, so the test must end the wait
        // itself.
        popup->CloseModal(mrCancel);
    });
    EXPECT_EQ(NewGameAndWait(choice), mrCancel);
    // The dialog stays open for the host page; nothing closed it with OK.
    EXPECT_EQ(pageAfterOk, TPageId::NewGame);
    EXPECT_EQ(hostRequests, std::vector<bool>{false});
    // The local side's name is the one lookup replies announce.
    EXPECT_EQ(host.game.FAnnouncedName.Bytes(), "Host player wit");
}

TEST_F(PopupPagesTest, TwoRemoteSidesAreRefusedWithAWarning) {
    // Sets the text under the key, so the expected message does not depend on a language file.
    SetLanguageText("BOTHREMOTE", "one side must play here");
    auto* page = popup->PageAs<TNewGamePage>(TPageId::NewGame);
    int hostRequests = 0;
    QObject::connect(page, &TNewGamePage::hostRequested, [&] { ++hostRequests; });
    TNewGameChoice choice = Kinds(2, 2);
    std::string message;
    WhenShown([&] {
        popup->btOKClick();
        // Read between the two OK clicks: the first brings up the warning, the second answers it
        // and closes the popup with mrCancel.
        message = popup->PageAs<TWarningPage>(TPageId::Warning)->Message().LossyCp1250().Bytes();
        popup->btOKClick();
    });
    EXPECT_EQ(NewGameAndWait(choice), mrCancel);
    EXPECT_EQ(message, "one side must play here");
    EXPECT_EQ(hostRequests, 0);
}

TEST_F(PopupPagesTest, WarningReplacesAShowingPageAndItsOkCancels) {
    TNewGameChoice choice = Kinds(0, 1);
    bool stillModal = false;
    WhenShown([&] {
        // Called without a callback while the new-game page is modal: the warning takes over the
        // same modal run, so its Enter is what ends NewGameAndWait, with mrCancel rather than
        // mrOk.
        popup->ShowWarning(TCp1250Text("Connection lost"));
        stillModal = popup->IsModal() && popup->isVisible();
        EXPECT_EQ(popup->CurrentPage(), TPageId::Warning);
        auto* warning = popup->PageAs<TWarningPage>(TPageId::Warning);
        // Plain text keeps a message that contains markup characters from being rendered as rich
        // text.
        EXPECT_EQ(warning->lbWarningMessage->textFormat(), Qt::PlainText);
        EXPECT_EQ(warning->lbWarningMessage->geometry(), QRect(85, 93, 291, 71));
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(NewGameAndWait(choice), mrCancel);
    EXPECT_TRUE(stillModal);
}

TEST_F(PopupPagesTest, WarningOnItsOwnShowsModallyAndEscapeCloses) {
    WhenShown([&] {
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->PageAs<TWarningPage>(TPageId::Warning)->Message().LossyCp1250().Bytes(),
                  "<b>x</b>");
        Press(Qt::Key_Escape);
    });
    // No page was open before, so the warning gets its own callback, and the result arrives
    // through it. The tags in the message must come back unchanged.
    EXPECT_EQ(
        ResultWhenClosed([&](auto then) { popup->ShowWarning(TCp1250Text("<b>x</b>"), then); }),
        mrCancel);
    EXPECT_FALSE(popup->isVisible());
}
