#!/usr/bin/env python3
"""The configuration pages and the shipped skins through the real program on a virtual display.

The program folder is copied to a temporary folder; the settings choose English, no flip
animation, silence, black a local person against the computer, and the built-in skin.
The script opens the configuration with its button, shows each of the five sub-pages,
raises the volume by one step and marks the last disc, drags a press on one section to
another (the section it ends on shows), then puts on every shipped skin from the skin list
(each must recolour both windows; the last one by a press dragged to it from the entry
above) and leaves the last one on with OK.
It then starts a game and plays some moves for black, leaves the game, closes the
program and checks the settings written at exit.

Usage: config_skins.py PROGRAM_FOLDER      (exit code 77: Xvfb or xdotool missing)
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import (Failure, check, keep_shot, run_main, settings_file, settings_text,  # noqa: E402
                        start_program, stop_program, wait_until)
from full_game import (BLACK, BOARD_X, BOARD_Y, BT_MENU_CLOSE, BT_NEW_GAME, EMPTY,  # noqa: E402
                       PLAYER_NAME, POPUP_OK, SQUARE, WHITE, flips, legal, read_board)

BT_CONFIG = (395 + 68, 180 + 12)
PANEL = (15 + 1, 15 + 1)                  # the panel's inside, in the popup
SECTION_ITEM = 22                         # height of a section list item
SUBPAGE = (PANEL[0] + 90, PANEL[1] + 26)  # the sub-pages, 277 x 191
SKIN_ENTRY = 42                           # height of a skin list entry
VOLUME_UP = (182 + 6, 158 + 6)            # in the multimedia sub-page
MARK_BOX = (10 + 5, 70 + 10)              # in the rules sub-page

# Where each skin shows: its panel colour (P2) and whether the main window's column is
# light or dark. Entry 0 is the built-in skin, then the skin files by name.
SKINS = [("default", (0x3A, 0x8A, 0x00), "light"),
         ("Contrast.qsk", (0x00, 0x00, 0x00), "dark"),
         ("Midnight.qsk", (0x16, 0x24, 0x3A), "dark"),
         ("Parchment.qsk", (0x6B, 0x42, 0x26), "light")]

SETTINGS = settings_text(black_name=PLAYER_NAME)


def near(colour, wanted, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def region_signature(picture, x0, y0, w, h, step=6):
    """A coarse fingerprint of an area, to tell the sub-pages apart."""
    return tuple(tuple(int(c) // 16 for c in picture.mean(x, y, 1))
                 for y in range(y0 + 3, y0 + h - 3, step) for x in range(x0 + 3, x0 + w - 3, step))


def drag(display, x0, y0, x1, y1):
    """Presses the left button at one point, moves with it held, lets go at another."""
    display.xdotool("mousemove", "--sync", x0, y0)
    display.xdotool("mousedown", 1)
    for i in range(1, 5):
        display.xdotool("mousemove", "--sync", x0 + (x1 - x0) * i // 4, y0 + (y1 - y0) * i // 4)
    display.xdotool("mouseup", 1)


def configure(display, origin):
    """Opens the configuration, visits every sub-page and every skin, closes with OK."""
    display.click(origin[0] + BT_CONFIG[0], origin[1] + BT_CONFIG[1])
    popup = display.wait_window(400, 287, 10)
    check(display.title(popup[0]) == "Quorvel settings", "configuration: " + display.title(popup[0]))
    px, py = popup[1], popup[2]
    display.wait_still("the configuration to be drawn")

    def marked(y):
        """The screenshot once the section at y is marked in the selection colour of the
        built-in skin."""
        shot = display.wait_still("the configuration at rest")
        return shot if near(shot.mean(px + PANEL[0] + 6, y, 1), (0x65, 0x68, 0xD1), 40) else None

    signatures = []
    for section in range(5):
        display.click(px + PANEL[0] + 43, py + PANEL[1] + section * SECTION_ITEM + 11)
        shot = wait_until(lambda: marked(py + PANEL[1] + section * SECTION_ITEM + 11),
                          "section %d to be marked" % section)
        keep_shot(display, "config_%d" % section)
        signatures.append(region_signature(shot, px + SUBPAGE[0], py + SUBPAGE[1], 277, 191))
        if section == 0:
            # One step up of the volume: it takes effect at once.
            display.click(px + SUBPAGE[0] + VOLUME_UP[0], py + SUBPAGE[1] + VOLUME_UP[1])
            display.wait_screen_change(shot, "the volume to show one step up")
        if section == 2:
            display.click(px + SUBPAGE[0] + MARK_BOX[0], py + SUBPAGE[1] + MARK_BOX[1])
            display.wait_screen_change(shot, "the marks box to be ticked")
    check(len(set(signatures)) == 5, "the five sub-pages do not all differ")

    # A press on one section dragged to another shows the section it ends on.
    def section_y(section):
        return py + PANEL[1] + section * SECTION_ITEM + 11
    drag(display, px + PANEL[0] + 43, section_y(1), px + PANEL[0] + 43, section_y(3))
    shot = wait_until(lambda: marked(section_y(3)), "section 3, dragged to, to be marked")
    keep_shot(display, "config_dragged")
    check(region_signature(shot, px + SUBPAGE[0], py + SUBPAGE[1], 277, 191) == signatures[3],
          "dragged to section 3, another sub-page shows")
    display.click(px + PANEL[0] + 43, section_y(4))
    wait_until(lambda: marked(section_y(4)), "section 4 to be marked")

    # Every shipped skin from the list, each put on at once; the built-in one first. The
    # last one is chosen by a press on the entry above, dragged down to it.
    order = [1, 2, 3, 0, 3]
    list_x = px + SUBPAGE[0] + 10 + 120

    def list_y(entry):
        return py + SUBPAGE[1] + 5 + 1 + entry * SKIN_ENTRY + SKIN_ENTRY // 2
    for step, entry in enumerate(order):
        name, panel, column = SKINS[entry]
        if step == len(order) - 1:
            drag(display, list_x, list_y(entry - 1), list_x, list_y(entry))
        else:
            display.click(list_x, list_y(entry))
        display.park_mouse()

        def recoloured():
            shot = display.wait_still("the skin to be put on")
            return shot if near(shot.mean(px + PANEL[0] + 40, py + PANEL[1] + 160, 2), panel) else None
        shot = wait_until(recoloured, "%s: the panel in %s" % (name, panel))
        keep_shot(display, "skin_%s" % name.split(".")[0].lower())
        # The main window's hint plate, beside the popup.
        plate = shot.mean(origin[0] + 540, origin[1] + 330, 2)
        light = sum(plate) / 3 > 128
        check(light == (column == "light"), "%s: main window column %s" % (name, plate))
    display.click(px + POPUP_OK[0], py + POPUP_OK[1])
    display.wait_window(400, 287, 10, present=False)
    display.park_mouse()


def play_some(display, origin, wanted_moves=4):
    """Starts a game against the computer and plays a few moves for black."""
    display.click(origin[0] + BT_NEW_GAME[0], origin[1] + BT_NEW_GAME[1])
    popup = display.wait_window(400, 287, 10)
    check(display.title(popup[0]) == "New game of Quorvel", "new-game page: " + display.title(popup[0]))
    display.click(popup[1] + POPUP_OK[0], popup[2] + POPUP_OK[1])
    display.wait_window(400, 287, 10, present=False)
    display.park_mouse()
    shot = display.wait_still("the new game's board to be drawn")
    keep_shot(display, "game_start")

    def at(col, row):
        return shot.mean(origin[0] + BOARD_X + col * SQUARE + SQUARE // 2,
                         origin[1] + BOARD_Y + row * SQUARE + SQUARE // 2)
    palette = {EMPTY: at(0, 0), BLACK: at(4, 3), WHITE: at(3, 3)}
    board = read_board(shot, origin, palette)
    check(sum(v != EMPTY for line in board for v in line) == 4, "start position not found")
    moves = 0
    deadline = time.time() + 60
    while moves < wanted_moves and time.time() < deadline:
        check(display.window_of_size(400, 287) is None, "a page opened during the game")
        now = display.wait_still("the board at rest")
        board = read_board(now, origin, palette)
        squares = legal(board, BLACK)
        if not squares:
            display.wait_screen_change(now, "the computer's move")
            continue
        before = sum(v != EMPTY for line in board for v in line)
        col, row = max(squares, key=lambda s: flips(board, s[0], s[1], BLACK))
        display.click(origin[0] + BOARD_X + col * SQUARE + SQUARE // 2,
                      origin[1] + BOARD_Y + row * SQUARE + SQUARE // 2)
        display.park_mouse()
        try:
            wait_until(lambda: (lambda after: sum(v != EMPTY for line in after for v in line) > before and
                                after[row][col] != EMPTY)(read_board(display.screenshot(), origin, palette)),
                       "the move to land: a disc on the square")
        except Failure as e:
            raise Failure("the move did not land (%s)" % e)
        # The computer answers with a disc of its own before black moves again.
        wait_until(lambda: sum(v != EMPTY for line in read_board(display.screenshot(), origin, palette)
                               for v in line) >= before + 2, "the computer's reply")
        moves += 1
    check(moves == wanted_moves, "black played %d moves" % moves)
    keep_shot(display, "game_played")


def run(display, program_dir, config_dir):
    program = start_program(display, program_dir, config_dir)
    try:
        main = display.wait_window(566, 410, 30)
        origin = (main[1], main[2])
        display.wait_still("the game window to be drawn")
        configure(display, origin)
        play_some(display, origin)
        # Menu, then Exit: the settings are written at exit.
        before = display.screenshot()
        display.click(origin[0] + BT_MENU_CLOSE[0], origin[1] + BT_MENU_CLOSE[1])
        display.wait_screen_change(before, "the menu page")
        display.wait_still("the menu page to be drawn")
        display.click(origin[0] + BT_MENU_CLOSE[0], origin[1] + BT_MENU_CLOSE[1])
        program.wait(timeout=20)
        check(program.returncode == 0, "program ended with %s" % program.returncode)
    finally:
        stop_program(program)


def check_settings(path):
    lines = open(path, encoding="utf-8").read().splitlines()
    for line in ("Skin=sz:Parchment.qsk", "Sound%20Volume=dword:0000000a",
                 "Show%20Marks=dword:00000001", "Language=sz:English"):
        check(line in lines, "settings lack " + line)


def session(display, program_dir, config_dir):
    run(display, program_dir, config_dir)
    check_settings(settings_file(config_dir))


def main():
    return run_main(__doc__, session, SETTINGS)


if __name__ == "__main__":
    sys.exit(main())
