#pragma once
// The game window as the program makes it: the single instances, the window and its
// popup (pages change at once), on the built program folder, with no language loaded.
// Test fixtures of the window derive from it and add their own set-up.
#include <gtest/gtest.h>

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

    TProgram p;
    std::unique_ptr<TfrmMain> w;
};
