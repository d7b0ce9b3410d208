#pragma once
// A handle on one of the AI host's test modules (tests/ai/TestModule.cpp) for steering it
// and reading what it was asked (TestModuleControls.h). The module runs in a module host
// of its own: the handle writes its control file and reads its reports from the hosts'
// output, which every program including this header sends through a pipe of its own from
// the start (other output of the hosts goes on to standard error). When the handle goes,
// the control file goes and the module is back to the answers of a module just loaded;
// the counts stay.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "ModuleThread.h"
#include "TestModuleControls.h"

// What the test modules reported in this process, by the inode of their files.
class TTestModuleReports {
public:
    struct TRecord {
        int calls = 0, valueCalls = 0, infoCalls = 0;
        int inside = 0, mostAtOnce = 0;
        uint8_t board[64] = {};
        uint8_t turn = 0, level = 0;
    };
    static TTestModuleReports& Get() {
        static auto* reports = new TTestModuleReports;
        return *reports;
    }
    // The record of `inode`, with everything reported so far.
    TRecord Of(ino_t inode) {
        const std::lock_guard<std::mutex> lock(mutex_);
        Drain();
        return records_[inode];
    }

private:
    TTestModuleReports() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        read_ = fds[0];
        TModuleThread::SetHostOutput(fds[1]);
        std::thread([this] {
            for (;;) {
                pollfd p{read_, POLLIN, 0};
                poll(&p, 1, -1);
                const std::lock_guard<std::mutex> lock(mutex_);
                Drain();
            }
        }).detach();
    }
    // Reads what is waiting; lines that are no reports go on to standard error.
    void Drain() {
        char buf[65536];
        for (;;) {
            const ssize_t n = read(read_, buf, sizeof buf);
            if (n <= 0) break;
            pending_.append(buf, size_t(n));
        }
        std::size_t end;
        while ((end = pending_.find('\n')) != std::string::npos) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (line.rfind(QUORVEL_TEST_REPORT_TAG, 0) != 0) {
                std::fprintf(stderr, "%s\n", line.c_str());
                continue;
            }
            std::istringstream in(line.substr(std::strlen(QUORVEL_TEST_REPORT_TAG)));
            unsigned long long inode = 0;
            std::string event, board;
            int turn = 0, level = 0;
            in >> inode >> event >> turn >> level >> board;
            TRecord& r = records_[ino_t(inode)];
            if (event == "enter") {
                r.mostAtOnce = std::max(r.mostAtOnce, ++r.inside);
                continue;
            }
            if (event == "secret") {
                r.turn = uint8_t(turn);
                continue;
            }
            if (event == "info") {
                ++r.infoCalls;
                continue;
            }
            --r.inside;
            ++(event == "move" ? r.calls : r.valueCalls);
            r.turn = uint8_t(turn), r.level = uint8_t(level);
            for (std::size_t k = 0; k < 64 && k < board.size(); ++k)
                r.board[k] = uint8_t(board[k] - '0');
        }
    }

    int read_ = -1;
    std::mutex mutex_;
    std::string pending_;
    std::map<ino_t, TRecord> records_;
};

// Every program with test module handles reads the hosts' output from its start.
inline const bool kTestModuleReportsReady = (TTestModuleReports::Get(), true);

class TTestModuleHandle {
public:
    explicit TTestModuleHandle(const std::string& path) : path_(RealPath(path)) {
        controlFile_ = path_ + QUORVEL_TEST_CONTROL_SUFFIX + std::to_string(getpid());
        struct stat st {};
        ok_ = stat(path.c_str(), &st) == 0;
        inode_ = st.st_ino;
        if (ok_) Write();
    }
    ~TTestModuleHandle() { std::remove(controlFile_.c_str()); }
    TTestModuleHandle(const TTestModuleHandle&) = delete;
    TTestModuleHandle& operator=(const TTestModuleHandle&) = delete;

    bool Ok() const { return ok_; }

    void SetAnswer(uint8_t a) { controls_.answer = a, Write(); }
    void SetPort(uint16_t port) { controls_.port = port, Write(); }
    // Holds every later answer until LetThrough lets one go (the handle's end opens it).
    // Each module host counts the answers it let through itself: a gate closed again for a
    // host started since counts from nothing.
    void CloseGate() { controls_.gateClosed = 1, controls_.passes = 0, NewEpoch(0); }
    void LetThrough() { ++controls_.passes, Write(); }
    // Every answer goes through again at once.
    void OpenGate() { controls_.gateClosed = 0, Write(); }
    // The gates of the move values and of the description.
    void CloseValuesGate() {
        controls_.valuesGateClosed = 1, controls_.valuesPasses = 0, NewEpoch(1);
    }
    void LetValuesThrough() { ++controls_.valuesPasses, Write(); }
    void CloseInfoGate() { controls_.infoGateClosed = 1, controls_.infoPasses = 0, NewEpoch(2); }
    void LetInfoThrough() { ++controls_.infoPasses, Write(); }
    void SetValues(const int8_t* values, const uint8_t* flags, uint8_t result) {
        std::memcpy(controls_.values, values, 64);
        std::memcpy(controls_.flags, flags, 64);
        controls_.valuesResult = result;
        controls_.valuesSet = 1;
        Write();
    }
    void SetInfo(const TAIModuleInfo& info) {
        controls_.info = info;
        controls_.infoSet = 1;
        Write();
    }

    TTestModuleReports::TRecord Reported() const { return TTestModuleReports::Get().Of(inode_); }
    int Calls() const { return Reported().calls; }

private:
    // The module's file as the game names it to its host.
    static std::string RealPath(const std::string& path) {
        char* real = realpath(path.c_str(), nullptr);
        if (real == nullptr) return path;
        std::string resolved = real;
        std::free(real);
        return resolved;
    }
    // A closing of gate `gate` that no host of this test program has seen before.
    void NewEpoch(int gate) {
        static uint32_t closings = 0;
        controls_.gateEpochs[gate] = ++closings;
        Write();
    }
    // A new control file in place of the old at once: the module never reads half of one.
    void Write() {
        const std::string temp = controlFile_ + ".new";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(&controls_), sizeof controls_);
        }
        std::rename(temp.c_str(), controlFile_.c_str());
    }

    std::string path_, controlFile_;
    bool ok_ = false;
    ino_t inode_ = 0;
    TTestModuleControls controls_;
};
