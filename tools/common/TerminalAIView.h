#pragma once
// The AI host's view in a terminal tool: warnings go to standard error as UTF-8 and are
// counted; nothing else of a window exists here.
#include <cstdio>
#include <string>

#include "AI.h"
#include "Cp1250.h"

class TTerminalAIView : public IAIView {
public:
    void ShowWarning(const TUiText& text) override {
        const std::string& utf8 = text.Utf8();
        std::string plain;  // line ends as the terminal has them
        for (std::size_t i = 0; i < utf8.size(); ++i)
            if (utf8[i] != '\r' || i + 1 >= utf8.size() || utf8[i + 1] != '\n') plain += utf8[i];
        std::fprintf(stderr, "Quorvel: %s\n", plain.c_str());
        ++warnings;
    }
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}
    void PlayClickSound() override {}
    void OpenDocument(const std::string&) override {}

    int warnings = 0;
};
