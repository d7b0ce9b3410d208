/*
 * Runs the text through the importer and looks up the opening its moves reach; a text without
 * moves succeeds silently, while other import errors return 2.
 */
#include "OpeningCommand.h"

#include <cstdio>

#include "GameImport.h"
#include "NamedOpenings.h"

int PrintOpening(const std::string& transcript) {
    const TImportedGame game = ImportGame(transcript);
    if (game.Error == TImportError::NoMoves) return 0;  // the start: no opening yet
    if (game.Error != TImportError::None) {
        std::fprintf(stderr, "quorvel-archive: not a legal game: %s\n", transcript.c_str());
        return 2;
    }
    if (const TNamedOpening* opening = TOpeningTable::Shipped().Reached(game.List))
        std::printf("%s\n", opening->Name.c_str());
    return 0;
}
