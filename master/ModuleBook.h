#pragma once
// The opening book as the module uses it: master.book from the module's own folder, read
// once when first asked; a missing or damaged file means no book.
//
// The environment, read at that time:
//   QUORVEL_MASTER_BOOK     "0": no book; a path (holding '/'): that file instead
//   QUORVEL_MASTER_VARIETY  how many discs a book move may give away against the best
//                           (0..64; 0 always plays a best move). Without it: 4 at level 0,
//                           2 at level 1, 1 at level 2, so that no level repeats its
//                           openings game after game.
#include <cstdint>
#include <optional>
#include <string>

namespace master::book {

// The book's answer for the module's board (1 the side to move, 2 the other side) at this
// Level byte (as MakeMove takes it: above 2 repeats the level before, 0 at first);
// nullopt when the book is off or does not hold the position.
std::optional<uint8_t> ModuleBookMove(const uint8_t* board, uint8_t level);

// The discs a book move may give away at this level, `setting` being the value of
// QUORVEL_MASTER_VARIETY (null when unset).
int VarietyFor(int level, const char* setting);

// The file the module reads: `setting` the value of QUORVEL_MASTER_BOOK (null when unset),
// `moduleFolder` the folder of master.qai; empty for no book.
std::string BookPathFor(const char* setting, const std::string& moduleFolder);

}  // namespace master::book
