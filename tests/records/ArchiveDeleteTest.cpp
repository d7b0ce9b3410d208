// Deleting a game: every other record keeps its bytes and its order, the file is
// replaced in one step, and a record that is no longer where it was listed is left alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "ArchiveDelete.h"
#include "ArchiveList.h"
#include "SavedGames.h"
#include "TempFolder.h"

namespace {

// Each test starts from its own folder holding one fresh five-record archive, so a deletion in one
// test can't reach another. The encoded records are kept because a deletion names its record
// twice, by index and by the exact bytes expected there.
class ArchiveDeleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) {
            const TPlayedGame game = PlayRandomGame(uint8_t(i % 4), 300 + i, 8 + 4 * i);
            records.push_back(
                EncodeArchiveRecord(SavedRecord(game, "Player " + std::to_string(i), "Computer",
                                                i % 2 ? "Turniej" : "", 45000.0 + i)));
        }
        original = ArchiveBytes(records);
        folder.Write("quorvel.qdb", original);
    }
    std::string Path() const { return folder.Path("quorvel.qdb"); }
    // Each entry has a path, so the sum counts all of them, subfolders included. With only the
    // archive in the folder the result is 1, and a leftover temporary file would make it 2.
    std::size_t FolderEntries() const {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder.Dir()))
            n += !e.path().empty();
        return n;
    }

    TempFolder folder;
    std::vector<TArchiveBytes> records;
    std::vector<uint8_t> original;
};

TEST_F(ArchiveDeleteTest, EveryOtherRecordKeepsItsBytes) {
    // Each index refers to the file as the previous deletion left it. Deleting 2 from 0 1 2 3 4
    // leaves 0 1 3 4, deleting 0 leaves 1 3 4, and deleting index 2 then removes the original
    // record 4.
    for (std::size_t victim : {std::size_t(2), std::size_t(0), std::size_t(2)}) {
        SCOPED_TRACE(victim);
        const std::vector<uint8_t> before = folder.Read("quorvel.qdb");
        const std::size_t count = before.size() / kArchiveRecordSize;
        // The expected bytes come from the current file, since after the first deletion an index
        // no longer matches the same index in the fixture's records.
        TArchiveBytes expected;
        std::copy_n(before.begin() + std::ptrdiff_t(victim * kArchiveRecordSize),
                    kArchiveRecordSize, expected.begin());
        const TDeleteResult result = DeleteArchiveRecord(Path(), victim, expected);
        ASSERT_EQ(result.Outcome, TDeleteOutcome::Deleted) << result.Error;
        const std::vector<uint8_t> after = folder.Read("quorvel.qdb");
        ASSERT_EQ(after.size(), (count - 1) * kArchiveRecordSize);
        // The second index advances only for survivors: with victim 2, old record 3 is compared
        // with new record 2.
        for (std::size_t i = 0, j = 0; i < count; ++i) {
            if (i == victim) continue;
            EXPECT_EQ(RecordSlice(after, j++), RecordSlice(before, i)) << "record " << i;
        }
        EXPECT_EQ(FolderEntries(), 1u);  // no temporary file left behind
    }
    // Records 1 and 3 remain, in their order.
    EXPECT_EQ(folder.Read("quorvel.qdb"),
              ArchiveBytes(std::vector<TArchiveBytes>{records[1], records[3]}));
}

TEST_F(ArchiveDeleteTest, PartialRecordAtTheEndIsDroppedAsSavingDoes) {
    std::vector<uint8_t> bytes = original;
    bytes.insert(bytes.end(), 100, 0x33);
    folder.Write("quorvel.qdb", bytes);
    ASSERT_EQ(DeleteArchiveRecord(Path(), 4, records[4]).Outcome, TDeleteOutcome::Deleted);
    EXPECT_EQ(folder.Read("quorvel.qdb"),
              std::vector<uint8_t>(original.begin(), original.begin() + 4 * kArchiveRecordSize));
}

TEST_F(ArchiveDeleteTest, ARecordThatMovedIsLeftAlone) {
    // Listed as record 3, but the file changed since: record 3 holds other bytes, or the
    // file is shorter.
    EXPECT_EQ(DeleteArchiveRecord(Path(), 3, records[2]).Outcome, TDeleteOutcome::Changed);
    // Five records have the indices 0 to 4, so index 5 lies just past the end, although the bytes
    // passed do exist in record 4.
    EXPECT_EQ(DeleteArchiveRecord(Path(), 5, records[4]).Outcome, TDeleteOutcome::Changed);
    EXPECT_EQ(folder.Read("quorvel.qdb"), original);
    std::filesystem::remove(Path());
    // A missing archive counts as changed, not as a failure, and the attempt must not create the
    // file.
    EXPECT_EQ(DeleteArchiveRecord(Path(), 0, records[0]).Outcome, TDeleteOutcome::Changed);
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(ArchiveDeleteTest, AFailedWriteLeavesTheArchiveAsItWas) {
    // Reports failure as a full disk would, through errno and a false result, without writing a
    // byte.
    const TFileWriteFn diskFull = [](int, const uint8_t*, std::size_t) {
        errno = ENOSPC;
        return false;
    };
    const TDeleteResult result = DeleteArchiveRecord(Path(), 1, records[1], diskFull);
    EXPECT_EQ(result.Outcome, TDeleteOutcome::Failed);
    // The text has to come from the writer's errno, so any cleanup must not overwrite that value
    // first.
    EXPECT_EQ(result.Error, std::strerror(ENOSPC));
    EXPECT_EQ(folder.Read("quorvel.qdb"), original);
    EXPECT_EQ(FolderEntries(), 1u);
}

TEST_F(ArchiveDeleteTest, ALinkedArchiveIsReplacedBehindTheLink) {
    std::filesystem::create_directory(folder.Dir() / "real");
    std::filesystem::rename(Path(), folder.Dir() / "real" / "games.qdb");
    std::filesystem::create_symlink(folder.Dir() / "real" / "games.qdb", Path());
    ASSERT_EQ(DeleteArchiveRecord(Path(), 0, records[0]).Outcome, TDeleteOutcome::Deleted);
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave the real archive with five records.
    EXPECT_TRUE(std::filesystem::is_symlink(Path()));
    TArchiveListing list;
    ASSERT_TRUE(list.Load(Path()).Ok);
    EXPECT_EQ(list.Count(), 4u);
}

}  // namespace
