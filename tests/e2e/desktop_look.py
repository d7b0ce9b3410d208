#!/usr/bin/env python3
"""What a person sees of the windows on a Wayland desktop and on X11.

The real program runs once under Weston, Debian's reference Wayland compositor (Qt's
own "wayland" platform plugin), and once on a bare X server. Weston runs as a window on
a private Xvfb display (its X11 back end with the software renderer): the program is a
true Wayland client of it, while xdotool's pointer and keys reach the program through
the compositor's window and ImageMagick's import takes what the compositor shows.

On each desktop, from screenshots:
- the skin's key colour (magenta, #FF00FF) is nowhere on screen: on the menu, the
  new-game page, the settings, help and a game in progress;
- the about box opens from the maker's logo with the keyboard focus (Enter closes it);
- Enter in the new-game page's open level list closes the list, not the page;
- after a switch to the Parchment skin nothing of the old skin stays in the game window's
  corners;
- every popup page lies inside the game window at its place (83, 62), checked against
  the popup's background picture, also after the game window was dragged by its frame
  (and, on Wayland, where the popup is drawn inside the game window, after the popup
  itself was dragged: the game window goes with it);
- on the first start the language page takes Enter: the game window follows.

Usage: desktop_look.py PROGRAM_FOLDER [wayland|x11]
Exit code 77 (skipped) with a message when Xvfb, xdotool, import, weston or Qt's
wayland plugin is missing or the compositor can't start; the X11 run goes on then.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as e2e  # noqa: E402

MAGENTA = b"\xff\x00\xff"
BACKGROUND = (0x20, 0x30, 0x40)        # the compositor's desktop colour
OUTPUT = (1200, 900)                   # the compositor's screen, smaller than the X screen
MAIN_SIZE = (566, 410)
POPUP_SIZE = (400, 287)
POPUP_AT = (83, 62)                    # the popup inside the game window (halves to even)
BT_CONFIG = (395 + 68, 180 + 12)       # centres of the game window's menu buttons
FRAME_SPOT = (379, 330)                # the game window's background, between board and buttons
POPUP_FRAME_SPOT = (200, 14)           # the popup's background above the new-game page's boxes
POPUP_OK = (275 + 54, 247 + 12)
CONFIG_SKINS = (16 + 40, 16 + 93)      # the settings' entry "Skins" (in the popup)
PARCHMENT_ITEM = (16 + 90 + 120, 16 + 26 + 110)  # the third skin of the list: Parchment
WHITE_LEVEL_BOX = (170 + 60, 182 + 11)  # the new-game page's level box of white
FRAME_BAND = 6                         # the popup's frame, as wide as its pages leave it
POINTER = (40, 40)                     # the corner the parked pointer covers
LOGO = (410 + 70, 360 + 18)            # the maker's logo in the game window
ABOUT_SIZE = (339, 251)                # the about box (on X11, without a frame)

Failure = e2e.Failure
check = e2e.check


class SkipRun(Exception):
    pass


# ---- pictures ------------------------------------------------------------------------

def read_ppm(data):
    return e2e.Picture(data)


def still(desktop, what, seconds=30):
    """The desktop's screenshot once whatever was drawing has drawn."""
    return e2e.wait_still(desktop.shot, "%s: %s" % (desktop.name, what), seconds)


def skin_picture(program_dir, name, work, skin=None):
    """The picture `name` of the built-in skin (or of the shipped skin file `skin`) as a
    Picture (with its magenta)."""
    qvpack = os.environ.get("QVPACK")
    check(qvpack and os.path.exists(qvpack), "QVPACK names no packing tool")
    out = os.path.join(work, "pictures-" + (skin or "built-in"))
    if not os.path.isdir(out):
        pack = os.path.join(program_dir, "Skins", skin) if skin else \
            os.path.join(program_dir, "Data", "quorvel.dat")
        subprocess.run([qvpack, "extract", pack, out], check=True, capture_output=True)
    png = os.path.join(out, name + ".png")
    check(os.path.exists(png), "no picture %s in the skin %s" % (name, skin or "built in"))
    ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    return read_ppm(ppm)


def pixel(picture, x, y):
    i = (y * picture.width + x) * 3
    return picture.pixels[i:i + 3]


def opaque_box(picture):
    """(left, top, width, height) of the picture's pixels that are not the key colour."""
    xs, ys = [], []
    for y in range(picture.height):
        for x in range(picture.width):
            if pixel(picture, x, y) != MAGENTA:
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def magenta_pixels(shot):
    """Where the screenshot holds exactly the key colour."""
    found, start = [], 0
    while True:
        i = shot.pixels.find(MAGENTA, start)
        if i < 0:
            return found
        if i % 3 == 0:
            found.append(((i // 3) % shot.width, (i // 3) // shot.width))
            if len(found) > 20:
                return found
        start = i + 1


def match_share(shot, picture, left, top, band=None):
    """The share of the picture's pixels (outside its key colour) that the screenshot
    shows unchanged at (left, top): of every third pixel, or with `band`, of every pixel
    within that many pixels of the picture's edge (a window's frame, which its pages
    leave alone)."""
    same = total = 0
    for y in range(picture.height):
        edge_row = band is not None and (y < band or y >= picture.height - band)
        for x in range(picture.width):
            if band is None:
                if y % 3 or x % 3:
                    continue
            elif not edge_row and band <= x < picture.width - band:
                continue
            want = pixel(picture, x, y)
            if want == MAGENTA:
                continue
            sx, sy = left + x, top + y
            if not (0 <= sx < shot.width and 0 <= sy < shot.height):
                continue
            total += 1
            if pixel(shot, sx, sy) == want:
                same += 1
    return same / total if total else 0.0


# ---- the two desktops ----------------------------------------------------------------

class X11Desktop:
    """The program on a bare X server: windows are found by xdotool."""
    name = "x11"

    def __init__(self):
        self.x = e2e.Display()

    def env(self):
        return self.x.env()

    def close(self):
        self.x.close()

    def shot(self):
        return self.x.screenshot()

    def keep(self, name):
        e2e.keep_shot(self.x, "x11-" + name)

    def move(self, x, y):
        self.x.xdotool("mousemove", "--sync", x, y)

    def xdo(self, *args):
        return self.x.xdotool(*args)

    def key(self, name, size=None):
        if size:
            win = self.x.window_of_size(*size)
        else:
            win = self.x.window_of_size(*POPUP_SIZE) or self.x.window_of_size(*MAIN_SIZE)
        check(win is not None, "no window to type into")
        self.x.key(win[0], name)

    def main_origin(self, seconds=90):
        win = self.x.wait_window(*MAIN_SIZE, seconds)
        return win[1], win[2]

    def wait_main_gone(self, seconds):
        self.x.wait_window(*MAIN_SIZE, seconds, present=False)

    def wait_dialog(self, origin, present, seconds=30):
        try:
            self.x.wait_window(*ABOUT_SIZE, seconds, present=present)
        except Failure:
            raise Failure("x11: the about box %s" % ("never showed" if present else "stayed"))

    def park(self):
        self.x.park_mouse()


class WaylandDesktop:
    """Weston as a window on a private Xvfb; the program is a Wayland client of it."""
    name = "wayland"

    def __init__(self):
        for tool in ("weston",):
            if shutil.which(tool) is None:
                raise SkipRun("%s is not installed" % tool)
        self.x = e2e.Display()
        self.runtime = tempfile.mkdtemp(prefix="quorvel-wayland-")
        os.chmod(self.runtime, 0o700)
        ini = os.path.join(self.runtime, "weston.ini")
        with open(ini, "w") as f:
            f.write("[core]\nidle-time=0\n"
                    "[shell]\npanel-position=none\nlocking=false\nanimation=none\n"
                    "close-animation=none\nstartup-animation=none\nfocus-animation=none\n"
                    "background-color=0xff%02x%02x%02x\n" % BACKGROUND)
        self.socket = "quorvel-%d" % os.getpid()
        self.log = open(os.path.join(self.runtime, "weston.log"), "w")
        self.proc = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman",
             "--width=%d" % OUTPUT[0], "--height=%d" % OUTPUT[1],
             "--socket=" + self.socket, "--config=" + ini],
            env=dict(self.x.env(), XDG_RUNTIME_DIR=self.runtime),
            stdout=self.log, stderr=subprocess.STDOUT)
        self.window = None

        def started():
            if self.proc.poll() is not None:
                raise Failure("weston ended")
            win = self.x.window_of_size(*OUTPUT)
            return win and os.path.exists(os.path.join(self.runtime, self.socket)) and win[0]
        try:
            self.window = e2e.wait_until(started, "weston's window", 20)
            # The desktop is ready when its background is drawn.
            e2e.wait_until(lambda: tuple(pixel(self.shot(), OUTPUT[0] - 100, 100)) == BACKGROUND,
                           "weston's desktop", 20)
        except Failure:
            log = self.weston_log()
            self.close()
            raise SkipRun("weston did not start on the test display (its log: %s)" % log)
        # The X keyboard focus stays on weston's window for good: left to follow the
        # pointer, it would leave with every park, and weston, given it back, restores the
        # focus it had before, even over a window mapped meanwhile.
        self.x.xdotool("windowfocus", "--sync", self.window)
        self.park()

    def weston_log(self):
        try:
            with open(os.path.join(self.runtime, "weston.log"), errors="replace") as f:
                return f.read()[-1500:]
        except OSError:
            return ""

    def env(self):
        e = dict(os.environ)
        e.pop("DISPLAY", None)
        e.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket,
                 QT_QPA_PLATFORM="wayland")
        return e

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
        self.x.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def shot(self):
        ppm = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"],
                             env=self.x.env(), capture_output=True, check=True).stdout
        return read_ppm(ppm)

    def keep(self, name):
        folder = os.environ.get("QUORVEL_E2E_SHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            subprocess.run(["import", "-window", self.window, os.path.join(folder, "wayland-" + name + ".png")],
                           env=self.x.env())

    def move(self, x, y):
        self.x.xdotool("mousemove", "--sync", "--window", self.window, x, y)

    def xdo(self, *args):
        return self.x.xdotool(*args)

    def key(self, name, size=None):
        # Keys go where the compositor's keyboard focus is: the test never picks a window.
        self.x.key(self.window, name)

    def main_box(self, shot):
        """The box of everything on the desktop that is not its background."""
        bg = bytes(BACKGROUND)
        row_bg = bg * shot.width
        top = bottom = None
        left, right = shot.width, -1
        for y in range(shot.height):
            row = shot.pixels[y * shot.width * 3:(y + 1) * shot.width * 3]
            if y >= shot.height - POINTER[1]:
                row = row[:(shot.width - POINTER[0]) * 3] + row_bg[(shot.width - POINTER[0]) * 3:]
            if y < POINTER[1]:
                # Until weston hears the first motion its pointer stays in the top left
                # corner, where no window of the test is placed.
                row = row_bg[:POINTER[0] * 3] + row[POINTER[0] * 3:]
            if row == row_bg:
                continue
            top = y if top is None else top
            bottom = y
            for x in range(0, left):
                if row[x * 3:x * 3 + 3] != bg:
                    left = x
                    break
            for x in range(shot.width - 1, right, -1):
                if row[x * 3:x * 3 + 3] != bg:
                    right = x
                    break
        if top is None:
            return None
        return left, top, right - left + 1, bottom - top + 1

    def main_origin(self, seconds=90):
        """Where the game window's picture begins: from the box of what the desktop shows
        and the box of the picture's opaque pixels (its cut-away edges show nothing)."""
        left, top, width, height = self.opaque
        last = [None]

        def at_rest():
            # The window's place counts once two looks in a row find it there.
            self.park()
            box = self.main_box(self.shot())
            settled = box and box[2] == width and box[3] == height and box == last[0]
            last[0] = box
            return settled and (box[0] - left, box[1] - top)
        try:
            return e2e.wait_until(at_rest, "the game window on the desktop", seconds, step=0.2)
        except Failure:
            self.keep("no-game-window")
            raise Failure("no game window on the desktop (what shows: %s)" % (last[0],))

    def wait_main_gone(self, seconds):
        e2e.wait_until(lambda: self.main_box(self.shot()) is None, "the game window to close", seconds)

    def wait_dialog(self, origin, present, seconds=30):
        """Until a window besides the game window shows (or none does): the desktop's box
        then differs from the game window's own."""
        left, top, width, height = self.opaque
        alone = (origin[0] + left, origin[1] + top, width, height)

        def shown():
            self.park()
            return (self.main_box(self.shot()) != alone) == present
        try:
            e2e.wait_until(shown, "wayland: the about box to " + ("show" if present else "close"), seconds)
        except Failure:
            self.keep("dialog-" + ("missing" if present else "stayed"))
            raise

    def park(self):
        # Off the windows and out of the screen's box checks: weston draws its pointer
        # into the screen, so it goes to the desktop's last corner, which main_box leaves out.
        # Weston's X11 back end moves its pointer by the differences between X motions and
        # learns where it is only when the X pointer enters its window. The X pointer starts
        # inside that window, so until it has left once, weston's pointer is somewhere else
        # than the X one and clicks land beside their targets. So the pointer leaves the
        # window (the X screen is larger) and comes back to the corner.
        self.move(OUTPUT[0] + 20, OUTPUT[1] + 20)
        self.move(OUTPUT[0] - 1, OUTPUT[1] - 1)


# ---- the checks ----------------------------------------------------------------------

class Session:
    def __init__(self, desktop, program_dir, config_dir, work):
        self.d = desktop
        self.program_dir = program_dir
        self.config_dir = config_dir
        self.work = work
        self.popup = skin_picture(program_dir, "popup", work)
        self.main = skin_picture(program_dir, "main", work)
        desktop.opaque = opaque_box(self.main)

    def start(self):
        log = open(e2e.program_log(self.config_dir), "w")
        try:
            return subprocess.Popen([os.path.join(self.program_dir, "quorvel")], cwd=self.program_dir,
                                    env=dict(self.d.env(), XDG_CONFIG_HOME=self.config_dir,
                                             XDG_DATA_HOME=os.path.join(self.config_dir, "data"),
                                             SDL_AUDIODRIVER="dummy"),
                                    stdout=log, stderr=subprocess.STDOUT)
        finally:
            log.close()

    def click(self, origin, spot):
        self.d.move(origin[0] + spot[0], origin[1] + spot[1])
        self.d.xdo("click", 1)

    def click_and_settle(self, origin, spot, what):
        """A click that changes the screen: once it has changed and is at rest."""
        self.d.park()
        before = still(self.d, what + ": before").pixels
        self.click(origin, spot)
        self.d.park()
        e2e.wait_until(lambda: self.d.shot().pixels != before, "%s: %s" % (self.d.name, what))
        return still(self.d, what)

    def key_and_settle(self, name, what):
        """A key that changes the screen: once it has changed and is at rest."""
        self.d.park()
        before = still(self.d, what + ": before").pixels
        self.d.key(name)
        e2e.wait_until(lambda: self.d.shot().pixels != before, "%s: %s" % (self.d.name, what))
        return still(self.d, what)

    def drag(self, start, by):
        """Presses at `start`, moves by `by` in steps and lets go (desktop coordinates)."""
        # Each move waits until the pointer is there (the X server hands the program its
        # events in their order); the callers wait for the window at its new place.
        self.d.move(*start)
        self.d.xdo("mousedown", 1)
        steps = 10
        for i in range(1, steps + 1):
            self.d.move(start[0] + by[0] * i // steps, start[1] + by[1] * i // steps)
        self.d.xdo("mouseup", 1)

    def no_magenta(self, what):
        self.d.park()
        shot = still(self.d, what + " at rest")
        self.d.keep(what)
        found = magenta_pixels(shot)
        check(not found, "%s, %s: the key colour is drawn at %s" % (self.d.name, what, found[:5]))
        return shot

    def popup_in_place(self, origin, what, seconds=30):
        """The popup shows inside the game window at its place."""
        want = (origin[0] + POPUP_AT[0], origin[1] + POPUP_AT[1])
        share = [0.0]

        def in_place():
            self.d.park()
            shot = self.d.shot()
            share[0] = match_share(shot, self.popup, *want, band=FRAME_BAND)
            return share[0] > 0.8 and shot
        try:
            shot = e2e.wait_until(in_place, "the popup in place", seconds, step=0.3)
        except Failure:
            self.d.keep(what + "-misplaced")
            raise Failure("%s, %s: the popup is not at %s in the game window (%.0f%% of its picture there)"
                          % (self.d.name, what, POPUP_AT, share[0] * 100))
        found = magenta_pixels(shot)
        check(not found, "%s, %s: the key colour is drawn at %s" % (self.d.name, what, found[:5]))
        self.d.keep(what)

    def popup_closed(self, origin, what, seconds=30):
        want = (origin[0] + POPUP_AT[0], origin[1] + POPUP_AT[1])

        def closed():
            self.d.park()
            return match_share(self.d.shot(), self.popup, *want, band=FRAME_BAND) < 0.5
        e2e.wait_until(closed, "%s, %s: the popup to close" % (self.d.name, what), seconds, step=0.3)

    def old_skin_gone(self, origin, skin, corner=24):
        """Every pixel in the game window's corners that the skin leaves out shows the
        desktop."""
        picture = skin_picture(self.program_dir, "main", self.work, skin)
        self.d.park()
        left = []
        def clean():
            shot = self.d.shot()
            left[:] = []
            for cx in (0, MAIN_SIZE[0] - corner):
                for cy in (0, MAIN_SIZE[1] - corner):
                    for y in range(cy, cy + corner):
                        for x in range(cx, cx + corner):
                            if tuple(pixel(picture, x, y)) == (255, 0, 255) and \
                                    tuple(pixel(shot, origin[0] + x, origin[1] + y)) != BACKGROUND:
                                left.append((x, y))
            return not left
        try:
            e2e.wait_until(clean, "the old skin gone from the corners", 10)
        except Failure:
            self.d.keep("old-skin-left")
            raise Failure("%s: the old skin is still drawn in the corners, at %s"
                          % (self.d.name, left[:6]))

    def game_window_at(self, origin):
        share = match_share(self.d.shot(), self.main, *origin)
        check(share > 0.25, "%s: the game window's picture is not at %s (%.0f%%)"
              % (self.d.name, origin, share * 100))


def pages_and_drags(s):
    """Menu, new-game page, settings, help, drags, a game in progress."""
    program = s.start()
    try:
        origin = s.d.main_origin()
        still(s.d, "the menu at rest")
        s.game_window_at(origin)
        s.no_magenta("menu")

        # The maker's logo: the about box, a window of its own, has the keyboard; Enter
        # closes it and the game window has the keyboard again.
        s.click(origin, LOGO)
        s.d.wait_dialog(origin, True)
        s.no_magenta("about")
        s.d.key("Return", ABOUT_SIZE)
        s.d.wait_dialog(origin, False)

        # Enter: the new-game page. Enter in its open level list closes only the list;
        # Escape then closes the page.
        s.d.key("Return")
        s.popup_in_place(origin, "new-game")
        s.click_and_settle((origin[0] + POPUP_AT[0], origin[1] + POPUP_AT[1]), WHITE_LEVEL_BOX,
                           "the level list open")
        s.key_and_settle("Return", "the level list closed")
        s.popup_in_place(origin, "new-game after Enter in the level list", seconds=3)
        s.d.key("Escape")
        s.popup_closed(origin, "new-game closed")

        # The settings from their button.
        s.click(origin, BT_CONFIG)
        s.popup_in_place(origin, "settings")
        s.d.key("Escape")
        s.popup_closed(origin, "settings closed")

        # Help from F1, when this build has it.
        if os.path.exists(os.path.join(s.program_dir, "help")):
            s.d.key("F1")
            s.popup_in_place(origin, "help", seconds=60)
            s.d.key("Escape")
            s.popup_closed(origin, "help closed")

        # Drag the game window by its frame: the pages open at their place over it.
        start = (origin[0] + FRAME_SPOT[0], origin[1] + FRAME_SPOT[1])
        s.drag(start, (-150, 90))
        moved = s.d.main_origin(30)
        check(moved != origin, "%s: the game window did not move when dragged" % s.d.name)
        check(abs(moved[0] - origin[0] + 150) <= 2 and abs(moved[1] - origin[1] - 90) <= 2,
              "%s: the game window moved from %s to %s, not by (-150, 90)" % (s.d.name, origin, moved))
        origin = moved
        s.no_magenta("menu-dragged")
        s.d.key("Return")
        s.popup_in_place(origin, "new-game-dragged")

        if s.d.name == "wayland":
            # The popup drawn inside the game window: dragging it takes the window along.
            start = (origin[0] + POPUP_AT[0] + POPUP_FRAME_SPOT[0], origin[1] + POPUP_AT[1] + POPUP_FRAME_SPOT[1])
            s.drag(start, (120, -60))
            moved = s.d.main_origin(30)
            check(abs(moved[0] - origin[0] - 120) <= 2 and abs(moved[1] - origin[1] + 60) <= 2,
                  "wayland: dragging the popup moved the game window from %s to %s" % (origin, moved))
            origin = moved
            s.popup_in_place(origin, "new-game-popup-dragged")

        # OK: a game against the computer; its page without a popup.
        s.click((origin[0] + POPUP_AT[0], origin[1] + POPUP_AT[1]), POPUP_OK)
        s.popup_closed(origin, "new-game confirmed")
        still(s.d, "the game at rest")
        s.no_magenta("game")
        s.game_window_at(origin)

        # Settings during the game; another skin from its list takes effect at once, and
        # where its outline is smaller nothing of the old skin stays. Escape leaves the
        # game and the program.
        s.d.key("F4")
        s.popup_in_place(origin, "settings-in-game")
        pop = (origin[0] + POPUP_AT[0], origin[1] + POPUP_AT[1])
        s.click_and_settle(pop, CONFIG_SKINS, "the skin list")
        s.click_and_settle(pop, PARCHMENT_ITEM, "the other skin")
        s.d.key("Escape")
        s.popup_closed(origin, "settings-in-game closed")
        if s.d.name == "wayland":   # (an X server cuts the window to its outline)
            s.old_skin_gone(origin, "Parchment.qsk")
        s.d.key("Escape")
        s.d.wait_main_gone(45)
        program.wait(15)
    finally:
        e2e.stop_program(program)


def first_start(s):
    """No language chosen yet: the language page takes Enter and the game window follows."""
    settings = e2e.settings_text(language="")
    e2e.write_settings(s.config_dir, settings)
    empty = s.d.shot()
    program = s.start()
    try:
        # The language page alone: a window of its own wherever the desktop puts it.
        e2e.wait_until(lambda: s.d.shot().pixels != empty.pixels, "%s: the language page" % s.d.name)
        s.no_magenta("language")
        s.d.key("Return")
        origin = s.d.main_origin(90)
        s.no_magenta("after-language")
        s.d.key("Escape")
        s.d.wait_main_gone(45)
        program.wait(15)
    finally:
        e2e.stop_program(program)
    with open(e2e.settings_file(s.config_dir), encoding="utf-8") as f:
        check("Language=sz:" in f.read(), "no language stored after the first start")
    return origin


def run(desktop_kind, source):
    with tempfile.TemporaryDirectory(prefix="quorvel-look-") as tmp:
        program_dir = os.path.join(tmp, "quorvel")
        shutil.copytree(source, program_dir, symlinks=True)
        config_dir = os.path.join(tmp, "config")
        e2e.write_settings(config_dir, e2e.settings_text())
        try:
            desktop = WaylandDesktop() if desktop_kind == "wayland" else X11Desktop()
        except SkipRun as e:
            print("skipped (%s): %s" % (desktop_kind, e))
            return e2e.SKIP
        try:
            s = Session(desktop, program_dir, config_dir, tmp)
            pages_and_drags(s)
            first_start(s)
        except Failure as e:
            print("FAILED (%s): %s" % (desktop_kind, e))
            try:
                with open(e2e.program_log(config_dir), errors="replace") as f:
                    print("program output:\n" + f.read()[-3000:])
            except OSError:
                pass
            return 1
        finally:
            desktop.close()
    print("passed (%s)" % desktop_kind)
    return 0


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed" % tool)
            return e2e.SKIP
    kinds = [sys.argv[2]] if len(sys.argv) == 3 else ["x11", "wayland"]
    results = [run(kind, sys.argv[1]) for kind in kinds]
    if 1 in results:
        return 1
    if all(r == e2e.SKIP for r in results):
        return e2e.SKIP
    return 0


if __name__ == "__main__":
    sys.exit(main())
