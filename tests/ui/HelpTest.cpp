// The help page: when help is available, the first game of the first run, the click sound
// of the viewer, and what is followed inside the viewer and what opens outside. The tests
// that need the viewer run the real web engine of the help module on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "EventWait.h"
#include "FlatControls.h"
#include "Folders.h"
#include "HelpNavigation.h"
#include "HelpViewerModule.h"
#include "LangCtrl.h"
#include "LangText.h"
#include "PageClose.h"
#include "PagesFixture.h"
#include "Splash.h"
#include "pages/HelpPage.h"

namespace {

// Whether this process has mapped a file whose path contains `part`.
bool Mapped(const char* part) {
    // Linux lists the mapped files of the process here, one mapping per line with its path at the
    // end, so a loaded shared library shows up. If the list cannot be opened, the first getline
    // fails and the answer is false.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(part) != std::string::npos) return true;
    return false;
}

THelpPage* HelpPageOf(TfrmPopup& popup) { return popup.PageAs<THelpPage>(TPageId::Help); }

// The addresses the desktop was asked to open.
class TDesktopCatcher : public QObject {
    Q_OBJECT
public:
    // QDesktopServices finds the slot by the name "Open" through the meta-object, so the class
    // needs Q_OBJECT and Open has to stay an invokable slot that takes a QUrl.
    TDesktopCatcher() {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    // The handlers are registered for the whole process and Qt does not own this object, so they
    // are removed before it goes; a later address would otherwise be sent to a destroyed object.
    ~TDesktopCatcher() override {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened.push_back(url); }
};

// Left press and release at (x, y) of the viewer, as the user clicks.
void ClickViewer(QWidget* view, QPoint at) {
    // A web engine view takes its input through a child widget that it names as its focus proxy.
    // The position is passed on unchanged, which fits as long as that child fills the view.
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    const QPointF pos(at), global(view->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, pos, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A press reports the left button as already held, while the release below reports no button
    // held any more, as Qt does for a real mouse.
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers before it returns, so the events can live on the stack. What the page
    // does in answer comes later, and callers have to wait for it.
    QApplication::sendEvent(target, &move);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// ---- the decision on each navigation (no viewer needed) -----------------------------

TEST(HelpNavigation, FollowsHelpDocumentsSoundsForTheUserOpensTheRestOutside) {
    using K = THelpNavigationKind;
    const QUrl topic = QUrl::fromLocalFile(QStringLiteral("/q/help/en_rules.htm"));
    const QUrl web(QStringLiteral("https://example.org/quorvel"));
    const QUrl mail(QStringLiteral("mailto:someone@example.org"));
    // No row has both inside and outside set. The sound goes with the kinds a user causes
    // (LinkClicked, BackForward, FormSubmitted) and with no other. The same web address opens
    // outside when clicked but is dropped altogether with kind Other, so a document cannot open
    // the browser by itself.
    const struct {
        const char* what;
        QUrl url;
        K kind;
        bool inside, outside, sound;
    } rows[] = {
        {"a link to a topic", topic, K::LinkClicked, true, false, true},
        {"back in the viewer's history", topic, K::BackForward, true, false, true},
        {"a form sent", topic, K::FormSubmitted, true, false, true},
        {"the frame document the program loads", topic, K::Typed, true, false, false},
        {"a frame's own start document", topic, K::Other, true, false, false},
        {"a topic the program loads into the frame", topic, K::Redirect, true, false, false},
        {"a reload", topic, K::Reload, true, false, false},
        {"a link to a web address", web, K::LinkClicked, false, true, true},
        {"a link to a mail address", mail, K::LinkClicked, false, true, true},
        {"a web address a document loads by itself", web, K::Other, false, false, false},
        {"the engine's blank page", QUrl(QStringLiteral("about:blank")), K::Other, true, false,
         false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const THelpNavigation n = DecideHelpNavigation(r.url, r.kind);
        EXPECT_EQ(n.FollowInside, r.inside);
        EXPECT_EQ(n.OpenOutside, r.outside);
        EXPECT_EQ(n.ClickSound, r.sound);
    }
}

// The path is put together from the program folder, help/, the HELPPREFIX text, an underscore, the
// topic and .htm: /q/ with pl and keys gives /q/help/pl_keys.htm. A slash or ".." in either the
// prefix or the topic gives an empty path instead.
TEST(HelpDocuments, TopicPathsStayInTheHelpFolder) {
    SetProgramFolder("/q/");
    ClearLanguageTexts();
    const struct {
        const char* prefix;
        const char* topic;
        const char* path;
    } rows[] = {
        {"en", "rules", "/q/help/en_rules.htm"},
        {"pl", "keys", "/q/help/pl_keys.htm"},
        {"en", "../../etc/passwd", ""},
        {"en", "a/b", ""},
        {"en", "..", ""},
        {"../x", "rules", ""},
        {"..", "rules", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.prefix) + " " + r.topic);
        SetLanguageText("HELPPREFIX", TCp1250Text::FromBytes(r.prefix));
        EXPECT_EQ(HelpTopicPath(r.topic), r.path);
    }
    // Language texts and the program folder are shared by the whole process, so they are cleared
    // for the tests that follow.
    ClearLanguageTexts();
    SetProgramFolder("");
}

// ---- availability and the first game, with the game window ---------------------------

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Paths are made by plain appending, as in root + "help/", so the slash has to be part of
        // the root.
        root = folder.path() + QLatin1Char('/');
        SetProgramFolder(root.toStdString());
        ResetUiPictures();
        ClearLanguageTexts();
        SetLanguageText("HELPPREFIX", "en");
        SetLanguageText("POPUPHELP", "Quorvel help");
        // Has to be set before Start(), because SetUpHelp decides there whether help is available.
        SetHelpViewerModulePath(QUORVEL_HELP_MODULE);
        p.AI.FLibName = QUORVEL_DIR "quorvel.qai";
    }
    void TearDown() override {
        // The timer goes first because its callback looks at the window; the window goes before
        // the folder and texts it was made with are reset.
        watch_.reset();
        w.reset();
        SetHelpViewerModulePath("");
        ClearLanguageTexts();
        SetProgramFolder("");
        ResetUiPictures();
    }

    // The shipped help documents in the program folder's help/.
    void InstallHelp() {
        // QFile::copy does not overwrite, so the help folder must not hold these files yet. The
        // availability test removes the folder before each round for this reason.
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("help")));
        const QDir shipped(QStringLiteral(QUORVEL_DIR "help"));
        for (const QString& name : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), root + "help/" + name));
    }

    // The game window as start-up leaves it: popup, help set up, menu page.
    void Start() {
        // The popup has to exist before the delay is set and before SetUpHelp gets it. A test may
        // call Start() again after w.reset().
        w = std::make_unique<TfrmMain>(p.Game, p.Display, p.AI, p.AIView);
        w->CreatePopup();
        w->Popup()->SetPageChangeDelay(0);
        SetUpHelp(*w->Popup());
        w->ChangeMPage(0);
        // Every page that shows modally is noted and handed to `onShown` (default: OK).
        watch_ = std::make_unique<QTimer>();
        // The timer fires from the event loop, so a page gets its answer even while the test
        // function is still waiting in the call that led to it.
        watch_->setInterval(5);
        QObject::connect(watch_.get(), &QTimer::timeout, [this] {
            if (!w) return;
            TfrmPopup* popup = w->Popup();
            // handling_ keeps a tick that arrives while onShown is waiting from noting or closing
            // the same page a second time.
            if (!popup->IsModal() || !popup->isVisible() || handling_) return;
            handling_ = true;
            shownPages.push_back(popup->CurrentPage());
            if (onShown) onShown(*popup);
            // Pages are closed here also when a test sets onShown, so such a handler only has to
            // look at the page.
            popup->CloseModal(mrOk);
            handling_ = false;
        });
        watch_->start();
    }

    // The key goes straight to the main window, whichever widget has the focus. Work that it only
    // queues has not run on return, so callers process events or wait afterwards.
    void Key(int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &e);
    }

    // Events are processed once after the start, so what it queued has run before the caller
    // checks the page or shownPages.
    bool StartLocalGame() {
        TNewGameChoice choice;
        choice.Name[0] = Utf8ToCp1250Text("White");
        choice.Name[1] = Utf8ToCp1250Text("Black");
        const bool started = w->Turn().StartFromNewGame(choice);
        QCoreApplication::processEvents();
        return started;
    }

    QTemporaryDir folder;
    QString root;
    TProgram p;
    // Built from the parts of p and declared after it, so that it is destroyed before them. watch_
    // follows below and goes before both.
    std::unique_ptr<TfrmMain> w;
    std::vector<TPageId> shownPages;
    // Called for each page while it is still open; when empty, the page is just noted and closed.
    std::function<void(TfrmPopup&)> onShown;

private:
    std::unique_ptr<QTimer> watch_;
    bool handling_ = false;
};

TEST_F(HelpWindowTest, AvailableOnlyWithTheFrameDocumentAndTheViewerRuntime) {
    const struct {
        const char* what;
        bool documents;
        const char* module;
        bool available;
    } rows[] = {
        {"no help documents", false, QUORVEL_HELP_MODULE, false},
        {"no viewer module", true, "/nonexistent/quorvel_help.so", false},
        {"documents and viewer", true, QUORVEL_HELP_MODULE, true},
    };
    // Availability is settled when Start() runs SetUpHelp, so each row needs its own help folder,
    // module path and window.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QDir(root + "help").removeRecursively();
        if (r.documents) InstallHelp();
        SetHelpViewerModulePath(r.module);
        Start();
        EXPECT_EQ(w->Popup()->FHelpAvailable, r.available);
        // isHidden tells the button's own state; isVisible would also depend on whether the window
        // around it is shown.
        EXPECT_EQ(!w->findChild<TFlatButton*>("btHelp")->isHidden(), r.available);
        w.reset();
    }
    // Deciding it started nothing: no viewer, and the web engine is not even loaded.
    EXPECT_FALSE(Mapped("quorvel_help.so"));
    // Both checks look at the whole process, so this test has to run before any in the same
    // process that opens the viewer.
    EXPECT_FALSE(Mapped("WebEngine"));
}

TEST_F(HelpWindowTest, WithoutFrameDocumentF1DoesNothingAndTheFirstGameShowsNoHelp) {
    p.Game.Settings().FFirstRun = true;
    Start();
    ASSERT_FALSE(w->Popup()->FHelpAvailable);
    Key(Qt::Key_F1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownPages.empty());
    ASSERT_TRUE(StartLocalGame());
    EXPECT_EQ(w->FPage, 1);
    // The first start uses up the flag even though there was no help to show.
    EXPECT_FALSE(p.Game.Settings().FFirstRun);
    Key(Qt::Key_F1);  // also during the game
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownPages.empty());
    // The viewer is made only when needed: two presses of F1 and a first game have not created it.
    EXPECT_EQ(HelpPageOf(*w->Popup())->Viewer(), nullptr);
}

TEST_F(HelpWindowTest, FirstGameOfTheFirstRunOpensTheRulesLaterGamesDoNot) {
    InstallHelp();
    p.Game.Settings().FFirstRun = true;
    Start();
    ASSERT_TRUE(w->Popup()->FHelpAvailable);
    QString shownTopic;
    onShown = [&](TfrmPopup& popup) {
        THelpPage* page = HelpPageOf(popup);
        // The frame loads its document asynchronously. Waiting here keeps the page open until the
        // topic has arrived, since the watch closes it as soon as this handler returns.
        WaitUntil([&] { return page->LastFrameDocument().fileName() == "en_rules.htm"; });
        shownTopic = page->LastFrameDocument().fileName();
    };
    ASSERT_TRUE(StartLocalGame());
    // Comparing the whole list also shows that help opened once and that no other page came up
    // with it.
    ASSERT_EQ(shownPages, std::vector<TPageId>{TPageId::Help});
    EXPECT_EQ(shownTopic, QStringLiteral("en_rules.htm"));
    EXPECT_FALSE(p.Game.Settings().FFirstRun);

    // F1 during the game shows help again, with the last topic.
    onShown = [&](TfrmPopup& popup) {
        // No waiting this time: the topic has to be there already when the page opens again.
        shownTopic = HelpPageOf(popup)->LastFrameDocument().fileName();
    };
    Key(Qt::Key_F1);
    WaitUntil([&] { return shownPages.size() == 2; }, 5000);
    // WaitUntil gives up after 5000 ms, so this turns a timeout into a failure before
    // shownPages[1] is read.
    ASSERT_EQ(shownPages.size(), 2u);
    EXPECT_EQ(shownPages[1], TPageId::Help);
    EXPECT_EQ(shownTopic, QStringLiteral("en_rules.htm"));

    // The next game starts without help.
    w->btMenuClick();
    ASSERT_TRUE(StartLocalGame());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownPages.size(), 2u);
}

// ---- the viewer's navigation: sound, inside and outside ------------------------------

class HelpViewerTest : public PopupPagesTest {
protected:
    void SetUp() override {
        PopupPagesTest::SetUp();
        SetHelpViewerModulePath(QUORVEL_HELP_MODULE);
        SetLanguageText("HELPPREFIX", "xx");
        const QString help = folder.path() + "/help/";
        QDir().mkpath(help);
        // Three links of known places beside the content frame.
        Write(help + "xx_help.htm",
              "<!DOCTYPE html><html><head><meta charset='utf-8'><style>"
              "html,body{margin:0;height:100%} body{display:flex}"
              "nav{flex:0 0 100px} nav a{display:block;height:30px;line-height:30px}"
              "iframe{flex:1;border:0}</style></head><body><nav>"
              "<a href='xx_one.htm' target='Quorvel - Main'>One</a>"
              "<a href='https://example.invalid/page'>Web</a>"
              "<a href='mailto:someone@example.invalid'>Mail</a>"
              "</nav><iframe name='Quorvel - Main' src='xx_start.htm'></iframe></body></html>");
        // "start" is the frame's own src, "one" the target of the first link and "two" the topic
        // the program asks for. The different names let Shown() tell which of these loads came
        // last.
        for (const char* topic : {"start", "one", "two"})
            Write(help + "xx_" + topic + ".htm",
                  QStringLiteral("<!DOCTYPE html><html><body><h1>%1</h1></body></html>")
                      .arg(QString::fromLatin1(topic)));
    }
    void TearDown() override {
        SetHelpViewerModulePath("");
        PopupPagesTest::TearDown();
    }
    // The file is closed when f goes out of scope, so it is complete on return. ASSERT_TRUE works
    // only in a function that returns void.
    static void Write(const QString& path, const QString& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // The name without its folder, so comparisons do not depend on the temporary directory.
    QString Shown() const { return HelpPageOf(*popup)->LastFrameDocument().fileName(); }
};

TEST_F(HelpViewerTest, ClickSoundOnlyForTheUsersNavigationWebAddressesOpenOutside) {
    SetUpHelp(*popup);
    ASSERT_TRUE(popup->FHelpAvailable);
    TDesktopCatcher desktop;
    // -1 means never recorded: if the handler below does not run, the check for 0 clicks fails
    // instead of passing by accident.
    int clicksAfterProgramLoads = -1, clicksAfterLink = -1;
    QString afterLink, afterWeb;
    // This only registers the handler. It runs once ShowHelpDocument below has opened the page,
    // and its CloseModal is what lets ResultWhenClosed finish.
    WhenShown([&] {
        // The program's own loads: the frame document, its start topic, then "two".
        EXPECT_TRUE(WaitUntil([&] { return Shown() == "xx_two.htm"; }));
        QWidget* view = HelpPageOf(*popup)->Viewer()->Widget();
        EXPECT_EQ(view->geometry(), QRect(16, 15, 368, 221));
        // The child widget that ClickViewer aims at may appear later than the view itself.
        WaitUntil([&] { return view->focusProxy() != nullptr; }, 10000);
        clicksAfterProgramLoads = host.Clicks;
        // The user follows a link into the frame.
        WaitUntil([&] {
            // The links are 30 pixels high and stacked from the top of a 100 pixel wide column, so
            // x 20 with y 15, 45 and 75 hits One, Web and Mail. A click may come before the page
            // reacts to input, so it is repeated each second until the frame has changed.
            ClickViewer(view, {20, 15});
            return static_cast<bool>(WaitUntil([&] { return Shown() == "xx_one.htm"; }, 1000));
        });
        afterLink = Shown();
        clicksAfterLink = host.Clicks;
        // A web address and a mail address: the desktop opens them, the viewer stays.
        ClickViewer(view, {20, 45});
        // Waiting for each address before the next click fixes the order in Opened: web first,
        // mail second.
        WaitUntil([&] { return desktop.Opened.size() == 1; }, 10000);
        ClickViewer(view, {20, 75});
        WaitUntil([&] { return desktop.Opened.size() == 2; }, 10000);
        afterWeb = Shown();
        popup->CloseModal(mrOk);
    });
    ResultWhenClosed([&](auto then) { popup->ShowHelpDocument("two", then); });
    EXPECT_EQ(clicksAfterProgramLoads, 0);
    EXPECT_EQ(afterLink, QStringLiteral("xx_one.htm"));
    // The click on the first link may have been repeated, so only a lower bound is certain.
    EXPECT_GE(clicksAfterLink, 1);
    // Stops the test here if an address is missing, since the next lines index the list.
    ASSERT_EQ(desktop.Opened.size(), 2);
    EXPECT_EQ(desktop.Opened[0], QUrl(QStringLiteral("https://example.invalid/page")));
    EXPECT_EQ(desktop.Opened[1], QUrl(QStringLiteral("mailto:someone@example.invalid")));
    EXPECT_EQ(afterWeb, QStringLiteral("xx_one.htm"));
    // One click per followed link: the frame's link, the web and the mail address.
    EXPECT_EQ(host.Clicks, clicksAfterLink + 2);
}

}  // namespace

#include "HelpTest.moc"
