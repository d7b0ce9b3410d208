#pragma once
// A popup window with every real page over a small stand-in for the main window, and a
// temporary program folder for the archive and the language files.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Cp1250.h"
#include "Folders.h"
#include "G32ImageList.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "PageClose.h"
#include "Popup.h"
#include "UiData.h"

class TFakePopupHost : public IPopupHost {
public:
    TFakePopupHost() : background_(400, 287) { background_.Clear(Color32(0x80, 0x80, 0x80)); }
    void PlayClickSound() override { ++Clicks; }
    void PlayClapSound() override {
        ++Claps;
        if (OnClap) OnClap();
    }
    const TBitmap32& PopupBackground() const override { return background_; }
    QPixmap PlayerKindIcon(int) const override { return {}; }
    TGame* Game() override { return &game; }
    QWidget* MainWindow() override { return nullptr; }
    const TG32ImageList* Graphics() const override { return graphics; }
    IAnalysisSource* Analysis() override { return analysis; }

    TGame game;
    const TG32ImageList* graphics = nullptr;  // the board graphics, when a test sets them
    IAnalysisSource* analysis = nullptr;      // the analysis source, when a test sets one
    int Clicks = 0;
    int Claps = 0;
    std::function<void()> OnClap;  // runs at each applause

private:
    TBitmap32 background_;
};

class PopupPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetProgramFolder(folder.path().toStdString() + "/");
        ResetUiPictures();
        ClearLanguageTexts();
        BeforePopup();
        popup = std::make_unique<TfrmPopup>(host);
        popup->SetPageChangeDelay(0);
    }
    // What a test sets (texts, the host) before the popup and its pages are made.
    virtual void BeforePopup() {}
    void TearDown() override {
        popup.reset();
        ClearLanguageTexts();
        SetProgramFolder("");
        ResetUiPictures();
    }

    int OpenAndWait() { return ResultWhenClosed(*popup); }
    int NewGameAndWait(TNewGameChoice& choice) { return NewGameResultWhenClosed(*popup, choice); }
    // Runs `step` once the page that the caller opens next is on screen.
    // (Timers also run inside the page change, before the window shows: wait for it.)
    void WhenShown(std::function<void()> step) {
        auto* timer = new QTimer(popup.get());
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, popup.get(), [this, timer, step] {
            if (!popup->IsModal() || !popup->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            step();
        });
        timer->start();
    }
    // A key as the user presses it on the popup's current focus.
    void Press(int key) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != popup.get()) target = popup->Page(popup->CurrentPage());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // The controls that Tab visits from the focus now, once round the page; each must be
    // told to a screen reader as focused when it is reached.
    std::vector<QWidget*> TabRound() {
        std::vector<QWidget*> seen;
        for (int i = 0; i < 80; ++i) {
            Press(Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            if (!f || (!seen.empty() && f == seen.front())) break;
            if (std::find(seen.begin(), seen.end(), f) != seen.end()) {
                ADD_FAILURE() << "Tab is caught at " << f->objectName().toStdString();
                break;
            }
            seen.push_back(f);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f);
            EXPECT_TRUE(iface && iface->state().focused)
                << f->objectName().toStdString() << " is not told as focused";
        }
        return seen;
    }
    std::string ArchivePath() const { return folder.path().toStdString() + "/quorvel.qdb"; }

    QTemporaryDir folder;
    TFakePopupHost host;
    std::unique_ptr<TfrmPopup> popup;
};
