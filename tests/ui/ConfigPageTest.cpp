// The configuration page of the popup, opened and answered: what it takes over on OK and on
// Escape, what takes effect at once, the volume controls, the colour dialog, the module
// list and the skin list. The page works on a program folder of its own with the built
// data files, the standard AI module and a few skin files.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <filesystem>

#include "EditPosition.h"
#include "FlatControls.h"
#include "GraphCtrl.h"
#include "LangCtrl.h"
#include "MainWindow.h"
#include "PageClose.h"
#include "PagesFixture.h"
#include "SkinCtrl.h"
#include "SkinFile.h"
#include "TestModuleHandle.h"
#include "pages/ConfigAIPage.h"
#include "pages/ConfigMultimediaPage.h"
#include "pages/ConfigNetPage.h"
#include "pages/ConfigPage.h"
#include "pages/ConfigRulesPage.h"
#include "pages/ConfigSkinPage.h"
#include "pages/ConfigValues.h"
#include "pages/OwnerDrawnCombo.h"

namespace fs = std::filesystem;

namespace {

// The main window's place: the warnings and the desktop of the AI host.
class TOuterView : public IAIView {
public:
    // The text is turned into plain code page 1250 bytes, so the tests can compare warnings as
    // ordinary strings. Characters outside that code page would be lost on the way.
    void ShowWarning(const TUiText& text) override {
        Warnings.push_back(text.LossyCp1250().Bytes());
    }
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}
    void PlayClickSound() override {}
    // The address is only noted down, so pressing a module's mail or web button in a test starts
    // no program on the desktop.
    void OpenDocument(const std::string& address) override { Opened.push_back(address); }
    std::vector<std::string> Warnings, Opened;
};

// Serves the popup and the configuration page with one object. The display and the AI unit are
// real and work on the game of the base class; what would reach the main window is recorded
// instead: warnings and addresses in `outer`, skin names in `Loaded`, and the number of skin
// changes.
class TFakeConfigHost : public TFakePopupHost, public IConfigHost {
public:
    // The AI unit gets the relay and not a view of its own, so the place where its messages appear
    // can be switched later without touching the unit. Until a page asks for them, they go to
    // `outer`.
    TFakeConfigHost() : display(game), ai(game, relay) {
        relay.SetTarget(&outer);
        board.Clear(Color32(0, 90, 0));
    }
    TDisplay& Display() override { return display; }
    TAIUnit& AI() override { return ai; }
    // Returns the view that was in place before, so a caller can put it back. Null stands for the
    // main window, which is `outer` here, so the relay is not left without a target.
    IAIView* RouteAIView(IAIView* view) override {
        IAIView* before = relay.Target();
        relay.SetTarget(view ? view : &outer);
        return before;
    }
    const TBitmap32& BoardPicture() override { return board; }
    // The name is noted before the attempt, so a load that fails shows up in `Loaded` as well; the
    // skin tests read the fallback to the default from that order. The leading `::` picks the free
    // function, as a plain call would call this method again. The skin's colours are ignored.
    bool LoadSkin(const std::string& name) override {
        Loaded.push_back(name);
        return ::LoadSkin(name, display, [](const TSkinColors&) {});
    }
    void SkinChanged() override { ++SkinChanges; }

    // The order of these members matters: `ai` is built with a reference to `relay`, and `relay`
    // points at `outer`, so both must exist before it and go away after it.
    TDisplay display;
    TOuterView outer;
    TAIViewRelay relay;
    TAIUnit ai;
    // A board of 8 by 8 squares, each 43 pixels wide: 8 * 43 = 344.
    TBitmap32 board{344, 344};
    std::vector<std::string> Loaded;
    int SkinChanges = 0;
};

// The popup is built once per test and can be opened several times with Run. Steps run inside the
// open dialog; results are usually copied into locals of the test and checked after it has closed.
class ConfigPageTest : public ::testing::Test {
protected:
    // The order counts. The files are copied first, then the program folder is pointed at them,
    // then the pictures and texts kept from an earlier test are dropped, and only then does the
    // display load its data. The popup comes last, because it is built on a host whose graphics
    // must be set.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const fs::path dir = folder.path().toStdString();
        fs::create_directories(dir / "Data");
        fs::create_directories(dir / "Skins");
        const fs::path built = QUORVEL_DIR;
        // These files are enough for a start: the data, one module and one skin. A test that needs
        // a language file, another module or another skin adds it itself. copy_file throws if the
        // target exists, which cannot happen in a fresh folder.
        for (const char* f : {"Data/quorvel.dat", "Data/graphics.dat", "Data/ui.dat", "quorvel.qai",
                              "Skins/Midnight.qsk"})
            fs::copy_file(built / f, dir / f);
        // The program folder is given with its closing slash.
        SetProgramFolder(dir.string() + "/");
        ResetUiPictures();
        ClearLanguageTexts();
        ASSERT_TRUE(host.display.LoadData());
        host.graphics = &host.display.Graphics();
        // Starting values that the tests rely on: volume 50 becomes 60 after one step up, and the
        // port and the time-out are both inside their ranges. Sound counts as available, so the
        // volume controls show.
        TGame& g = host.game;
        g.FSoundAvailable = true;
        g.Settings().FSoundVolume = 50;
        g.Settings().FTcpPort = 32150;
        g.Settings().FLookupTimeout = 1000;
        popup = std::make_unique<TfrmPopup>(host);
        popup->SetPageChangeDelay(0);
        page = popup->PageAs<TConfigPage>(TPageId::Config);
        ASSERT_NE(page, nullptr);
    }
    // The popup goes first, while the host it refers to is still alive; `page` must not be used
    // after that. The program folder, texts and pictures are shared by the whole process, so they
    // are reset here, or the next test would look into a folder that is about to be deleted.
    void TearDown() override {
        popup.reset();
        ClearLanguageTexts();
        SetProgramFolder("");
        ResetUiPictures();
    }

    // Runs `step` once the page that the caller opens next shows.
    void WhenShown(std::function<void()> step) {
        // Opening the dialog keeps the caller waiting, so the step has to come from the event
        // loop. The timer belongs to the popup and the connection names it as context, so neither
        // outlives it.
        auto* timer = new QTimer(popup.get());
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, popup.get(), [this, timer, step] {
            if (!popup->IsModal() || !popup->isVisible()) return;
            // Stopped before the step runs: a step may run the event loop itself, as
            // WaitForDescription does, and a timer still ticking would then start the same step a
            // second time inside the first.
            timer->stop();
            // Deleted later and not here, since this code is running from the timer's own signal.
            timer->deleteLater();
            step();
        });
        timer->start();
    }
    // The key goes to the control that has the focus, as a real one would, but only if that
    // control is in the popup; otherwise the configuration page gets it. sendEvent delivers at
    // once, so the key has been handled when this returns.
    void Press(int key) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != popup.get()) target = popup->Page(TPageId::Config);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // Opens the dialog, runs `step` while it shows, then closes it with `key`.
    int Run(std::function<void()> step, int key = Qt::Key_Escape, bool inGame = false) {
        // The step is arranged before the dialog opens, because the call below returns only after
        // it has closed. An ASSERT that fails inside `step` leaves just the step: Press still
        // follows and closes the dialog, so the test does not hang there.
        WhenShown([this, step, key] {
            step();
            Press(key);
        });
        // `then` is the callback that ShowConfig gets for the dialog's result; the value returned
        // is that result, such as mrOk for Return and mrCancel for Escape.
        return ResultWhenClosed([&](auto then) { popup->ShowConfig(inGame, then); });
    }

    // Lets the event loop run until the AI page shows a module's name (a description
    // arrives through it).
    ::testing::AssertionResult WaitForDescription() {
        // A name that is not empty is the sign that the description has come. A module that gives
        // no name would therefore run into the time limit.
        return WaitUntil([&] { return !page->AIPage->lbAIName->text().isEmpty(); }, kEventWaitMs,
                         "the module's description");
    }
    // A test module in the program folder under `name`; a handle on it for its settings.
    std::unique_ptr<TTestModuleHandle> PutModule(const char* from, const std::string& name) {
        // Call this before the page is opened on the module. The handle is opened on the copy in
        // the program folder and not on the file it came from, so the settings and counters it
        // reaches belong to the module that the page loads.
        const fs::path to = fs::path(folder.path().toStdString()) / name;
        fs::copy_file(from, to);
        return std::make_unique<TTestModuleHandle>(to.string());
    }

    // Declared first and so destroyed last: the folder with the files outlives the host and the
    // popup that use them.
    QTemporaryDir folder;
    TFakeConfigHost host;
    std::unique_ptr<TfrmPopup> popup;
    TConfigPage* page = nullptr;
};

constexpr int kTileItem = 45;  // height of an item of the background box

// The colour of a pixel of the renderer's tile strip, 0x00RRGGBB.
uint32_t TileColor(const TBitmap32& strip, int tile) {
    // The tiles stand side by side, 43 pixels each, and the pixel read lies one in from the tile's
    // top left corner: tile 2 is read at x = 43 * 2 + 1 = 87. The mask drops the alpha, so only
    // the colour is compared.
    return strip.Pixel(43 * tile + 1, 1) & 0xFFFFFFu;
}

}  // namespace

// ---- what is taken over when ------------------------------------------------------

TEST_F(ConfigPageTest, EscapeKeepsTheBoardLookOkTakesItAndBothTakeTheRest) {
    // The same changes are made in both rounds and only the closing key differs, so a difference
    // in the results comes from the key alone.
    const struct {
        const char* name;
        int key;
        int result;
        bool boardLook;  // the background and the disc set are taken over
    } rows[] = {{"Escape", Qt::Key_Escape, mrCancel, false}, {"OK", Qt::Key_Return, mrOk, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TGame& g = host.game;
        // Set again in each round. The Escape round already leaves most settings changed, and
        // without this the OK round would find the expected values there before it had done
        // anything.
        g.Settings().FBackgroundIndex = 0;
        g.Settings().FDiskIndex = 0;
        g.Settings().FStartupType = 0;
        g.Settings().FAnimationSpeed = 0;
        g.Settings().FShowMarks = false;
        g.Settings().FCustomTcpPort = false;
        g.Settings().FTcpPort = 32150;
        g.Settings().FAutoLookup = false;
        g.Settings().FLookupTimeout = 1000;
        g.Settings().FSoundVolume = 50;
        host.display.BuildBackgrounds();
        const uint32_t tile0 = TileColor(host.display.FBackgrounds, 0);
        const uint32_t tile2 = TileColor(host.display.FBackgrounds, 2);
        // If the two tiles had the same colour, the check of the empty square further down could
        // not tell a rebuilt board from an old one.
        ASSERT_NE(tile0, tile2);
        // Starts at a value no volume can have, so a step that did not run is noticed.
        int volumeWhileOpen = -1;
        const int result = Run(
            [&] {
                page->Multimedia->cbBackColor->setCurrentIndex(2);
                page->Multimedia->cbDiskType->setCurrentIndex(1);
                page->Rules->cbStartupType->setCurrentIndex(3);
                page->Multimedia->cbAnimSpeed->setCurrentIndex(2);
                page->Rules->cbMarkNewDisks->setChecked(true);
                page->Net->cbPortType->setCurrentIndex(1);
                // Setting the index from code is not a user's click, so the click handler is
                // called by hand; it is what shows or hides the port box.
                page->Net->cbPortTypeClick();
                page->Net->edTCPPort->setText(QStringLiteral("8080"));
                page->Net->cbDoLookup->setChecked(true);
                page->Net->edLookupTimeout->setText(QStringLiteral("250"));
                page->Multimedia->btVolUpClick();
                // Read while the dialog is still open: this is what tells a change made at once
                // from one made on closing. One step up from 50 gives 60.
                volumeWhileOpen = g.Settings().FSoundVolume;
            },
            row.key);
        EXPECT_EQ(result, row.result);
        // At once: the volume.
        EXPECT_EQ(volumeWhileOpen, 60);
        EXPECT_EQ(g.Settings().FSoundVolume, 60);
        // On OK only: the background and the disc set, with the tiles rebuilt.
        EXPECT_EQ(g.Settings().FBackgroundIndex, row.boardLook ? 2 : 0);
        EXPECT_EQ(g.Settings().FDiskIndex, row.boardLook ? 1 : 0);
        // The board's empty square must have the colour of the tile picked from the strip: tile 2
        // after OK, still tile 0 after Escape.
        EXPECT_EQ(host.display.FEmptyTiles.Pixel(1, 1) & 0xFFFFFFu, row.boardLook ? tile2 : tile0)
            << "the board's empty square";
        // When the dialog closes, with OK or Escape alike: everything else.
        EXPECT_EQ(g.Settings().FStartupType, 3);
        EXPECT_EQ(g.Settings().FAnimationSpeed, 2);
        EXPECT_TRUE(g.Settings().FShowMarks);
        EXPECT_TRUE(g.Settings().FCustomTcpPort);
        EXPECT_EQ(g.Settings().FTcpPort, 8080);
        EXPECT_TRUE(g.Settings().FAutoLookup);
        EXPECT_EQ(g.Settings().FLookupTimeout, 250);
    }
}

// Each setting gets a value different from the one SetUp or the row before would suggest, so a box
// that was not filled shows. The dialog closes with Escape, which also lets the end of the test
// see what Escape leaves alone.
TEST_F(ConfigPageTest, OpeningFillsEveryBoxFromTheGame) {
    TGame& g = host.game;
    g.Settings().FBackgroundIndex = 99;  // out of range: the first item
    g.Settings().FDiskIndex = 2;
    g.Settings().FStartupType = 1;
    g.Settings().FAnimationSpeed = 3;
    g.Settings().FShowMarks = true;
    g.Settings().FCustomTcpPort = true;
    g.Settings().FTcpPort = 4000;
    g.Settings().FAutoLookup = true;
    g.Settings().FLookupTimeout = 700;
    Run([&] {
        // The first section shows, with its caption.
        EXPECT_EQ(page->CurrentSection(), csMultimedia);
        EXPECT_EQ(page->lbConfigTitle->text(), QStringLiteral("Multimedia"));
        // One item per background tile, the custom colour last; three disc sets.
        EXPECT_EQ(page->Multimedia->cbBackColor->count(), host.display.BackgroundCount());
        // Index 99 has no item, so the box falls back to the first. The setting itself is not
        // corrected, because the background is only written back on OK.
        EXPECT_EQ(page->Multimedia->cbBackColor->currentIndex(), 0);
        EXPECT_EQ(page->Multimedia->cbDiskType->count(), 3);
        EXPECT_EQ(page->Multimedia->cbDiskType->currentIndex(), 2);
        EXPECT_EQ(page->Rules->cbStartupType->currentIndex(), 1);
        EXPECT_EQ(page->Multimedia->cbAnimSpeed->currentIndex(), 3);
        EXPECT_TRUE(page->Rules->cbMarkNewDisks->isChecked());
        EXPECT_EQ(page->Net->cbPortType->currentIndex(), 1);
        EXPECT_EQ(page->Net->edTCPPort->text(), QStringLiteral("4000"));
        // Asked relative to the sub-page, because the multimedia section is the one in front:
        // isVisible would be false for everything on the network page, whatever the port type.
        EXPECT_TRUE(page->Net->edTCPPort->isVisibleTo(page->Net));
        EXPECT_TRUE(page->Net->cbDoLookup->isChecked());
        EXPECT_EQ(page->Net->edLookupTimeout->text(), QStringLiteral("700"));
        // The port box only for a port of one's own.
        page->Net->cbPortType->setCurrentIndex(0);
        page->Net->cbPortTypeClick();
        EXPECT_FALSE(page->Net->edTCPPort->isVisibleTo(page->Net));
    });
    // The port type chosen in the step was taken over although the dialog closed with Escape; the
    // background index below was not.
    EXPECT_FALSE(g.Settings().FCustomTcpPort);
    EXPECT_EQ(g.Settings().FBackgroundIndex, 99) << "Escape leaves it";
}

// The click sound needs both conditions, sound available and a click by the user, and each of the
// two silent rows lacks one of them. The section changes in all three rows. The dialog is not
// opened for this.
TEST_F(ConfigPageTest, SectionListShowsTheSubPageWithItsCaption) {
    const struct {
        bool soundAvailable;
        bool fromUser;
        int clicks;
    } rows[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
    for (const auto& row : rows) {
        host.game.FSoundAvailable = row.soundAvailable;
        host.Clicks = 0;
        page->flbConfigClick(csNet, row.fromUser);
        EXPECT_EQ(page->CurrentSection(), csNet);
        // The caption built into the page, since SetUp has cleared the language texts.
        EXPECT_EQ(page->lbConfigTitle->text(), QStringLiteral("Lan"));
        EXPECT_EQ(host.Clicks, row.clicks);
    }
    // Language texts replace the items and the captions.
    SetLanguageLines({"CMNET=Network", "NETSETUP=Network game", "CMSKIN=Skins"});
    popup->ApplyTexts();
    EXPECT_EQ(page->flbConfig->item(csNet)->text(), QStringLiteral("Network"));
    EXPECT_EQ(page->lbConfigTitle->text(), QStringLiteral("Network game"));
    page->flbConfigClick(csSkin, false);
    EXPECT_EQ(page->pcConfig->currentWidget(), page->Skin);
}

TEST_F(ConfigPageTest, APressDraggedToAnotherEntryActsOnTheEntryItEndsOn) {
    // The empty name makes the default, row 0, the skin in use, so the drag to row 1 below is a
    // real change of skin.
    host.game.Settings().FSkin = "";
    // The mouse as the window system reports it: pressed on one entry, moved to another
    // with the button held, let go there.
    const auto drag = [](QListWidget* list, int from, int to) {
        QWidget* window = list->window();
        // The events go to the window and not to the list, so the row's centre is mapped from the
        // list's viewport into window coordinates. Qt then finds the control itself, as it does
        // for a real mouse.
        const auto at = [&](int row) {
            return list->viewport()->mapTo(window, list->visualItemRect(list->item(row)).center());
        };
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(from));
        // A stop on the way, so that the move comes in more than one event. For neighbours such as
        // rows 0 and 1 the middle is (0 + 1) / 2 = 0, still the row of the press.
        QTest::mouseMove(window->windowHandle(), at((from + to) / 2));
        QTest::mouseMove(window->windowHandle(), at(to));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(to));
    };
    int sectionShown = -1, sectionSelected = -1, skinSelected = -1;
    std::string skinAfterDrag;
    Run([&] {
        drag(page->flbConfig, csMultimedia, csNet);
        sectionSelected = page->flbConfig->currentRow();
        sectionShown = page->CurrentSection();
        page->flbConfigClick(csSkin, false);
        drag(page->Skin->lbSkinSelect, 0, 1);
        skinSelected = page->Skin->lbSkinSelect->currentRow();
        skinAfterDrag = host.game.Settings().FSkin;
    });
    EXPECT_EQ(sectionSelected, csNet);
    EXPECT_EQ(sectionShown, csNet) << "the sub-page of the entry that ends up selected";
    EXPECT_EQ(skinSelected, 1);
    EXPECT_EQ(skinAfterDrag, "Midnight.qsk") << "the skin of the entry that ends up selected";
    // Exactly one load: neither the press on row 0 nor the moves put a skin on.
    EXPECT_EQ(host.Loaded, std::vector<std::string>{"Midnight.qsk"});
}

// ---- the number boxes --------------------------------------------------------------

TEST(ConfigValues, PortAndTimeOutFromTheirBoxes) {
    // Each text is read by both functions. A port must lie in 1 to 65535, else it is 12345; a
    // time-out must lie in 10 to 10000, else it is 1000. So "5" is a good port but falls back as a
    // time-out, and "10001" likewise. A leading plus is accepted; spaces, letters and hexadecimal
    // digits spoil the whole text.
    const struct {
        const char* text;
        int32_t port, timeout;
    } rows[] = {
        {"32150", 32150, 1000}, {"1", 1, 1000},          {"65535", 65535, 1000},
        {"0", 12345, 1000},     {"65536", 12345, 1000},  {"99999", 12345, 1000},
        {"-5", 12345, 1000},    {"5", 5, 1000},          {"9", 9, 1000},
        {"10", 10, 10},         {"10000", 10000, 10000}, {"10001", 10001, 1000},
        {"250", 250, 250},      {"+250", 250, 250},      {"", 12345, 1000},
        {"abc", 12345, 1000},   {"12a", 12345, 1000},    {" 80", 12345, 1000},
        {"80 ", 12345, 1000},   {"0x1F", 12345, 1000},   {"-", 12345, 1000},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PortFromText(row.text), row.port) << "'" << row.text << "'";
        EXPECT_EQ(LookupTimeoutFromText(row.text), row.timeout) << "'" << row.text << "'";
    }
    // The full range of a 32-bit number is read, both ends included. One more than the largest
    // gives no value and does not wrap round to a negative number, and the same holds for text far
    // too long for 32 bits.
    EXPECT_EQ(ReadDecimal("2147483647"), 2147483647);
    EXPECT_EQ(ReadDecimal("-2147483648"), INT32_MIN);
    EXPECT_EQ(ReadDecimal("2147483648"), std::nullopt);
    EXPECT_EQ(ReadDecimal("99999999999999999999"), std::nullopt);
}

// The same fallbacks through the page itself, closed with Escape: 70000 lies above the largest
// port, and 5 is a number but below the shortest time-out. The boxes accept such text; it is
// replaced when the settings are taken over.
TEST_F(ConfigPageTest, PortAndTimeOutThatAreNoNumbersFallBack) {
    host.game.Settings().FCustomTcpPort = true;
    Run([&] {
        page->Net->edTCPPort->setText(QStringLiteral("70000"));
        page->Net->edLookupTimeout->setText(QStringLiteral("5"));
    });
    EXPECT_EQ(host.game.Settings().FTcpPort, 12345);
    EXPECT_EQ(host.game.Settings().FLookupTimeout, 1000);
}

// ---- the volume --------------------------------------------------------------------

TEST(ConfigValues, VolumeStepsAndBarClicks) {
    // Steps are 10 wide and stop at the ends: 95 goes to 100 and not to 105, and 5 goes to 0
    // without passing below it.
    EXPECT_EQ(VolumeStepUp(95), 100);
    EXPECT_EQ(VolumeStepUp(100), 100);
    EXPECT_EQ(VolumeStepUp(40), 50);
    EXPECT_EQ(VolumeStepDown(5), 0);
    EXPECT_EQ(VolumeStepDown(0), 0);
    EXPECT_EQ(VolumeStepDown(40), 30);
    // On a bar 93 pixels wide the rows fit x * 100 / 93, rounded to the nearest ten: x = 4 is 4.3
    // and gives 0, x = 5 is 5.4 and gives 10, x = 88 is 94.6 and gives 90, x = 89 is 95.7 and
    // gives 100. So both ends can be reached without hitting the last pixel.
    const struct {
        int x, volume;
    } clicks[] = {{0, 0}, {4, 0}, {5, 10}, {46, 50}, {47, 50}, {88, 90}, {89, 100}, {92, 100}};
    for (const auto& c : clicks) EXPECT_EQ(VolumeAtBarClick(c.x, 93), c.volume) << "x " << c.x;
    EXPECT_EQ(VolumeForBar(100), 100);
    // A volume above 100 is not cut to 100 but replaced by 80.
    EXPECT_EQ(VolumeForBar(101), 80);
}

TEST_F(ConfigPageTest, EveryVolumeControlSetsTheVolumeAtOnceAndThenClicks) {
    auto* mm = page->Multimedia;
    // Each row starts from a volume other than the one it expects, so an action without effect
    // fails. The steps start at 95 and 5 to pass through the limits on the way.
    const struct {
        const char* name;
        int start;
        std::function<void()> action;
        int volume;
    } rows[] = {
        {"step up", 95, [mm] { mm->btVolUp->click(); }, 100},
        {"step down", 5, [mm] { mm->btVolDown->click(); }, 0},
        {"bar middle", 20, [mm] { mm->pbVolumeClick(46); }, 50},
        {"mute icon", 30, [mm] { mm->imVolDownClick(); }, 0},
        {"loudest icon", 30, [mm] { mm->imVolMaxClick(); }, 100},
        {"bar pressed", 20,
         [mm] {
             // The same place as in "bar middle", but sent as a mouse event to the bar, which
             // shows that a press on the control gets to the handler.
             const QPointF at(46, 5);
             QMouseEvent press(QEvent::MouseButtonPress, at, mm->pbVolume->mapToGlobal(at),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(mm->pbVolume, &press);
         },
         50},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        host.game.Settings().FSoundVolume = uint8_t(row.start);
        int during = -1, clicks = -1, bar = -1;
        Run([&] {
            // Counted from here, so sounds made while the dialog was opening do not matter and
            // exactly one click must come from the action.
            host.Clicks = 0;
            row.action();
            during = host.game.Settings().FSoundVolume;
            bar = mm->pbVolume->Position();
            clicks = host.Clicks;
        });
        EXPECT_EQ(during, row.volume);
        EXPECT_EQ(bar, row.volume);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(host.game.Settings().FSoundVolume, row.volume);
    }
}

TEST_F(ConfigPageTest, WithoutSoundTheVolumeControlsHideAndTheVolumePassesThrough) {
    host.game.FSoundAvailable = false;
    // The controls are hidden, yet the stored volume still takes the way through the bar when the
    // dialog closes. That is where 250 turns into 80, by the rule of VolumeForBar.
    host.game.Settings().FSoundVolume = 250;
    // Starts as true so that the test fails if the step does not run.
    bool anyShown = true;
    Run([&] {
        auto* mm = page->Multimedia;
        anyShown = false;
        for (QWidget* w :
             std::initializer_list<QWidget*>{mm->btVolDown, mm->btVolUp, mm->pbVolume,
                                             mm->imVolDown, mm->imVolMax, mm->lbSoundVolume})
            anyShown = anyShown || w->isVisibleTo(mm);
    });
    EXPECT_FALSE(anyShown);
    EXPECT_EQ(host.game.Settings().FSoundVolume, 80)
        << "a stored volume above 100 comes back as 80";
}

// ---- the custom colour -------------------------------------------------------------

TEST_F(ConfigPageTest, TheCustomColourTakesEffectAtOnceAndStaysAfterEscape) {
    // The stored colour has alpha 255, but the chooser is handed the colour alone: 0xFF102030
    // arrives as 0x102030. On the way back the alpha is put on again.
    host.game.Settings().FBackgroundColor = 0xFF102030;
    auto* mm = page->Multimedia;
    std::vector<uint32_t> asked;
    std::optional<uint32_t> answer = 0x00C00000;  // red
    // Takes the place of the colour dialog and replies before it returns, so the result can be
    // checked right after the click. `answer` is captured by reference, which lets the second
    // opening below reply with nothing, as a cancelled dialog does.
    mm->SetColorChooser([&](uint32_t initial, const TConfigMultimediaPage::TColorAnswer& reply) {
        asked.push_back(initial);
        reply(answer);
    });
    const int custom = host.display.BackgroundCount() - 1;
    uint32_t tileWhileOpen = 0;
    Run([&] {
        // Another item: no dialog.
        mm->cbBackColor->setCurrentIndex(1);
        mm->cbBackColorClick();
        EXPECT_TRUE(asked.empty());
        // The last item: the dialog, starting from the colour in use.
        mm->cbBackColor->setCurrentIndex(custom);
        mm->cbBackColorClick();
        tileWhileOpen = TileColor(host.display.FBackgrounds, custom);
    });
    EXPECT_EQ(asked, std::vector<uint32_t>{0x102030});
    EXPECT_EQ(host.game.Settings().FBackgroundColor, 0xFFC00000u) << "alpha 255, kept after Escape";
    // The custom tile is rebuilt in the new hue at once: red leads.
    const QColor tile = QColor::fromRgb(tileWhileOpen);
    // Only the order of the channels is compared, so the test does not depend on the exact shades
    // of the tile.
    EXPECT_GT(tile.red(), tile.green());
    EXPECT_GT(tile.red(), tile.blue());
    EXPECT_TRUE(popup->isEnabled());
    // Cancelled: nothing changes.
    answer.reset();
    Run([&] {
        mm->cbBackColor->setCurrentIndex(custom);
        mm->cbBackColorClick();
    });
    EXPECT_EQ(host.game.Settings().FBackgroundColor, 0xFFC00000u);
}

TEST_F(ConfigPageTest, TheColourDialogOpensAtOnceAndItsAnswerComesWhenItCloses) {
    host.game.Settings().FBackgroundColor = 0xFF102030;
    auto* mm = page->Multimedia;
    const int custom = host.display.BackgroundCount() - 1;
    // Becomes null by itself when the dialog is destroyed, so the test can watch for that without
    // keeping a dangling pointer.
    QPointer<QColorDialog> dialog;
    // Rejected first, accepted second. The other way round the second dialog would start from the
    // new red, and the checks for 0x102030 would fail.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        Run([&] {
            mm->cbBackColor->setCurrentIndex(custom);
            mm->cbBackColorClick();
            // Back at once: the dialog is on screen over the popup, the colour in use as it
            // was until the dialog answers.
            dialog = popup->findChild<QColorDialog*>(QStringLiteral("dlgColor"));
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->isModal());
            EXPECT_EQ(dialog->currentColor(), QColor(0x10, 0x20, 0x30));
            EXPECT_EQ(host.game.Settings().FBackgroundColor, 0xFF102030u);
            // A colour picked in the dialog is not in use yet; the closing below decides. The
            // setting stays 0x102030 after reject and becomes red, with alpha 255, after accept.
            dialog->setCurrentColor(QColor(0xC0, 0x00, 0x00));
            if (accept) dialog->accept();
            else dialog->reject();
        });
        EXPECT_EQ(host.game.Settings().FBackgroundColor, accept ? 0xFFC00000u : 0xFF102030u);
        // The dialog is not gone the moment it closes, so the event loop runs until it has been
        // destroyed. Otherwise one would be left behind for each opening.
        EXPECT_TRUE(WaitUntil([&] { return Deleted(dialog); }, kEventWaitMs, "the dialog freed"));
    }
}

TEST_F(ConfigPageTest, TileBoxesDrawTheTileOnItsOwnColourNeverTheHighlight) {
    auto* mm = page->Multimedia;
    // Fills the boxes as opening would, without showing the dialog, since the items are painted
    // straight into a picture here.
    page->Prepare(false);
    popup->FSelectColor = 0x00FF00FF;  // a colour no tile has
    QImage img(141, 45, QImage::Format_ARGB32);
    for (bool selected : {false, true}) {
        // Cleared before each drawing, so a pixel left over from the first round cannot pass for
        // one drawn in the second.
        img.fill(Qt::transparent);
        QPainter p(&img);
        mm->cbBackColor->PaintItem(p, img.rect(), 1, selected, selected, true);
        p.end();
        TBitmap32 tile;
        host.display.GetBackgroundTile(1, tile);
        const QRgb own = tile.Pixel(1, 1) | 0xFF000000u;
        EXPECT_EQ(img.pixel(130, 3) & 0xFFFFFFu, own & 0xFFFFFFu) << "fill, selected " << selected;
        // The tile sits one pixel in from the item's corner, so (10, 10) in the item is (9, 9) in
        // the tile. With 43 pixels of tile and one on either side, the item is 45 high.
        EXPECT_EQ(img.pixel(10, 10) & 0xFFFFFFu, tile.Pixel(9, 9) & 0xFFFFFFu) << "the tile";
        // The text box: black with a white border from x = 48.
        EXPECT_EQ(img.pixel(48, 22) & 0xFFFFFFu, 0xFFFFFFu);
        EXPECT_EQ(img.pixel(50, 22 - 5) & 0xFFFFFFu, 0u);
    }
}

// ---- the computer player -----------------------------------------------------------

// The texts of the background box, fitted to the room beside the tile.
TEST(FitText, WithinTheWidthAndWholeWhereItCanBe) {
    const QFont font = QuorvelFont();
    // The last two rows cannot be shown whole. One is a single long word with no place to break;
    // the other has no room at all, so not even the "…" fits and an empty line is allowed.
    const struct {
        const char* text;
        int width;
        bool whole;  // all of the text shown (else cut with "…")
    } rows[] = {
        {"Colour 12", 65, true},
        {"Other colour...", 65, true},
        {"Inny kolor...", 65, true},
        {"Other colour...", 45, true},
        {"Supercalifragilistic", 30, false},
        {"x", 0, false},
    };
    for (const auto& row : rows) {
        const QString text = QString::fromUtf8(row.text);
        SCOPED_TRACE(row.text + std::string(" in ") + std::to_string(row.width));
        // The result carries its own font as well as the lines, because the text may be fitted in
        // a different font from the one passed in. The widths below are therefore measured with
        // the fitted one.
        const TFittedText fitted = FitText(text, font, row.width);
        ASSERT_FALSE(fitted.Lines.isEmpty());
        EXPECT_LE(fitted.Lines.size(), 2);
        const QFontMetrics fm(fitted.Font);
        for (const QString& line : fitted.Lines) EXPECT_LE(fm.horizontalAdvance(line), row.width);
        // Joining the lines with one space must give the text back, which means that a whole text
        // is broken at a space and nowhere inside a word.
        if (row.whole) EXPECT_EQ(fitted.Lines.join(QLatin1Char(' ')), text);
        else
            EXPECT_TRUE(fitted.Lines.back().endsWith(QChar(0x2026)) ||
                        fitted.Lines.back().isEmpty());
        // A text that fits keeps the font.
        if (QFontMetrics(font).horizontalAdvance(text) <= row.width) {
            EXPECT_EQ(fitted.Lines, QStringList{text});
            EXPECT_EQ(fitted.Font, font);
        }
    }
}

TEST_F(ConfigPageTest, TheCustomColourItemIsDrawnWithinItsItemClosedAndOpen) {
    for (const char* language : {"MORECOLOR=Other colour...", "MORECOLOR=Inny kolor..."}) {
        SCOPED_TRACE(language);
        SetLanguageLines({TCp1250Text("COLOR=Colour"), Utf8ToCp1250Text(language)});
        int closedWidth = 0, listWidth = 0;
        Run([&] {
            TTileCombo* box = page->Multimedia->cbBackColor;
            const int last = box->count() - 1;
            box->setCurrentIndex(last);
            // The list is opened for a moment so that its view is laid out; the width of an item
            // in the open list is then known. Both widths matter, as the closed box has less room
            // than the control because of its arrow.
            box->showPopup();
            const QRect item = box->view()->visualRect(box->model()->index(last, 0));
            box->hidePopup();
            closedWidth = box->width() - 16 - 2;  // the item's part of the closed box
            listWidth = item.width();
            // Drawn into a larger picture: nothing lands beside the item.
            for (const auto& [width, inList] :
                 {std::pair{closedWidth, false}, std::pair{listWidth, true}}) {
                // The strip of 40 pixels to the right of the item must stay magenta. Each pixel
                // there with another colour counts as drawing that ran out of the item.
                QImage picture(width + 40, kTileItem, QImage::Format_ARGB32);
                picture.fill(Qt::magenta);
                {
                    QPainter p(&picture);
                    box->PaintItem(p, QRect(0, 0, width, kTileItem), last, false, false, inList);
                }
                int outside = 0;
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = width; x < picture.width(); ++x)
                        if (picture.pixel(x, y) != QColor(Qt::magenta).rgb()) ++outside;
                EXPECT_EQ(outside, 0) << (inList ? "open list" : "closed box");
            }
        });
        // Checked after closing: had the step not run, both widths would still be 0 and the
        // drawing would not have been tried.
        EXPECT_GT(closedWidth, 100);
        EXPECT_GT(listWidth, 100);
    }
}

TEST_F(ConfigPageTest, ModuleListIsLockedDuringAGameAndTheNameIsTakenOver) {
    const struct {
        const char* libName;
        bool inGame;
        const char* takenOver;
    } rows[] = {
        {"quorvel.qai", false, "quorvel.qai"},
        {"QUORVEL.QAI", true, "quorvel.qai"},  // matched without regard to case
        {"gone.qai", true, "quorvel.qai"},     // not listed: the first item
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.libName);
        // The name as it might stand in the settings. It is matched against the list when the page
        // opens, and on closing it is replaced by the spelling of the selected entry, even though
        // the key is Escape and the box is locked in two of the rows.
        host.ai.FLibName = row.libName;
        bool enabled = !row.inGame;
        QString name, version, routedTo;
        bool email = false, www = false;
        Run(
            [&] {
                auto* ai = page->AIPage;
                EXPECT_TRUE(WaitForDescription());
                enabled = ai->cbAIModule->isEnabled();
                name = ai->lbAIName->text();
                version = ai->lbAIVersion->text();
                email = ai->btEmail->isVisibleTo(ai);
                www = ai->btWWW->isVisibleTo(ai);
                // While the dialog is open, the AI unit's messages go to the page. The check after
                // closing makes sure that the view returned by RouteAIView was put back.
                EXPECT_EQ(host.relay.Target(), static_cast<IAIView*>(ai));
            },
            Qt::Key_Escape, row.inGame);
        EXPECT_EQ(enabled, !row.inGame);
        EXPECT_EQ(name, QStringLiteral("Quorvel"));
        EXPECT_EQ(version, QStringLiteral("1.0"));
        EXPECT_TRUE(email);
        EXPECT_TRUE(www);
        EXPECT_EQ(host.ai.FLibName, row.takenOver);
        EXPECT_EQ(host.relay.Target(), &host.outer) << "the host shows on the main window again";
    }
    // A stored module that is not in the list gives no warning; the first entry simply takes its
    // place.
    EXPECT_TRUE(host.outer.Warnings.empty());
}

TEST_F(ConfigPageTest, ModuleButtonsOpenTheAddressesThroughTheDesktop) {
    Run([&] {
        ASSERT_TRUE(WaitForDescription());
        page->AIPage->btEmail->click();
        page->AIPage->btWWW->click();
    });
    // The addresses arrive at the outer view although the relay points at the page while the
    // dialog is open, so the page leaves the opening of documents to the main window.
    EXPECT_EQ(host.outer.Opened, (std::vector<std::string>{"mailto:quorvel@example.org",
                                                           "https://quorvel.example.org/"}));
}

TEST_F(ConfigPageTest, DescriptionIsShownWhenItArrivesAndDroppedWhenThePageClosedFirst) {
    // This module holds its description back until the test opens a gate, so both orders, answer
    // first or closing first, can be produced without relying on time.
    auto slow = PutModule(SLOW_TEST_MODULE, "slow.qai");
    ASSERT_TRUE(slow->Ok());
    auto infoCalls = [&] { return slow->Reported().infoCalls; };
    host.ai.FLibName = "slow.qai";
    for (bool waitForIt : {true, false}) {
        SCOPED_TRACE(waitForIt ? "waited for" : "closed before it came");
        // Closed before each opening, so the description cannot be there yet when `before` is
        // read. That the step runs at all shows that opening does not wait for the module.
        slow->CloseInfoGate();  // the description comes when the test lets it
        QString before, after;
        Run([&] {
            // The dialog is open and working while the module is still describing itself.
            before = page->AIPage->lbAIName->text();
            if (waitForIt) {
                slow->LetInfoThrough();
                EXPECT_TRUE(WaitForDescription());
                after = page->AIPage->lbAIName->text();
            }
        });
        EXPECT_EQ(before, QString());
        if (waitForIt) {
            EXPECT_EQ(after, QStringLiteral("Test"));
            continue;
        }
        // The description comes after the page has closed, and is dropped.
        slow->LetInfoThrough();
        // Two calls in all: one from each opening. The wait ends when the second has come through,
        // after its page has closed.
        ASSERT_TRUE(WaitUntil([&] { return infoCalls() == 2; }, kEventWaitMs, "the description"));
        // An answer posted to the page would be delivered here. Without this the label would be
        // empty merely because nobody had looked at the events yet.
        QCoreApplication::processEvents();  // what it posted has run
        EXPECT_EQ(page->AIPage->lbAIName->text(), QString()) << "arrived after the page had closed";
    }
    EXPECT_TRUE(host.outer.Warnings.empty());
}

TEST_F(ConfigPageTest, ModuleThatFailedInThisRunIsNotAskedAndThePageSaysWhy) {
    auto crashing = PutModule(CRASHING_TEST_MODULE, "crash.qai");
    ASSERT_TRUE(crashing->Ok());
    // The number of calls the module itself has counted. It is 1 after the crash and must still be
    // 1 at the end, which shows that neither the page nor the next game went into the module
    // again.
    auto calls = [&] { return crashing->Calls(); };
    SetLanguageText("AIMODULEFAULTED", "%s failed");
    // A game with it: its move crashes (the test module does so at level 2).
    host.ai.FLibName = "crash.qai";
    ASSERT_TRUE(host.ai.LoadModule());
    host.game.ResetGame();
    host.game.NewBoard();
    host.game.FBlack.Side = kBlack;
    host.game.FBlack.Level = 2;
    EditPosition(host.game, [&](TPosition& pos) { pos.FSideToMove = kBlack; });
    // The crash is caught: the call comes back without a move and the test goes on.
    EXPECT_FALSE(host.ai.ComputerMove(kBlack).has_value());
    host.ai.UnloadModule();
    // Whatever the crash itself reported is dropped, so the checks below see only what the page
    // and the next load say.
    host.outer.Warnings.clear();
    EXPECT_EQ(calls(), 1);

    QString comment, name;
    Run([&] {
        // Read without waiting, as no description will come: the reason must be there as soon as
        // the page shows.
        comment = page->AIPage->lbAIComment->text();
        name = page->AIPage->lbAIName->text();
    });
    EXPECT_EQ(comment, QStringLiteral("crash.qai failed"));
    EXPECT_EQ(name, QString());
    EXPECT_TRUE(host.outer.Warnings.empty()) << "said on the page, not in a message box";
    EXPECT_EQ(host.ai.FLibName, "crash.qai") << "it may stay chosen, for the next run";
    // Nor does the next game start with it.
    EXPECT_FALSE(host.ai.LoadModule());
    // Now that the dialog is closed, the refusal goes to the main window, as one warning with the
    // module's name put into the text.
    EXPECT_EQ(host.outer.Warnings, std::vector<std::string>{"crash.qai failed"});
    EXPECT_EQ(calls(), 1);
}

TEST_F(ConfigPageTest, ModuleTextsAreShownAsPlainText) {
    auto* ai = page->AIPage;
    auto cp = [](const char* bytes) { return TCp1250Text::FromBytes(bytes); };
    // The texts come from the module, so markup in them must appear letter by letter: "A &amp; B"
    // keeps its entity. Line ends of the form "\r\n" become a single "\n", and letters outside
    // ASCII must survive the way through code page 1250.
    ai->SetModuleLabels(cp("<b>Bold</b>"), cp("A &amp; B"), cp("1.5"), cp("Line 1\r\nLine 2"),
                        Utf8ToCp1250Text("<i>zażółć</i>"));
    for (QLabel* l :
         {ai->lbAIName, ai->lbAIAuthor, ai->lbAIVersion, ai->lbAICopyrights, ai->lbAIComment})
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
    EXPECT_EQ(ai->lbAIName->text(), QStringLiteral("<b>Bold</b>"));
    EXPECT_EQ(ai->lbAIAuthor->text(), QStringLiteral("A &amp; B"));
    EXPECT_EQ(ai->lbAICopyrights->text(), QStringLiteral("Line 1\nLine 2"));
    EXPECT_EQ(ai->lbAIComment->text(), QString::fromUtf8("<i>zażółć</i>"));
    // A description longer than its place is cut at a word, and says so.
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "word" + std::to_string(i) + " ";
    // Cut to 255 bytes, which still ends on a whole word: ten words of 6 bytes with their space
    // make 60, the next 27 of 7 bytes make 249, and "word37" fills the last 6.
    ai->SetModuleLabels({}, {}, {}, {}, TCp1250Text::FromBytes(longText.substr(0, 255)));
    const QString shown = ai->lbAIComment->text();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    // Without its three dots the text shown must be a beginning of the full one: nothing is left
    // out in the middle or changed.
    EXPECT_TRUE(QString::fromStdString(longText).startsWith(shown.chopped(3)));
    // Measured with the same width and wrapping as the label, but with 1000 pixels of height to
    // grow into, so text that is too tall shows as a larger number and is not cut.
    EXPECT_LE(
        QFontMetrics(ai->lbAIComment->font())
            .boundingRect(QRect(0, 0, ai->lbAIComment->width(), 1000), Qt::TextWordWrap, shown)
            .height(),
        ai->lbAIComment->height());
    // An empty address hides its button.
    ai->SetEmailButton({}, false);
    EXPECT_FALSE(ai->btEmail->isVisibleTo(ai));
}

// Every caption on the configuration pages is whole in each shipped language: a check
// box's or a label's text within its control, a wrapped label's lines within its height.
TEST_F(ConfigPageTest, EveryCaptionFitsItsControlInEveryLanguage) {
    const fs::path dir = folder.path().toStdString();
    for (const char* language : {"English", "Polski"}) {
        SCOPED_TRACE(language);
        // SetUp copies no language files, so each is brought in here before it is loaded from the
        // program folder.
        const std::string file = std::string("Data/") + language + ".qlg";
        fs::copy_file(fs::path(QUORVEL_DIR) / file, dir / file,
                      fs::copy_options::overwrite_existing);
        ASSERT_TRUE(LoadLanguage(TCp1250Text::FromBytes(language), false));
        // Loading a language does not change captions already set; the popup has to take the texts
        // over before they are measured.
        popup->ApplyTexts();
        // The search goes through all levels below the page, so the controls of the sub-pages that
        // are not in front are measured too.
        for (QWidget* sub : page->findChildren<QWidget*>()) {
            const QString name = sub->objectName();
            if (auto* check = qobject_cast<QAbstractButton*>(sub);
                check && qobject_cast<QCheckBox*>(sub)) {
                EXPECT_LE(check->sizeHint().width(), check->width()) << name.toStdString();
            } else if (auto* label = qobject_cast<QLabel*>(sub);
                       label && !label->text().isEmpty() && label->pixmap().isNull()) {
                const QFontMetrics fm(label->font());
                // The rectangle has the label's width and plenty of height. A word too long to
                // wrap makes the result wider than the label, and too many lines make it taller,
                // so both kinds of cut text are found.
                const QRect need = fm.boundingRect(
                    QRect(0, 0, label->width(), 1000),
                    int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                    label->text());
                EXPECT_LE(need.width(), label->width()) << name.toStdString();
                // (A line may stand a pixel taller than its 13-pixel label: not cut.)
                if (label->wordWrap()) {
                    EXPECT_LE(need.height(), label->height() + 1) << name.toStdString();
                }
            }
        }
    }
}

// Master's description is shown whole (it has no mail or web buttons, so it has the
// room down to the page's foot); during a game the greyed module box says why.
TEST_F(ConfigPageTest, MastersDescriptionIsWholeAndTheLockedBoxSaysWhy) {
    const fs::path dir = folder.path().toStdString();
    // Copied before the dialog opens, so the module can be chosen by its name.
    fs::copy_file(fs::path(QUORVEL_DIR) / "master.qai", dir / "master.qai");
    SetLanguageText("AILOCKEDINGAME", "changes between games");
    host.ai.FLibName = "master.qai";
    QString shown, note, noteBefore;
    // Starts as the opposite of what is expected, so a step that ended early is noticed.
    bool enabled = true;
    Run(
        [&] {
            ASSERT_TRUE(WaitForDescription());
            shown = page->AIPage->lbAIComment->text();
            note = page->AIPage->cbAIModule->Note();
            enabled = page->AIPage->cbAIModule->isEnabled();
        },
        Qt::Key_Escape, true);
    EXPECT_FALSE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    // The last words of the description must be there. The missing dots alone would not prove
    // much, since an empty label has none either.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("level 2)."))) << shown.toStdString();
    EXPECT_FALSE(enabled);
    EXPECT_EQ(note, QStringLiteral("changes between games"));
    // Opened again outside a game: the note must belong to the locked state and not stay behind
    // from the opening before.
    Run([&] { noteBefore = page->AIPage->cbAIModule->Note(); });
    EXPECT_EQ(noteBefore, QString()) << "between games the box is free and says nothing";
}

// The control that has the keys is framed in the skin's selection colour; the frame goes
// when its page does.
TEST_F(ConfigPageTest, TheControlWithTheKeysIsFramedInTheSelectionColour) {
    popup->FSelectColor = 0x2040C0;  // Windows order: red 0xC0, green 0x40, blue 0x20
    QRect frame, field;
    QColor ink;
    bool goneWithPage = false;
    Run([&] {
        auto* net = page->Net;
        page->flbConfigClick(csNet, false);
        net->edLookupTimeout->setFocus(Qt::TabFocusReason);
        // Lets the frame follow the change of focus before it is looked at.
        QApplication::processEvents();
        auto* mark = popup->findChild<QWidget*>("FocusMark");
        ASSERT_NE(mark, nullptr);
        ASSERT_TRUE(mark->isVisible());
        frame = mark->geometry();
        // The field's place is mapped into the popup, so it can be compared with the frame around
        // it; its own geometry would be relative to the sub-page.
        field =
            QRect(net->edLookupTimeout->mapTo(popup.get(), QPoint()), net->edLookupTimeout->size());
        // The corner of the frame is read from a picture of the popup itself, so the colour is the
        // one on screen and not just a stored setting.
        ink = popup->grab(QRect(frame.topLeft(), QSize(2, 2))).toImage().pixelColor(0, 0);
        page->flbConfigClick(csSkin, false);
        QApplication::processEvents();
        goneWithPage = !mark->isVisible() || !net->isVisible();
    });
    EXPECT_TRUE(frame.contains(field)) << "frame around the field";
    // At most 3 pixels on each side: the frame must go round this field and not round the whole
    // page.
    EXPECT_LE(frame.width() - field.width(), 6);
    EXPECT_EQ(ink, QColor(0xC0, 0x40, 0x20));
    EXPECT_TRUE(goneWithPage);
}

// ---- skins -------------------------------------------------------------------------

TEST_F(ConfigPageTest, SkinListLeavesOutBadFilesAndSelectsTheSkinInUse) {
    const fs::path skins = folder.path().toStdString() + "/Skins";
    {
        // A file in the proper skin format but with a popup picture only. It shows that a readable
        // file is still left out when the main window's picture is missing; the second file is no
        // skin at all.
        TTestSkin noMain;
        noMain.Popup = PlainPicture(400, 287, Color32(1, 2, 3));
        const auto bytes = SkinFileBytes(noMain);
        QFile f(QString::fromStdString((skins / "NoMain.qsk").string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        QFile broken(QString::fromStdString((skins / "Broken.qsk").string()));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a skin");
    }
    host.game.Settings().FSkin = "Midnight.qsk";
    int selected = -1;
    std::vector<std::string> entries;
    std::size_t previews = 0;
    const int result = Run([&] {
        entries = page->Skin->Entries();
        previews = page->Skin->Previews().size();
        selected = page->Skin->lbSkinSelect->currentRow();
        // The entries draw (previews included) without trouble.
        EXPECT_FALSE(page->Skin->lbSkinSelect->grab().isNull());
    });
    EXPECT_EQ(result, mrCancel) << "the page opened and closed";
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "default");
    // An entry holds more than the file name, so it is decoded before the comparison.
    EXPECT_EQ(DecodeSkinEntry(entries[1]).FileName, "Midnight.qsk");
    // Previews and entries go together by position, one for each, the default included.
    EXPECT_EQ(previews, entries.size());
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(host.Loaded.empty()) << "opening the page loads no skin";
}

TEST_F(ConfigPageTest, ClickingASkinPutsItOnAtOnce) {
    host.game.Settings().FSkin = "";
    // A copy, not a reference: the display's own picture is replaced when a skin is put on, and
    // this one is needed to compare with afterwards.
    const TBitmap32 defaultMain = host.display.MainBackground();
    int clicks = -1;
    Run([&] {
        host.Clicks = 0;
        auto* list = page->Skin->lbSkinSelect;
        // The rows are chosen here without the list's own signal; the click follows.
        const QSignalBlocker quiet(list);
        // Midnight: loaded, both windows reshaped.
        list->setCurrentRow(1);
        page->Skin->lbSkinSelectClick();
        EXPECT_EQ(host.game.Settings().FSkin, "Midnight.qsk");
        EXPECT_NE(host.display.MainBackground().Pixel(200, 5), defaultMain.Pixel(200, 5));
        // The entry in use again: not loaded again, still reshaped.
        page->Skin->lbSkinSelectClick();
        // The default: the empty name finds no file, then Data/quorvel.dat.
        list->setCurrentRow(0);
        page->Skin->lbSkinSelectClick();
        EXPECT_EQ(host.game.Settings().FSkin, "");
        EXPECT_EQ(host.display.MainBackground().Pixel(200, 5), defaultMain.Pixel(200, 5));
        clicks = host.Clicks;
    });
    // Three clicks, three names: the first click loads Midnight, the second loads nothing because
    // that skin is already on, and the third tries the empty name and then the default data file.
    // The windows are told of a change once per click, the repeated one included.
    EXPECT_EQ(host.Loaded, (std::vector<std::string>{"Midnight.qsk", "", "quorvel.dat"}));
    EXPECT_EQ(host.SkinChanges, 3);
    EXPECT_EQ(clicks, 3) << "one click sound each";
}

TEST_F(ConfigPageTest, ASkinFileGoneSinceTheListWasFilledGivesTheDefault) {
    host.game.Settings().FSkin = "";
    Run([&] {
        // Removed while the dialog is open, after the list was filled, so its row can still be
        // clicked.
        fs::remove(folder.path().toStdString() + "/Skins/Midnight.qsk");
        const QSignalBlocker quiet(page->Skin->lbSkinSelect);
        page->Skin->lbSkinSelect->setCurrentRow(1);
        page->Skin->lbSkinSelectClick();
    });
    // The missing file is tried first and the default data file follows when that fails, so the
    // windows are not left without a skin.
    EXPECT_EQ(host.Loaded, (std::vector<std::string>{"Midnight.qsk", "quorvel.dat"}));
    EXPECT_EQ(host.game.Settings().FSkin, "Midnight.qsk") << "cleared at the next start";
}
