// The archive as the saved-games list reads it: the list fields of every record, the
// score from the moves played again, damaged records and a partial record at the end,
// the filters and the order newest first.
#include <gtest/gtest.h>

#include <cmath>

#include "ArchiveList.h"
#include "Cp1250.h"
#include "Cp1250Bytes.h"
#include "GameDate.h"
#include "SavedGames.h"
#include "TempFolder.h"

namespace {

// No archive exists until a test writes one, which lets the missing-file test use the same
// fixture.
class ArchiveListTest : public ::testing::Test {
protected:
    // Returns the path so that a call can be nested directly in Load.
    std::string Write(const std::vector<uint8_t>& bytes) {
        folder.Write("quorvel.qdb", bytes);
        return folder.Path("quorvel.qdb");
    }
    TempFolder folder;
};

TEST_F(ArchiveListTest, ListsEveryRecordAndScoresItFromItsMoves) {
    std::vector<TPlayedGame> games;
    std::vector<TArchiveRecord> records;
    for (uint8_t v = 0; v <= 3; ++v) {
        // The variant 3 game gets the smaller third argument, 20 instead of 60, and is the one
        // expected to be unfinished below.
        games.push_back(PlayRandomGame(v, 100 + v, v == 3 ? 20 : 60));
        records.push_back(SavedRecord(games.back(), "Black " + std::to_string(v), "White",
                                      "Cat" + std::to_string(v), 45000.5 + v));
    }
    TArchiveListing list;
    ASSERT_TRUE(list.Load(Write(ArchiveBytes(records))).Ok);
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.TrailingBytes(), 0u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The list fields, before any replay.
        EXPECT_EQ(list.Entry(i).Number, i + 1);
        EXPECT_EQ(list.Entry(i).BlackName, records[i].BlackName);
        EXPECT_EQ(list.Entry(i).Category, records[i].Category);
        EXPECT_EQ(list.Entry(i).Comment, records[i].Comment);
        EXPECT_EQ(list.Entry(i).Start, records[i].Start);
        // Loading alone replays nothing. This line has to stay before Check(i), which replays the
        // moves and fills in the score.
        EXPECT_FALSE(list.Entry(i).Checked);
        // The score and moves, once checked, are those of the game as it was played.
        const TArchiveEntry& e = list.Check(i);
        EXPECT_FALSE(e.Damaged());
        EXPECT_EQ(e.Variant, i);
        EXPECT_EQ(e.Moves, int(games[i].Moves.size()));
        EXPECT_EQ(e.Black, games[i].Positions.back().Counts().Black);
        EXPECT_EQ(e.White, games[i].Positions.back().Counts().White);
        EXPECT_EQ(e.Finished, i != 3);
        EXPECT_EQ(list.Moves(i)->Moves, games[i].Moves);
        EXPECT_EQ(list.Record(i), records[i]);
    }
}

TEST_F(ArchiveListTest, MissingArchiveIsEmpty) {
    TArchiveListing list;
    // An archive that doesn't exist yet loads successfully with no entries; an error is kept for a
    // path that exists but can't be read.
    EXPECT_TRUE(list.Load(folder.Path("none.qdb")).Ok);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(list.Select({}).empty());
}

TEST_F(ArchiveListTest, UnreadableArchiveReportsTheSystemError) {
    TArchiveListing list;
    const TArchiveStatus status = list.Load(folder.Dir().string());  // a folder
    EXPECT_FALSE(status.Ok);
    EXPECT_FALSE(status.Error.empty());
}

// The damage is applied to the encoded bytes, and the fault is what the check must then report. In
// the first row the category field spans offsets 0 to 30, a length byte and 30 characters, so a
// length of 31 is one too many.
struct DamageRow {
    const char* name;
    void (*damage)(TArchiveBytes&);
    TRecordFault fault;
};

// Record offsets: category 0, move order 31, black name 95, start 416.
const DamageRow kDamage[] = {
    {"category_longer_than_its_field", [](TArchiveBytes& b) { b[0] = 31; },
     TRecordFault::TextTooLong},
    {"name_longer_than_its_field", [](TArchiveBytes& b) { b[95] = 200; },
     TRecordFault::TextTooLong},
    {"move_number_61", [](TArchiveBytes& b) { b[31 + 10] = 61; }, TRecordFault::MoveOrder},
    {"start_marks_of_no_variant", [](TArchiveBytes& b) { b[31 + 27] = 100; },
     TRecordFault::StartMarks},
    {"move_on_a_square_no_rule_allows",
     [](TArchiveBytes& b) {
         // Replaces the game's move order with three moves. A square's index is row * 8 + column,
         // counted from 0: f5 is 4 * 8 + 5 = 37, d6 is 5 * 8 + 3 = 43 and a1 is 0. The start marks
         // fill all 64 bytes, so they must be copied before the moves are set.
         std::memset(b.data() + 31, 0, 64);
         const auto marks = StartMarks(0);
         std::memcpy(b.data() + 31, marks.data(), 64);
         b[31 + 37] = 1;  // f5
         b[31 + 43] = 2;  // d6
         b[31 + 0] = 3;   // a1: no move
     },
     TRecordFault::IllegalMove},
    {"start_zero", [](TArchiveBytes& b) { std::memset(b.data() + 416, 0, 8); },
     TRecordFault::NoDate},
    {"start_not_a_number", [](TArchiveBytes& b) { std::memset(b.data() + 416, 0xFF, 8); },
     TRecordFault::NoDate},
};

// Joins the archive fixture with a table row, so each kind of damage runs as a test of its own
// with a fresh folder.
class DamagedRecord : public ArchiveListTest, public ::testing::WithParamInterface<DamageRow> {};

TEST_P(DamagedRecord, IsReportedAndTheListGoesOn) {
    const TPlayedGame game = PlayRandomGame(0, 5);
    std::vector<TArchiveBytes> raw;
    for (int i = 0; i < 3; ++i)
        raw.push_back(EncodeArchiveRecord(
            SavedRecord(game, "Name" + std::to_string(i), "W", "", 45100.0 + i)));
    // The damaged record sits between two good ones, so a reader that stopped at the fault would
    // lose record 2.
    GetParam().damage(raw[1]);
    std::vector<uint8_t> bytes = ArchiveBytes(raw);
    // A crash of a writer left part of a record behind.
    bytes.insert(bytes.end(), 136, 0x5A);

    TArchiveListing list;
    ASSERT_TRUE(list.Load(Write(bytes)).Ok);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.TrailingBytes(), 136u);
    list.CheckAll();
    EXPECT_FALSE(list.Entry(0).Damaged());
    EXPECT_EQ(list.Entry(1).Fault, GetParam().fault);
    EXPECT_FALSE(list.Entry(2).Damaged());
    EXPECT_EQ(list.Entry(2).BlackName.Bytes(), "Name2");
    EXPECT_EQ(list.Entry(2).Black, game.Positions.back().Counts().Black);
    // Only this fault has a place in the game. Moves count from 1: f5 and d6 replay, then a1 fails
    // as move 3, which leaves two legal moves available.
    if (GetParam().fault == TRecordFault::IllegalMove) {
        EXPECT_EQ(list.Entry(1).FaultMove, 3);
        EXPECT_EQ(list.Entry(1).FaultSquare, (TSquare{0, 0}));
        EXPECT_EQ(list.Entry(1).Moves, 2);  // the legal prefix
        EXPECT_EQ(list.Moves(1)->Moves.size(), 2u);
    }
    // Every record is listed, the damaged one too.
    EXPECT_EQ(list.Select({}).size(), 3u);
}

// GoogleTest needs unique names made of letters, digits and underscores here, which is why the
// table's names contain no spaces.
INSTANTIATE_TEST_SUITE_P(Table, DamagedRecord, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveListTest, FiltersByCategoryAndNameWhateverTheCase) {
    const TPlayedGame game = PlayRandomGame(1, 8, 10);
    struct Row {
        const char* black;
        const char* white;
        const char* category;
    };
    // Polish letters, in Windows-1250 as the archive holds them.
    const Row rows[] = {
        {"Anna", "Computer", "Turniej"},     {"\xA3ukasz", "Anna", "turniej"},
        {"Bogdan", "\xB3ukasz", ""},         {"Computer", "Cezary", "Trening"},
        {"ANNA MARIA", "Bogdan", "TURNIEJ"},
    };
    // Each start is one day after the previous one, so newest first means descending record
    // indices in the expected results.
    std::vector<TArchiveRecord> records;
    for (std::size_t i = 0; i < std::size(rows); ++i)
        records.push_back(
            SavedRecord(game, rows[i].black, rows[i].white, rows[i].category, 45000.0 + double(i)));
    TArchiveListing list;
    ASSERT_TRUE(list.Load(Write(ArchiveBytes(records))).Ok);

    struct Case {
        const char* what;
        // A true flag admits every category. A false flag with an empty category selects only
        // games that have none, here record 2, and is therefore not the same as no filter.
        TArchiveFilter filter;
        std::vector<std::size_t> expected;  // newest first
    };
    const Case cases[] = {
        {"everything", {}, {4, 3, 2, 1, 0}},
        {"category in any case", {false, Cp("TURNIEJ"), Cp("")}, {4, 1, 0}},
        {"no category", {false, Cp(""), Cp("")}, {2}},
        {"unknown category", {false, Cp("Liga"), Cp("")}, {}},
        {"name in either colour", {true, Cp(""), Cp("anna")}, {4, 1, 0}},
        {"Polish capital matches small", {true, Cp(""), Cp("\xB3UKASZ")}, {2, 1}},
        {"part of a name", {true, Cp(""), Cp("dan")}, {4, 2}},
        {"both", {false, Cp("turniej"), Cp("\xA3uk")}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(list.Select(c.filter), c.expected);
    }
    // Spellings that differ only in case are listed once, as first met in the file: "Turniej"
    // stands for records 0, 1 and 4. The empty category is left out, and the order isn't
    // alphabetical.
    EXPECT_EQ(list.Categories(), (std::vector<TCp1250Text>{Cp("Turniej"), Cp("Trening")}));
}

TEST_F(ArchiveListTest, NewestFirstThenLaterInTheFileThenUndated) {
    const TPlayedGame game = PlayRandomGame(0, 9, 6);
    // Records 2 and 5 are the newest. Records 3 and 0 share a start, so the later one in the file
    // leads. Zero and NaN both count as undated and go last, again later first: 4, then 1. NaN
    // compares false with every number, so a sort on the raw values would have no valid order.
    const double starts[] = {45000.25, 0.0, 45002.0, 45000.25, std::nan(""), 45001.0};
    std::vector<TArchiveRecord> records;
    for (double s : starts) records.push_back(SavedRecord(game, "B", "W", "", s));
    TArchiveListing list;
    ASSERT_TRUE(list.Load(Write(ArchiveBytes(records))).Ok);
    EXPECT_EQ(list.Select({}), (std::vector<std::size_t>{2, 5, 3, 0, 4, 1}));
}

TEST(GameDate, CalendarAndBack) {
    // 2024-05-01 14:03:00 is day 45413 since 1899-12-30.
    const TCivilTime t{2024, 5, 1, 14, 3, 0};
    const double days = DaysFromCivil(t);
    // 14:03 is 843 minutes into the day, so the fraction is 843 / 1440. The date is the whole part
    // and the time the fraction.
    EXPECT_DOUBLE_EQ(days, 45413.0 + (14 * 60 + 3) / 1440.0);
    EXPECT_EQ(CivilFromDays(days), t);
    EXPECT_EQ(FormatGameDate(days), "2024-05-01 14:03");
    // Day 0 is 1899-12-30, so day 1 is the 31st and day 2 is New Year's Day.
    EXPECT_EQ(CivilFromDays(2.0), (TCivilTime{1900, 1, 1, 0, 0, 0}));
    // 1900 had no 29 February, so day 60 is 28 February and day 61 is 1 March. The value is a few
    // microseconds short of day 61; cutting it off would give 23:59:59 on the day before.
    EXPECT_EQ(CivilFromDays(60.9999999999), (TCivilTime{1900, 3, 1, 0, 0, 0}));  // rounds up
    EXPECT_EQ(FormatGameDate(std::nan("")), "-");
    // A number too large for a date is shown as a dash, like NaN, instead of being converted.
    EXPECT_EQ(FormatGameDate(1e12), "-");
    EXPECT_FALSE(PlausibleGameDate(0.0));
    EXPECT_TRUE(PlausibleGameDate(days));
}

}  // namespace
