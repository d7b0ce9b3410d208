/*
 * Quorvel AI module SDK: the binary interface between the game and an AI module.
 *
 * An AI module is a shared library with the extension ".qai" placed in the game's
 * folder. It exports two C functions, and may export a third, found by these
 * case-sensitive names:
 *
 *   uint8_t MakeMove(const uint8_t* Board, uint8_t Turn, uint8_t Level);
 *   void    GetModuleInfo(TAIModuleInfo* Info);
 *   uint8_t EvaluateMoves(const uint8_t* Board, uint8_t Turn, uint8_t Level,
 *                         int8_t* Values, uint8_t* Flags);          (optional)
 *
 * MakeMove — choose a square for the side to move.
 *   Board: 64 bytes, read only, owned by the game and valid only during the call.
 *          Byte k describes the square in row k / 8 and column k % 8 (row 0 at the
 *          top, column 0 at the left): 0 empty, 1 a disc of the side to move (the
 *          side the module plays), 2 a disc of the other side. The module never
 *          learns whether it plays black or white.
 *   Turn:  the game's turn counter (1 during the first black move and the first
 *          white reply, one more each time the turn passes from white to black).
 *   Level: 0, 1 or 2, the strength chosen for the player (shown as levels 1 to 3).
 *   Result: the chosen square as row * 8 + column. The game only asks when the side
 *          to move has at least one legal square. A result that is not a legal move
 *          for the side, or no result within 30 seconds, counts as a failing module
 *          (see below).
 *
 * GetModuleInfo — describe the module for the configuration page. Info points to a
 *   534-byte record of undefined content owned by the game; set every field. Texts
 *   are counted strings: one length byte n (0 up to the field's capacity), then n
 *   characters in the Windows-1250 code page. GetModuleInfo is only needed for the
 *   configuration page; a module without it can still play.
 *
 * EvaluateMoves — the value of every legal move of the side to move, for the game's
 *   analysis and move values. Optional: a module without it plays as before, and the
 *   game then says that the module cannot analyse.
 *   Board, Turn, Level: exactly as for MakeMove. The level also sets how long the
 *          module may think: each call within a few seconds, and no answer within 30
 *          seconds counts as a failing module, as for MakeMove.
 *   Values: 64 signed bytes, owned by the game and valid only during the call, square
 *          k at byte k as on Board. For every legal square of the side to move the
 *          module writes the value of playing there, in discs from the mover's view:
 *          the final disc difference (the mover's discs minus the other side's) with
 *          best play by both sides afterwards, -64 to +64, the squares left empty by a
 *          game that ends before the board is full counted for its winner (as Reversi
 *          is usually scored: 63 discs to 0 with one square empty is worth +64); an
 *          estimate of it when the module has not searched to the end of the game.
 *          Every other square: 0.
 *   Flags: 64 bytes, owned by the game and valid only during the call, square k at byte
 *          k. For every square: QUORVEL_AI_NOT_LEGAL (0) when it is not a legal move
 *          (its value is 0), QUORVEL_AI_ESTIMATE (1) when its value is an estimate,
 *          QUORVEL_AI_EXACT (2) when its value is exact.
 *   Result: 1 when Values and Flags are filled; 0 when the module declines (the game
 *          then says the module cannot analyse the position). The game only asks when
 *          the side to move has at least one legal square. An answer with a flag other
 *          than 0 to 2, a non-zero flag on a square that is not a legal move or a zero
 *          flag on one that is, or a value outside -64 to +64, is garbage: the game
 *          stops the analysis with a message.
 *
 * Rules for module authors:
 *   - No memory is allocated on one side and freed on the other.
 *   - The game calls each module from one thread of the module's own (never the
 *     window's), one call at a time; a module may keep state between calls. A call
 *     may still be running when the player has left the game: its result is dropped,
 *     and the next call comes after it has returned. Keep each move within a few
 *     seconds.
 *   - A module that crashes or throws inside MakeMove, answers with a square that is
 *     not a legal move, or does not answer within 30 seconds ends the running game
 *     with a message; the game itself keeps running. The same inside EvaluateMoves ends
 *     the analysis with that message. A module that crashed, threw or did not answer
 *     in time is not called again (for anything) until the program is started anew.
 *   - Use QUORVEL_AI_EXPORT on the exported functions and build with hidden visibility
 *     so that nothing else is exported.
 *
 * Where a module runs: the game loads each module in a small process of its own (the
 * module host, quorvel-aihost) inside a sandbox, and makes the calls above there; the
 * module sees them exactly as described.
 *   A module may: compute; start threads (as many as it likes, on all processors) and
 *     keep them between calls; use up to 2 GiB of memory for its data and heap; read the
 *     files of its own folder (the one its .qai lies in) and the system's libraries and
 *     data; print to its standard output and error (the game's own standard error);
 *     read the environment variables QUORVEL_MASTER_THREADS, QUORVEL_MASTER_VARIETY,
 *     HOME, LANG, LANGUAGE, LC_* and TZ (no others are passed).
 *   A module may not: write, create, remove or rename any file; open, bind or reach a
 *     socket (no network, no local servers); run a program or start a process (fork,
 *     vfork, system, posix_spawn, exec); trace, read or signal another process; read
 *     files outside its folder and the system's libraries (where the kernel has Landlock:
 *     the configuration page says when it has not); use io_uring, System V IPC, kernel
 *     keys, BPF or mounts. A module that tries any of these, or runs out of its memory or
 *     of four hours of processor time, is stopped at once and counts as a failing module
 *     (see above); what it tried is refused, never done.
 */
#ifndef QUORVEL_AI_H
#define QUORVEL_AI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
/* The module description record: 534 bytes, no padding. */
typedef struct TAIModuleInfo {
    uint8_t Name[17];       /* offset 0:   up to 16 characters, short name       */
    uint8_t Comment[256];   /* offset 17:  up to 255 characters, description     */
    uint8_t Copyrights[65]; /* offset 273: up to 64 characters, may hold \r\n    */
    uint8_t Version;        /* offset 338: major * 10 + minor (15 shows as 1.5)   */
    uint8_t Author[65];     /* offset 339: up to 64 characters                    */
    uint8_t EMail[65];      /* offset 404: up to 64 characters, empty if none     */
    uint8_t WWW[65];        /* offset 469: up to 64 characters, empty if none     */
} TAIModuleInfo;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TAIModuleInfo) == 534, "TAIModuleInfo is 534 bytes");
#else
_Static_assert(sizeof(TAIModuleInfo) == 534, "TAIModuleInfo is 534 bytes");
#endif

#define QUORVEL_AI_EXPORT __attribute__((visibility("default")))

typedef uint8_t (*TMakeMoveProc)(const uint8_t* Board, uint8_t Turn, uint8_t Level);
typedef void (*TGetModuleInfoProc)(TAIModuleInfo* Info);
typedef uint8_t (*TEvaluateMovesProc)(const uint8_t* Board, uint8_t Turn, uint8_t Level,
                                      int8_t* Values, uint8_t* Flags);

/* The bytes of EvaluateMoves' Flags. */
#define QUORVEL_AI_NOT_LEGAL 0
#define QUORVEL_AI_ESTIMATE 1
#define QUORVEL_AI_EXACT 2

#ifdef __cplusplus
}
#endif

#endif /* QUORVEL_AI_H */
