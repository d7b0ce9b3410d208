"""What the scripts that drive the real program share.

The settings file a script starts the program with, the virtual X display it drives the
program on (Xvfb, xdotool, ImageMagick's import), the program's start and end, and the
frame of a script's main(): the program folder copied to a temporary folder, the
settings written, a display started, the failure reported with what the display and the
program showed then.
"""
import fcntl
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77                               # exit code: a tool the script needs is missing

LOCAL, COMPUTER, REMOTE = 0, 1, 2       # the kinds of player
SAVE_NEVER, SAVE_THIS, SAVE_ALWAYS = 0, 1, 2   # the save choice on the result page


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


def wait_until(condition, what, seconds=30, step=0.05):
    """Asks condition() again and again until it returns something true, and returns that.
    The time limit guards against a program that hangs and is far above what anything
    takes, even on a loaded machine: it is never a measurement. On a time-out the Failure
    says what was awaited."""
    end = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure("timed out after %g s waiting for %s" % (seconds, what))
        time.sleep(step)


def wait_still(shoot, what, seconds=30):
    """The picture shoot() takes once two in a row are alike: whatever was drawing has
    drawn."""
    last = [shoot().pixels]

    def same():
        shot = shoot()
        if shot.pixels == last[0]:
            return shot
        last[0] = shot.pixels
        return None
    return wait_until(same, what, seconds, step=0.1)


# ---- the settings --------------------------------------------------------------------

def settings_text(black_name="Player 1", white_name="Player 2", black_kind=LOCAL,
                  white_kind=COMPUTER, black_level=0, white_level=0, ai_module="quorvel.qai",
                  language="English", first_run=False, save_game=SAVE_NEVER, animation_speed=0,
                  sound_volume=0, skin="", auto_lookup=False, show_marks=False,
                  lookup_timeout=1000):
    """The user's quorvel.ini with every value of its main block: with one missing, all of
    it falls back to the defaults, the language included. Animation speed 0 turns discs
    over at once; the lookup timeout is in milliseconds."""
    def sz(text):
        return "sz:" + text

    def dword(number):
        return "dword:%08x" % int(number)

    values = [("PW_Name", sz(white_name)),
              ("PB_Name", sz(black_name)),
              ("Language", sz(language)),
              ("PW_Type", dword(white_kind)),
              ("PB_Type", dword(black_kind)),
              ("PW_AILevel", dword(white_level)),
              ("PB_AILevel", dword(black_level)),
              ("AILibName", sz(ai_module)),
              ("Background%20Index", dword(0)),
              ("Disk%20Index", dword(0)),
              ("Background%20Custom%20Color", dword(0)),
              ("Startup%20Type", dword(0)),
              ("Animation%20Speed", dword(animation_speed)),
              ("Sound%20Volume", dword(sound_volume)),
              ("Custom%20TCP%20Port", dword(0)),
              ("First%20Run", dword(first_run)),
              ("TCP%20Port", dword(32150)),
              ("Save%20Game", dword(save_game)),
              ("BPP", dword(0)),
              ("Skin", sz(skin)),
              ("Auto%20Lookup", dword(auto_lookup)),
              ("Show%20Marks", dword(show_marks)),
              ("Lookup%20Timeout", dword(lookup_timeout))]
    return "[Quorvel]\n" + "".join("%s=%s\n" % value for value in values)


def settings_file(config_dir):
    """Where the program keeps its settings when XDG_CONFIG_HOME is config_dir."""
    return os.path.join(config_dir, "Quorvel", "quorvel.ini")


def write_settings(config_dir, text):
    path = settings_file(config_dir)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


# ---- the virtual display -------------------------------------------------------------

def _display_free(number):
    """No X server holds display `number` on this machine: neither its lock file nor its
    socket file exists (a file left by a server that was killed keeps the number taken;
    there are numbers enough)."""
    return not (os.path.exists("/tmp/.X%d-lock" % number) or
                os.path.exists("/tmp/.X11-unix/X%d" % number))


def _start_xvfb(number, size):
    """Xvfb on display `number`, once it listens (it writes its number to -displayfd
    then); None when it could not take the number."""
    read, write = os.pipe()
    proc = subprocess.Popen(["Xvfb", ":%d" % number, "-displayfd", str(write),
                             "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"],
                            pass_fds=[write], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write)
    told = b""
    try:
        while not told.endswith(b"\n"):
            ready, _, _ = select.select([read], [], [], 10)
            chunk = os.read(read, 16) if ready else b""
            if not chunk:
                break
            told += chunk
    finally:
        os.close(read)
    if told.strip() != str(number).encode() or proc.poll() is not None:
        proc.kill()
        proc.wait()
        return None
    return proc


class Display:
    """Xvfb on a free display number, with xdotool and ImageMagick's import."""

    def __init__(self, size="1280x1024"):
        # The display number is chosen under a lock that every test shares, by the X
        # servers' lock files in /tmp, and the server is started on that number
        # explicitly. Xvfb's own choice (-displayfd without a number) only tries to
        # listen: in another network namespace (another test run, a host of a network
        # test) the abstract socket of a taken number is free, so a second server took
        # the number and replaced the first one's socket file, and a program in another
        # namespace then reached the wrong server or none.
        with open(os.path.join(tempfile.gettempdir(), "quorvel-e2e-displays.lock"), "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            for number in range(1, 500):
                if not _display_free(number):
                    continue
                proc = _start_xvfb(number, size)
                if proc:
                    break
            else:
                raise Failure("Xvfb did not start on any free display")
        self.proc, self.name = proc, ":%d" % number
        # The server has told its number once it listens; a probe makes sure it answers.
        # (-noreset keeps it from restarting when this probe, its last client, leaves.)
        wait_until(lambda: subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env(),
                                          capture_output=True).returncode == 0,
                   "Xvfb on %s to answer" % self.name, seconds=10)

    def env(self):
        e = dict(os.environ)
        e["DISPLAY"] = self.name
        # The test run as a whole uses the offscreen platform; this program must show
        # real windows on the virtual display.
        e["QT_QPA_PLATFORM"] = "xcb"
        return e

    def xdotool(self, *args):
        out = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env(),
                             capture_output=True, text=True)
        return out.stdout

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", 1)

    def key(self, window, name):
        """A real key press in window: the keyboard focus moves there first."""
        self.xdotool("windowfocus", "--sync", window)
        wait_until(lambda: self.xdotool("getwindowfocus").strip() == str(window),
                   "the keyboard focus in window %s" % window, seconds=10)
        self.xdotool("key", name)

    def park_mouse(self):
        self.xdotool("mousemove", 1270, 1010)

    def windows(self):
        """(id, x, y, w, h) of every visible window."""
        ids = self.xdotool("search", "--onlyvisible", "--name", "").split()
        result = []
        for wid in ids:
            out = self.xdotool("getwindowgeometry", "--shell", wid)
            g = dict(line.split("=", 1) for line in out.split() if "=" in line)
            try:
                result.append((wid, int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])))
            except KeyError:
                pass
        return result

    def window_of_size(self, w, h):
        for win in self.windows():
            if win[3] == w and win[4] == h:
                return win
        return None

    def wait_window(self, w, h, seconds=30, present=True):
        """The visible window of w x h once it shows at rest (or True once none is left):
        a window is placed after it is mapped (centred over its owner or on the screen), so
        its place counts once two looks in a row find it there."""
        if present:
            return wait_until(self._settled(lambda: self.window_of_size(w, h)),
                              "a %dx%d window to show" % (w, h), seconds)
        return wait_until(lambda: self.window_of_size(w, h) is None,
                          "the %dx%d window to close" % (w, h), seconds)

    def wait_titled(self, size, title, seconds=30):
        """The visible window of size (w, h) once it shows with that title."""
        def titled():
            win = self.window_of_size(*size)
            return win if win is not None and self.title(win[0]) == title else None
        return wait_until(self._settled(titled),
                          "a %dx%d window titled %r" % (size[0], size[1], title), seconds)

    @staticmethod
    def _settled(find):
        """A test for wait_until: what find() returns once two calls in a row agree."""
        last = [None]

        def same():
            win = find()
            if win is not None and win == last[0]:
                return win
            last[0] = win
            return None
        return same

    def wait_screen_change(self, before, what, seconds=30):
        """The screenshot once anything differs from the screenshot before."""
        return wait_until(lambda: (lambda shot: shot if shot.pixels != before.pixels else None)(
            self.screenshot()), what, seconds)

    def wait_change(self, before, region, what, seconds=30):
        """The screenshot once the mean colour at region (x, y) differs from that of the
        screenshot before: what a click or key leads to has been drawn."""
        x, y = region
        old = before.mean(x, y)
        return wait_until(lambda: (lambda shot: shot if shot.mean(x, y) != old else None)(self.screenshot()),
                          what, seconds)

    def wait_still(self, what, seconds=30):
        """The screenshot once two in a row are alike: whatever was drawing has drawn."""
        return wait_still(self.screenshot, what, seconds)

    def title(self, wid):
        return self.xdotool("getwindowname", wid).strip()

    def screenshot(self):
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env(),
                             capture_output=True, check=True).stdout
        return Picture(ppm)

    def close(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()


class Picture:
    """A binary PPM (P6, 8 bits) as ImageMagick writes it."""

    def __init__(self, data):
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        check(fields[0] == b"P6" and fields[3] == b"255", "unexpected screenshot format")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

    def mean(self, cx, cy, r=4):
        total = [0, 0, 0]
        n = 0
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                i = (y * self.width + x) * 3
                for c in range(3):
                    total[c] += self.pixels[i + c]
                n += 1
        return tuple(t / n for t in total)


def keep_shot(display, name):
    """Keeps a screenshot in $QUORVEL_E2E_SHOTS, when set, for a person to look at."""
    folder = os.environ.get("QUORVEL_E2E_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-window", "root",
                        os.path.join(folder, name + ".png")], env=display.env())


# ---- the program ---------------------------------------------------------------------

def program_log(config_dir):
    return os.path.join(config_dir, "program.log")


def start_program(display, program_dir, config_dir, **env):
    """The program from its folder on the display, with its settings under config_dir and
    its output in program_log(config_dir); env adds to its environment."""
    log = open(program_log(config_dir), "w")
    # The per-user data folder (the unfinished game, the desktop's file types) is the
    # test's own too, kept beside the settings from one start to the next.
    environment = dict(display.env(), XDG_CONFIG_HOME=config_dir, SDL_AUDIODRIVER="dummy",
                       XDG_DATA_HOME=os.path.join(config_dir, "data"))
    environment.update(env)
    try:
        return subprocess.Popen([os.path.join(program_dir, "quorvel")], cwd=program_dir,
                                env=environment, stdout=log, stderr=subprocess.STDOUT)
    finally:
        log.close()    # the program holds its own copy


def stop_program(program):
    """Ends the program if it is still running (after a failure)."""
    if program.poll() is None:
        program.kill()
        program.wait()


def run_main(doc, session, settings, prefix="quorvel-e2e-", needs=None):
    """main() of a script that drives one copy of the program on one display.

    The one argument is the program folder. It is copied to a temporary folder (without
    an archive of saved games left in it), `settings` is written as the user's
    quorvel.ini, a Display is started and session(display, program_dir, config_dir) runs
    the program and checks it, raising Failure. A failure is printed with the windows on
    the display then and the end of the program's output.

    Returns the exit code: 0 passed, 1 failed, 2 usage, SKIP when Xvfb, xdotool or
    import is missing or the program folder lacks the file `needs` names.
    """
    if len(sys.argv) != 2:
        print(doc)
        return 2
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed" % tool)
            return SKIP
    source = sys.argv[1]
    if needs and not os.path.exists(os.path.join(source, needs)):
        print("skipped: no %s in %s" % (needs, source))
        return SKIP
    if not os.path.exists(os.path.join(source, "quorvel")):
        print("no program in " + source)
        return 1
    with tempfile.TemporaryDirectory(prefix=prefix) as tmp:
        program_dir = os.path.join(tmp, "quorvel")
        shutil.copytree(source, program_dir, symlinks=True)
        archive = os.path.join(program_dir, "quorvel.qdb")
        if os.path.exists(archive):
            os.remove(archive)
        config_dir = os.path.join(tmp, "config")
        write_settings(config_dir, settings)
        display = Display()
        try:
            session(display, program_dir, config_dir)
        except Failure as e:
            print("FAILED: %s" % e)
            keep_shot(display, "failed")
            print("windows then: %s" % display.windows())
            with open(program_log(config_dir), errors="replace") as f:
                print("program output:\n" + f.read()[-3000:])
            return 1
        finally:
            display.close()
    print("passed")
    return 0
