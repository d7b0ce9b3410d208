#pragma once
// The settings store: the player's choices kept between runs.
//
// The store is a per-user INI file, $XDG_CONFIG_HOME/Quorvel/quorvel.ini
// (~/.config/Quorvel/quorvel.ini when XDG_CONFIG_HOME is unset or not absolute), written
// through QSettings. Its groups mirror the two keys of the store below the company key
// "SOFTWARE\KMB Software":
//
//     settings key  "SOFTWARE\KMB Software\Quorvel"        group "Quorvel"
//     hosts key     "SOFTWARE\KMB Software\Quorvel\Hosts"  group "Quorvel/Hosts"
//
// so the file holds a section [Quorvel] with the settings and keys "Hosts\host00" ..
// "Hosts\host07" in the same section.
//
// Every value carries its type, as the store keeps text and 32-bit integers apart:
//
//     PW_Name=sz:Player 2           a text (UTF-8 in the file, Windows-1250 inside)
//     Sound%20Volume=dword:00000050 a 32-bit integer, two's complement, 1..8 hex digits
//
// A value without one of these two forms is of a foreign type: reading it as a text or
// as an integer fails, just as reading a value of the other type does. Booleans are
// integers written as 0 or 1; any non-zero integer reads as true.
//
// Texts (names, the language, hosts) are Windows-1250 inside the program and UTF-8 in
// the file. File names (the skin, the AI module) are kept as the file system spells them.
#include <string>
#include <vector>

#include "Cp1250.h"

struct TPlayer;
struct TSettings;

// The INI file that holds the store, from the environment at the time of the call.
std::string SettingsFilePath();

// Fills `settings` and the stored choices of the two players (name, kind, level) from the
// store. Never fails: a missing or damaged store gives the defaults, all of the main
// block together. The join page's hosts (settings.FHosts) are read apart from the main
// block: host00..host07 in that order with missing names skipped, none when one of them
// can not be read.
void LoadSettings(TSettings& settings, TPlayer& black, TPlayer& white);

// Writes `settings`, the players' choices and, when they differ from the stored ones, the
// first 8 of settings.FHosts to the store. Stored hosts beyond FHosts.size() are left as
// they are. "First Run" is always
// written as false. Returns false when the file could not be written; the store then
// keeps its old contents. Callers at exit may ignore the result.
bool SaveSettings(const TSettings& settings, const TPlayer& black, const TPlayer& white);
