#pragma once
// The command lines that open a network game when the game window first shows:
//
//   quorvel /host [local=black|white] [name=NAME] [startuptype=0..3]
//   quorvel /join hostname=HOST
//
// Every argument from the first to the last is read: one that begins with "local",
// "name", "startuptype" or "hostname" (letter case counts) gives that key the text after
// its first "=" (the whole argument when it has none); later ones win.
#include <string>
#include <vector>

class TGame;

// With "/host" as the first argument: local=white makes black remote and white local
// (white's name := name when given), local=black the other way round; any other value
// keeps the kinds of the settings. FStartupType := startuptype (0 when missing, not a
// number or not a start variant 0..3). In every case the sides are set (black 1,
// white 2). `args` are the arguments after the program name, in the locale's UTF-8.
// Returns the value of hostname.
std::string ParseHostJoinArguments(const std::vector<std::string>& args, TGame& game);

// Hosting from the command line announces the joiner's colour from black's kind: black
// remote means the joiner plays black, anything else white. The kinds are made to agree
// with that (the announced side remote, the other side not) so that both copies play
// the same game. Returns whether black is the remote side.
bool SettleHostedKinds(TGame& game);
