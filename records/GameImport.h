#pragma once
// Bringing a game in from text: a move transcript ("f5d6c3...") or a GGF record, pasted
// or read from a file. The moves are played through the rules; the first one that is not
// legal is reported with its number, and the moves before it can still be replayed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ArchiveCtrl.h"
#include "MoveList.h"

enum class TImportError : uint8_t {
    None,
    Unreadable,     // neither a transcript nor GGF: ErrorAt is the byte offset
    NotOthello,     // GGF of another game or another board size
    StartPosition,  // the GGF start position can't be played: Problem says why
    NoMoves,        // the text holds no move
    IllegalMove,    // move Move (MoveText) can't be played; List holds the moves before it
};

struct TImportedGame {
    TImportError Error = TImportError::None;
    TMoveList List;  // the moves that can be played
    std::size_t ErrorAt = 0;
    int Move = 0;          // IllegalMove: its number, counting the discs placed (1-based)
    std::string MoveText;  // IllegalMove: "c4", or "pass"
    bool Ggf = false;
    TCp1250Text BlackName, WhiteName;             // GGF only
    std::optional<double> Start;                  // GGF DT
    TStartProblem Problem = TStartProblem::None;  // StartPosition: why
};

// Reads `utf8Text`. A transcript does not tell its start position: `variant` gives it, or
// else the first of the variants 0..3 in which every move is legal is taken (failing
// that, the one in which the most moves are).
TImportedGame ImportGame(std::string_view utf8Text, std::optional<uint8_t> variant = std::nullopt);

// The archive record of an imported game, as saving would store it: the names (cut to
// their fields), the moves, the date of the GGF record or `now`, no category, no comment,
// no duration.
TArchiveRecord ImportedRecord(const TImportedGame& game, double now);

// A file's bytes as UTF-8: UTF-8 as it stands, anything else read as Windows-1250.
std::string FileTextToUtf8(std::string_view bytes);

// The transcript of a game's legal moves, and its GGF record (UTF-8 text).
std::string ExportTranscript(const TMoveList& game);
std::string ExportGgf(const TMoveList& game, const TCp1250Text& blackName,
                      const TCp1250Text& whiteName, double start);
