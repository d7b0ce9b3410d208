// Add-on copies and the file-type files written by several programs at once, some killed
// (SIGKILL) while they write: no program's change is lost, each file is always one whole
// version, and what killed writes leave behind is at most the file's one fixed temporary
// file, never a pile of randomly named ones.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "AddOnInstall.h"
#include "AddOnsFixture.h"
#include "FileTypes.h"

namespace {

// Programs that each run `work(i)` and end, all let go at the same moment.
class Programs {
public:
    template <typename Work>
    Programs(int count, const Work& work) {
        int gate[2];
        if (::pipe(gate) != 0) return;
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(gate[1]);
                char c;
                (void)!::read(gate[0], &c, 1);  // returns when the gate's write end closes
                work(i);
                ::_exit(0);
            }
            pids.push_back(pid);
        }
        ::close(gate[0]);
        gate_ = gate[1];
    }
    // Lets every program go.
    void Go() {
        ::close(gate_);
        gate_ = -1;
    }

    std::vector<pid_t> pids;

private:
    int gate_ = -1;
};

// Waits until `ready` holds (checked every millisecond, for ten seconds at most).
template <typename Ready>
bool WaitFor(const Ready& ready) {
    for (int i = 0; i < 10000; ++i) {
        if (ready()) return true;
        ::usleep(1000);
    }
    return false;
}

// Waits for every program; true when each ended by itself with status 0.
bool AllEndedWell(const std::vector<pid_t>& pids) {
    bool well = true;
    for (const pid_t pid : pids) {
        int status = 0;
        well = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
               well;
    }
    return well;
}

// The names in `folder` that are neither in `expected` nor a fixed temporary file of
// one of them (".NAME.tmp").
std::vector<std::string> Strays(const std::string& folder, const std::set<std::string>& expected) {
    std::vector<std::string> strays;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (expected.count(name)) continue;
        const bool temporary = name.size() > 5 && name[0] == '.' &&
                               name.compare(name.size() - 4, 4, ".tmp") == 0 &&
                               expected.count(name.substr(1, name.size() - 5));
        if (!temporary) strays.push_back(name);
    }
    return strays;
}

class ConcurrentWrites : public AddOnsFixture {};

TEST_F(ConcurrentWrites, RegisteringFromManyProgramsKeepsEveryDefault) {
    constexpr int kPrograms = 12, kTypesEach = 16;
    WriteAll(temp_.Path("config") + "/mimeapps.list",
             "[Added Associations]\ntext/plain=editor.desktop;\n");
    // Each program registers types of its own, so each adds its lines to mimeapps.list.
    const auto registerTypes = [&](int program) {
        for (int k = 0; k < kTypesEach; ++k) {
            const std::string n = std::to_string(program * kTypesEach + k);
            const std::string ext = "q" + n, mime = "application/x-test-" + n,
                              id = "test-install-" + n + ".desktop";
            const TFileType type{ext.c_str(),   "Test type", mime.c_str(), "A test type",
                                 "/install_ai", 2,           id.c_str()};
            RegisterFileType(type, TCp1250Text("Install"), "/opt/quorvel/quorvel",
                             [](const std::vector<std::string>&) {});
        }
    };
    // A round in which every other program is killed once the registering has begun,
    // then a round that runs to the end.
    const std::string list = temp_.Path("config") + "/mimeapps.list";
    const std::string before = ReadAll(list);
    Programs killed(kPrograms, registerTypes);
    killed.Go();
    EXPECT_TRUE(WaitFor([&] { return ReadAll(list) != before; }));
    for (std::size_t i = 0; i < killed.pids.size(); i += 2) ::kill(killed.pids[i], SIGKILL);
    for (const pid_t pid : killed.pids) ::waitpid(pid, nullptr, 0);
    Programs all(kPrograms, registerTypes);
    all.Go();
    ASSERT_TRUE(AllEndedWell(all.pids));

    for (int t = 0; t < kPrograms * kTypesEach; ++t)
        EXPECT_EQ(DefaultApplication(list, "application/x-test-" + std::to_string(t)),
                  "test-install-" + std::to_string(t) + ".desktop")
            << t;
    EXPECT_NE(ReadAll(list).find("[Added Associations]\ntext/plain=editor.desktop;\n"),
              std::string::npos);
    EXPECT_EQ(Strays(temp_.Path("config"), {"mimeapps.list", "Quorvel"}),
              std::vector<std::string>{});
    std::set<std::string> entries;
    for (int t = 0; t < kPrograms * kTypesEach; ++t)
        entries.insert("test-install-" + std::to_string(t) + ".desktop");
    EXPECT_EQ(Strays(temp_.Path("data") + "/applications", entries), std::vector<std::string>{});
    EXPECT_EQ(Strays(temp_.Path("data") + "/mime/packages", {"quorvel.xml"}),
              std::vector<std::string>{});
}

TEST_F(ConcurrentWrites, InstallingOneAddOnFromManyProgramsLeavesOneWholeCopy) {
    constexpr int kPrograms = 6, kKills = 30;
    // Each program installs a version of its own of the same skin, again and again.
    const auto version = [](int program) { return std::string(1 << 20, char('a' + program)); };
    for (int p = 0; p < kPrograms; ++p)
        WriteAll(temp_.Path("v" + std::to_string(p) + ".qsk"), version(p));
    const std::string target = prog_ + "Skins/shared.qsk";
    const auto installForever = [&](int program) {
        for (;;)
            if (!CopyAddOnFile(temp_.Path("v" + std::to_string(program) + ".qsk"), target))
                ::_exit(1);
    };
    Programs programs(kPrograms, installForever);
    programs.Go();
    // One program at a time killed while a copy is being written (a file beside the
    // target), and started again; the target is always one whole version.
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        ASSERT_TRUE(WaitFor([&] {
            for (const auto& e : fs::directory_iterator(prog_ + "Skins"))
                if (e.path().filename() != "shared.qsk") return true;
            return false;
        }));
        const std::size_t victim = std::size_t(kill) % programs.pids.size();
        ::kill(programs.pids[victim], SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(programs.pids[victim], &status, 0), programs.pids[victim]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "a copy failed";
        Programs again(1, [&](int) { installForever(int(victim)); });
        again.Go();
        programs.pids[victim] = again.pids[0];
        const std::string now = ReadAll(target);  // none before the first copy's rename
        if (now.empty()) continue;
        ASSERT_EQ(now.size(), version(0).size());
        EXPECT_EQ(now, version(now[0] - 'a'));
    }
    for (const pid_t pid : programs.pids) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // The killed copies left at most the target's one temporary file, which the next
    // install takes over.
    EXPECT_EQ(Strays(prog_ + "Skins", {"shared.qsk"}), std::vector<std::string>{});
    ASSERT_TRUE(CopyAddOnFile(temp_.Path("v0.qsk"), target));
    EXPECT_EQ(ReadAll(target), version(0));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(prog_ + "Skins"))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"shared.qsk"});
}

}  // namespace
