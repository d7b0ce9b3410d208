/*
 * Drives the popup dialog through a minimal host and checks its frame, captions, closing keys,
 * warnings, position and cut-out shape, then the program's message box. Tests that open the dialog
 * first queue their input, then wait for the dialog to close and compare the result code. That
 * order matters: the waiting call returns only after the queued input has closed the dialog. The
 * host's background and main window are plain fields, which a test changes directly before it
 * calls the popup method that uses them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "FlatControls.h"
#include "LangText.h"
#include "PageClose.h"
#include "Popup.h"
#include "QuorvelMessage.h"
#include "Shape.h"

namespace {

// There is no game behind this host, so pages run with a null Game(). The click counter is the one
// thing it records.
class FakeHost : public IPopupHost {
public:
    void PlayClickSound() override { ++clicks; }
    const TBitmap32& PopupBackground() const override { return background; }
    QPixmap PlayerKindIcon(int) const override { return {}; }
    TGame* Game() override { return nullptr; }
    QWidget* MainWindow() override { return main; }
    int clicks = 0;
    // Stays as constructed unless a test needs pixels; those tests give it the popup's own size,
    // 400 by 287.
    TBitmap32 background;
    QWidget* main = nullptr;
};

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearLanguageTexts();
        popup = std::make_unique<TfrmPopup>(host);
        popup->SetPageChangeDelay(0);
    }
    // Goes straight to the OK button, whichever control has the focus. sendEvent returns after the
    // key is handled, so a test can look at the popup on the next line.
    void Key(int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(popup->OkButton(), &e);
    }
    int OpenAndWait() { return ResultWhenClosed(*popup); }
    int NewGameAndWait(TNewGameChoice& choice) { return NewGameResultWhenClosed(*popup, choice); }
    // Runs `action` once, as soon as the popup is open.
    void Soon(std::function<void()> action) {
        // The popup is both the timer's parent and the connection's context, so if the popup goes
        // first, the timer goes with it and the action never runs.
        auto* poll = new QTimer(popup.get());
        poll->setInterval(2);
        QObject::connect(poll, &QTimer::timeout, popup.get(),
                         [this, poll, action = std::move(action)] {
                             if (!popup->IsModal()) return;
                             // Stopped before the action runs, since an action that runs an event
                             // loop would otherwise be started again by the next tick. deleteLater
                             // is needed because this code runs inside the timer's own signal.
                             poll->stop();
                             poll->deleteLater();
                             action();
                         });
        poll->start();
    }

    // Declared before the popup, which is built on it, so that it is destroyed after the popup.
    FakeHost host;
    std::unique_ptr<TfrmPopup> popup;
};

}  // namespace

TEST_F(PopupTest, FrameGeometryAndOkButton) {
    EXPECT_EQ(popup->size(), QSize(400, 287));
    // Leaves 16 pixels to the right (400 - 275 - 109) and 15 below (287 - 247 - 25).
    EXPECT_EQ(popup->OkButton()->geometry(), QRect(275, 247, 109, 25));
    EXPECT_EQ(popup->OkButton()->objectName(), QStringLiteral("btOK"));
    EXPECT_EQ(popup->CurrentPage(), TPageId::NewGame);
}

TEST_F(PopupTest, PageTextsTakeTheWindowsDarkGrey) {
    const QColor grey(0x48, 0x48, 0x48);
    EXPECT_EQ(popup->palette().color(QPalette::WindowText), grey);
    auto* label = popup->findChild<QLabel*>(QStringLiteral("lbWarningMessage"));
    ASSERT_NE(label, nullptr);
    // The label is checked as well as the window, because a palette set on the label itself would
    // hide the inherited colour.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), grey);
}

TEST_F(PopupTest, CaptionsAndOkVisibilityPerPage) {
    // SetUp cleared the language texts, so these are the captions built into the program.
    const struct {
        TPageId page;
        const char* caption;
        bool ok;
    } rows[] = {{TPageId::NewGame, "Nowa partia Quorvel", true},
                {TPageId::Host, "Nowa Rozgrywka - Host", false},
                {TPageId::GameOver, "Podsumowanie rozgrywki", true},
                {TPageId::Config, "Konfiguracja Quorvel", true},
                {TPageId::Help, "Pomoc Quorvel", true},
                {TPageId::Join, "Dołącz do Rozgrywki", false},
                {TPageId::LangSelect, "Select Language", true},
                {TPageId::Chat, "Rozmowa", true},
                {TPageId::Warning, "Warning", true},
                {TPageId::SaveGame, "Save Game", true},
                {TPageId::Lookup, "Poszukiwanie gry", true},
                {TPageId::SavedGames, "Zapisane gry", true},
                {TPageId::Transcript, "Zapis partii", true}};
    for (const auto& r : rows) {
        popup->SetPage(r.page);
        EXPECT_EQ(popup->windowTitle(), QString::fromUtf8(r.caption)) << int(r.page);
        // The popup is never opened here, so isVisible() would be false for the button on every
        // page. isHidden() tells whether the button itself was hidden.
        EXPECT_EQ(!popup->OkButton()->isHidden(), r.ok) << int(r.page);
    }
    SetLanguageText("POPUPCONFIG", "Settings");
    popup->SetPage(TPageId::Config);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("Settings"));
    // Once a language is in use its texts hold, an empty one included; the language
    // page keeps its fixed caption.
    SetLanguageText("POPUPHELP", "");
    popup->SetPage(TPageId::Help);
    EXPECT_EQ(popup->windowTitle(), QString());
    popup->SetPage(TPageId::LangSelect);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("Select Language"));
}

TEST_F(PopupTest, CentredOverTheMainWindowHalvesToEven) {
    QWidget main(nullptr, Qt::FramelessWindowHint);
    main.setGeometry(100, 50, 566, 410);
    host.main = &main;
    // The offset is added to the main window's corner: 100 + 83 = 183 and 50 + 62 = 112. In both
    // halves tested, 61.5 and 83.5, the even neighbour is the upper one.
    popup->CenterOverMain();
    // (566 - 400) / 2 = 83; (410 - 287) / 2 = 61.5, taken to 62.
    EXPECT_EQ(popup->pos(), QPoint(183, 112));
    main.setGeometry(0, 0, 567, 411);  // 83.5 -> 84, 62 -> 62
    popup->CenterOverMain();
    EXPECT_EQ(popup->pos(), QPoint(84, 62));
}

TEST_F(PopupTest, KeysCloseThePage) {
    const struct {
        TPageId page;
        int key, result;
    } rows[] = {{TPageId::NewGame, Qt::Key_Escape, mrCancel},
                {TPageId::NewGame, Qt::Key_Return, mrOk},
                {TPageId::Config, Qt::Key_Return, mrOk},
                {TPageId::Warning, Qt::Key_Return, mrCancel},
                {TPageId::Warning, Qt::Key_Escape, mrCancel},
                {TPageId::GameOver, Qt::Key_Escape, mrCancel}};
    // One popup serves all rows, so each row after the first also checks that it opens again after
    // being closed.
    for (const auto& r : rows) {
        popup->SetPage(r.page);
        Soon([&] { Key(r.key); });
        EXPECT_EQ(OpenAndWait(), r.result) << "page " << int(r.page) << " key " << r.key;
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST_F(PopupTest, EnterOnTheChatPageLeavesItOpen) {
    popup->SetPage(TPageId::Chat);
    bool stillOpen = false;
    Soon([&] {
        Key(Qt::Key_Return);
        // Noted while the dialog is open, as it is closed by the time the wait returns. The Escape
        // that follows is what ends the wait.
        stillOpen = popup->IsModal() && popup->CurrentPage() == TPageId::Chat;
        Key(Qt::Key_Escape);
    });
    EXPECT_EQ(OpenAndWait(), mrCancel);
    EXPECT_TRUE(stillOpen);
}

TEST_F(PopupTest, WarningDuringNewGameEndsItWithCancel) {
    Soon([&] {
        // Called while the new-game dialog is open, so the warning replaces its page and returns
        // at once. OK on the warning then ends the whole dialog, with mrCancel and not mrOk.
        popup->ShowWarning(TCp1250Text("Connection failed"));
        EXPECT_EQ(popup->CurrentPage(), TPageId::Warning);
        EXPECT_TRUE(popup->isVisible());
        popup->btOKClick();
    });
    TNewGameChoice choice;
    EXPECT_EQ(NewGameAndWait(choice), mrCancel);
    EXPECT_GE(host.clicks, 2) << "the warning and OK both click";
}

TEST_F(PopupTest, WarningOnItsOwnIsModal) {
    Soon([&] { popup->btOKClick(); });
    EXPECT_EQ(
        ResultWhenClosed([&](auto then) { popup->ShowWarning(TCp1250Text("<i>plain</i>"), then); }),
        mrCancel);
    EXPECT_FALSE(popup->isVisible());
    auto* label = popup->findChild<QLabel*>(QStringLiteral("lbWarningMessage"));
    if (label) {
        // Markup in a message must appear letter for letter, so the tags stay in the text.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), QStringLiteral("<i>plain</i>"));
    }
}

// The choice goes in as the page's starting values and comes back after OK. Nothing is edited in
// between, so the same values must return.
TEST_F(PopupTest, NewGameHandsTheChoiceBack) {
    TNewGameChoice choice;
    choice.Kind[1] = kComputer;
    choice.Name[0] = Utf8ToCp1250Text("Ola");
    choice.Level[1] = 2;
    Soon([&] { popup->btOKClick(); });
    ASSERT_EQ(NewGameAndWait(choice), mrOk);
    EXPECT_EQ(choice.Kind[1], kComputer);
    EXPECT_EQ(choice.Name[0].Bytes(), "Ola");
    EXPECT_EQ(choice.Level[1], 2);
}

TEST_F(PopupTest, ShapeCutsOutMagenta) {
    host.background.SetSize(400, 287);
    host.background.Clear(Color32(200, 200, 200));
    host.background.SetPixel(0, 0, Color32(255, 0, 255));
    // The shape must be made again here, as the background was painted after the popup was built.
    // Only the one magenta pixel may drop out; its neighbour and the far corner stay.
    popup->UpdateShape();
    EXPECT_FALSE(popup->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(popup->mask().contains(QPoint(1, 0)));
    EXPECT_TRUE(popup->mask().contains(QPoint(399, 286)));
}

namespace {

// A game window stand-in: counts what reaches it past a modal page.
class TCountingMain : public QWidget {
public:
    TCountingMain() : QWidget(nullptr, Qt::FramelessWindowHint) {
        setFixedSize(566, 410);
        button = new QPushButton(QStringLiteral("menu"), this);
        // Covers y 35 to 59, just above the page, which starts at y 62. The button stays
        // uncovered, so only modality can keep clicks from it.
        button->setGeometry(395, 35, 136, 25);
        button->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
    QPushButton* button;
    int clicks = 0;
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Qt passes an ignored key on to the parent widget, so a key that the page inside this
        // window let through would be counted here.
        ++keys;
        e->accept();
    }
};

}  // namespace

// Where windows can not be placed (Wayland) the popup is drawn inside the game window.
TEST_F(PopupTest, InsideTheMainWindowItIsAModalPageAtItsPlace) {
    // Declared before the popup that becomes its child, so the popup is deleted first and leaves
    // its parent; the other way round it would be deleted twice.
    TCountingMain main;
    host.main = &main;
    main.setGeometry(100, 50, 566, 410);
    main.show();
    QApplication::setActiveWindow(&main);
    QApplication::processEvents();
    // Gives the button the focus before the page opens, so that the end of the test can check that
    // it comes back.
    main.button->setFocus();
    auto inside = std::make_unique<TfrmPopup>(host, &main, TPopupPlacement::InsideMain);
    inside->SetPageChangeDelay(0);
    EXPECT_FALSE(inside->isVisible()) << "hidden until a page is shown";
    TfrmPopup* p = inside.get();
    bool ok = false;
    QPoint at;
    QWidget* focusWhileOpen = nullptr;
    // Soon() watches the fixture's own popup, so this second one needs its own timer.
    QTimer::singleShot(0, p, [&] {
        ok = p->IsModal() && p->isVisible() && p->InsideMain() && !p->isWindow();
        at = p->pos();
        focusWhileOpen = QApplication::focusWidget();
        // The game window's controls and keys do nothing while the page is open.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5),
                          main.button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                            main.button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(main.button, &press);
        QApplication::sendEvent(main.button, &release);
        // (To the page itself: F4 in the drop-down box that has the focus opens its list.)
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QApplication::sendEvent(p, &f4);
        // Tab stays among the page's own controls.
        for (int i = 0; i < 6; ++i) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : p,
                                    &tab);
            QWidget* f = QApplication::focusWidget();
            // Focus found outside the page is kept, and later steps inside the page do not
            // overwrite it, so one stray Tab is enough to fail the check below.
            if (f && f != p && !p->isAncestorOf(f)) focusWhileOpen = f;
        }
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : p,
                                &esc);
    });
    p->SetPage(TPageId::NewGame);
    EXPECT_EQ(ResultWhenClosed([&](auto then) { p->Open(std::move(then)); }), mrCancel);
    EXPECT_TRUE(ok);
    // (566 - 400) / 2 = 83; (410 - 287) / 2 = 61.5, taken to 62: inside the window.
    EXPECT_EQ(at, QPoint(83, 62));
    ASSERT_NE(focusWhileOpen, nullptr);
    EXPECT_TRUE(focusWhileOpen == p || p->isAncestorOf(focusWhileOpen));
    EXPECT_EQ(main.clicks, 0);
    EXPECT_EQ(main.keys, 0);
    // Closed: hidden, and the keyboard back where it was.
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), main.button);
    main.button->click();
    EXPECT_EQ(main.clicks, 1);
}

TEST_F(PopupTest, WindowsAreDrawnWithoutTheirKeyColour) {
    host.background.SetSize(400, 287);
    host.background.Clear(Color32(200, 200, 200));
    for (int x = 0; x < 20; ++x) host.background.SetPixel(x, 0, Color32(255, 0, 255));
    const QImage drawn = KeyedImage(host.background);
    ASSERT_EQ(drawn.size(), QSize(400, 287));
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(19, 0)), 0);
    // qRgb gives full alpha, so this checks that the first pixel after the magenta run is opaque
    // as well as its colour.
    EXPECT_EQ(drawn.pixel(20, 0), qRgb(200, 200, 200));
    // The window itself paints nothing of the key colour.
    QImage shot(popup->size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent means that alpha 0 afterwards shows the popup painted nothing at
    // that pixel.
    shot.fill(Qt::transparent);
    popup->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0);
    int magenta = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == 0xFF00FF && qAlpha(shot.pixel(x, y)) == 255)
                ++magenta;
    EXPECT_EQ(magenta, 0);
}

// The program's message box opens and returns at once; what follows it runs once it is
// closed, and the box is freed then.
TEST(QuorvelMessageTest, OpensAtOnceAndAnswersWhenClosed) {
    for (const TMessageKind kind : {TMessageKind::Warning, TMessageKind::Error}) {
        SCOPED_TRACE(int(kind));
        int closed = 0;
        OpenQuorvelMessage(nullptr, QStringLiteral("<b>Sound</b> missing"), kind,
                           [&closed] { ++closed; });
        // A QPointer turns null when the box is deleted, which lets the last check see that it was
        // freed.
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "on screen, modal, when the call returns";
        EXPECT_EQ(closed, 0);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Quorvel"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), QStringLiteral("<b>Sound</b> missing"));
        EXPECT_EQ(box->icon(),
                  kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::Warning);
        EXPECT_EQ(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                  kind == TMessageKind::Error);
        // Enter presses its one button.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        EXPECT_EQ(closed, 1);
        // The callback has already run, but the box may be freed later from the event loop, so
        // this has to wait.
        EXPECT_TRUE(WaitUntil([&] { return Deleted(box); }, kEventWaitMs, "the box freed"));
    }
}
