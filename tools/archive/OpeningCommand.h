#pragma once
// quorvel-archive opening TRANSCRIPT: the name of the longest named opening the game of the
// transcript (or GGF record) reaches, on a line of its own, or nothing when it reaches
// none; 0 either way, 2 when the text is not a legal game.
#include <string>

int PrintOpening(const std::string& transcript);
