#!/usr/bin/env python3
"""Help and the about box through the real program on a virtual X display.

The program folder is copied to a temporary folder and the settings say this is the
first run. The script opens the about box from the maker's logo and closes it with
Escape, starts a game (black a local person against the computer), sees the help page
open by itself on the rules topic (read off a screenshot: the rules' board diagram in the
content frame beside the navigation), closes it with Enter, plays a move, opens help
again with F1 during the game, scrolls the topic with Page Down and closes it with
Escape, and leaves with Escape. Then
the settings must say the first run is over.

Usage: help_about.py PROGRAM_FOLDER      (exit code 77: Xvfb or xdotool missing)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as e2e  # noqa: E402  the display, the settings, the frame of main()
import full_game as fg  # noqa: E402  the game window and the rules of the game

LOGO = (410 + 70, 360 + 18)          # the maker's logo in the game window
VIEWER = (16, 15, 368, 221)          # the help viewer in the popup
BOARD_GREEN = (0x3A, 0x7A, 0x35)     # a square of the help's board diagrams
NAV_GREEN = (0x1E, 0x3A, 0x20)       # the help's navigation column
ABOUT_SIZE = (339, 251)

# As the whole game's settings, but the first run.
SETTINGS = e2e.settings_text(black_name=fg.PLAYER_NAME, save_game=e2e.SAVE_ALWAYS, first_run=True)


def near(colour, wanted, tolerance=8):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def count_colour(picture, left, top, width, height, wanted):
    n = 0
    for y in range(top, top + height):
        for x in range(left, left + width):
            i = (y * picture.width + x) * 3
            if near(picture.pixels[i:i + 3], wanted):
                n += 1
    return n


def wait_rules(display, popup, seconds):
    """Waits until the viewer shows the rules: its board diagram right of the navigation."""
    x, y, w, h = popup[1] + VIEWER[0], popup[2] + VIEWER[1], VIEWER[2], VIEWER[3]

    def rules():
        shot = display.screenshot()
        return count_colour(shot, x, y, 80, h, NAV_GREEN) > 2000 and \
            count_colour(shot, x + 90, y, w - 90, h, BOARD_GREEN) > 300
    e2e.wait_until(rules, "the rules in the help page (its navigation and board diagram)",
                   seconds, step=0.3)


def wait_scrolled(display, popup, key_name, seconds):
    """Types the key into the help page and waits until the topic beside the navigation
    shows something else."""
    x, y, w, h = popup[1] + VIEWER[0] + 90, popup[2] + VIEWER[1], VIEWER[2] - 100, VIEWER[3]

    def topic(shot):
        return [shot.mean(x + dx, y + dy, 1) for dy in range(4, h - 4, 6)
                for dx in range(4, w - 4, 12)]
    before = topic(display.screenshot())
    display.key(popup[0], key_name)
    e2e.wait_until(lambda: topic(display.screenshot()) != before,
                   "the help topic scrolled by %s" % key_name, seconds)


def run(display, program_dir, config_dir):
    program = e2e.start_program(display, program_dir, config_dir,
                                XDG_DATA_HOME=os.path.join(config_dir, "data"))
    try:
        main = display.wait_window(566, 410, 30)
        origin = (main[1], main[2])
        display.wait_still("the game window to be drawn")

        # The about box from the maker's logo: its white header with the coloured bar.
        # (A busy machine may still be finishing the start when the first click comes.)
        for attempt in range(4):
            display.click(origin[0] + LOGO[0], origin[1] + LOGO[1])
            try:
                about = display.wait_titled(ABOUT_SIZE, "About KMB Software application", 8)
                break
            except fg.Failure:
                if attempt == 3:
                    raise
        display.park_mouse()
        shot = display.wait_still("the about box to be drawn")
        fg.check(near(shot.mean(about[1] + 150, about[2] + 42, 2), (255, 255, 255)),
                 "about box: no white header")
        fg.check(not near(shot.mean(about[1] + 20, about[2] + 52, 1), (255, 255, 255), 40),
                 "about box: no header bar")
        fg.keep_shot(display, "about")
        display.key(about[0], "Escape")
        display.wait_window(*ABOUT_SIZE, 10, present=False)

        # The first game of the first run: help opens on the rules.
        display.click(origin[0] + fg.BT_NEW_GAME[0], origin[1] + fg.BT_NEW_GAME[1])
        popup = display.wait_titled((400, 287), "New game of Quorvel")
        display.click(popup[1] + fg.POPUP_OK[0], popup[2] + fg.POPUP_OK[1])
        display.park_mouse()
        helppage = display.wait_titled((400, 287), "Quorvel help")
        wait_rules(display, helppage, 60)
        fg.keep_shot(display, "help_rules")
        display.key(helppage[0], "Return")
        display.wait_window(400, 287, 10, present=False)

        # The game goes on: black places a disc.
        shot = display.wait_still("the board after the help page")
        def at(col, row):
            return shot.mean(origin[0] + fg.BOARD_X + col * fg.SQUARE + fg.SQUARE // 2,
                             origin[1] + fg.BOARD_Y + row * fg.SQUARE + fg.SQUARE // 2)
        palette = {fg.EMPTY: at(0, 0), fg.BLACK: at(4, 3), fg.WHITE: at(3, 3)}
        board = fg.read_board(shot, origin, palette)
        fg.check(sum(v != fg.EMPTY for line in board for v in line) == 4, "start position not found")
        col, row = fg.legal(board, fg.BLACK)[0]
        display.click(origin[0] + fg.BOARD_X + col * fg.SQUARE + fg.SQUARE // 2,
                      origin[1] + fg.BOARD_Y + row * fg.SQUARE + fg.SQUARE // 2)
        display.park_mouse()
        moved = display.wait_change(shot, (origin[0] + fg.BOARD_X + col * fg.SQUARE + fg.SQUARE // 2,
                                           origin[1] + fg.BOARD_Y + row * fg.SQUARE + fg.SQUARE // 2),
                                    "black's disc on the clicked square")
        board = fg.read_board(moved, origin, palette)
        fg.check(sum(v != fg.EMPTY for line in board for v in line) >= 5, "black's move is not on the board")

        # F1 during the game: help again, on the last topic; Escape closes it.
        display.key(main[0], "F1")
        helppage = display.wait_titled((400, 287), "Quorvel help")
        wait_rules(display, helppage, 20)
        # The keys scroll the topic at once, without a click into it first.
        wait_scrolled(display, helppage, "Page_Down", 10)
        display.key(helppage[0], "Escape")
        display.wait_window(400, 287, 10, present=False)

        # Escape during the game leaves it and ends the program.
        display.key(main[0], "Escape")
        program.wait(timeout=20)
        fg.check(program.returncode == 0, "program ended with %s" % program.returncode)
    finally:
        e2e.stop_program(program)


def session(display, program_dir, config_dir):
    run(display, program_dir, config_dir)
    text = open(e2e.settings_file(config_dir), encoding="utf-8").read().splitlines()
    fg.check("First%20Run=dword:00000000" in text, "the first run is not over")


def main():
    return e2e.run_main(__doc__, session, SETTINGS, prefix="quorvel-e2e-help-",
                        needs="quorvel_help.so")


if __name__ == "__main__":
    sys.exit(main())
