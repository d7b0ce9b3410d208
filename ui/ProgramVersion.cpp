/*
 * Turns the build's version macros into a TFileVersion and the compiler's date text into ISO form;
 * a macro the build leaves undefined counts as 0.
 */
#include "ProgramVersion.h"

#include <cstdio>
#include <cstring>

#ifndef QUORVEL_VERSION_MAJOR
#define QUORVEL_VERSION_MAJOR 0
#endif
#ifndef QUORVEL_VERSION_MINOR
#define QUORVEL_VERSION_MINOR 0
#endif
#ifndef QUORVEL_VERSION_PATCH
#define QUORVEL_VERSION_PATCH 0
#endif
#ifndef QUORVEL_VERSION_TWEAK
#define QUORVEL_VERSION_TWEAK 0
#endif

TFileVersion ProgramFileVersion() {
    return {QUORVEL_VERSION_MAJOR, QUORVEL_VERSION_MINOR, QUORVEL_VERSION_PATCH,
            QUORVEL_VERSION_TWEAK};
}

std::string IsoDateFromCompilerDate(const std::string& date) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char month[4] = {};
    int day = 0, year = 0;
    // %d skips the extra blank before a one-digit day, so "Mar  5 2024" reads as "Mar", 5 and 2024
    // and becomes "2024-03-05"; fewer than three fields give an empty string.
    if (std::sscanf(date.c_str(), "%3s %d %d", month, &day, &year) != 3) return {};
    for (int m = 0; m < 12; ++m) {
        if (std::strcmp(month, kMonths[m]) != 0) continue;
        // These limits keep the result at ten characters.
        if (day < 1 || day > 31 || year < 1 || year > 9999) return {};
        char iso[16];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, m + 1, day);
        return iso;
    }
    return {};
}

std::string ProgramBuildDate() { return IsoDateFromCompilerDate(__DATE__); }
