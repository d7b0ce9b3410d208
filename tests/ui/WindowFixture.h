#pragma once
// The game window as the program makes it: the single instances, the window and its
// popup (pages change at once), on the built program folder, with no language loaded.
// Test fixtures of the window derive from it and add their own set-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <memory>

#include "Folders.h"
#include "LangText.h"
#include "Popup.h"
#include "Splash.h"

class TWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(QUORVEL_DIR);
        ClearLanguageTexts();
        w = std::make_unique<TfrmMain>(p.Game, p.Display, p.AI, p.AIView);
        w->CreatePopup();
        w->Popup()->SetPageChangeDelay(0);
    }
    void TearDown() override {
        w.reset();
        p.AI.UnloadModule();
        SetProgramFolder("");
    }

    // A game from the new-game page: black a person, white `white` (the standard module).
    void StartGame(TPlayerKind white) {
        TNewGameChoice choice;
        choice.Kind[1] = kLocal;
        choice.Kind[0] = white;
        choice.Name[1] = Utf8ToCp1250Text("Tester");
        choice.Name[0] = Utf8ToCp1250Text("Other");
        ASSERT_TRUE(w->Turn().StartFromNewGame(choice));
        FinishAnimations();
    }
    // The flip animations run to their end, as the timer would run them, and the
    // computer's answers (which come from its own thread) are played.
    void FinishAnimations() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            for (int i = 0; i < 1000 && w->Presenter().AnimationTimerRunning(); ++i)
                w->Presenter().AnimationTick();
            if (!p.Game.ComputerThinking()) break;
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w.get(), &e);
    }

    TProgram p;
    std::unique_ptr<TfrmMain> w;
};
