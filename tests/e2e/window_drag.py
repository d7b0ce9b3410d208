#!/usr/bin/env python3
"""Dragging the frameless windows on a virtual X display with a window manager.

A quick click (button down and up at once, well within 20 ms, as a touchpad tap) on the game window's
logo and on the popup's background must leave the window where it is, also when the
pointer moves afterwards with no button held; a real drag (the button held while the
pointer moves) moves the window by the pointer's way, through the window manager, and
the window stays where the button went up. Skipped without openbox: without a window
manager the program follows the pointer itself.

Usage: window_drag.py PROGRAM_FOLDER      (exit code 77: Xvfb, xdotool or openbox missing)
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as e2e  # noqa: E402  the display, the settings, the frame of main()
import full_game as fg  # noqa: E402  the game window's buttons

QUORVEL_LOGO = (15 + 58, 369 + 14)   # the game's logo in the game window: no button
POPUP_BACKGROUND = (200, 6)          # the popup's top edge, above its pages' controls
POPUP_SIZE = (400, 287)


def place(display, wid):
    out = display.xdotool("getwindowgeometry", "--shell", wid)
    g = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(g["X"]), int(g["Y"])


def settle(display, wid):
    """The window's place once it has stayed put for a while."""
    last, since = place(display, wid), time.time()
    while time.time() - since < 0.6:
        time.sleep(0.1)
        now = place(display, wid)
        if now != last:
            last, since = now, time.time()
    return last


def press_at(display, wid, spot):
    """The window's place, once the pointer is at `spot` in it and the button is down."""
    x, y = place(display, wid)
    display.xdotool("mousemove", "--sync", x + spot[0], y + spot[1])
    time.sleep(0.2)
    display.xdotool("mousedown", 1)
    return x, y


def quick_click_keeps_the_window(display, wid, spot, what):
    x, y = place(display, wid)
    display.xdotool("mousemove", "--sync", x + spot[0], y + spot[1])
    time.sleep(0.2)
    # Down and up in one run of xdotool, with nothing between them: the button is up
    # again before the program has handled the press, as after a touchpad tap.
    display.xdotool("mousedown", 1, "mouseup", 1)
    time.sleep(0.3)
    for step in range(1, 6):     # the pointer goes on with no button held
        display.xdotool("mousemove", x + spot[0] + 20 * step, y + spot[1] + 15 * step)
        time.sleep(0.05)
    after = settle(display, wid)
    e2e.check(after == (x, y), "%s: a quick click left the window following the pointer "
              "(%d,%d -> %d,%d)" % (what, x, y, after[0], after[1]))


def drag_moves_the_window(display, wid, spot, what):
    x, y = press_at(display, wid, spot)
    time.sleep(0.1)
    for step in range(1, 11):
        display.xdotool("mousemove", x + spot[0] + 6 * step, y + spot[1] + 4 * step)
        time.sleep(0.03)
    time.sleep(0.2)
    display.xdotool("mouseup", 1)
    after = settle(display, wid)
    # (Within a step of the pointer: the window manager takes over on the way.)
    e2e.check(abs(after[0] - (x + 60)) <= 8 and abs(after[1] - (y + 40)) <= 6,
              "%s: a drag by (60,40) moved the window from %d,%d to %d,%d"
              % (what, x, y, after[0], after[1]))
    # The next move without a button leaves it there.
    display.xdotool("mousemove", after[0] + spot[0] + 50, after[1] + spot[1] + 50)
    e2e.check(settle(display, wid) == after, "%s: the window follows after the drag" % what)


def run(display, program_dir, config_dir):
    wm = subprocess.Popen(["openbox"], env=display.env(), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    program = None
    try:
        time.sleep(1.0)
        program = e2e.start_program(display, program_dir, config_dir)
        main = display.wait_window(566, 410, 30)
        time.sleep(0.5)
        settle(display, main[0])
        for attempt in range(3):   # the window manager may still be mapping it
            quick_click_keeps_the_window(display, main[0], QUORVEL_LOGO, "game window")
        drag_moves_the_window(display, main[0], QUORVEL_LOGO, "game window")

        x, y = place(display, main[0])
        display.click(x + fg.BT_NEW_GAME[0], y + fg.BT_NEW_GAME[1])
        popup = display.wait_window(*POPUP_SIZE, 10)
        settle(display, popup[0])
        for attempt in range(3):
            quick_click_keeps_the_window(display, popup[0], POPUP_BACKGROUND, "popup")
        drag_moves_the_window(display, popup[0], POPUP_BACKGROUND, "popup")
    finally:
        if program is not None:
            e2e.stop_program(program)
        wm.terminate()
        wm.wait()


if __name__ == "__main__":
    if shutil.which("openbox") is None:
        print("skipped: openbox (a window manager) is not installed")
        sys.exit(e2e.SKIP)
    sys.exit(e2e.run_main(__doc__, run, e2e.settings_text(), prefix="quorvel-e2e-drag-"))
