// The saved-game archive: the record's bytes, appending, damaged files, failed writes
// and the category list.
#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ArchiveCtrl.h"
#include "Cp1250.h"
#include "Cp1250Bytes.h"
#include "EditPosition.h"
#include "Folders.h"
#include "GameCtrl.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Each test gets a temporary folder of its own with the archive's path inside it, and no archive
// exists until a test writes or appends one. Most checks compare the file's bytes with those built
// by ArchiveOf, so they see what is on disk and not just what ReadArchive makes of it.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { path_ = (dir_ / "quorvel.qdb").string(); }
    // The program folder holds for the whole process, so it is set back here. Otherwise the folder
    // chosen by SaveGameGoesToTheProgramFolder would carry over into the next test.
    void TearDown() override { SetProgramFolder(""); }

    static Bytes ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Category and duration tell the records apart, and several tests use the duration as a serial
    // number. MoveOrder[0] takes its low byte, so duration 300 puts 44 there while Duration keeps
    // 300.
    static TArchiveRecord Record(const std::string& category, int32_t duration = 0) {
        TArchiveRecord r;
        r.Category = Cp(category);
        r.BlackName = Cp("Black " + category);
        r.WhiteName = "White";
        r.Comment = "c";
        r.MoveOrder[0] = static_cast<uint8_t>(duration);
        r.Start = 45000.25;
        r.Duration = duration;
        return r;
    }
    // An archive is its records one after another without a header, so record n, counted from 0,
    // starts at byte n * 432.
    Bytes ArchiveOf(const std::vector<TArchiveRecord>& records) const {
        Bytes out;
        for (const auto& r : records) {
            const TArchiveBytes b = EncodeArchiveRecord(r);
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        return names;
    }

    TempFolder temp_;
    fs::path dir_ = temp_.Dir();
    std::string path_;
};

// The wanted bytes are put together by hand from offsets, without the encoder, so a shifted field
// cannot cancel itself out between encoding and decoding.
TEST_F(ArchiveTest, RecordBytesFollowTheLayout) {
    TGame game;
    for (int i = 0; i < 64; ++i)
        EditPosition(game,
                     [&](TPosition& pos) { pos.FMoveOrder[i] = static_cast<uint8_t>(i + 1); });
    game.FGameStart = 2.5;  // 0x4004000000000000
    game.FGameTime = 0x01020304;
    const TCp1250Text black = Utf8ToCp1250Text("Łukasz");
    const TArchiveBytes rec =
        EncodeArchiveRecord(MakeArchiveRecord(game, Cp("Turniej"), black, Cp("Ewa"), Cp("ab\ncd")));

    // Starts as zeros, so comparing the whole record also demands zeros behind each short text and
    // in the gaps at bytes 413 to 415 and 428 to 431.
    TArchiveBytes want{};
    const auto put = [&](std::size_t at, const std::string& s) {
        want[at] = static_cast<uint8_t>(s.size());
        std::memcpy(want.data() + at + 1, s.data(), s.size());
    };
    put(0, "Turniej");
    for (int i = 0; i < 64; ++i) want[31 + i] = static_cast<uint8_t>(i + 1);
    put(95, black.Bytes());
    put(126, "Ewa");
    // The line feed is stored as a carriage return and a line feed, so the five characters passed
    // in become six and the length byte is 6.
    put(157, "ab\r\ncd");
    const uint8_t start[8] = {0, 0, 0, 0, 0, 0, 0x04, 0x40};
    std::memcpy(want.data() + 416, start, 8);
    const uint8_t duration[4] = {0x04, 0x03, 0x02, 0x01};
    std::memcpy(want.data() + 424, duration, 4);

    EXPECT_EQ(rec, want);
    EXPECT_EQ(want[96], 0xA3);  // Ł is the Windows-1250 byte
    EXPECT_EQ(DecodeArchiveRecord(rec.data()),
              MakeArchiveRecord(game, Cp("Turniej"), black, Cp("Ewa"), Cp("ab\ncd")));
}

// Square i lies at byte 31 + i, counted along the rows from a1: 58 is 31 + 27, which is d4, and 67
// is e5, while 59 and 66 are e4 and d5.
TEST_F(ArchiveTest, StartMarksOfVariantZeroAreStored) {
    TGame game;
    game.Settings().FStartupType = 0;
    game.ResetGame();
    const TArchiveBytes rec =
        EncodeArchiveRecord(MakeArchiveRecord(game, Cp(""), Cp(""), Cp(""), Cp("")));
    EXPECT_EQ(rec[58], 101);
    EXPECT_EQ(rec[67], 101);
    EXPECT_EQ(rec[59], 100);
    EXPECT_EQ(rec[66], 100);
}

struct CutRow {
    const char* what;
    std::string category, black, comment;
    std::string wantCategory, wantBlack, wantComment;
};

// ctest lists the rows by name, not as a dump of their bytes.
void PrintTo(const CutRow& row, std::ostream* os) { *os << row.what; }

class ArchiveCutTest : public ArchiveTest, public ::testing::WithParamInterface<CutRow> {};

// The cut happens in MakeArchiveRecord, so the record in memory already fits the file's fields and
// the round trip at the end loses nothing more.
TEST_P(ArchiveCutTest, TextsAreCutToCapacity) {
    const CutRow& row = GetParam();
    TGame game;
    const TArchiveRecord r =
        MakeArchiveRecord(game, Cp(row.category), Cp(row.black), Cp(""), Cp(row.comment));
    EXPECT_EQ(r.Category.Bytes(), row.wantCategory);
    EXPECT_EQ(r.BlackName.Bytes(), row.wantBlack);
    EXPECT_EQ(r.Comment.Bytes(), row.wantComment);
    EXPECT_EQ(DecodeArchiveRecord(EncodeArchiveRecord(r).data()), r);
}

// Line breaks are widened before the cut: 250 letters and a two-byte break make 252, which leaves
// room for abc out of 255. A lone carriage return also becomes a pair, while an existing pair is
// not doubled.
INSTANTIATE_TEST_SUITE_P(
    Texts, ArchiveCutTest,
    ::testing::Values(
        CutRow{"FortyCharacterCategory", std::string(40, 'k'), "", "", std::string(30, 'k'), "",
               ""},
        CutRow{"LongName", "", std::string(31, 'n'), "", "", std::string(30, 'n'), ""},
        CutRow{"LongComment", "", "", std::string(300, 'x'), "", "", std::string(255, 'x')},
        CutRow{"TwoLineComment", "", "", "first\nsecond", "", "", "first\r\nsecond"},
        CutRow{"CrLfCommentKept", "", "", "first\r\nsecond\rthird", "", "",
               "first\r\nsecond\r\nthird"},
        CutRow{"LineBreaksCountTowardsTheCut", "", "", std::string(250, 'x') + "\nabcdef", "", "",
               std::string(250, 'x') + "\r\nabc"}),
    [](const auto& info) { return std::string(info.param.what); });

// The length bytes claim 200 and 31 characters where 30 fit, and 255 where 255 fit. The text bytes
// are zeros and are still counted, so the size comes from the length byte and not from a
// terminating zero.
TEST_F(ArchiveTest, DamagedLengthBytesStopAtCapacity) {
    TArchiveBytes rec{};
    rec[0] = 200;
    rec[95] = 31;
    rec[157] = 255;
    const TArchiveRecord r = DecodeArchiveRecord(rec.data());
    EXPECT_EQ(r.Category.size(), 30u);
    EXPECT_EQ(r.BlackName.size(), 30u);
    EXPECT_EQ(r.Comment.size(), 255u);
}

TEST_F(ArchiveTest, AppendsKeepOrder) {
    const std::vector<TArchiveRecord> recs{Record("one", 1), Record("two", 2), Record("three", 3)};
    ASSERT_TRUE(AppendToArchive(path_, recs[0]).Ok);
    EXPECT_EQ(fs::file_size(path_), 432u);
    ASSERT_TRUE(AppendToArchive(path_, recs[1]).Ok);
    ASSERT_TRUE(AppendToArchive(path_, recs[2]).Ok);
    EXPECT_EQ(ReadBytes(path_), ArchiveOf(recs));
    std::vector<TArchiveRecord> read;
    ASSERT_TRUE(ReadArchive(path_, read).Ok);
    EXPECT_EQ(read, recs);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"quorvel.qdb"});  // no temporary left
}

TEST_F(ArchiveTest, IncompleteTailIsIgnoredAndDropped) {
    Bytes old = ArchiveOf({Record("a", 1), Record("b", 2)});
    const Bytes records = old;
    old.resize(1000, 0xEE);  // 136 stray bytes of an interrupted write
    WriteBytes(path_, old);

    std::vector<TArchiveRecord> read;
    ASSERT_TRUE(ReadArchive(path_, read).Ok);
    EXPECT_EQ(read, (std::vector<TArchiveRecord>{Record("a", 1), Record("b", 2)}));

    // The new record goes after the last whole one, and 864 + 432 gives 1296 bytes. Had the stray
    // bytes stayed, it would start at 1000, which is no multiple of 432.
    ASSERT_TRUE(AppendToArchive(path_, Record("c", 3)).Ok);
    const Bytes now = ReadBytes(path_);
    ASSERT_EQ(now.size(), 1296u);
    EXPECT_EQ(Bytes(now.begin(), now.begin() + 864), records);
    EXPECT_EQ(DecodeArchiveRecord(now.data() + 864), Record("c", 3));
}

TEST_F(ArchiveTest, FailedWriteLeavesOldArchiveUntouched) {
    const Bytes old = ArchiveOf({Record("a", 1), Record("b", 2)});
    WriteBytes(path_, old);
    // The disk fills up half-way through the new file.
    const auto diskFull = [](int fd, const uint8_t* data, std::size_t size) {
        // Half of the data goes to the real descriptor, so a partly written file exists when the
        // failure is reported and its removal can be checked.
        EXPECT_EQ(::write(fd, data, size / 2), static_cast<ssize_t>(size / 2));
        // errno is set after the write, because the status takes its Error text from it.
        errno = ENOSPC;
        return false;
    };
    const TArchiveStatus status = AppendToArchive(path_, Record("c", 3), diskFull);
    EXPECT_FALSE(status.Ok);
    EXPECT_EQ(status.Error, std::strerror(ENOSPC));
    EXPECT_EQ(ReadBytes(path_), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"quorvel.qdb"});
}

// ---- programs killed while they save -------------------------------------------------

// A child process appends one record and is killed with SIGKILL: in the middle of writing
// the new file (its write stops there), or at any moment of a real write.
struct KillCase {
    const char* name;
    bool midWrite;
};

class ArchiveKillTest : public ArchiveTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(ArchiveKillTest, TheArchiveStaysWholeAndKilledSavesLeaveNoPileOfFiles) {
    std::vector<TArchiveRecord> records;
    for (int i = 0; i < 2000; ++i) records.push_back(Record("r", i));  // 864 KB
    const Bytes old = ArchiveOf(records);
    WriteBytes(path_, old);
    const Bytes appended = ArchiveOf({Record("new", 7)});
    const bool midWrite = GetParam().midWrite;
    for (int round = 0; round < 25; ++round) {
        // The child sends one byte through this pipe when the parent may go on, so the kill is
        // timed from a known point and not from the fork.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves with _exit, which skips the exit handlers of the copied test process.
        // Returning from here would run the rest of the tests a second time.
        if (child == 0) {
            ::close(ready[0]);
            // Writes half, reports it and waits for the kill. The return is never reached, but it
            // gives the lambda the bool result that a write function needs.
            const auto stall = [&](int fd, const uint8_t* data, std::size_t size) {
                (void)!::write(fd, data, size / 2);
                (void)!::write(ready[1], "w", 1);
                for (;;) ::pause();
                return false;
            };
            if (!midWrite) (void)!::write(ready[1], "s", 1);
            AppendToArchive(path_, Record("new", 7),
                            midWrite ? TArchiveWriteFn(stall) : TArchiveWriteFn());
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        // The parent has closed its own write end, so a child that died early gives 0 here instead
        // of blocking the test for ever.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        if (!midWrite) ::usleep(useconds_t(round * 400));  // 0 to 10 ms into the save
        ::kill(child, SIGKILL);
        int status = 0;
        // The files are looked at after the child has ended. Until this wait the child keeps its
        // process number, so the kill above cannot hit another process.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The old archive, or the old one and the new record when the save got through.
        Bytes now = ReadBytes(path_);
        // One other size is accepted: the old archive plus the new record. That record is checked
        // and cut off, so the comparison below covers the old part in both cases.
        if (now.size() != old.size()) {
            ASSERT_EQ(now.size(), old.size() + kArchiveRecordSize) << "round " << round;
            EXPECT_TRUE(std::equal(appended.begin(), appended.end(), now.end() - 432));
            now.resize(old.size());
            WriteBytes(path_, old);  // every round starts from the same archive
        }
        EXPECT_EQ(now, old) << "round " << round;
        // The archive and at most one leftover. Over 25 kills, a fresh temporary name for each
        // save would pile up files.
        EXPECT_LE(FolderEntries().size(), 2u) << "round " << round;
    }
    // The next save takes over what a killed one left.
    ASSERT_TRUE(AppendToArchive(path_, Record("new", 7)).Ok);
    EXPECT_EQ(ReadBytes(path_).size(), old.size() + kArchiveRecordSize);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"quorvel.qdb"});
}

INSTANTIATE_TEST_SUITE_P(Kills, ArchiveKillTest,
                         ::testing::Values(KillCase{"MidWrite", true},
                                           KillCase{"AtAnyMoment", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveTest, SavesAtTheSameTimeKeepEveryRecord) {
    constexpr int kPrograms = 4, kSaves = 25;
    WriteBytes(path_, ArchiveOf({Record("a", 1)}));
    std::vector<pid_t> children;
    for (int c = 0; c < kPrograms; ++c) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            // The save stands before the && so that it runs even after an earlier one has failed.
            for (int i = 0; i < kSaves; ++i)
                ok = AppendToArchive(path_, Record("b" + std::to_string(c), i)).Ok && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The first record, then every program's records, each once and in the order that
    // program saved them, however the programs' saves fell between each other's.
    std::vector<TArchiveRecord> read;
    ASSERT_TRUE(ReadArchive(path_, read).Ok);
    ASSERT_EQ(ReadBytes(path_).size(), (1 + kPrograms * kSaves) * kArchiveRecordSize);
    EXPECT_EQ(read.front(), Record("a", 1));
    // next[c] is the duration expected in program c's following record. It rises by one with each
    // record, so a lost, doubled or reordered one breaks the comparison.
    std::vector<int> next(kPrograms, 0);
    for (std::size_t at = 1; at < read.size(); ++at) {
        const std::string category = Cp1250ToUtf8(read[at].Category);
        // Category b2 gives program 2. A category of another shape gives -1, and the range check
        // stops the test before a wrong number is used as an index.
        const int c = category.size() == 2 && category[0] == 'b' ? category[1] - '0' : -1;
        ASSERT_TRUE(c >= 0 && c < kPrograms) << at;
        EXPECT_EQ(read[at], Record(category, next[size_t(c)]++)) << at;
    }
    EXPECT_EQ(next, std::vector<int>(kPrograms, kSaves));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"quorvel.qdb"});
}

TEST_F(ArchiveTest, UnusableLocationsFail) {
    // A folder that is a file, and an archive that is a folder.
    std::ofstream(dir_ / "plain") << "x";
    TArchiveStatus status = AppendToArchive((dir_ / "plain" / "quorvel.qdb").string(), Record("a"));
    EXPECT_FALSE(status.Ok);
    EXPECT_EQ(status.Error, std::strerror(ENOTDIR));

    fs::create_directory(path_);
    status = AppendToArchive(path_, Record("a"));
    EXPECT_FALSE(status.Ok);
    std::vector<TArchiveRecord> read;
    EXPECT_FALSE(ReadArchive(path_, read).Ok);
    std::vector<TCp1250Text> categories;
    EXPECT_FALSE(LoadArchiveCategories(path_, categories).Ok);
}

TEST_F(ArchiveTest, ReadOnlyFolderFailsWithoutChange) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const Bytes old = ArchiveOf({Record("a", 1)});
    WriteBytes(path_, old);
    ::chmod(dir_.c_str(), 0555);
    // The archive itself stays writable; it is the folder that refuses the new file a save needs.
    // The mode is put back before the checks so that the folder can be emptied again.
    const TArchiveStatus status = AppendToArchive(path_, Record("b"));
    ::chmod(dir_.c_str(), 0755);
    EXPECT_FALSE(status.Ok);
    EXPECT_EQ(ReadBytes(path_), old);
}

TEST_F(ArchiveTest, WritingThroughALinkKeepsTheLinkAndMode) {
    const std::string real = (dir_ / "games.qdb").string();
    WriteBytes(real, ArchiveOf({Record("a", 1)}));
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, path_);
    ASSERT_TRUE(AppendToArchive(path_, Record("b", 2)).Ok);
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(fs::file_size(real), 864u);
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ArchiveTest, MissingArchiveIsNoFailure) {
    // The stale entry shows that the list is cleared even when there is no file to read.
    std::vector<TCp1250Text> categories{Cp("stale")};
    EXPECT_TRUE(LoadArchiveCategories(path_, categories).Ok);
    EXPECT_TRUE(categories.empty());
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(ArchiveTest, CategoriesAreListedOnceIgnoringCase) {
    // The first spelling wins, and the order is that of first appearance. Ł and ł lie outside
    // ASCII, so ignoring case has to cover the Windows-1250 letters too. The empty category is
    // left out.
    WriteBytes(path_, ArchiveOf({Record("Turniej"), Record("turniej"), Record(""),
                                 Record(Utf8ToCp1250("Łódź")), Record("Trening"),
                                 Record(Utf8ToCp1250("łÓDŹ")), Record("TURNIEJ")}));
    std::vector<TCp1250Text> categories;
    ASSERT_TRUE(LoadArchiveCategories(path_, categories).Ok);
    EXPECT_EQ(categories,
              (std::vector<TCp1250Text>{Cp("Turniej"), Utf8ToCp1250Text("Łódź"), Cp("Trening")}));
}

TEST_F(ArchiveTest, SaveGameGoesToTheProgramFolder) {
    // Calls without a path use quorvel.qdb in this folder, which is the same file as path_.
    SetProgramFolder(dir_.string());
    TGame game;
    game.FGameTime = 61000;
    ASSERT_TRUE(SaveGameToArchive(game, Cp("Liga"), Cp("A"), Cp("B"), Cp("")).Ok);
    std::vector<TArchiveRecord> read;
    ASSERT_TRUE(ReadArchive(path_, read).Ok);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Category, Cp("Liga"));
    EXPECT_EQ(read[0].Duration, 61000);
    std::vector<TCp1250Text> categories;
    ASSERT_TRUE(LoadArchiveCategories(categories).Ok);
    EXPECT_EQ(categories, std::vector<TCp1250Text>{Cp("Liga")});
}

}  // namespace
