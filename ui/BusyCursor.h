#pragma once
// The cursor that says the program is busy while the window goes on answering (a module
// thinking): shown once however often it is asked for, and taken back whole.
class TBusyCursor {
public:
    TBusyCursor() = default;
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
    ~TBusyCursor() { Hide(); }

    void Show();
    void Hide();

private:
    bool shown_ = false;
};
