#pragma once
// The figures of the master module's levels that a player is told: the engine plays by
// them (MasterEngine.cpp) and the help pages state them, filled in from this header when
// the program is built (tools/helpnumbers), so a level changed here changes the help too.
// Levels are counted as the Level byte counts them, 0 to 2; the player sees 1 to 3.
//
// Each is a plain constant of its own so that a figure may later come to depend on the
// machine (the number of search threads, say): then the engine takes it from a function
// of the machine, and the constant here stays the figure the help states (the one of
// the machine the help describes), with its comment saying so.
namespace master {

inline constexpr int kLevelCount = 3;

// Every move is perfect from this many empty squares on: the exact solver decides it.
inline constexpr int kExactEmpties[kLevelCount] = {6, 16, 22};
// From this many, where the level's budget of positions allows.
inline constexpr int kTryExactEmpties[kLevelCount] = {6, 18, 22};
// On two search threads or more (ThreadCount.h), where the safety cap by the clock allows:
// the top level's positions of 24 empties need some three times the positions of 22.
inline constexpr int kExactEmptiesOnThreads[kLevelCount] = {6, 16, 24};

// EvaluateMoves (analysis, move values): exact over this many empty squares at every
// level, and from the level's figure below where its budget allows.
inline constexpr int kAnalysisExactEmpties = 14;
inline constexpr int kAnalysisTryExactEmpties[kLevelCount] = {18, 20, 24};

}  // namespace master
