// Enter and Escape on each page of a local game, as the window's key preview sees them.
#include <QFile>

#include "PagesFixture.h"

namespace {

// One row is one run of the dialog: the page set, the key pressed on it, the result code the run
// must end with, and whether the archive file must exist afterwards.
struct TKeyRow {
    const char* name;
    TPageId page;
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
    if (auto* page = popup->PageAs<TNewGamePageBase>(TPageId::NewGame)) page->SetChoice(choice);
    popup->SetPage(row.page);
    // Read after SetPage, so clicks from the setup do not count. The later check asks for more
    // than this number, not for exactly one more.
    const int clicksBefore = host.Clicks;
    // Must be queued before OpenAndWait, which returns only once the dialog has closed; the key
    // pressed here is what closes it.
    WhenShown([&] { Press(row.key); });
    EXPECT_EQ(OpenAndWait(), row.result);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_GT(host.Clicks, clicksBefore);  // both keys sound the click
    // The fixture gives each test a fresh temporary folder, so a file found here was written by
    // this run. Comparing for equality also fails a row that expects no file and finds one.
    EXPECT_EQ(QFile::exists(QString::fromStdString(ArchivePath())), row.archiveWritten);
}

// The lambda turns each row's name into the end of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageKeys,
    ::testing::Values(
        TKeyRow{"NewGameEnter", TPageId::NewGame, Qt::Key_Return, mrOk, false},
        TKeyRow{"NewGameEscape", TPageId::NewGame, Qt::Key_Escape, mrCancel, false},
        TKeyRow{"ResultEnterDontSave", TPageId::GameOver, Qt::Key_Enter, mrOk, false},
        TKeyRow{"ResultEscape", TPageId::GameOver, Qt::Key_Escape, mrCancel, false},
        TKeyRow{"LanguageEnter", TPageId::LangSelect, Qt::Key_Return, mrOk, false},
        TKeyRow{"LanguageEscape", TPageId::LangSelect, Qt::Key_Escape, mrCancel, false},
        TKeyRow{"WarningEnterCancels", TPageId::Warning, Qt::Key_Return, mrCancel, false},
        TKeyRow{"WarningEscape", TPageId::Warning, Qt::Key_Escape, mrCancel, false},
        TKeyRow{"SaveEnterStores", TPageId::SaveGame, Qt::Key_Return, mrOk, true},
        TKeyRow{"SaveEscapeStoresNothing", TPageId::SaveGame, Qt::Key_Escape, mrCancel, false},
        TKeyRow{"HostEnterCancels", TPageId::Host, Qt::Key_Return, mrCancel, false},
        TKeyRow{"HostEscapeCancels", TPageId::Host, Qt::Key_Escape, mrCancel, false},
        TKeyRow{"JoinEscape", TPageId::Join, Qt::Key_Escape, mrCancel, false},
        TKeyRow{"ChatEscape", TPageId::Chat, Qt::Key_Escape, mrCancel, false},
        TKeyRow{"LookupEscape", TPageId::Lookup, Qt::Key_Escape, mrCancel, false}),
    [](const ::testing::TestParamInfo<TKeyRow>& info) { return std::string(info.param.name); });
