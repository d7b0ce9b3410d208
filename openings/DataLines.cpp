/*
 * Reads a whole data file in binary mode, so line ends arrive unchanged.
 */
#include "DataLines.h"

#include <fstream>
#include <iterator>

#include "Folders.h"

std::string DataFileText(const std::string& name) {
    std::ifstream in(DataFolder() + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
