#!/usr/bin/env python3
"""The game window at QT_SCALE_FACTOR=2 against the same window at scale 1, on Xvfb.

usage: hidpi_look.py PROGRAM_DIR

The same position (two moves of two local players, the last one marked) is shown at
scale 1 and at scale 2, once with the built-in skin, which carries pictures drawn for
scale 2, and once with a skin made from the scale-1 pictures only (as a third-party skin
is). At scale 2:
- the window is twice the size, and no pixel of the key colour is on screen;
- scaled down to scale 1 it matches the scale-1 window closely (the same picture);
- with the built-in skin it differs clearly from the scale-1 window doubled pixel by
  pixel in the board and the frame (drawn at the screen's pixels, not enlarged), while the
  scale-1-only skin stays close to the scale-1 window enlarged smoothly;
- the window's own pictures (the logos, the player marker) are those drawn for scale 2,
  not the scale-1 ones doubled or enlarged smoothly, with either skin;
- the window's shape is the scale-1 shape enlarged exactly: every screen pixel outside it
  shows the root window.
QVPACK in the environment names the packing tool. Screenshots are kept in
$QUORVEL_E2E_SHOTS when set.
"""
import os
import subprocess
import sys

from e2e_common import (LOCAL, Picture, check, keep_shot, run_main, settings_text,
                        start_program, stop_program, write_settings)

W, H = 566, 410
ROOT = (0, 0, 0)                  # Xvfb's root window
# Pictures of ui.dat in the game window: (name, (x, y, width, height)) at scale 1.
PICTURES = (("game's logo", (15, 369, 116, 29)), ("maker's logo", (410, 360, 140, 36)),
            ("player marker", (400, 23, 50, 49)))


def magick(*args):
    return subprocess.run(["convert", *args], check=True, capture_output=True)


def compare(a, b, fuzz):
    """Share of pixels of a and b (same size) that differ by more than fuzz per cent."""
    out = subprocess.run(["compare", "-metric", "AE", "-fuzz", "%g%%" % fuzz, a, b, "null:"],
                         capture_output=True, text=True)
    w, h = map(int, subprocess.run(["identify", "-format", "%w %h", a], capture_output=True,
                                   text=True, check=True).stdout.split())
    return float(out.stderr.split()[0]) / (w * h)


def play_and_shoot(display, program_dir, config_dir, scale, skin, work):
    write_settings(config_dir, settings_text(white_kind=LOCAL, show_marks=True, skin=skin))
    program = start_program(display, program_dir, config_dir, QT_SCALE_FACTOR=str(scale))
    try:
        wid, x0, y0, w, h = display.wait_window(W * scale, H * scale)
        display.key(wid, "Return")                       # the new-game page
        page = display.wait_window(400 * scale, 287 * scale)
        display.key(page[0], "Return")                   # OK: the game starts
        display.wait_window(400 * scale, 287 * scale, present=False)
        for col, row in ((3, 2), (2, 2)):                # black d3, white c3
            before = display.screenshot()
            display.click(x0 + (19 + 43 * col + 21) * scale, y0 + (19 + 43 * row + 21) * scale)
            display.wait_screen_change(before, "the move on %s%d" % ("abcdefgh"[col], row + 1))
        display.park_mouse()
        display.wait_still("the board after the moves")
        shot = os.path.join(work, "scale%d%s.png" % (scale, skin or "default"))
        subprocess.run(["import", "-window", "root", shot], env=display.env(), check=True)
        keep_shot(display, "hidpi_scale%d_%s" % (scale, skin or "default"))
        # The window and a rim of one logical pixel around it.
        crop = shot.replace(".png", "_window.png")
        magick(shot, "-crop", "%dx%d+%d+%d" % (w, h, x0, y0), "+repage", crop)
        rim = shot.replace(".png", "_rim.png")
        magick(shot, "-crop", "%dx%d+%d+%d" % (w + 2 * scale, h + 2 * scale, x0 - scale,
                                               y0 - scale), "+repage", rim)
        return crop, rim
    finally:
        stop_program(program)


def picture(path):
    return Picture(subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                                  capture_output=True).stdout)


def shape_mismatches(one_rim, two_rim, band=12):
    """Pixels within `band` logical pixels of the window's edge where the scale-2 window is
    drawn (not the root's black) and the scale-1 window at the same place is not, or the
    other way round; and the number of pixels looked at."""
    one, two = picture(one_rim), picture(two_rim)
    def inside(pic, x, y):
        i = (y * pic.width + x) * 3
        return pic.pixels[i:i + 3] != bytes(ROOT)
    wrong = looked = 0
    for y in range(two.height):
        for x in range(two.width):
            if min(x, y, two.width - 1 - x, two.height - 1 - y) >= 2 * band:
                continue
            looked += 1
            wrong += inside(two, x, y) != inside(one, x // 2, y // 2)
    return wrong, looked


def session(display, program_dir, config_dir):
    work = os.path.dirname(config_dir)
    qvpack = os.environ.get("QVPACK")
    check(qvpack and os.path.exists(qvpack), "QVPACK names no packing tool")
    # A skin with scale-1 pictures only, from the built-in one.
    parts = os.path.join(work, "parts")
    subprocess.run([qvpack, "extract", os.path.join(program_dir, "Data", "quorvel.dat"), parts],
                   check=True, capture_output=True)
    subprocess.run([qvpack, "skin", os.path.join(program_dir, "Skins", "OnlyOne.qsk"),
                    "--main", os.path.join(parts, "main.png"), "--popup",
                    os.path.join(parts, "popup.png"), "--title", "Only scale 1", "--line1", "a",
                    "--line2", "b", "--colors",
                    "#D4D8DC,#2E3338,#7C82A6,#6568D1,#484848,#C8CCD0,#3A8A00,#FFFFFF"],
                   check=True, capture_output=True)
    for skin, sharp in (("", True), ("OnlyOne.qsk", False)):
        one, one_rim = play_and_shoot(display, program_dir, config_dir, 1, skin, work)
        two, two_rim = play_and_shoot(display, program_dir, config_dir, 2, skin, work)
        name = skin or "the built-in skin"
        # No key colour anywhere.
        out = subprocess.run(["convert", two_rim, "-fill", "black", "+opaque", "rgb(255,0,255)",
                              "-format", "%[fx:mean]", "info:"], capture_output=True, text=True,
                             check=True)
        check(float(out.stdout) == 0.0, "%s: the key colour is on screen at scale 2" % name)
        # Scaled down, the same picture as at scale 1.
        down = two.replace(".png", "_down.png")
        magick(two, "-filter", "box", "-resize", "%dx%d!" % (W, H), down)
        close = compare(down, one, 6)
        print("%s: scale 2 scaled down differs from scale 1 in %.2f%% of pixels" % (name, 100 * close))
        check(close < 0.06, "%s: scale 2 scaled down is not the scale-1 window (%.1f%% differ)"
              % (name, 100 * close))
        # Against the scale-1 window doubled pixel by pixel and enlarged smoothly.
        doubled = one.replace(".png", "_doubled.png")
        magick(one, "-filter", "point", "-resize", "%dx%d!" % (2 * W, 2 * H), doubled)
        smooth = one.replace(".png", "_smooth.png")
        magick(one, "-filter", "triangle", "-resize", "%dx%d!" % (2 * W, 2 * H), smooth)
        from_doubled, from_smooth = compare(two, doubled, 3), compare(two, smooth, 3)
        print("%s: scale 2 differs from scale 1 doubled in %.1f%% and from scale 1 enlarged "
              "smoothly in %.1f%% of pixels" % (name, 100 * from_doubled, 100 * from_smooth))
        # The window's own pictures (ui.dat, whatever the skin): the logos and the player
        # marker drawn for scale 2, not the scale-1 pictures doubled or enlarged smoothly.
        for what, (x, y, w, h) in PICTURES:
            box = "%dx%d+%d+%d" % (2 * w, 2 * h, 2 * x, 2 * y)
            parts = []
            for whole in (two, doubled, smooth):
                part = whole.replace(".png", "_%d_%d.png" % (x, y))
                magick(whole, "-crop", box, "+repage", part)
                parts.append(part)
            differ = [compare(parts[0], other, 3) for other in parts[1:]]
            print("%s: the %s at scale 2 differs from it doubled in %.1f%% and from it enlarged "
                  "smoothly in %.1f%% of pixels" % (name, what, 100 * differ[0], 100 * differ[1]))
            check(min(differ) > 0.1, "%s: the %s at scale 2 is the scale-1 picture enlarged "
                  "(%.1f%% / %.1f%% differ)" % (name, what, 100 * differ[0], 100 * differ[1]))
        if sharp:
            check(from_doubled > 0.08 and from_smooth > 0.08,
                  "%s: scale 2 is the scale-1 window enlarged (%.1f%% / %.1f%% differ)"
                  % (name, 100 * from_doubled, 100 * from_smooth))
        # The shape: the scale-1 shape enlarged exactly.
        wrong, looked = shape_mismatches(one_rim, two_rim)
        print("%s: shape at scale 2 against the scale-1 shape enlarged: %d of %d pixels along "
              "the edge differ" % (name, wrong, looked))
        check(wrong == 0, "%s: the shape at scale 2 is not the scale-1 shape enlarged (%d "
              "pixels along the edge differ)" % (name, wrong))


def main():
    return run_main(__doc__, session, settings_text(white_kind=LOCAL), prefix="quorvel-hidpi-")


if __name__ == "__main__":
    sys.exit(main())
