// Enter and Escape on each page of a local game, as the window's key preview sees them.
#include <QFile>

#include "PagesFixture.h"

namespace {

struct TKeyRow {
    const char* name;
    int page;
    int key;
    int result;
    bool archiveWritten;
};

// Test listings name the row rather than dumping its bytes.
void PrintTo(const TKeyRow& row, std::ostream* os) { *os << row.name; }

class PageKeys : public PopupPagesTest, public ::testing::WithParamInterface<TKeyRow> {};

}  // namespace

TEST_P(PageKeys, KeyEndsTheDialogAsThePageSays) {
    const TKeyRow& row = GetParam();
    host.game.NewBoard();
    TNewGameChoice choice;  // local against local: OK shows
    if (auto* page = popup->PageAs<TNewGamePageBase>(ppNewGame)) page->SetChoice(choice);
    popup->SetPage(row.page);
    const int clicksBefore = host.Clicks;
    WhenShown([&] { Press(row.key); });
    EXPECT_EQ(popup->ShowModal(), row.result);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_GT(host.Clicks, clicksBefore);  // both keys sound the click
    EXPECT_EQ(QFile::exists(QString::fromStdString(ArchivePath())), row.archiveWritten);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageKeys,
    ::testing::Values(TKeyRow{"NewGameEnter", ppNewGame, Qt::Key_Return, mrOk, false},
                      TKeyRow{"NewGameEscape", ppNewGame, Qt::Key_Escape, mrCancel, false},
                      TKeyRow{"ResultEnterDontSave", ppGameOver, Qt::Key_Enter, mrOk, false},
                      TKeyRow{"ResultEscape", ppGameOver, Qt::Key_Escape, mrCancel, false},
                      TKeyRow{"LanguageEnter", ppLangSelect, Qt::Key_Return, mrOk, false},
                      TKeyRow{"LanguageEscape", ppLangSelect, Qt::Key_Escape, mrCancel, false},
                      TKeyRow{"WarningEnterCancels", ppWarning, Qt::Key_Return, mrCancel, false},
                      TKeyRow{"WarningEscape", ppWarning, Qt::Key_Escape, mrCancel, false},
                      TKeyRow{"SaveEnterStores", ppSaveGame, Qt::Key_Return, mrOk, true},
                      TKeyRow{"SaveEscapeStoresNothing", ppSaveGame, Qt::Key_Escape, mrCancel,
                              false},
                      TKeyRow{"HostEnterCancels", ppHost, Qt::Key_Return, mrCancel, false},
                      TKeyRow{"HostEscapeCancels", ppHost, Qt::Key_Escape, mrCancel, false},
                      TKeyRow{"JoinEscape", ppJoin, Qt::Key_Escape, mrCancel, false},
                      TKeyRow{"ChatEscape", ppChat, Qt::Key_Escape, mrCancel, false},
                      TKeyRow{"LookupEscape", ppLookup, Qt::Key_Escape, mrCancel, false}),
    [](const ::testing::TestParamInfo<TKeyRow>& info) { return std::string(info.param.name); });
