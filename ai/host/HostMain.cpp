// quorvel-aihost MODULE: loads one AI module inside a sandbox and makes its calls for the
// game over the channel on file descriptor 3 (ModuleHostProtocol.h).
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "ModuleHostProtocol.h"
#include "ModuleSandbox.h"

namespace {

bool Send(const TModuleHostReply& reply) {
    return send(kHostChannelFd, &reply, sizeof reply, MSG_NOSIGNAL) == ssize_t(sizeof reply);
}

// The module's functions, as found by name.
struct TModule {
    TMakeMoveProc makeMove = nullptr;
    TGetModuleInfoProc getModuleInfo = nullptr;
    TEvaluateMovesProc evaluateMoves = nullptr;
};

// One call, by the request; the reply is filled in.
void Answer(const TModule& module, const TModuleHostRequest& request, TModuleHostReply& reply) {
    switch (request.Call) {
        case THostCall::MakeMove:
            reply.Result = module.makeMove(request.Board, request.Turn, request.Level);
            break;
        case THostCall::EvaluateMoves:
            reply.Result = module.evaluateMoves(request.Board, request.Turn, request.Level,
                                                reply.Values, reply.Flags);
            break;
        case THostCall::GetModuleInfo:
            module.getModuleInfo(&reply.Info);
            break;
        case THostCall::Hello:
            break;
    }
}

// Serves requests until the game closes the channel.
int Serve(const TModule& module) {
    for (;;) {
        TModuleHostRequest request;
        const ssize_t n = recv(kHostChannelFd, &request, sizeof request, MSG_TRUNC);
        if (n == 0) return 0;
        if (n != ssize_t(sizeof request) || request.Magic != kHostRequestMagic)
            return kHostExitBadRequest;
        const bool known = (request.Call == THostCall::MakeMove && module.makeMove) ||
                           (request.Call == THostCall::EvaluateMoves && module.evaluateMoves) ||
                           (request.Call == THostCall::GetModuleInfo && module.getModuleInfo);
        if (!known) return kHostExitBadRequest;
        TModuleHostReply reply;
        reply.Call = request.Call;
        try {
            Answer(module, request, reply);
        } catch (const std::bad_alloc&) { return kHostExitOutOfMemory; } catch (...) {
            return kHostExitThrew;
        }
        if (!Send(reply)) return 0;  // the game went away
    }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The leak check at exit stops the process's threads by tracing them, which the sandbox
// forbids.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] != '/') {
        std::fprintf(stderr, "usage: %s /path/to/module.qai (started by the game)\n", argv[0]);
        return kHostExitUsage;
    }
    // Nothing but the channel and the output stays open; standard input reads nothing.
    syscall(SYS_close_range, kHostChannelFd + 1, ~0u, 0);
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0 && null != STDIN_FILENO) {
        dup2(null, STDIN_FILENO);
        close(null);
    }
    // The host goes with the game.
    prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    if (getppid() == 1) return 0;

    const std::string path = argv[1];
    THostProtection protection = THostProtection::Full;
    std::string error;
    if (!EnterModuleSandbox(path, protection, error)) {
        std::fprintf(stderr, "quorvel-aihost: %s: no sandbox: %s\n", path.c_str(), error.c_str());
        return kHostExitNoSandbox;
    }

    TModuleHostReply hello;
    hello.Call = THostCall::Hello;
    hello.Protection = uint8_t(protection);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        hello.Result = uint8_t(THostLoad::NotALibrary);
        Send(hello);
        return 0;
    }
    TModule module;
    module.makeMove = reinterpret_cast<TMakeMoveProc>(dlsym(handle, "MakeMove"));
    module.getModuleInfo = reinterpret_cast<TGetModuleInfoProc>(dlsym(handle, "GetModuleInfo"));
    module.evaluateMoves = reinterpret_cast<TEvaluateMovesProc>(dlsym(handle, "EvaluateMoves"));
    hello.Result = uint8_t(THostLoad::Loaded);
    hello.Exports = uint8_t((module.makeMove ? kExportsMakeMove : 0) |
                            (module.getModuleInfo ? kExportsGetModuleInfo : 0) |
                            (module.evaluateMoves ? kExportsEvaluateMoves : 0));
    if (!Send(hello)) return 0;
    const int status = Serve(module);
    // The module's clean-up is not run: its threads may still be searching.
    std::fflush(nullptr);
    _exit(status);
}
