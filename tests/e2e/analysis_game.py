#!/usr/bin/env python3
"""Game analysis and the values of the moves through the real program on a virtual display.

The first 40 moves of a game of random legal moves are imported into the archive with quorvel-archive; the
program starts with English, master.qai (which can analyse) and a skin. F3 opens the saved
games, the Analysis button the analysis page: the module judges every move while the
window goes on answering (its page shows a progress bar that moves), then the graph and
the mistakes show. A click on the graph at move 30 closes the popup and shows that
position in the replay; V shows the value of every legal move on
the board and V again hides it. With a dark skin, and also the built-in one when
screenshots are kept. Screenshots are kept in
$QUORVEL_E2E_SHOTS when it is set.

Usage: analysis_game.py PROGRAM_FOLDER      (exit code 77: Xvfb or xdotool missing)
"""
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as e2e  # noqa: E402

check = e2e.check
Failure = e2e.Failure

# The analysis page's graph on the popup (page coordinates): the plot's left edge and width.
GRAPH_X, GRAPH_Y, PLOT_LEFT, PLOT_WIDTH = 15, 8, 24, 370 - 24 - 7
ANALYSIS_BUTTON = (225 + 33, 208 + 12)   # on the saved-games page
BOARD_X, BOARD_Y, SQUARE = 19, 19, 43
# The skins to run with: the built-in one and a dark one when screenshots are kept, the dark
# one alone otherwise (each run analyses the game anew, which takes a while).
SKINS = ("", "Midnight.qsk") if os.environ.get("QUORVEL_E2E_SHOTS") else ("Midnight.qsk",)
MOVES = 40


def random_game(seed, most):
    """The first `most` moves of a random legal game from the usual start (d5, e4 black),
    as "f5d6...", and their number."""
    rng = random.Random(seed)
    board = {(3, 3): 2, (4, 4): 2, (3, 4): 1, (4, 3): 1}
    side, moves, passes = 1, [], 0

    def flips(c, r, s):
        out = []
        for dc in (-1, 0, 1):
            for dr in (-1, 0, 1):
                if dc == dr == 0:
                    continue
                line, x, y = [], c + dc, r + dr
                while 0 <= x < 8 and 0 <= y < 8 and board.get((x, y)) == 3 - s:
                    line.append((x, y))
                    x, y = x + dc, y + dr
                if line and 0 <= x < 8 and 0 <= y < 8 and board.get((x, y)) == s:
                    out += line
        return out

    while passes < 2 and len(moves) < most:
        legal = [(c, r) for c in range(8) for r in range(8)
                 if (c, r) not in board and flips(c, r, side)]
        if not legal:
            passes += 1
            side = 3 - side
            continue
        passes = 0
        c, r = rng.choice(legal)
        for sq in flips(c, r, side):
            board[sq] = side
        board[(c, r)] = side
        moves.append("abcdefgh"[c] + str(r + 1))
        side = 3 - side
    return "".join(moves), len(moves)


def wait_moving(display, popup, seconds):
    """Waits until the page's progress bar changes (the window answers)."""
    def bar():
        shot = display.screenshot()
        return [shot.mean(popup[1] + x, popup[2] + 229, 1) for x in range(20, 280, 20)]
    first = bar()
    e2e.wait_until(lambda: bar() != first, "the progress bar to move", seconds, step=0.2)


def analyse_once(display, program_dir, config_dir, skin, moves):
    e2e.write_settings(config_dir, e2e.settings_text(ai_module="master.qai", skin=skin))
    program = e2e.start_program(display, program_dir, config_dir)
    name = (skin or "builtin").split(".")[0].lower()
    try:
        main = display.wait_window(566, 410, 30)
        display.park_mouse()
        display.key(main[0], "F3")
        popup = display.wait_titled((400, 287), "Saved games")
        display.wait_still("the saved games to be drawn")
        display.click(popup[1] + ANALYSIS_BUTTON[0], popup[2] + ANALYSIS_BUTTON[1])
        display.wait_titled((400, 287), "Game analysis")
        display.park_mouse()
        wait_moving(display, popup, 20)
        e2e.keep_shot(display, "analysis_running_" + name)
        # Done when the Cancel button has gone: its place looks different.
        cancel = (popup[1] + 345, popup[2] + 220)
        running = display.screenshot().mean(cancel[0], cancel[1], 3)
        e2e.wait_until(lambda: sum(abs(a - b) for a, b in zip(display.screenshot().mean(cancel[0], cancel[1], 3),
                                                             running)) > 30,
                       "the analysis to end (the Cancel button to go)", 240, step=0.5)
        display.wait_still("the analysis page's graph to be drawn")
        e2e.keep_shot(display, "analysis_page_" + name)
        # The graph: move 30; the replay shows it.
        x = popup[1] + GRAPH_X + PLOT_LEFT + round(PLOT_WIDTH * 30 / moves)
        display.click(x, popup[2] + GRAPH_Y + 60)
        display.wait_window(400, 287, 10, present=False)
        display.park_mouse()
        before = display.wait_still("the replay at move 30 to be drawn")
        e2e.keep_shot(display, "replay_" + name)
        display.key(main[0], "v")

        # The values come from the module's thread: some board squares change.
        def values_shown():
            after = display.screenshot()
            return any(
                sum(abs(p - q) for p, q in zip(
                    before.mean(main[1] + BOARD_X + c * SQUARE + 8, main[2] + BOARD_Y + r * SQUARE + 21, 1),
                    after.mean(main[1] + BOARD_X + c * SQUARE + 8, main[2] + BOARD_Y + r * SQUARE + 21, 1))) > 60
                for c in range(8) for r in range(8))
        e2e.wait_until(values_shown, "V to show values on the board", 15, step=0.2)
        shown = display.wait_still("the values to be drawn")
        e2e.keep_shot(display, "values_board_" + name)
        display.xdotool("key", "v")
        display.wait_screen_change(shown, "V to hide the values")
        e2e.keep_shot(display, "values_hidden_" + name)
        hidden = display.wait_still("the board without values")
        display.xdotool("key", "Escape")
        display.wait_screen_change(hidden, "Escape to leave the replay")
        display.wait_still("the menu page to be drawn")
        display.xdotool("key", "Escape")
        e2e.wait_until(lambda: program.poll() is not None, "the program to close", 10)
    finally:
        e2e.stop_program(program)


def session(display, program_dir, config_dir):
    game, moves = random_game(11, MOVES)
    path = os.path.join(config_dir, "game.txt")
    with open(path, "w") as f:
        f.write(game + "\n")
    subprocess.run([os.path.join(program_dir, "quorvel-archive"), "import", path],
                   check=True, cwd=program_dir, env=dict(os.environ, XDG_CONFIG_HOME=config_dir))
    for skin in SKINS:
        analyse_once(display, program_dir, config_dir, skin, moves)


def main():
    return e2e.run_main(__doc__, session, e2e.settings_text(ai_module="master.qai"),
                        prefix="quorvel-e2e-analysis-", needs="master.qai")


if __name__ == "__main__":
    sys.exit(main())
