#pragma once
// The AI host's view in a terminal tool: warnings go to standard error as UTF-8 and are
// counted; nothing else of a window exists here.
#include <cstdio>
#include <string>

#include "AI.h"
#include "Cp1250.h"

class TTerminalAIView : public IAIView {
public:
    void ShowWarning(const TCp1250Text& text) override {
        std::string plain = Cp1250ToUtf8(text);
        for (auto at = plain.find("\r\n"); at != std::string::npos; at = plain.find("\r\n", at))
            plain.replace(at, 2, "\n");
        std::fprintf(stderr, "Quorvel: %s\n", plain.c_str());
        ++warnings;
    }
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}
    void PlayClickSound() override {}
    void OpenDocument(const std::string&) override {}

    int warnings = 0;
};
