#pragma once
// A second handle on the AI host's test module (SLOW_TEST_MODULE), for setting how long
// its MakeMove thinks or holding its answers until the test lets them go, what it answers,
// and for counting its calls. Its delay and answer
// go back to those of a module just loaded when the handle goes.
#include <cstdint>

#include "TestModuleHandle.h"

class TSlowModule : public TTestModuleHandle {
public:
    TSlowModule() : TTestModuleHandle(SLOW_TEST_MODULE) {}

    bool Ok() const {
        return TTestModuleHandle::Ok() && Fn<void (*)(int)>("TestSetDelay") &&
               Fn<int (*)()>("TestCalls") && Fn<void (*)(uint8_t)>("TestSetAnswer") &&
               Fn<void (*)()>("TestReset") && Fn<void (*)()>("TestCloseGate") &&
               Fn<void (*)()>("TestLetThrough");
    }
    static const char* Path() { return SLOW_TEST_MODULE; }
    void SetDelay(int ms) const { Fn<void (*)(int)>("TestSetDelay")(ms); }
    void SetAnswer(uint8_t square) const { Fn<void (*)(uint8_t)>("TestSetAnswer")(square); }
    int Calls() const { return Fn<int (*)()>("TestCalls")(); }
    // Holds every later answer until LetThrough lets one go (the handle's end opens it).
    void CloseGate() const { Fn<void (*)()>("TestCloseGate")(); }
    void LetThrough() const { Fn<void (*)()>("TestLetThrough")(); }
};
