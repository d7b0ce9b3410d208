#!/usr/bin/env python3
"""Play on from a point of a replay, through the real program on a virtual display.

Two people at this computer (English, no flip animation, "Always save game") play the
nine moves d3 c3 b3 d2 e1 d6 d7 e3 f4, after which neither side can move; the result and
save pages are confirmed with Enter. F3 and Enter replay the saved game, End shows its
last board, and Left four times steps back to the position after move 5, white to move.
P opens the new-game page with that position attached; Enter begins the game from it: the
board on the screen must be that position with the turn marker on white, and white's
click on f4 is played by the rules from there. Then F6 opens the position editor; C takes
the game's position, S gives white the move, and Enter twice begins a game from it.

Usage: play_on.py PROGRAM_FOLDER      (exit code 77: Xvfb or xdotool missing)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as e2e  # noqa: E402
import full_game as fg  # noqa: E402
from keyboard_game import Keyboard, replay_newest  # noqa: E402
from net_common import apply  # noqa: E402

check = e2e.check
EMPTY, BLACK, WHITE = fg.EMPTY, fg.BLACK, fg.WHITE
GAME = "d3c3b3d2e1d6d7e3f4"   # black and white in turn; then neither side has a move
BACK = 4                       # steps back from the end: white to move after move 5
SETTINGS = e2e.settings_text(black_name=fg.PLAYER_NAME, white_name="Second",
                             white_kind=e2e.LOCAL, save_game=e2e.SAVE_ALWAYS)


def squares(text):
    return [("abcdefgh".index(text[i]), int(text[i + 1]) - 1) for i in range(0, len(text), 2)]


def start_board():
    board = [[EMPTY] * 8 for _ in range(8)]
    board[3][3] = board[4][4] = WHITE
    board[3][4] = board[4][3] = BLACK
    return board


def played(board, col, row, side):
    """The board after `side` plays (col, row), a legal move."""
    check(fg.flips(board, col, row, side) > 0, "%s is no move" % ("abcdefgh"[col] + str(row + 1)))
    return apply(board, col, row, side)


def boards_of(moves):
    """The board after every move of `moves` (no passes in this game), the start first."""
    boards = [start_board()]
    for i, (col, row) in enumerate(moves):
        boards.append(played(boards[-1], col, row, BLACK if i % 2 == 0 else WHITE))
    return boards


def session(display, program_dir, config_dir):
    moves = squares(GAME)
    boards = boards_of(moves)
    check(not fg.legal(boards[-1], BLACK) and not fg.legal(boards[-1], WHITE),
          "the scripted game does not end")
    program = e2e.start_program(display, program_dir, config_dir)
    try:
        main = display.wait_window(566, 410, 30)
        origin = (main[1], main[2])
        keys = Keyboard(display, main[0])
        display.park_mouse()
        display.wait_still("the game window to be drawn")

        def centre(col, row):
            return (origin[0] + fg.BOARD_X + col * fg.SQUARE + fg.SQUARE // 2,
                    origin[1] + fg.BOARD_Y + row * fg.SQUARE + fg.SQUARE // 2)

        keys.key("Return")
        popup = display.wait_window(400, 287, 10)
        display.key(popup[0], "Return")
        display.wait_window(400, 287, 10, present=False)
        shot = display.wait_still("the new game's board to be drawn")
        palette = {EMPTY: shot.mean(*centre(0, 0)), BLACK: shot.mean(*centre(4, 3)),
                   WHITE: shot.mean(*centre(3, 3))}

        def read():
            return fg.read_board(display.screenshot(), origin, palette)

        check(read() == boards[0], "the game does not begin from the start layout")

        # The game, a click per move on a board at rest.
        for i, (col, row) in enumerate(moves):
            e2e.wait_until(lambda: read() == boards[i], "the board before move %d" % (i + 1))
            display.click(*centre(col, row))
            display.park_mouse()
            if i + 1 < len(moves):
                e2e.wait_until(lambda: read() == boards[i + 1], "move %d on the board" % (i + 1))
        result = e2e.wait_until(lambda: display.window_of_size(400, 287), "the result page")
        check(display.title(result[0]) == "Game summary", "result page: " + display.title(result[0]))
        display.key(result[0], "Return")
        save = display.wait_titled((400, 287), "Save game")
        display.key(save[0], "Return")
        display.wait_window(400, 287, 10, present=False)

        # To the menu, then the saved game replayed.
        replay_newest(display, keys, origin)
        e2e.wait_until(lambda: read() == boards[0], "the replay at the start")
        keys.key("End")
        e2e.wait_until(lambda: read() == boards[-1], "the replay at its last move")
        keys.key(*["Left"] * BACK)
        step = len(moves) - BACK
        e2e.wait_until(lambda: read() == boards[step], "the replay after move %d" % step)
        fg.keep_shot(display, "play_on_replay")

        # P: the new-game page with the position attached; Enter begins from it.
        keys.key("p")
        page = display.wait_window(400, 287, 10)
        check(display.title(page[0]) == "New game of Quorvel", "play on: " + display.title(page[0]))
        display.wait_still("the new-game page to be drawn")
        fg.keep_shot(display, "play_on_new_game")
        display.key(page[0], "Return")
        display.wait_window(400, 287, 10, present=False)
        e2e.wait_until(lambda: read() == boards[step], "the new game at the position after move %d" % step)
        shot = display.wait_still("the new game to be drawn")
        fg.keep_shot(display, "play_on_game")
        check(fg.to_move(shot, origin) == WHITE, "the turn marker is not on white")

        # White plays on: f4 turns e4 by the rules of the position.
        col, row = squares("f4")[0]
        expected = played(boards[step], col, row, WHITE)
        display.click(*centre(col, row))
        display.park_mouse()
        e2e.wait_until(lambda: read() == expected, "white's f4 in the new game")
        e2e.wait_until(lambda: fg.to_move(display.screenshot(), origin) == BLACK,
                       "the turn marker on black after white's move")

        # F6: the position editor; C takes the game's position, S gives white the move, and
        # Enter, Enter begin a game from that.
        check(fg.legal(expected, WHITE), "white has no move in the edited position")
        keys.key("F6")
        editor = display.wait_window(400, 287, 10)
        check(display.title(editor[0]) == "Position editor", "F6: " + display.title(editor[0]))
        editor_shot = display.wait_still("the editor to be drawn")
        popup_keys = Keyboard(display, editor[0])
        popup_keys.key("c", "s")
        e2e.wait_until(lambda: display.screenshot().pixels != editor_shot.pixels,
                       "the editor to show the game's position")
        fg.keep_shot(display, "play_on_editor")
        popup_keys.key("Return")
        page = display.wait_titled((400, 287), "New game of Quorvel")
        display.key(page[0], "Return")
        display.wait_window(400, 287, 10, present=False)
        e2e.wait_until(lambda: read() == expected and fg.to_move(display.screenshot(), origin) == WHITE,
                       "the edited position with white to move")
    finally:
        e2e.stop_program(program)


def main():
    return e2e.run_main(__doc__, session, SETTINGS, prefix="quorvel-e2e-playon-")


if __name__ == "__main__":
    sys.exit(main())
