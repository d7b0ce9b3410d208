#pragma once
// A handle on the AI host's test module (SLOW_TEST_MODULE), for holding its answers until
// the test lets them go, setting what it answers, and counting its calls. Its gates and
// answer go back to those of a module just loaded when the handle goes.
#include <cstdint>

#include "TestModuleHandle.h"

class TSlowModule : public TTestModuleHandle {
public:
    TSlowModule() : TTestModuleHandle(SLOW_TEST_MODULE) {}
    static const char* Path() { return SLOW_TEST_MODULE; }
};
