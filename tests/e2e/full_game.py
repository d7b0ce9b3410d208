#!/usr/bin/env python3
"""A whole game against the computer through the real program on a virtual X display.

The program folder is copied to a temporary folder, the settings choose English, no
flip animation and "Always save game", black a local person against the computer.
The script clicks New game and OK, then reads the board off screenshots and clicks a
legal square for black until the game ends, confirms the result page and the save page,
closes the program, and checks the archive's bytes and the settings written at exit.

Usage: full_game.py PROGRAM_FOLDER      (exit code 77: Xvfb or xdotool missing)
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The display, the settings and the frame of main(); the scripts that use this one's
# helpers (import full_game as fg) find them here as well.
from e2e_common import (SAVE_ALWAYS, SKIP, Display, Failure, Picture, check,  # noqa: E402,F401
                        keep_shot, run_main, settings_file, settings_text, start_program,
                        stop_program, wait_until)

SQUARE = 43
BOARD_X, BOARD_Y = 19, 19            # the board inside the game window
BT_NEW_GAME = (395 + 68, 35 + 12)    # centres of the game window's buttons
BT_MENU_CLOSE = (395 + 68, 270 + 12)
POPUP_OK = (275 + 54, 247 + 12)      # OK inside the popup window
PLAYER_NAME = "Tester"

SETTINGS = settings_text(black_name=PLAYER_NAME, save_game=SAVE_ALWAYS)


# ---- the rules, for reading the board and choosing black's squares -------------------

EMPTY, BLACK, WHITE = 0, 1, 2
DIRS = [(-1, -1), (0, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (0, 1), (1, 1)]


def flips(board, col, row, side):
    if board[row][col] != EMPTY:
        return 0
    other = WHITE if side == BLACK else BLACK
    total = 0
    for dc, dr in DIRS:
        c, r, n = col + dc, row + dr, 0
        while 0 <= c < 8 and 0 <= r < 8 and board[r][c] == other:
            c, r, n = c + dc, r + dr, n + 1
        if n and 0 <= c < 8 and 0 <= r < 8 and board[r][c] == side:
            total += n
    return total


def legal(board, side):
    return [(c, r) for r in range(8) for c in range(8) if flips(board, c, r, side)]


# The frame of the turn marker beside the disc counts: orange on the side to move. Each
# point lies on the frame's outer edge (the count's plate covers the inner one).
TURN_MARK = {BLACK: (403, 47), WHITE: (523, 47)}


def to_move(picture, origin):
    """The side whose turn the marker shows (BLACK or WHITE), or None."""
    for side, (x, y) in TURN_MARK.items():
        r, g, b = picture.mean(origin[0] + x, origin[1] + y, 0)
        if r > 200 and b < 130 and r - b > 100:
            return side
    return None


def read_board(picture, origin, palette):
    board = []
    for row in range(8):
        line = []
        for col in range(8):
            colour = picture.mean(origin[0] + BOARD_X + col * SQUARE + SQUARE // 2,
                                  origin[1] + BOARD_Y + row * SQUARE + SQUARE // 2)
            line.append(min(palette, key=lambda k: sum((a - b) ** 2 for a, b in zip(palette[k], colour))))
        board.append(line)
    return board


# ---- the game ------------------------------------------------------------------------

def play(display, program_dir, config_dir):
    program = start_program(display, program_dir, config_dir)
    try:
        main = display.wait_window(566, 410, 30)
        origin = (main[1], main[2])
        display.wait_still("the main window to be drawn")
        display.click(origin[0] + BT_NEW_GAME[0], origin[1] + BT_NEW_GAME[1])
        popup = display.wait_window(400, 287, 10)
        check(display.title(popup[0]) == "New game of Quorvel", "new-game page: " + display.title(popup[0]))
        display.click(popup[1] + POPUP_OK[0], popup[2] + POPUP_OK[1])
        display.wait_window(400, 287, 10, present=False)
        display.park_mouse()

        # The start position (variant 1) teaches the three colours of the board.
        shot = display.wait_still("the new game's board to be drawn")
        def at(col, row):
            return shot.mean(origin[0] + BOARD_X + col * SQUARE + SQUARE // 2,
                             origin[1] + BOARD_Y + row * SQUARE + SQUARE // 2)
        palette = {EMPTY: at(0, 0), BLACK: at(4, 3), WHITE: at(3, 3)}
        board = read_board(shot, origin, palette)
        check(sum(v != EMPTY for line in board for v in line) == 4, "start position not found")

        moves = 0
        deadline = time.time() + 200
        while time.time() < deadline:
            result = display.window_of_size(400, 287)
            if result is not None:
                break
            # Black's turn on a board at rest: a click while the computer still thinks
            # is not black's move, and the board shows no reply yet.
            shot = display.wait_still("the board to come to rest")
            board = read_board(shot, origin, palette)
            squares = legal(board, BLACK)
            if to_move(shot, origin) != BLACK or not squares:
                # The computer moves, or the result page comes.
                wait_until(lambda: display.window_of_size(400, 287) or
                           display.screenshot().pixels != shot.pixels,
                           "the computer's move or the result page")
                continue
            # The square that turns over most discs, to keep the game going.
            col, row = max(squares, key=lambda s: flips(board, s[0], s[1], BLACK))
            display.click(origin[0] + BOARD_X + col * SQUARE + SQUARE // 2,
                          origin[1] + BOARD_Y + row * SQUARE + SQUARE // 2)
            display.park_mouse()
            moves += 1
            display.wait_change(shot, (origin[0] + BOARD_X + col * SQUARE + SQUARE // 2,
                                       origin[1] + BOARD_Y + row * SQUARE + SQUARE // 2),
                                "black's disc on the clicked square")
        else:
            raise Failure("the game did not end")
        check(moves >= 2, "black moved only %d times" % moves)
        check(display.title(result[0]) == "Game summary", "result page: " + display.title(result[0]))
        keep_shot(display, "result")

        # "Always save game" is preselected: OK leads to the save page, whose OK stores.
        display.click(result[1] + POPUP_OK[0], result[2] + POPUP_OK[1])
        # The save page takes the result page's place, at the same size.
        save = display.wait_titled((400, 287), "Save game")
        check(display.title(save[0]) == "Save game", "save page: " + display.title(save[0]))
        keep_shot(display, "save")
        display.click(save[1] + POPUP_OK[0], save[2] + POPUP_OK[1])
        display.wait_window(400, 287, 10, present=False)
        display.park_mouse()
        final = read_board(display.wait_still("the board after the save page"), origin, palette)

        # Menu, then Exit: the settings are written at exit.
        before = display.screenshot()
        display.click(origin[0] + BT_MENU_CLOSE[0], origin[1] + BT_MENU_CLOSE[1])
        display.wait_screen_change(before, "the menu page")
        display.wait_still("the menu page to be drawn")
        display.click(origin[0] + BT_MENU_CLOSE[0], origin[1] + BT_MENU_CLOSE[1])
        program.wait(timeout=20)
        check(program.returncode == 0, "program ended with %s" % program.returncode)
        return final
    finally:
        stop_program(program)


def counted(record, offset, capacity):
    n = record[offset]
    check(n <= capacity, "counted string at %d too long" % offset)
    check(not any(record[offset + 1 + n:offset + 1 + capacity]), "bytes after the text at %d" % offset)
    return record[offset + 1:offset + 1 + n].decode("cp1250")


def check_archive(path, final):
    data = open(path, "rb").read()
    check(len(data) == 432, "archive holds %d bytes" % len(data))
    check(counted(data, 0, 30) == "", "category")
    check(counted(data, 95, 30) == PLAYER_NAME, "black name")
    check(counted(data, 126, 30) == "Computer", "white name")
    check(counted(data, 157, 255) == "", "comment")
    order = data[31:95]
    # Start discs of variant 1 keep their marks; every other filled square holds its move.
    check((order[27], order[28], order[35], order[36]) == (101, 100, 100, 101), "start marks")
    played = sorted(v for i, v in enumerate(order) if v and i not in (27, 28, 35, 36))
    check(played == list(range(1, len(played) + 1)), "move numbers %s" % played)
    filled = [i for i, v in enumerate(order) if v]
    on_board = [r * 8 + c for r in range(8) for c in range(8) if final[r][c] != EMPTY]
    check(filled == on_board, "moves stored where the board has no disc")
    check(not any(data[413:416]) and not any(data[428:432]), "reserved bytes")
    start, = struct.unpack_from("<d", data, 416)
    duration, = struct.unpack_from("<i", data, 424)
    check(40000 < start < 80000, "start %r" % start)
    check(0 < duration < 600000, "duration %d" % duration)


def check_settings(path):
    text = open(path, encoding="utf-8").read()
    for line in ("Language=sz:English", "Save%20Game=dword:00000002", "PB_Name=sz:" + PLAYER_NAME,
                 "First%20Run=dword:00000000", "Animation%20Speed=dword:00000000"):
        check(line in text.splitlines(), "settings lack " + line)


def session(display, program_dir, config_dir):
    final = play(display, program_dir, config_dir)
    check_archive(os.path.join(program_dir, "quorvel.qdb"), final)
    check_settings(settings_file(config_dir))


def main():
    return run_main(__doc__, session, SETTINGS)


if __name__ == "__main__":
    sys.exit(main())
