#!/usr/bin/env python3
"""A whole game against the computer played with the keyboard only, on a virtual display.

Like full_game.py (whose helpers this script uses): the program folder is copied to a
temporary folder and started with English, no flip animation, "Always save game", black a
local person against the computer. Every key is a real key event to the focused window:
Enter opens the new-game page and confirms it; the arrow keys move the cursor square over
the board, Enter or Space plays it; Ctrl+Z takes a move back, H shows a suggestion. The
result and save pages are confirmed with Enter. F3 opens the saved games, Enter replays
the newest, End jumps to its last move (the board must be the final one), Esc leaves the
replay and Esc again closes the program. The archive is checked as full_game.py checks it,
and quorvel-archive (without --file, in the copied folder) lists and exports the game.

Usage: keyboard_game.py PROGRAM_FOLDER      (exit code 77: Xvfb or xdotool missing)
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as e2e  # noqa: E402
import full_game as fg  # noqa: E402

check = fg.check
Failure = fg.Failure
EMPTY, BLACK, WHITE = fg.EMPTY, fg.BLACK, fg.WHITE


class Keyboard:
    """Real key events to the game window (focused first, as a user's window would be)."""

    def __init__(self, display, window):
        self.display, self.window = display, window

    def key(self, *names):
        # Focused only when it is not (focusing a focused window again makes a bare X
        # server drop the next key now and then), and typed once the focus is there. Keys
        # come at a typist's pace: the same key again at once would read as a repeat.
        if self.display.xdotool("getwindowfocus").strip() != self.window:
            self.display.xdotool("windowfocus", "--sync", self.window)
            e2e.wait_until(lambda: self.display.xdotool("getwindowfocus").strip() == self.window,
                           "the keyboard focus in the game window", seconds=10)
        self.display.xdotool("key", "--delay", 150, *names)


def square_pixel(origin, col, row, dx, dy):
    return (origin[0] + fg.BOARD_X + col * fg.SQUARE + dx, origin[1] + fg.BOARD_Y + row * fg.SQUARE + dy)


def frame_colour(shot, origin, col, row):
    """The colour on the left edge of a square, where the cursor's frame lies."""
    x, y = square_pixel(origin, col, row, 3, 21)
    return shot.mean(x, y, 0)


def differs(a, b, by=30):
    return sum(abs(p - q) for p, q in zip(a, b)) > by


def replay_newest(display, keys, origin):
    """From a finished game on the game page: Menu, then F3 and Enter, which replays the
    newest saved game (the page closes; the replay's board is the caller's to wait for)."""
    before = display.screenshot()
    display.click(origin[0] + fg.BT_MENU_CLOSE[0], origin[1] + fg.BT_MENU_CLOSE[1])
    display.park_mouse()
    display.wait_screen_change(before, "the menu page")
    display.wait_still("the menu page to be drawn")
    keys.key("F3")
    listing = display.wait_window(400, 287, 10)
    check(display.title(listing[0]) == "Saved games", "saved games page: " + display.title(listing[0]))
    fg.keep_shot(display, "saved_games")
    display.key(listing[0], "Return")
    display.wait_window(400, 287, 10, present=False)


def play(display, program_dir, config_dir):
    program = e2e.start_program(display, program_dir, config_dir)
    try:
        main = display.wait_window(566, 410, 30)
        origin = (main[1], main[2])
        keys = Keyboard(display, main[0])
        display.park_mouse()
        display.wait_still("the game window to be drawn")

        # Enter: the new-game page; Enter again: its OK.
        keys.key("Return")
        popup = display.wait_window(400, 287, 10)
        check(display.title(popup[0]) == "New game of Quorvel", "new-game page: " + display.title(popup[0]))
        display.key(popup[0], "Return")
        display.wait_window(400, 287, 10, present=False)
        shot = display.wait_still("the new game's board to be drawn")

        def at(col, row):
            x, y = square_pixel(origin, col, row, fg.SQUARE // 2, fg.SQUARE // 2)
            return shot.mean(x, y)
        palette = {EMPTY: at(0, 0), BLACK: at(4, 3), WHITE: at(3, 3)}
        plain_frame = frame_colour(shot, origin, 2, 3)

        # The first arrow shows the cursor on D4; the next moves it to C4, a black opening.
        cursor = [3, 3]
        keys.key("Right", "Left")
        cursor = [2, 3]
        shot = e2e.wait_until(lambda: (lambda now: now if differs(frame_colour(now, origin, 2, 3), plain_frame)
                                       else None)(display.screenshot()), "the cursor frame on C4")
        # The cursor on a legal square shows the faint disc of the hover square: it reads as
        # an empty square.
        palette["faint"] = at(2, 3)
        fg.keep_shot(display, "keyboard_cursor")

        def read(shot=None):
            board = fg.read_board(shot or display.screenshot(), origin, palette)
            return [[EMPTY if v == "faint" else v for v in line] for line in board]

        def go_to(col, row):
            steps = []
            steps += ["Right"] * max(col - cursor[0], 0) + ["Left"] * max(cursor[0] - col, 0)
            steps += ["Down"] * max(row - cursor[1], 0) + ["Up"] * max(cursor[1] - row, 0)
            if steps:
                keys.key(*steps)
            cursor[0], cursor[1] = col, row

        moves, undone, hinted = 0, False, False
        deadline = time.time() + 240
        while time.time() < deadline:
            result = display.window_of_size(400, 287)
            if result is not None:
                break
            # Black's turn on a board at rest: the computer's reply has come.
            shot = display.wait_still("the board to come to rest")
            board = read(shot)
            squares = fg.legal(board, BLACK)
            if fg.to_move(shot, origin) != BLACK or not squares:
                e2e.wait_until(lambda: display.window_of_size(400, 287) or
                               display.screenshot().pixels != shot.pixels,
                               "the computer's move or the result page")
                continue
            if moves == 3 and not hinted:
                # H: a suggestion framed on the board for a moment, on a legal square.
                before = shot
                keys.key("h")

                def framed():
                    after = display.screenshot()
                    return [(c, r) for (c, r) in squares
                            if differs(frame_colour(after, origin, c, r), frame_colour(before, origin, c, r))]
                hint = e2e.wait_until(framed, "the suggestion's frame")   # the module thinks first
                fg.keep_shot(display, "keyboard_hint")
                check(len(hint) == 1, "the suggestion is not framed on one legal square: %s" % hint)
                hinted = True
                e2e.wait_until(lambda: not framed(), "the suggestion's frame to go")
                continue
            col, row = max(squares, key=lambda s: fg.flips(board, s[0], s[1], BLACK))
            go_to(col, row)
            keys.key("Return" if moves % 2 == 0 else "space")
            try:
                # The computer's reply may turn the disc at once: any disc there will do.
                e2e.wait_until(lambda: read()[row][col] != EMPTY, "%s to play %s" % (
                    "Enter" if moves % 2 == 0 else "Space", "abcdefgh"[col] + str(row + 1)))
            except Failure:
                fg.keep_shot(display, "keyboard_not_played")
                raise
            moves += 1
            if moves == 4 and not undone:
                # Ctrl+Z: black's move and the computer's reply go; the board is as before.
                e2e.wait_until(lambda: fg.to_move(display.wait_still("the reply to come to rest"), origin) == BLACK,
                               "the computer's reply")
                fg.keep_shot(display, "keyboard_before_undo")
                keys.key("ctrl+z")
                try:
                    e2e.wait_until(lambda: read() == board, "Ctrl+Z to give the board before the last move back")
                finally:
                    fg.keep_shot(display, "keyboard_undone")
                undone = True
        else:
            raise Failure("the game did not end")
        check(moves >= 4 and undone and hinted, "played %d moves by keyboard" % moves)
        check(display.title(result[0]) == "Game summary", "result page: " + display.title(result[0]))

        # The result page and the save page take Enter as OK.
        display.key(result[0], "Return")
        save = display.wait_titled((400, 287), "Save game")   # in the result page's place
        display.key(save[0], "Return")
        display.wait_window(400, 287, 10, present=False)
        final = read(display.wait_still("the board after the save page"))

        # Menu (Esc would also close the program), then F3: the saved games.
        replay_newest(display, keys, origin)
        e2e.wait_until(lambda: sum(v != EMPTY for line in read() for v in line) == 4,
                       "the replay to start at the start")
        keys.key("End")
        e2e.wait_until(lambda: read() == final, "the replay's last move to be the final board")
        fg.keep_shot(display, "replay_end")
        keys.key("Escape")
        e2e.wait_until(lambda: program.poll() is not None or all(v == EMPTY for line in read() for v in line),
                       "the menu's empty board")
        check(program.poll() is None, "Esc in the replay ended the program")
        keys.key("Escape")
        program.wait(timeout=20)
        check(program.returncode == 0, "program ended with %s" % program.returncode)
        return final
    finally:
        e2e.stop_program(program)


def check_tool(program_dir, final):
    tool = os.path.join(program_dir, "quorvel-archive")
    listed = subprocess.run([tool, "list"], capture_output=True, text=True)
    check(listed.returncode == 0, "quorvel-archive list: " + listed.stderr)
    lines = listed.stdout.splitlines()
    check(len(lines) == 1, "quorvel-archive lists %d games" % len(lines))
    fields = lines[0].split("\t")
    black = sum(v == BLACK for line in final for v in line)
    white = sum(v == WHITE for line in final for v in line)
    check(fields[0] == "1" and fields[2] == fg.PLAYER_NAME and fields[4] == "%d-%d" % (black, white),
          "quorvel-archive list: " + lines[0])
    exported = subprocess.run([tool, "export", "1"], capture_output=True, text=True)
    check(exported.returncode == 0, "quorvel-archive export: " + exported.stderr)
    filled = sum(v != EMPTY for line in final for v in line)
    check(len(exported.stdout.strip()) == 2 * (filled - 4), "the transcript has not one move per disc")


def session(display, program_dir, config_dir):
    final = play(display, program_dir, config_dir)
    fg.check_archive(os.path.join(program_dir, "quorvel.qdb"), final)
    check_tool(program_dir, final)


def main():
    return e2e.run_main(__doc__, session, fg.SETTINGS, prefix="quorvel-e2e-keys-")


if __name__ == "__main__":
    sys.exit(main())
