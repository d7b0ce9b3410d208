#pragma once
// The lines of the openings' text files in Data/: comment lines (starting with '#') and
// blank lines skipped, a Windows line end taken off, each line numbered for the reason a
// reader refuses it.
#include <optional>
#include <string>
#include <string_view>

class TDataLines {
public:
    explicit TDataLines(std::string_view text) : text_(text) {}

    // The next line that holds data; false at the end of the text.
    bool Next(std::string_view& line) {
        while (!text_.empty()) {
            ++number_;
            const size_t end = text_.find('\n');
            line = text_.substr(0, end);
            text_ = end == std::string_view::npos ? std::string_view() : text_.substr(end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!line.empty() && line[0] != '#') return true;
        }
        return false;
    }
    // A reader refuses the line Next gave last: "line N: why" into `error` when given, and
    // nullopt for the reader to return.
    std::nullopt_t Refuse(const std::string& why, std::string* error) const {
        if (error) *error = "line " + std::to_string(number_) + ": " + why;
        return std::nullopt;
    }

private:
    std::string_view text_;
    size_t number_ = 0;
};

// The whole of the program folder's Data/`name`; empty when it can't be read.
std::string DataFileText(const std::string& name);
