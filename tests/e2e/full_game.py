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
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77
SQUARE = 43
BOARD_X, BOARD_Y = 19, 19            # the board inside the game window
BT_NEW_GAME = (395 + 68, 35 + 12)    # centres of the game window's buttons
BT_MENU_CLOSE = (395 + 68, 270 + 12)
POPUP_OK = (275 + 54, 247 + 12)      # OK inside the popup window
PLAYER_NAME = "Tester"

SETTINGS = """[Quorvel]
PW_Name=sz:Player 2
PB_Name=sz:{name}
Language=sz:English
PW_Type=dword:00000001
PB_Type=dword:00000000
PW_AILevel=dword:00000000
PB_AILevel=dword:00000000
AILibName=sz:quorvel.qai
Background%20Index=dword:00000000
Disk%20Index=dword:00000000
Background%20Custom%20Color=dword:00000000
Startup%20Type=dword:00000000
Animation%20Speed=dword:00000000
Sound%20Volume=dword:00000000
Custom%20TCP%20Port=dword:00000000
First%20Run=dword:00000000
TCP%20Port=dword:00007d96
Save%20Game=dword:00000002
BPP=dword:00000000
Skin=sz:
Auto%20Lookup=dword:00000000
Show%20Marks=dword:00000000
Lookup%20Timeout=dword:000003e8
""".format(name=PLAYER_NAME)


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


class Display:
    """Xvfb on a free display number, with xdotool and ImageMagick's import."""

    def __init__(self, first=91):
        self.proc = None
        for n in range(first, first + 49):
            if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
                continue
            proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists("/tmp/.X11-unix/X%d" % n) or proc.poll() is not None:
                    break
                time.sleep(0.1)
            if proc.poll() is None:
                self.proc, self.name = proc, ":%d" % n
                # The socket file appears before the server answers; on a busy machine
                # a program started at once would find no display. (-noreset keeps the
                # server from restarting when this probe, its last client, leaves.)
                for _ in range(100):
                    probe = subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env(),
                                           capture_output=True)
                    if probe.returncode == 0:
                        return
                    time.sleep(0.1)
                raise Failure("Xvfb on :%d does not answer" % n)
        raise Failure("no free X display")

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
        self.xdotool("mousemove", x, y)
        time.sleep(0.05)
        self.xdotool("click", 1)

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

    def wait_window(self, w, h, seconds, present=True):
        end = time.time() + seconds
        while time.time() < end:
            if (self.window_of_size(w, h) is not None) == present:
                return self.window_of_size(w, h)
            time.sleep(0.1)
        raise Failure("window %dx%d %s" % (w, h, "never showed" if present else "stayed"))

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
    log = open(os.path.join(config_dir, "program.log"), "w")
    program = subprocess.Popen([os.path.join(program_dir, "quorvel")], cwd=program_dir, env=dict(
        display.env(), XDG_CONFIG_HOME=config_dir, SDL_AUDIODRIVER="dummy"),
        stdout=log, stderr=subprocess.STDOUT)
    try:
        main = display.wait_window(566, 410, 30)
        origin = (main[1], main[2])
        time.sleep(0.5)
        display.click(origin[0] + BT_NEW_GAME[0], origin[1] + BT_NEW_GAME[1])
        popup = display.wait_window(400, 287, 10)
        check(display.title(popup[0]) == "New game of Quorvel", "new-game page: " + display.title(popup[0]))
        display.click(popup[1] + POPUP_OK[0], popup[2] + POPUP_OK[1])
        display.wait_window(400, 287, 10, present=False)
        display.park_mouse()
        time.sleep(0.5)

        # The start position (variant 1) teaches the three colours of the board.
        shot = display.screenshot()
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
            shot = display.screenshot()
            board = read_board(shot, origin, palette)
            squares = legal(board, BLACK)
            if not squares:
                time.sleep(0.3)     # the computer moves, or the result page comes
                continue
            # The square that turns over most discs, to keep the game going.
            col, row = max(squares, key=lambda s: flips(board, s[0], s[1], BLACK))
            display.click(origin[0] + BOARD_X + col * SQUARE + SQUARE // 2,
                          origin[1] + BOARD_Y + row * SQUARE + SQUARE // 2)
            display.park_mouse()
            moves += 1
            time.sleep(0.4)
        else:
            raise Failure("the game did not end")
        check(moves >= 2, "black moved only %d times" % moves)
        check(display.title(result[0]) == "Game summary", "result page: " + display.title(result[0]))
        keep_shot(display, "result")

        # "Always save game" is preselected: OK leads to the save page, whose OK stores.
        display.click(result[1] + POPUP_OK[0], result[2] + POPUP_OK[1])
        time.sleep(0.8)
        save = display.wait_window(400, 287, 10)
        check(display.title(save[0]) == "Save game", "save page: " + display.title(save[0]))
        keep_shot(display, "save")
        display.click(save[1] + POPUP_OK[0], save[2] + POPUP_OK[1])
        display.wait_window(400, 287, 10, present=False)
        display.park_mouse()
        time.sleep(0.3)
        final = read_board(display.screenshot(), origin, palette)

        # Menu, then Exit: the settings are written at exit.
        display.click(origin[0] + BT_MENU_CLOSE[0], origin[1] + BT_MENU_CLOSE[1])
        time.sleep(0.5)
        display.click(origin[0] + BT_MENU_CLOSE[0], origin[1] + BT_MENU_CLOSE[1])
        program.wait(timeout=20)
        check(program.returncode == 0, "program ended with %s" % program.returncode)
        return final
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def keep_shot(display, name):
    """Keeps a screenshot in $QUORVEL_E2E_SHOTS, when set, for a person to look at."""
    folder = os.environ.get("QUORVEL_E2E_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-window", "root",
                        os.path.join(folder, name + ".png")], env=display.env())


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


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed" % tool)
            return SKIP
    source = sys.argv[1]
    if not os.path.exists(os.path.join(source, "quorvel")):
        print("no program in " + source)
        return 1
    with tempfile.TemporaryDirectory(prefix="quorvel-e2e-") as tmp:
        program_dir = os.path.join(tmp, "quorvel")
        shutil.copytree(source, program_dir, symlinks=True)
        for leftover in ("quorvel.qdb",):
            if os.path.exists(os.path.join(program_dir, leftover)):
                os.remove(os.path.join(program_dir, leftover))
        config_dir = os.path.join(tmp, "config")
        os.makedirs(os.path.join(config_dir, "Quorvel"))
        settings = os.path.join(config_dir, "Quorvel", "quorvel.ini")
        with open(settings, "w", encoding="utf-8") as f:
            f.write(SETTINGS)
        display = Display()
        try:
            final = play(display, program_dir, config_dir)
            check_archive(os.path.join(program_dir, "quorvel.qdb"), final)
            check_settings(settings)
        except Failure as e:
            print("FAILED: %s" % e)
            print("windows then: %s" % display.windows())
            with open(os.path.join(config_dir, "program.log"), errors="replace") as f:
                print("program output:\n" + f.read()[-3000:])
            return 1
        finally:
            display.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
