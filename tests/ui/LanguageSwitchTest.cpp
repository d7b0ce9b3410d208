// The language chosen in the settings takes effect at once, on the real program folder's
// twelve languages: the main window's buttons, every page of the popup, Qt's own dialogs
// and the help; the choice is the setting the language page keeps.
#include <QCoreApplication>
#include <QLabel>

#include "FlatControls.h"
#include "LangCtrl.h"
#include "MainWindow.h"
#include "QtTranslations.h"
#include "WindowFixture.h"
#include "pages/ConfigPage.h"
#include "pages/ConfigRulesPage.h"
#include "pages/HelpPage.h"
#include "pages/LanguagePage.h"
#include "pages/NewGamePage.h"
#include "pages/OwnerDrawnCombo.h"
#include "pages/PageText.h"

namespace {

class LanguageSwitchTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        p.Game.Settings().FLanguage = TCp1250Text("Polski");
        SetApplyTexts([this] { w->ApplyTexts(); });
        ASSERT_TRUE(LoadLanguage(TCp1250Text("Polski"), true));
        SetUpHelp(*w->Popup());
        rules = w->Popup()->PageAs<TConfigPage>(TPageId::Config)->Rules;
        ASSERT_NE(rules, nullptr);
        rules->Fill(false);
    }
    void TearDown() override {
        SetApplyTexts({});
        UseQtTranslations();  // none: no language loaded
        TWindowTest::TearDown();
    }
    // Chooses the entry shown as `shown` in the settings, as a click does.
    void Choose(const char* shown) {
        const int i = rules->cbLanguage->findText(QString::fromUtf8(shown));
        ASSERT_GE(i, 0) << shown;
        rules->cbLanguage->setCurrentIndex(i);
        emit rules->cbLanguage->activated(i);
    }
    QString Caption(const char* button) const {
        return w->findChild<TFlatButton*>(QString::fromLatin1(button))->text();
    }
    TConfigRulesPage* rules = nullptr;
};

TEST_F(LanguageSwitchTest, TheSettingsListTwelveLanguagesWithFlags) {
    ASSERT_EQ(rules->cbLanguage->count(), 12);
    const auto offered = OfferedLanguages();
    for (const LanguageEntry& e : offered) EXPECT_FALSE(e.flagPath.empty()) << e.name.Bytes();
    EXPECT_EQ(rules->cbLanguage->currentText(), QStringLiteral("Polski"));
    EXPECT_EQ(rules->cbLanguage->itemText(0), QString::fromUtf8("Čeština"));
    EXPECT_EQ(rules->cbLanguage->itemText(11), QString::fromUtf8("简体中文"));
}

TEST_F(LanguageSwitchTest, AChoiceTakesEffectAtOnceEverywhere) {
    EXPECT_EQ(Caption("btNewGame"), QStringLiteral("Nowa gra"));
    Choose("Русский");
    EXPECT_EQ(p.Game.Settings().FLanguage.Text(), TCp1250Text("Russian"));
    EXPECT_EQ(Caption("btNewGame"), QString::fromUtf8("Новая игра"));
    EXPECT_EQ(Caption("btConfig"), QString::fromUtf8("Настройки"));
    EXPECT_EQ(rules->lbLanguage->text(), QString::fromUtf8("Язык:"));
    auto* newGame = w->Popup()->PageAs<TNewGamePage>(TPageId::NewGame);
    EXPECT_EQ(newGame->cbPlayerBlackType->itemText(1), QString::fromUtf8("Компьютер"));
    EXPECT_EQ(newGame->cbPlayerBlackLevel->itemText(2), QString::fromUtf8("Уровень 3"));
    // Qt's own buttons (the message boxes, the colour and file dialogs).
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
    EXPECT_EQ(rules->cbLanguage->currentText(), QString::fromUtf8("Русский"));

    Choose("日本語");
    EXPECT_EQ(p.Game.Settings().FLanguage.Text(), TCp1250Text("Japanese"));
    EXPECT_EQ(Caption("btNewGame"), QString::fromUtf8("新しい対局"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QString::fromUtf8("キャンセル"));

    Choose("Polski");
    EXPECT_EQ(Caption("btNewGame"), QStringLiteral("Nowa gra"));
    EXPECT_EQ(p.Game.Settings().FLanguage.Text(), TCp1250Text("Polski"));
}

// A language without help documents of its own shows the English help and says so in its
// own words; Polish has its own.
TEST_F(LanguageSwitchTest, HelpFallsBackToEnglishWithALine) {
    auto* help = w->Popup()->PageAs<THelpPage>(TPageId::Help);
    EXPECT_FALSE(HelpInEnglishInstead());
    EXPECT_TRUE(help->lbHelpNote->isHidden());
    Choose("Deutsch");
    EXPECT_TRUE(HelpInEnglishInstead());
    EXPECT_EQ(HelpFramePath(), std::string(QUORVEL_DIR) + "help/en_help.htm");
    EXPECT_EQ(HelpTopicPath("rules"), std::string(QUORVEL_DIR) + "help/en_rules.htm");
    EXPECT_FALSE(help->lbHelpNote->isHidden());
    EXPECT_EQ(help->lbHelpNote->text(), QText(LanguageText("HELPINENGLISH")));
    EXPECT_TRUE(help->lbHelpNote->text().contains(QStringLiteral("Englisch")));
    Choose("Polski");
    EXPECT_EQ(HelpFramePath(), std::string(QUORVEL_DIR) + "help/pl_help.htm");
    EXPECT_TRUE(help->lbHelpNote->isHidden());
}

// A language whose file went away after the list was filled: the texts in use and the
// setting stay.
TEST_F(LanguageSwitchTest, AFileThatNoLongerLoadsChangesNothing) {
    const std::string path = FindLanguageFile(TCp1250Text("Czech")).path;
    const std::string moved = path + ".away";
    ASSERT_EQ(std::rename(path.c_str(), moved.c_str()), 0);
    Choose("Čeština");
    std::rename(moved.c_str(), path.c_str());
    EXPECT_EQ(p.Game.Settings().FLanguage.Text(), TCp1250Text("Polski"));
    EXPECT_EQ(Caption("btNewGame"), QStringLiteral("Nowa gra"));
    EXPECT_EQ(rules->cbLanguage->currentText(), QStringLiteral("Polski"));
}

}  // namespace
