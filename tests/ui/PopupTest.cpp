#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "FlatControls.h"
#include "LangText.h"
#include "Popup.h"

namespace {

class FakeHost : public IPopupHost {
public:
    void PlayClickSound() override { ++clicks; }
    const TBitmap32& PopupBackground() const override { return background; }
    QPixmap PlayerKindIcon(int) const override { return {}; }
    TGame* Game() override { return nullptr; }
    QWidget* MainWindow() override { return main; }
    int clicks = 0;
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
    void Key(int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(popup->OkButton(), &e);
    }
    // Runs `action` once, as soon as the modal loop is running.
    void Soon(std::function<void()> action) {
        auto* poll = new QTimer(popup.get());
        poll->setInterval(2);
        QObject::connect(poll, &QTimer::timeout, popup.get(),
                         [this, poll, action = std::move(action)] {
                             if (!popup->IsModal()) return;
                             poll->stop();
                             poll->deleteLater();
                             action();
                         });
        poll->start();
    }

    FakeHost host;
    std::unique_ptr<TfrmPopup> popup;
};

}  // namespace

TEST_F(PopupTest, FrameGeometryAndOkButton) {
    EXPECT_EQ(popup->size(), QSize(400, 287));
    EXPECT_EQ(popup->OkButton()->geometry(), QRect(275, 247, 109, 25));
    EXPECT_EQ(popup->OkButton()->objectName(), QStringLiteral("btOK"));
    EXPECT_EQ(popup->CurrentPage(), ppNewGame);
}

TEST_F(PopupTest, PageTextsTakeTheWindowsDarkGrey) {
    const QColor grey(0x48, 0x48, 0x48);
    EXPECT_EQ(popup->palette().color(QPalette::WindowText), grey);
    auto* label = popup->findChild<QLabel*>(QStringLiteral("lbWarningMessage"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), grey);
}

TEST_F(PopupTest, CaptionsAndOkVisibilityPerPage) {
    const struct {
        int page;
        const char* caption;
        bool ok;
    } rows[] = {{ppNewGame, "Nowa partia Quorvel", true},
                {ppHost, "Nowa Rozgrywka - Host", false},
                {ppGameOver, "Podsumowanie rozgrywki", true},
                {ppConfig, "Konfiguracja Quorvel", true},
                {ppHelp, "Pomoc Quorvel", true},
                {ppJoin, "Dołącz do Rozgrywki", false},
                {ppLangSelect, "Select Language", true},
                {ppChat, "Rozmowa", true},
                {ppWarning, "Warning", true},
                {ppSaveGame, "Save Game", true},
                {ppLookup, "Poszukiwanie gry", true},
                {ppSavedGames, "Zapisane gry", true},
                {ppTranscript, "Zapis partii", true}};
    for (const auto& r : rows) {
        popup->SetPage(r.page);
        EXPECT_EQ(popup->windowTitle(), QString::fromUtf8(r.caption)) << r.page;
        EXPECT_EQ(!popup->OkButton()->isHidden(), r.ok) << r.page;
    }
    SetLanguageText("POPUPCONFIG", "Settings");
    popup->SetPage(ppConfig);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("Settings"));
    // Once a language is in use its texts hold, an empty one included; the language
    // page keeps its fixed caption.
    SetLanguageText("POPUPHELP", "");
    popup->SetPage(ppHelp);
    EXPECT_EQ(popup->windowTitle(), QString());
    popup->SetPage(ppLangSelect);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("Select Language"));
}

TEST_F(PopupTest, CentredOverTheMainWindowHalvesToEven) {
    QWidget main(nullptr, Qt::FramelessWindowHint);
    main.setGeometry(100, 50, 566, 410);
    host.main = &main;
    popup->CenterOverMain();
    // (566 - 400) / 2 = 83; (410 - 287) / 2 = 61.5, taken to 62.
    EXPECT_EQ(popup->pos(), QPoint(183, 112));
    main.setGeometry(0, 0, 567, 411);  // 83.5 -> 84, 62 -> 62
    popup->CenterOverMain();
    EXPECT_EQ(popup->pos(), QPoint(84, 62));
}

TEST_F(PopupTest, KeysCloseThePage) {
    const struct {
        int page, key, result;
    } rows[] = {{ppNewGame, Qt::Key_Escape, mrCancel}, {ppNewGame, Qt::Key_Return, mrOk},
                {ppConfig, Qt::Key_Return, mrOk},      {ppWarning, Qt::Key_Return, mrCancel},
                {ppWarning, Qt::Key_Escape, mrCancel}, {ppGameOver, Qt::Key_Escape, mrCancel}};
    for (const auto& r : rows) {
        popup->SetPage(r.page);
        Soon([&] { Key(r.key); });
        EXPECT_EQ(popup->ShowModal(), r.result) << "page " << r.page << " key " << r.key;
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST_F(PopupTest, EnterOnTheChatPageLeavesItOpen) {
    popup->SetPage(ppChat);
    bool stillOpen = false;
    Soon([&] {
        Key(Qt::Key_Return);
        stillOpen = popup->IsModal() && popup->CurrentPage() == ppChat;
        Key(Qt::Key_Escape);
    });
    EXPECT_EQ(popup->ShowModal(), mrCancel);
    EXPECT_TRUE(stillOpen);
}

TEST_F(PopupTest, WarningDuringNewGameEndsItWithCancel) {
    Soon([&] {
        popup->ShowWarning("Connection failed");
        EXPECT_EQ(popup->CurrentPage(), ppWarning);
        EXPECT_TRUE(popup->isVisible());
        popup->btOKClick();
    });
    TNewGameChoice choice;
    EXPECT_EQ(popup->ShowNewGame(choice), mrCancel);
    EXPECT_GE(host.clicks, 2) << "the warning and OK both click";
}

TEST_F(PopupTest, WarningOnItsOwnIsModal) {
    Soon([&] { popup->btOKClick(); });
    EXPECT_EQ(popup->ShowWarning("<i>plain</i>"), 0);
    EXPECT_FALSE(popup->isVisible());
    auto* label = popup->findChild<QLabel*>(QStringLiteral("lbWarningMessage"));
    if (label) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), QStringLiteral("<i>plain</i>"));
    }
}

TEST_F(PopupTest, NewGameHandsTheChoiceBack) {
    TNewGameChoice choice;
    choice.KindIndex[1] = 1;
    choice.Name[0] = "Ola";
    choice.LevelIndex[1] = 2;
    Soon([&] { popup->btOKClick(); });
    ASSERT_EQ(popup->ShowNewGame(choice), mrOk);
    EXPECT_EQ(choice.KindIndex[1], 1);
    EXPECT_EQ(choice.Name[0], "Ola");
    EXPECT_EQ(choice.LevelIndex[1], 2);
}

TEST_F(PopupTest, ShapeCutsOutMagenta) {
    host.background.SetSize(400, 287);
    host.background.Clear(Color32(200, 200, 200));
    host.background.SetPixel(0, 0, Color32(255, 0, 255));
    popup->UpdateShape();
    EXPECT_FALSE(popup->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(popup->mask().contains(QPoint(1, 0)));
    EXPECT_TRUE(popup->mask().contains(QPoint(399, 286)));
}
