#!/usr/bin/env python3
"""A game left by Menu is continued after the program was closed and started again.

The real program on a virtual X display, driven by mouse clicks and real key events:
English, no flip animation, black a local person against the computer. Black plays one
move by a click and the computer replies (two moves on the board); Menu leaves the game
and the menu shows "Continue game" below its other buttons; Exit ends the program. Started
again, the menu offers the game at once; F2 continues it: the board shows the same two
moves with black to move, and the computer answers black's next click. Escape then leaves
the game and ends the program, and the unfinished-game file in the per-user data folder
holds the four moves.

Usage: continue_game.py PROGRAM_FOLDER      (exit code 77: Xvfb or xdotool missing)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as e2e  # noqa: E402
import full_game as fg  # noqa: E402

check = fg.check
EMPTY, BLACK, WHITE = fg.EMPTY, fg.BLACK, fg.WHITE
BT_CONTINUE = (395 + 68, 225 + 12)   # the menu's "Continue game", between Settings and Exit
SETTINGS = e2e.settings_text(black_name="Tester")


def discs(board):
    return sum(v != EMPTY for line in board for v in line)


class Game:
    """The game window of one run of the program."""

    def __init__(self, display, program_dir, config_dir):
        self.display = display
        self.program = e2e.start_program(display, program_dir, config_dir)
        main = display.wait_window(566, 410, 30)
        self.window = main[0]
        self.origin = (main[1], main[2])
        display.park_mouse()
        self.menu = display.wait_still("the menu page to be drawn")

    def at(self, shot, x, y, r=4):
        return shot.mean(self.origin[0] + x, self.origin[1] + y, r)

    def click(self, pos):
        self.display.click(self.origin[0] + pos[0], self.origin[1] + pos[1])
        self.display.park_mouse()

    def continue_offered(self, shot):
        """The continue button's face where the menu shows only its background otherwise:
        the same colour as the face of New game beside its left edge."""
        face = self.at(shot, 395 + 6, 35 + 6, 2)
        there = self.at(shot, BT_CONTINUE[0] - 62, BT_CONTINUE[1] - 6, 2)
        return sum(abs(a - b) for a, b in zip(face, there)) < 20

    def board_at_rest(self, palette, moves_on_board):
        """The board once it has `moves_on_board` more discs than the start, black to move."""
        found = {}

        def ready():
            shot = self.display.wait_still("the board to come to rest")
            board = fg.read_board(shot, self.origin, palette)
            found["board"] = board
            return discs(board) == 4 + moves_on_board and fg.to_move(shot, self.origin) == BLACK
        e2e.wait_until(ready, "%d moves on the board, black to move" % moves_on_board, seconds=60)
        return found["board"]

    def play_black(self, board):
        col, row = max(fg.legal(board, BLACK), key=lambda s: fg.flips(board, s[0], s[1], BLACK))
        self.click((fg.BOARD_X + col * fg.SQUARE + fg.SQUARE // 2,
                    fg.BOARD_Y + row * fg.SQUARE + fg.SQUARE // 2))

    def end(self):
        self.program.wait(timeout=20)
        check(self.program.returncode == 0, "program ended with %s" % self.program.returncode)


def session(display, program_dir, config_dir):
    # First run: a new game, black's move and the computer's reply, then Menu and Exit.
    game = Game(display, program_dir, config_dir)
    try:
        check(not game.continue_offered(game.menu), "a game is offered before any was left")
        game.click(fg.BT_NEW_GAME)
        popup = display.wait_window(400, 287, 10)
        display.click(popup[1] + fg.POPUP_OK[0], popup[2] + fg.POPUP_OK[1])
        display.wait_window(400, 287, 10, present=False)
        display.park_mouse()
        shot = display.wait_still("the new game's board to be drawn")
        palette = {EMPTY: game.at(shot, fg.BOARD_X + fg.SQUARE // 2, fg.BOARD_Y + fg.SQUARE // 2),
                   BLACK: game.at(shot, fg.BOARD_X + 4 * fg.SQUARE + fg.SQUARE // 2,
                                  fg.BOARD_Y + 3 * fg.SQUARE + fg.SQUARE // 2),
                   WHITE: game.at(shot, fg.BOARD_X + 3 * fg.SQUARE + fg.SQUARE // 2,
                                  fg.BOARD_Y + 3 * fg.SQUARE + fg.SQUARE // 2)}
        board = fg.read_board(shot, game.origin, palette)
        check(discs(board) == 4, "start position not found")
        game.play_black(board)
        # One disc of black's and one of the computer's reply.
        left = game.board_at_rest(palette, 2)
        e2e.keep_shot(display, "left-game")

        before = display.screenshot()
        game.click(fg.BT_MENU_CLOSE)
        display.wait_screen_change(before, "the menu page")
        menu = display.wait_still("the menu page to be drawn")
        e2e.keep_shot(display, "menu-with-continue")
        check(game.continue_offered(menu), "the menu offers no game to continue")
        check(discs(fg.read_board(menu, game.origin, palette)) == 0, "the menu's board is empty")
        game.click(fg.BT_MENU_CLOSE)
        game.end()
    finally:
        e2e.stop_program(game.program)

    # Second run: the offer is there at the start; F2 brings the game back.
    game = Game(display, program_dir, config_dir)
    try:
        e2e.keep_shot(display, "start-with-continue")
        check(game.continue_offered(game.menu), "no game offered after the restart")
        display.key(game.window, "F2")
        continued = game.board_at_rest(palette, 2)
        e2e.keep_shot(display, "continued-game")
        check(continued == left, "the continued board %s is not the one left %s" % (continued, left))
        # The computer still plays white.
        game.play_black(continued)
        game.board_at_rest(palette, 4)
        # Escape leaves the game and ends the program, as ever; the game is kept.
        display.key(game.window, "Escape")
        game.end()
    finally:
        e2e.stop_program(game.program)
    kept = os.path.join(config_dir, "data", "Quorvel", "unfinished-game.txt")
    check(os.path.exists(kept), "no unfinished game kept in " + kept)
    with open(kept, encoding="ascii") as f:
        lines = f.read().splitlines()
    moves = [line for line in lines if line.startswith("moves ")]
    check(len(moves) == 1 and len(moves[0]) == len("moves ") + 8,
          "the kept game's moves: %s" % moves)
    check("black 0 0 546573746572" in lines, "the kept game's black player: %s" % lines)


def main():
    return e2e.run_main(__doc__, session, SETTINGS)


if __name__ == "__main__":
    sys.exit(main())
