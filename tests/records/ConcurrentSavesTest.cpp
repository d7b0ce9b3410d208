// Programs saving into one archive and deleting from it at the same time, killed
// (SIGKILL) at random moments while they do: every save a program reported is in the
// archive unless that program also reported deleting it, nothing it reported deleted is
// there, and the archive stays a sequence of whole records that can be read.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "ArchiveDelete.h"
#include "ArchiveList.h"
#include "TempFolder.h"

namespace {

// What a saving program reports on its pipe, one message per completed step; a message
// is shorter than PIPE_BUF, so a kill never leaves half of one.
enum class TStep : char {
    Saved = 'S',     // the save of Id returned success
    Deleting = 'd',  // the delete of Id starts (a kill may come before or after it is done)
    Deleted = 'D',   // the delete of Id returned success
    Failed = 'F',    // a save or delete reported a failure
};
struct TReport {
    TStep Step;
    int32_t Id;
};

TArchiveRecord SaverRecord(int32_t id) {
    TArchiveRecord r;
    r.Category = "saver";
    r.BlackName = TCp1250Text::FromBytes(std::to_string(id));
    r.Start = 45000.5;
    r.Duration = id;
    return r;
}

void Report(int fd, TStep step, int32_t id) {
    const TReport report{step, id};
    (void)!::write(fd, &report, sizeof report);
}

// The saving program: saves records Id, Id + 1, ... without end and, after every third
// save, deletes the one it saved two saves before, finding it where the list shows it.
[[noreturn]] void SaveForever(const std::string& path, int32_t firstId, int fd) {
    std::vector<int32_t> saved;
    for (int32_t id = firstId;; ++id) {
        if (!AppendToArchive(path, SaverRecord(id)).Ok) Report(fd, TStep::Failed, id);
        else Report(fd, TStep::Saved, id);
        saved.push_back(id);
        if (saved.size() % 3 != 0) continue;
        const int32_t victim = saved[saved.size() - 3];
        const TArchiveBytes expected = EncodeArchiveRecord(SaverRecord(victim));
        Report(fd, TStep::Deleting, victim);
        for (int attempt = 0;; ++attempt) {
            TArchiveListing listing;
            if (!listing.Load(path).Ok || attempt == 100) {
                Report(fd, TStep::Failed, victim);
                break;
            }
            std::size_t at = 0;
            while (at < listing.Count() &&
                   std::memcmp(listing.RecordBytes(at), expected.data(), kArchiveRecordSize) != 0)
                ++at;
            const TDeleteResult result = DeleteArchiveRecord(path, at, expected);
            if (result.Outcome == TDeleteOutcome::Changed) continue;  // moved by another's delete
            Report(fd, result.Outcome == TDeleteOutcome::Deleted ? TStep::Deleted : TStep::Failed,
                   victim);
            break;
        }
    }
}

struct TSaver {
    pid_t Pid = -1;
    int Fd = -1;  // the read end of its pipe
};

TEST(ConcurrentSaves, KilledProgramsLoseNoReportedSave) {
    constexpr int kSavers = 4, kKills = 40;
    TempFolder folder;
    const std::string path = folder.Path("quorvel.qdb");
    std::map<int32_t, std::set<TStep>> steps;  // what was reported of each record
    std::mt19937 random(26);
    int32_t nextId = 0;

    const auto start = [&] {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const int32_t first = nextId;
        nextId += 100000;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            SaveForever(path, first, fds[1]);
        }
        ::close(fds[1]);
        return TSaver{pid, fds[0]};
    };
    // Every report waiting on the saver's pipe; false at its end (the saver is gone).
    const auto drain = [&](const TSaver& saver) {
        TReport r;
        for (;;) {
            const ssize_t n = ::read(saver.Fd, &r, sizeof r);
            if (n != ssize_t(sizeof r)) return false;
            steps[r.Id].insert(r.Step);
            ::pollfd p{saver.Fd, POLLIN, 0};
            if (::poll(&p, 1, 0) != 1) return true;
        }
    };
    const auto stop = [&](TSaver& saver) {
        ::kill(saver.Pid, SIGKILL);
        int status = 0;
        EXPECT_EQ(::waitpid(saver.Pid, &status, 0), saver.Pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        while (drain(saver)) {}
        ::close(saver.Fd);
    };

    std::vector<TSaver> savers;
    for (int i = 0; i < kSavers; ++i) savers.push_back(start());
    for (int kill = 0; kill < kKills; ++kill) {
        // A few reports from the saver about to be killed, so that it dies at some moment
        // of its work rather than at its start.
        const std::size_t victim = random() % kSavers;
        for (int reports = int(random() % 6) + 1; reports > 0; --reports) {
            ::pollfd p{savers[victim].Fd, POLLIN, 0};
            ASSERT_EQ(::poll(&p, 1, 30000), 1) << "a saver stopped reporting";
            ASSERT_TRUE(drain(savers[victim]));
        }
        stop(savers[victim]);
        savers[victim] = start();
    }
    for (TSaver& saver : savers) stop(saver);

    // The archive: whole records, each one of the savers' and each once.
    TArchiveListing listing;
    ASSERT_TRUE(listing.Load(path).Ok);
    EXPECT_EQ(listing.TrailingBytes(), 0u);
    std::set<int32_t> present;
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const TArchiveRecord r = listing.Record(i);
        ASSERT_EQ(r, SaverRecord(r.Duration)) << "record " << i;
        EXPECT_TRUE(present.insert(r.Duration).second) << "record " << r.Duration << " twice";
    }
    std::size_t savesReported = 0, deletesReported = 0;
    for (const auto& [id, reported] : steps) {
        SCOPED_TRACE("record " + std::to_string(id));
        EXPECT_FALSE(reported.count(TStep::Failed));
        const bool saved = reported.count(TStep::Saved) > 0;
        savesReported += saved;
        deletesReported += reported.count(TStep::Deleted);
        if (reported.count(TStep::Deleted)) {
            EXPECT_FALSE(present.count(id));
        } else if (saved && !reported.count(TStep::Deleting)) {
            EXPECT_TRUE(present.count(id));
        }
    }
    // Enough happened for the check to mean something.
    EXPECT_GE(savesReported, std::size_t(kKills));
    EXPECT_GT(deletesReported, 0u);
    // A killed save leaves at most its one temporary file beside the archive.
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.Dir()))
        entries += !e.path().empty();
    EXPECT_LE(entries, 2u);
}

}  // namespace
