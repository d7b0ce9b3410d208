#pragma once
// How the tests steer the AI host's test modules (tests/ai/TestModule.cpp), which run in
// sandboxed module hosts of their own: a test writes the settings into a control file
// beside the module, which the module reads before every call (a module may read its own
// folder), and the module reports each call in one line on its standard error (the host's
// output, which the tests' TTestModuleHandle reads). A module only reports, and only takes
// settings, while the control file of the process that started its host exists: parallel
// test programs using one module file each have their own.
#include <cstdint>

#include "QuorvelAI.h"

#pragma pack(push, 1)
struct TTestModuleControls {
    uint8_t answer = 19;    // D3, the answer of a module just loaded
    uint8_t valuesSet = 0;  // EvaluateMoves answers values, flags and valuesResult
    int8_t values[64] = {};
    uint8_t flags[64] = {};
    uint8_t valuesResult = 1;
    uint8_t infoSet = 0;  // GetModuleInfo answers info
    TAIModuleInfo info = {};
    uint16_t port = 0;  // where the hostile modules send what they found (loopback)
    // While the gate is closed, each MakeMove waits until the test has let one more answer
    // through: `passes` counts the answers let through since the gate was first closed.
    uint8_t gateClosed = 0;
    int32_t passes = 0;
    // The same for each EvaluateMoves, and for each GetModuleInfo, with gates of their own.
    uint8_t valuesGateClosed = 0;
    int32_t valuesPasses = 0;
    uint8_t infoGateClosed = 0;
    int32_t infoPasses = 0;
    // Which closing of each gate (moves, values, description) the passes count from: a
    // module host counts the answers it let through since it saw that closing, so a host
    // that outlives a test (the program's module threads stay for the run) starts afresh.
    uint32_t gateEpochs[3] = {};
};
#pragma pack(pop)

// The control file of module file `modulePath` for the test program with process `pid`.
#define QUORVEL_TEST_CONTROL_SUFFIX ".controls."

// A report line: "QTM <inode of the module file> <event> <turn> <level> <board as 64 digits>",
// event one of enter (a MakeMove or EvaluateMoves begins), move, values, info (one ended).
#define QUORVEL_TEST_REPORT_TAG "QTM "
