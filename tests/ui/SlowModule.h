#pragma once
// A second handle on the AI host's test module (SLOW_TEST_MODULE), for setting how long
// its MakeMove thinks and what it answers, and for counting its calls. Its delay and answer
// go back to those of a module just loaded when the handle goes.
#include <dlfcn.h>

#include <cstdint>

class TSlowModule {
public:
    TSlowModule() : handle_(dlopen(SLOW_TEST_MODULE, RTLD_NOW)) {}
    ~TSlowModule() {
        if (!handle_) return;
        Fn<void (*)()>("TestReset")();
        dlclose(handle_);
    }
    TSlowModule(const TSlowModule&) = delete;
    TSlowModule& operator=(const TSlowModule&) = delete;

    bool Ok() const {
        return handle_ && Fn<void (*)(int)>("TestSetDelay") && Fn<int (*)()>("TestCalls") &&
               Fn<void (*)(uint8_t)>("TestSetAnswer") && Fn<void (*)()>("TestReset");
    }
    static const char* Path() { return SLOW_TEST_MODULE; }
    void SetDelay(int ms) const { Fn<void (*)(int)>("TestSetDelay")(ms); }
    void SetAnswer(uint8_t square) const { Fn<void (*)(uint8_t)>("TestSetAnswer")(square); }
    int Calls() const { return Fn<int (*)()>("TestCalls")(); }

private:
    template <class F>
    F Fn(const char* name) const {
        return reinterpret_cast<F>(dlsym(handle_, name));
    }
    void* handle_;
};
