// The saved-games page and the transcript page: the list newest first with its filters,
// a damaged and a partial record, deleting after the question, and games as text out and
// back in, with the errors an imported text can have.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ArchiveCtrl.h"
#include "AtomicFile.h"
#include "FlatControls.h"
#include "PagesFixture.h"
#include "PositionGames.h"
#include "RandomGame.h"
#include "Transcript.h"
#include "pages/OwnerDrawnCombo.h"
#include "pages/SavedGamesPage.h"
#include "pages/TranscriptPage.h"

namespace {

// A file that doesn't exist gives an empty vector, just as an empty file does. The test of a given
// start relies on this after its only positions record is deleted.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Replaces what the file held. The stream is a temporary and closes at the end of the statement,
// so the bytes can be read back as soon as this returns.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every test starts from an archive of five games written oldest first. The page lists the newest
// first, so without a filter row r shows records[4 - r]: row 0 is Ewa, row 4 is Anna.
class SavedGamesPageTest : public PopupPagesTest {
protected:
    void SetUp() override {
        PopupPagesTest::SetUp();
        // Short texts set here let the tests write out the exact line they expect, with the
        // numbers and names filled in.
        SetLanguageText("ALLCATEGORIES", "All");
        SetLanguageText("NOCATEGORY", "None");
        SetLanguageText("GAMESCOUNT", "%d of %d");
        SetLanguageText("DAMAGED", "damaged");
        SetLanguageText("GAMEDAMAGED", "Damaged: %s");
        SetLanguageText("DAMAGEDMOVE", "move %d (%s) is not legal");
        SetLanguageText("ARCHIVEPARTIAL", "%d stray bytes");
        SetLanguageText("IMPORTILLEGAL", "Move %d (%s) is not legal.");
        SetLanguageText("IMPORTUNREADABLE", "Unreadable at %d.");
        page = popup->PageAs<TSavedGamesPage>(TPageId::SavedGames);
        transcript = popup->PageAs<TTranscriptPage>(TPageId::Transcript);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(transcript, nullptr);
        // The names and categories overlap on purpose: "Anna" is also the start of "Anna Maria",
        // and "Turniej" comes in two spellings that differ by case, so each filter has something
        // to keep and something to drop.
        const char* names[] = {"Anna", "Bogdan", "Cezary", "Anna Maria", "Ewa"};
        const char* categories[] = {"Turniej", "", "turniej", "Trening", "Turniej"};
        for (int i = 0; i < 5; ++i) {
            // The layouts run 0, 1, 2, 3, 0 and the seeds 40 to 44. The last game stops after at
            // most 20 moves, so the archive also holds a game that need not be played out.
            games.push_back(PlayRandomMoves(uint8_t(i % 4), 40 + i, i == 4 ? 20 : 60));
            // The starts are one day apart, from 45000 (15 March 2023) to 45004, which fixes the
            // order of the list and the dates in the questions.
            records.push_back(EncodeArchiveRecord(
                RandomRecord(games.back(), names[i], "Computer", categories[i], 45000.0 + i)));
        }
        WriteArchive(records);
    }
    // Writes the records end to end with nothing before or between them, replacing the archive.
    // Stray bytes follow the last record, so the file size is no longer a whole number of records.
    void WriteArchive(const std::vector<TArchiveBytes>& raw, std::size_t strayBytes = 0) {
        std::vector<uint8_t> bytes;
        for (const auto& r : raw) bytes.insert(bytes.end(), r.begin(), r.end());
        bytes.insert(bytes.end(), strayBytes, 0x11);
        WriteAll(ArchivePath(), bytes);
    }
    // The names in row order under the filters now set, since Shown and RowEntry both go by the
    // filtered list.
    std::vector<std::string> ShownBlackNames() {
        std::vector<std::string> out;
        for (int row = 0; row < int(page->Shown().size()); ++row)
            out.push_back(page->RowEntry(row).BlackName.Bytes());
        return out;
    }

    TSavedGamesPage* page = nullptr;
    TTranscriptPage* transcript = nullptr;
    // games[i] is the game stored in records[i]; both are in file order, not in the order of the
    // list.
    std::vector<TRandomGame> games;
    std::vector<TArchiveBytes> records;
};

TEST_F(SavedGamesPageTest, NewestFirstWithFiltersByCategoryAndName) {
    page->Prepare(ArchivePath());
    EXPECT_EQ(ShownBlackNames(),
              (std::vector<std::string>{"Ewa", "Anna Maria", "Cezary", "Bogdan", "Anna"}));
    EXPECT_EQ(page->lbCount->text(), QStringLiteral("5 of 5"));
    EXPECT_EQ(page->CurrentRow(), 0);
    // The category box: all, each category once (case aside), and the games without one.
    QStringList items;
    for (int i = 0; i < page->cbFilterCategory->count(); ++i)
        items << page->cbFilterCategory->itemText(i);
    EXPECT_EQ(items, (QStringList{"All", "Turniej", "Trening", "None"}));
    // A category chosen by code is followed by ApplyFilter here, while the name box below filters
    // as soon as its text changes.
    page->cbFilterCategory->setCurrentIndex(1);
    page->ApplyFilter();
    // Cezary's category is written "turniej", so the category is matched without regard to case.
    EXPECT_EQ(ShownBlackNames(), (std::vector<std::string>{"Ewa", "Cezary", "Anna"}));
    page->edFilterName->setText(QStringLiteral("ANNA"));
    // Both filters hold at once. "ANNA" matches Anna and Anna Maria whatever the case, but Anna
    // Maria's category is Trening, so one game is left.
    EXPECT_EQ(ShownBlackNames(), (std::vector<std::string>{"Anna"}));
    EXPECT_EQ(page->lbCount->text(), QStringLiteral("1 of 5"));
    page->cbFilterCategory->setCurrentIndex(3);
    page->ApplyFilter();
    // Bogdan is the one game without a category and his name doesn't match, so the list is empty.
    EXPECT_EQ(ShownBlackNames(), std::vector<std::string>{});
    page->cbFilterCategory->setCurrentIndex(0);
    page->ApplyFilter();
    // The name filter outlives the change of category.
    EXPECT_EQ(ShownBlackNames(), (std::vector<std::string>{"Anna Maria", "Anna"}));
    // Each row shows its final score.
    EXPECT_EQ(page->RowEntry(1).Black, games[0].Positions.back().Counts().Black);
    EXPECT_EQ(page->RowEntry(1).White, games[0].Positions.back().Counts().White);
}

TEST_F(SavedGamesPageTest, OkHandsTheChosenGameOverForReplay) {
    page->Prepare(ArchivePath());
    page->SelectRow(4);  // the oldest: Anna
    // The step is set up before OpenAndWait, as that call returns only when the popup has closed.
    WhenShown([this] { popup->btOKClick(); });
    popup->SetPage(TPageId::SavedGames);
    EXPECT_EQ(OpenAndWait(), mrOk);
    const auto request = page->TakeRequest();
    ASSERT_TRUE(request.has_value());
    // The whole list is compared, start layout included, so the moves must come back from the
    // record's move order exactly as they were played.
    EXPECT_EQ(request->Game, games[0].List);
    EXPECT_EQ(request->BlackName.Bytes(), "Anna");
    EXPECT_FALSE(page->TakeRequest().has_value()) << "taken once";
}

// A game from a given start (white to move on the usual layout), kept in the positions
// file beside the archive, is in the same list with its score, replays from its start and
// is deleted from the file that holds it.
TEST_F(SavedGamesPageTest, GameFromAGivenStartIsListedReplayedAndDeleted) {
    TStartPosition start = StartOf(TPosition::Start(0));
    // White to move is what makes this a given start: the discs are those of layout 0, where black
    // begins.
    start.ToMove = kWhite;
    TPosition pos = PositionOfStart(start);
    std::vector<TSquare> moves;
    for (int n = 0; n < 12 && !pos.GameOver(); ++n) {
        // back() needs at least one legal move, so this relies on FSideToMove being a side that
        // can move as long as the game isn't over.
        moves.push_back(pos.LegalMoves(pos.FSideToMove).back());
        pos.Play(moves.back());
    }
    // kGivenStart stands in place of a layout number, and the start travels with the moves so that
    // the game can be replayed from it.
    const TMoveList list{kGivenStart, moves, start};
    TArchiveRecord r;
    r.MoveOrder = WriteMoveOrder(list);
    r.BlackName = TCp1250Text::FromBytes("Zenon");
    r.Start = 46000.0;  // the newest
    ASSERT_TRUE(StoreGame(ArchivePath(), r, list).Ok);
    const std::vector<uint8_t> archive = ReadAll(ArchivePath());
    // The archive still has its five records: StoreGame put this game in the positions file. These
    // bytes are kept to show later that the delete leaves the archive alone.
    EXPECT_EQ(archive.size(), records.size() * kArchiveRecordSize);

    page->Prepare(ArchivePath());
    EXPECT_EQ(page->lbCount->text(), QStringLiteral("6 of 6"));
    ASSERT_EQ(page->RowEntry(0).BlackName.Bytes(), "Zenon");
    // The expected score comes from the position played above, so the page has to count from the
    // given start and not from a layout.
    EXPECT_EQ(page->RowEntry(0).Black, pos.Counts().Black);
    EXPECT_EQ(page->RowEntry(0).White, pos.Counts().White);
    page->SelectRow(0);
    WhenShown([this] { popup->btOKClick(); });
    popup->SetPage(TPageId::SavedGames);
    EXPECT_EQ(OpenAndWait(), mrOk);
    const auto request = page->TakeRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->Game, list);

    page->Prepare(ArchivePath());
    page->SelectRow(0);
    // With this question set no box is opened; the answer is there at once and DeleteChosen
    // finishes before it returns.
    page->SetDeleteQuestion([](const TUiText&) { return true; });
    page->DeleteChosen();
    EXPECT_EQ(page->lbCount->text(), QStringLiteral("5 of 5"));
    // The listed game came from the positions file, so the archive must stay the same byte for
    // byte.
    EXPECT_EQ(ReadAll(ArchivePath()), archive);
    EXPECT_TRUE(ReadAll(PositionGamesPath(ArchivePath())).empty());
}

TEST_F(SavedGamesPageTest, DamagedAndPartialRecordsAreReportedAndTheListGoesOn) {
    // Record 2 (Bogdan): move 3 on a square no rule allows.
    TArchiveBytes damaged = records[1];
    // From byte 31 the record has one byte per square. Writing the marks of layout 1 there wipes
    // the game's moves and leaves the bare start.
    const auto marks = StartMarks(1);
    std::copy(marks.begin(), marks.end(), damaged.begin() + 31);
    const TSquare opening = games[1].List.Moves[0], reply = games[1].List.Moves[1];
    // A square's byte is at 31 + row * 8 + column, and its value is the move number: a first move
    // on d3 (column 3, row 2) is a 1 at byte 50. The first two moves stay legal so that the damage
    // is met at move 3 and not before.
    damaged[31 + size_t(opening.Row * 8 + opening.Col)] = 1;
    damaged[31 + size_t(reply.Row * 8 + reply.Col)] = 2;
    damaged[31 + 0] = 3;  // a1
    std::vector<TArchiveBytes> raw = records;
    raw[1] = damaged;
    WriteArchive(raw, 200);
    page->Prepare(ArchivePath());
    // The damaged game keeps its row, and the stray bytes after the last record add none.
    ASSERT_EQ(page->Shown().size(), 5u);
    EXPECT_NE(page->Info().LossyCp1250().Bytes().find("200 stray bytes"), std::string::npos);
    const int row = 3;  // Bogdan
    ASSERT_EQ(page->RowEntry(row).BlackName.Bytes(), "Bogdan");
    EXPECT_TRUE(page->RowEntry(row).Damaged());
    page->SelectRow(row);
    // Two texts are nested here: the DAMAGEDMOVE line fills the %s of GAMEDAMAGED.
    EXPECT_NE(page->Info().LossyCp1250().Bytes().find("Damaged: move 3 (a1) is not legal"),
              std::string::npos);
    // OK on it replays nothing and the page stays; the next game can still be chosen.
    bool stayed = false;
    WhenShown([&] {
        popup->btOKClick();
        // Read while the popup is still open. After the second OK closes it, nothing would show
        // whether the first had been refused.
        stayed = popup->IsModal() && popup->ModalResult() == mrNone;
        page->SelectRow(row + 1);
        popup->btOKClick();
    });
    popup->SetPage(TPageId::SavedGames);
    EXPECT_EQ(OpenAndWait(), mrOk);
    EXPECT_TRUE(stayed);
    const auto request = page->TakeRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->BlackName.Bytes(), "Anna");
}

TEST_F(SavedGamesPageTest, TheDeleteQuestionOpensAtOnceAndOnlyItsDeleteButtonDeletes) {
    SetLanguageText("DELETEASK", "Delete %s against %s of %s?");
    SetLanguageText("BTDELETE", "Delete");
    SetLanguageText("BTCANCEL", "Cancel");
    page->Prepare(ArchivePath());
    // The question box that DeleteChosen opened: it is on screen when the call returns.
    const auto ask = [&]() -> QPointer<QMessageBox> {
        // No question is set with SetDeleteQuestion in this test, so DeleteChosen opens the real
        // box.
        page->SelectRow(1);  // Anna Maria, record 4
        page->DeleteChosen();
        // The first visible box is taken, which is the new one because each round waits for its
        // box to be freed. The QPointer turns null once the box is destroyed, which is what that
        // wait looks for.
        for (auto* box : popup->findChildren<QMessageBox*>())
            if (box->isVisible()) return box;
        return nullptr;
    };
    const auto button = [](QMessageBox& box, const char* text) -> QAbstractButton* {
        for (QAbstractButton* b : box.buttons())
            if (b->text() == QString::fromLatin1(text)) return b;
        return nullptr;
    };
    const std::size_t full = 5 * kArchiveRecordSize;
    enum class TAnswer { Escape, DeleteAfterReading, Delete };
    // The answers that must delete nothing come first, so the list is whole and row 1 is still
    // Anna Maria each time. The one that deletes comes last.
    for (const TAnswer answer : {TAnswer::Escape, TAnswer::DeleteAfterReading, TAnswer::Delete}) {
        SCOPED_TRACE(int(answer));
        QPointer<QMessageBox> box = ask();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isModal());
        // Her start is 45003.0, three days after 15 March 2023 and at midnight.
        EXPECT_EQ(box->text(),
                  QStringLiteral("Delete Anna Maria against Computer of 2023-03-18 00:00?"));
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Cancel")) << "the safe answer";
        // DeleteChosen has already returned here with the box still open, so the deleting has to
        // wait for the button.
        EXPECT_EQ(ReadAll(ArchivePath()).size(), full) << "nothing before the answer";
        switch (answer) {
            case TAnswer::Escape: {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &escape);
                break;
            }
            case TAnswer::DeleteAfterReading:
                // The list was read anew while the question was open: the answer is about a
                // listing that is gone, and deletes nothing.
                page->Prepare(ArchivePath());
                // This is the real Delete button, so what stops the deletion is the new listing
                // and not the answer.
                button(*box, "Delete")->click();
                break;
            case TAnswer::Delete:
                button(*box, "Delete")->click();
                break;
        }
        // The box is freed later from the event loop, so the test has to let events run before it
        // goes on.
        EXPECT_TRUE(WaitUntil([&] { return Deleted(box); }, kEventWaitMs, "the box freed"));
        EXPECT_EQ(ReadAll(ArchivePath()).size(),
                  answer == TAnswer::Delete ? full - kArchiveRecordSize : full);
    }
    EXPECT_EQ(ShownBlackNames(), (std::vector<std::string>{"Ewa", "Cezary", "Bogdan", "Anna"}));
}

TEST_F(SavedGamesPageTest, DeleteAsksFirstAndKeepsEveryOtherRecordsBytes) {
    page->Prepare(ArchivePath());
    page->SelectRow(1);  // Anna Maria, record 4
    std::string asked;
    // The first question records its text and answers no, which covers the wording and the refusal
    // in one call.
    page->SetDeleteQuestion([&](const TUiText& q) {
        asked = q.Utf8();
        return false;
    });
    SetLanguageText("DELETEASK", "Delete %s against %s of %s?");
    page->DeleteChosen();
    EXPECT_EQ(asked, "Delete Anna Maria against Computer of 2023-03-18 00:00?");
    EXPECT_EQ(ReadAll(ArchivePath()).size(), 5 * kArchiveRecordSize) << "not without a yes";
    page->SetDeleteQuestion([](const TUiText&) { return true; });
    page->DeleteChosen();
    const std::vector<uint8_t> after = ReadAll(ArchivePath());
    ASSERT_EQ(after.size(), 4 * kArchiveRecordSize);
    // i runs over the old records and j over the new file. Record 3 is skipped, so record 4 is
    // looked for at 3 * kArchiveRecordSize and the ones before it where they were.
    for (std::size_t i = 0, j = 0; i < 5; ++i) {
        if (i == 3) continue;
        EXPECT_TRUE(std::equal(records[i].begin(), records[i].end(),
                               after.begin() + std::ptrdiff_t(j++ * kArchiveRecordSize)))
            << "record " << i;
    }
    EXPECT_EQ(ShownBlackNames(), (std::vector<std::string>{"Ewa", "Cezary", "Bogdan", "Anna"}));
    EXPECT_EQ(page->CurrentRow(), 1) << "the next game is chosen";
    // The archive changed behind the page's back (Anna's game, listed first in the file,
    // is now second): nothing is deleted, the list is read anew.
    WriteArchive({records[1], records[0]});
    SetLanguageText("ARCHIVECHANGED", "Changed.");
    // Row 3 of the list now out of date is still Anna, while the first place in the file holds
    // Bogdan's record.
    page->SelectRow(3);
    ASSERT_EQ(page->RowEntry(3).BlackName.Bytes(), "Anna");
    // The question set above still answers yes, so it is the changed archive alone that stops the
    // delete.
    page->DeleteChosen();
    EXPECT_EQ(ReadAll(ArchivePath()).size(), 2 * kArchiveRecordSize);
    EXPECT_EQ(page->Info().LossyCp1250().Bytes(), "Changed.");
    // The list now has the two records that were just written, not the four it showed before.
    EXPECT_EQ(page->Shown().size(), 2u);
}

TEST_F(SavedGamesPageTest, AGameWithoutNamesIsAskedAboutAndListedSensibly) {
    SetLanguageText("NONAME", "(no name)");
    SetLanguageText("DELETEASK", "Delete %s against %s of %s?");
    // One name is empty and the other a single space; both have to count as no name.
    WriteArchive({EncodeArchiveRecord(RandomRecord(games[0], "", " ", "", 45000.0))});
    page->Prepare(ArchivePath());
    page->SelectRow(0);
    std::string asked;
    page->SetDeleteQuestion([&](const TUiText& q) {
        asked = q.Utf8();
        return false;
    });
    page->DeleteChosen();
    EXPECT_EQ(asked, "Delete (no name) against (no name) of 2023-03-15 00:00?");
    // This is the text the list itself gives for the row. Only its end is compared, as other text
    // may stand before the names.
    const QString row = page->lvGames->model()->index(0, 0).data().toString();
    EXPECT_TRUE(row.endsWith(QStringLiteral("(no name) - (no name)"))) << row.toStdString();
}

TEST_F(SavedGamesPageTest, ADeleteThatCannotBeWrittenSaysSoAndKeepsTheArchive) {
    page->Prepare(ArchivePath());
    const std::vector<uint8_t> before = ReadAll(ArchivePath());
    // A folder where the archive's temporary file goes: the new archive cannot be made.
    const std::string temporary = TemporaryPath(ArchivePath());
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(temporary)));
    SetLanguageText("DELETEFAILED", "Not deleted: %s");
    page->SelectRow(1);
    page->SetDeleteQuestion([](const TUiText&) { return true; });
    page->DeleteChosen();
    // The reason is the system's own text for the error: a folder can't be opened for writing as a
    // file, which gives EISDIR.
    EXPECT_EQ(page->Info().LossyCp1250().Bytes(),
              std::string("Not deleted: ") + std::strerror(EISDIR));
    // The new archive is made in the temporary file first, so a failure there leaves the old one
    // whole.
    EXPECT_EQ(ReadAll(ArchivePath()), before);
    EXPECT_EQ(page->Shown().size(), 5u);
    QDir().rmdir(QString::fromStdString(temporary));
}

// The question before deleting is a box in the popup's look: the skin's page colour and
// text colour, buttons coloured as the popup's OK; Cancel is its default.
TEST_F(SavedGamesPageTest, TheDeleteQuestionIsShownInThePopupsLook) {
    SetLanguageText("DELETEASK", "Delete %s against %s of %s?");
    SetLanguageText("BTDELETE", "Delete");
    SetLanguageText("BTCANCEL", "Cancel");
    page->Prepare(ArchivePath());
    page->SelectRow(0);
    page->DeleteChosen();
    // The box is open once the call returns.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The look is copied out before the box is closed, as the box may be freed after that. Closing
    // it ahead of the checks also means a failed one leaves no box open.
    const QString sheet = box->styleSheet();
    const QString defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    box->reject();
    EXPECT_TRUE(sheet.contains(popup->OkButton()->Color().name())) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(WinColor(popup->FFontColor).name())) << sheet.toStdString();
    // One pixel of the popup's background stands for the page colour. The mask drops its top byte,
    // leaving red, green and blue, which name() writes as "#rrggbb" for the search in the style
    // sheet.
    const uint32_t page = host.PopupBackground().Pixel(200, 95) & 0xFFFFFFu;
    EXPECT_TRUE(sheet.contains(QColor(QRgb(page)).name())) << sheet.toStdString();
    EXPECT_EQ(defaultButton, QStringLiteral("Cancel"));
    // Closing the box with reject counts as no.
    EXPECT_EQ(ReadAll(ArchivePath()).size(), 5 * kArchiveRecordSize);
}

TEST_F(SavedGamesPageTest, ExportAsMoveListAndGgfThenBackToTheList) {
    page->Prepare(ArchivePath());
    page->SelectRow(4);  // Anna
    page->btExport->click();
    EXPECT_EQ(popup->CurrentPage(), TPageId::Transcript);
    // In the format the page opens with, the text is just the moves, without names or start.
    EXPECT_EQ(transcript->Text(), WriteTranscript(games[0].List.Moves));
    transcript->SetFormat(1);
    const std::string ggf = transcript->Text();
    // rfind from position 0 can match only at the very start, so this tests what the text begins
    // with.
    EXPECT_EQ(ggf.rfind("(;GM[Othello]", 0), 0u);
    EXPECT_NE(ggf.find("PB[Anna]"), std::string::npos);
    // Through a file and back.
    const std::string file = folder.path().toStdString() + "/game.ggf";
    ASSERT_TRUE(transcript->SaveTo(file));
    // Emptied so that what is read below can only have come from the file.
    transcript->SetText("");
    ASSERT_TRUE(transcript->OpenFrom(file));
    // The game is from layout 0 and its list has to match whole, so the start must survive the
    // trip through GGF along with the moves.
    EXPECT_EQ(transcript->Read().List, games[0].List);
    EXPECT_EQ(transcript->Read().BlackName.Bytes(), "Anna");
    // Escape goes back to the list.
    transcript->EscapePressed();
    EXPECT_EQ(popup->CurrentPage(), TPageId::SavedGames);
}

// Save and Open ask in the player's documents folder, with the record types to choose
// from, in a dialog over the game: a window of its own above the popup, or, where the
// popup lives inside the game window (Wayland), a part of that window.
TEST_F(SavedGamesPageTest, FileDialogsStartInTheDocumentsWithTheRecordTypes) {
    SetLanguageText("FORMATMOVES", "Moves");
    SetLanguageText("FORMATGGF", "GGF");
    SetLanguageText("ALLFILES", "All");
    const QByteArray home = qgetenv("HOME");
    const QString documents = folder.path() + "/home/Documents";
    ASSERT_TRUE(QDir().mkpath(documents));
    // On Linux Qt finds the documents folder through HOME, so this leads the dialog to the folder
    // made above instead of the user's own. The old value is put back at the end.
    qputenv("HOME", QFile::encodeName(folder.path() + "/home"));
    QWidget main;
    main.resize(566, 410);
    main.show();
    TfrmPopup inside(host, &main, TPopupPlacement::InsideMain);
    // The same checks run for both placements: a popup with its own window and one living inside
    // main.
    for (TfrmPopup* p : {popup.get(), &inside}) {
        auto* page = p->PageAs<TTranscriptPage>(TPageId::Transcript);
        page->ApplyTexts();
        for (int format : {0, 1}) {
            // Format 0 goes with Save and format 1 with Open, so each button and each format is
            // tried once per popup.
            page->SetFormat(format);
            (format == 0 ? page->btSaveFile : page->btOpenFile)->click();
            // The dialog is on screen once the click returns.
            QPointer<QFileDialog> dialog = p->window()->findChild<QFileDialog*>("dlgRecordFile");
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->directory().absolutePath(), QDir(documents).absolutePath());
            const QStringList records{"Moves (*.txt)", "GGF (*.ggf)"};
            // The type in use comes first and so is the one preselected: format 1 gives GGF,
            // Moves, All.
            EXPECT_EQ(dialog->nameFilters(),
                      (QStringList{records[format], records[1 - format], "All (*)"}));
            // For the inner popup window() is main, so the dialog is a child of the game window
            // and fills it, here 566 by 410.
            EXPECT_EQ(dialog->parentWidget(), p->window());
            EXPECT_EQ(dialog->isWindow(), p == popup.get());
            if (p == &inside) { EXPECT_EQ(dialog->geometry(), main.rect()); }
            dialog->reject();
            EXPECT_TRUE(
                WaitUntil([&] { return Deleted(dialog); }, kEventWaitMs, "the dialog freed"));
        }
    }
    // The file chosen in the dialog is what the page opens, once the dialog closes with it.
    auto* page = popup->PageAs<TTranscriptPage>(TPageId::Transcript);
    const QString file = documents + QStringLiteral("/chosen.txt");
    {
        // The block closes the file, so its text is on disk before the dialog is opened.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("f5 d6 c3");
    }
    page->SetFormat(0);
    page->SetText("");
    page->btOpenFile->click();
    auto* dialog = popup->findChild<QFileDialog*>("dlgRecordFile");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(page->Text(), "") << "nothing read before the answer";
    dialog->selectFile(file);
    // accept is a protected slot of QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");  // the dialog's Open button
    // The page reads the file in answer to the dialog's closing, which may come after accept
    // returns, hence the wait.
    EXPECT_TRUE(
        WaitUntil([&] { return page->Text() == "f5 d6 c3"; }, kEventWaitMs, "the file read"));
    qputenv("HOME", home);
}

TEST_F(SavedGamesPageTest, ImportedTextWithAnIllegalMoveReplaysTheMovesBeforeIt) {
    page->Prepare(ArchivePath());
    page->btImport->click();
    ASSERT_EQ(popup->CurrentPage(), TPageId::Transcript);
    EXPECT_EQ(transcript->Text(), "");
    std::string text = WriteTranscript(games[0].List.Moves);
    // The move list has two characters a move and no spaces, so position 10 is just after the
    // fifth move.
    text.insert(10, "a1");  // move 6 on a corner
    transcript->SetText(text);
    // -1 is none of the results expected here, so a step that didn't run can't pass for a refused
    // OK.
    int firstOk = -1;
    WhenShown([&] {
        popup->btOKClick();
        // Read between the two presses: the first one reports the illegal move and leaves the
        // popup open.
        firstOk = popup->ModalResult();
        popup->btOKClick();  // the same text again: the moves before the illegal one
    });
    EXPECT_EQ(OpenAndWait(), mrOk);
    EXPECT_EQ(firstOk, mrNone);
    EXPECT_EQ(transcript->Status().LossyCp1250().Bytes(), "Move 6 (a1) is not legal.");
    const auto request = page->TakeRequest();
    ASSERT_TRUE(request.has_value());
    // The five moves before the inserted a1 are handed over; the legal ones after it are dropped.
    EXPECT_EQ(request->Game.Moves,
              std::vector<TSquare>(games[0].List.Moves.begin(), games[0].List.Moves.begin() + 5));
}

TEST_F(SavedGamesPageTest, UnreadableTextStaysOnThePage) {
    transcript->PrepareImport(TPageId::SavedGames);
    popup->SetPage(TPageId::Transcript);
    // The question mark is the 7th character counted from 1, which is the position the message
    // gives.
    transcript->SetText("f5 d6 ?");
    WhenShown([&] {
        popup->btOKClick();
        // A second OK accepts a text with an illegal move, but not one that can't be read, so this
        // press must change nothing.
        popup->btOKClick();
        // Ends the wait, as neither OK closes the popup. Had one of them done so, the result would
        // be mrOk and not mrCancel.
        popup->CloseModal(mrCancel);
    });
    EXPECT_EQ(OpenAndWait(), mrCancel);
    EXPECT_EQ(transcript->Status().LossyCp1250().Bytes(), "Unreadable at 7.");
    EXPECT_FALSE(page->TakeRequest().has_value());
}

}  // namespace
