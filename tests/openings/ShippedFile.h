#pragma once
// A data file as the build put it into the program folder's Data/.
#include <fstream>
#include <sstream>
#include <string>

inline std::string ShippedFile(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_DIR) + "/Data/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
