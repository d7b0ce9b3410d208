// Build step: turns a language file kept as UTF-8 text into the Windows-1250 file the
// program reads, with CR LF line ends. Fails on a character Windows-1250 cannot hold.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Cp1250.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qlg_convert <utf8 source> <output .qlg>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::string out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string bytes = Utf8ToCp1250(line);
        if (Cp1250ToUtf8(bytes) != line) {
            std::cerr << argv[1] << ":" << number << ": a character has no Windows-1250 byte\n";
            return 1;
        }
        out += bytes;
        out += "\r\n";
    }
    const std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o << out;
        if (!o) {
            std::cerr << tmp << ": cannot write\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
