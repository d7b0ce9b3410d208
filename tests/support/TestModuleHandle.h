#pragma once
// A second handle on one of the AI host's test modules (tests/ai/TestModule.cpp), for
// reaching its test controls by name. A library stays loaded while a module thread still
// holds it, so the next test could get this same copy: when the handle goes, the module's
// answer, delays and set values go back to those of a fresh load (its counts stay).
#include <dlfcn.h>

#include <string>

class TTestModuleHandle {
public:
    explicit TTestModuleHandle(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW)) {}
    ~TTestModuleHandle() {
        if (!handle_) return;
        if (const auto reset = Fn<void (*)()>("TestReset")) reset();
        dlclose(handle_);
    }
    TTestModuleHandle(const TTestModuleHandle&) = delete;
    TTestModuleHandle& operator=(const TTestModuleHandle&) = delete;

    bool Ok() const { return handle_ != nullptr; }
    // The module's function `name`, or nullptr.
    template <class F>
    F Fn(const char* name) const {
        return reinterpret_cast<F>(dlsym(handle_, name));
    }

private:
    void* handle_;
};
