#include "LangText.h"

#include <string>
#include <unordered_map>

namespace {

std::unordered_map<std::string, std::string>& Table() {
    static std::unordered_map<std::string, std::string> table;
    return table;
}

}  // namespace

std::string LanguageText(std::string_view key) {
    const auto& t = Table();
    auto it = t.find(std::string(key));
    return it == t.end() ? std::string() : it->second;
}

void ClearLanguageTexts() { Table().clear(); }

void SetLanguageText(std::string_view key, std::string_view text) {
    Table()[std::string(key)] = std::string(text);
}
