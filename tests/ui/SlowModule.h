#pragma once
// A handle on the AI host's test module (SLOW_TEST_MODULE), for setting how long its
// MakeMove thinks or holding its answers until the test lets them go, what it answers, and
// for counting its calls. Its delay, gate and answer go back to those of a module just
// loaded when the handle goes.
#include <cstdint>

#include "TestModuleHandle.h"

class TSlowModule : public TTestModuleHandle {
public:
    TSlowModule() : TTestModuleHandle(SLOW_TEST_MODULE) {}
    static const char* Path() { return SLOW_TEST_MODULE; }
};
