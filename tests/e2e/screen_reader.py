#!/usr/bin/python3
"""A game played the way a screen reader sees it: over AT-SPI, the accessibility bus Orca reads.

The script runs itself again inside a private D-Bus session (dbus-run-session) with the
accessibility bus started (at-spi-bus-launcher), and the program is started on a virtual
X display with Qt's accessibility always on. From the accessible tree alone it finds the
menu's New game button by its name and role and presses it, goes round the new-game
page's controls with Tab (each must get the accessible focus with its name and role, the
page's OK among them, once round back to the first), confirms the page (black, a person,
against the computer), finds the board's 64 cells and reads which of them are legal moves,
then plays a few moves with real key events (the arrow keys move the cursor, whose cell
must get the accessible focus; Enter plays). Each move must be announced by the
announcement line (its name changes: who played where, how many discs turned, the score),
and the cells must tell the new discs. The Menu button then leaves the game, which must be
announced with the score it stood at. A saved game is replayed from Saved games: the
cells must show the replayed positions (the start, the end, a step told as the move
played), and the menu's empty board after it. The board's names are checked once more in
Polish.

Needs Debian's python3 with python3-pyatspi and gir1.2-atspi-2.0, at-spi2-core and
dbus-run-session; skipped (exit code 77) where any of them, Xvfb or xdotool is missing.

Usage: screen_reader.py PROGRAM_FOLDER
"""
import contextlib
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as e2e  # noqa: E402
import full_game as fg  # noqa: E402
import keyboard_game as kg  # noqa: E402
import net_common as nc  # noqa: E402

check = e2e.check
Failure = e2e.Failure
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
INSIDE = "QUORVEL_E2E_ATSPI_SESSION"
EMPTY, BLACK, WHITE = fg.EMPTY, fg.BLACK, fg.WHITE

TEXTS = {
    "English": {"board": "Board", EMPTY: "empty", BLACK: "black disc", WHITE: "white disc",
                "legal": "legal move", "move": r"(Black|White) played ([A-H][1-8]), discs turned: (\d+)",
                "pass": r"(?:Black|White) has no move and passes",
                "score": r"Score: black (\d+), white (\d+)"},
    "Polski": {"board": "Plansza", EMPTY: "puste", BLACK: "czarny pionek", WHITE: "biały pionek",
               "legal": "dozwolony ruch"},
}


def atspi_missing():
    """Why AT-SPI cannot be used here, or None."""
    for tool in ("dbus-run-session", BUS_LAUNCHER):
        if shutil.which(tool) is None and not os.access(tool, os.X_OK):
            return "%s is not installed (at-spi2-core, dbus)" % tool
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        import pyatspi  # noqa: F401
    except (ImportError, ValueError) as e:
        return "pyatspi is not available to %s (python3-pyatspi, gir1.2-atspi-2.0): %s" % (sys.executable, e)
    return None


class Tree:
    """The accessibility bus as a screen reader sees it, with the events it hears."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi, self.context = pyatspi, GLib.MainContext.default()
        self.names = []      # (role name, new name) of every name change heard
        self.focused = []    # names of the objects that got the focus
        self.focus_roles = []  # (role name, name) of the same
        self.registry = pyatspi.Registry
        self.registry.registerEventListener(self.on_name, "object:property-change:accessible-name")
        self.registry.registerEventListener(self.on_focus, "object:state-changed:focused")

    def on_name(self, event):
        try:
            # Qt's event carries the object, not the text: the name is read now, as a
            # screen reader reads it, and may have changed again since the event.
            self.names.append((event.source.getRoleName(), event.source.name))
        except Exception:   # the source went away meanwhile
            pass

    def on_focus(self, event):
        if event.detail1:
            try:
                self.focused.append(event.source.name)
                self.focus_roles.append((event.source.getRoleName(), event.source.name))
            except Exception:
                pass

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def wait(self, condition, what, seconds=30):
        def pumped():
            self.pump()
            return condition()
        e2e.wait_until(pumped, what, seconds=seconds)

    def application(self):
        desktop = self.registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Quorvel":
                return app
        return None

    def find(self, root, role, name=None):
        """The first showing object of `role` (and `name`) under root, or None."""
        def match(obj):
            return (obj.getRole() == role and (name is None or obj.name == name)
                    and obj.getState().contains(self.pyatspi.STATE_SHOWING))
        if root is None:
            return None
        return self.pyatspi.findDescendant(root, match, breadth_first=True)

    def found(self, role, name=None, what=None, seconds=30):
        result = []

        def look():
            hit = self.find(self.application(), role, name)
            if hit is not None:
                result.append(hit)
            return bool(result)
        self.wait(look, what or "%s %r on the accessibility bus" % (role, name), seconds)
        return result[0]


def read_cells(tree, board, texts):
    """The 64 cells' discs (rows of EMPTY/BLACK/WHITE) and the squares named legal."""
    check(board.childCount == 64, "the board has %d accessible children" % board.childCount)
    table = board.queryTable()
    check(table.nRows == 8 and table.nColumns == 8, "the board is a table of %dx%d" % (table.nRows, table.nColumns))
    disc_of = {texts[EMPTY]: EMPTY, texts[BLACK]: BLACK, texts[WHITE]: WHITE}
    pattern = re.compile(r"^([A-H][1-8]), (%s)(, %s)?$" % ("|".join(map(re.escape, disc_of)), re.escape(texts["legal"])))
    rows, legal = [[EMPTY] * 8 for _ in range(8)], []
    for index in range(64):
        cell = board.getChildAtIndex(index)
        col, row = index % 8, index // 8
        check(cell.getRole() == tree.pyatspi.ROLE_TABLE_CELL, "cell %d is a %s" % (index, cell.getRoleName()))
        m = pattern.match(cell.name or "")
        check(m is not None, "cell %d is named %r" % (index, cell.name))
        check(m.group(1) == "%s%d" % ("ABCDEFGH"[col], row + 1), "cell %d is named %r" % (index, cell.name))
        check(table.getAccessibleAt(row, col).name == cell.name, "the table's cell at %d,%d" % (row, col))
        rows[row][col] = disc_of[m.group(2)]
        if m.group(3):
            legal.append((col, row))
    return rows, legal


def square_name(square):
    return "%s%d" % ("ABCDEFGH"[square[0]], square[1] + 1)


def played(board, square, side):
    """The board after `side` plays `square`, which must be a legal move."""
    check(fg.flips(board, square[0], square[1], side) > 0, "%s is not a legal move" % square_name(square))
    return nc.apply(board, square[0], square[1], side)


# Roles a page's control may have, as AT-SPI names them.
CONTROL_ROLES = {"push button", "combo box", "text", "check box", "list", "progress bar"}


def tab_round(tree, keys):
    """(role, name) of each control that Tab (typed with `keys`) brings the focus to, once
    round the page."""
    seen = []
    for _ in range(20):
        heard = len(tree.focus_roles)
        keys.key("Tab")
        tree.wait(lambda: len(tree.focus_roles) > heard, "a control to get the focus by Tab (after %s)" % seen)
        now = tree.focus_roles[-1]
        if seen and now == seen[0]:
            return seen
        seen.append(now)
    raise Failure("Tab went on without coming round: %s (all heard: %s)" % (seen, tree.focus_roles))


@contextlib.contextmanager
def running(display, program_dir, config_dir):
    """The program with accessibility on, its game window shown: (process, its keyboard)."""
    program = e2e.start_program(display, program_dir, config_dir, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    try:
        main = display.wait_window(566, 410, 30)
        keys = kg.Keyboard(display, main[0])
        display.park_mouse()
        yield program, keys
    finally:
        e2e.stop_program(program)


def play(tree, display, program_dir, config_dir):
    with running(display, program_dir, config_dir) as (program, keys):
        english = TEXTS["English"]

        # The menu: New game by its name and role, pressed as a screen reader presses it.
        new_game = tree.found(tree.pyatspi.ROLE_PUSH_BUTTON, "New game", "the menu's New game button")
        for name in ("Join game", "Settings", "Exit"):
            check(tree.find(tree.application(), tree.pyatspi.ROLE_PUSH_BUTTON, name) is not None,
                  "no %r button on the accessibility bus" % name)
        new_game.queryAction().doAction(0)
        popup = display.wait_window(400, 287, 10)
        tree.found(tree.pyatspi.ROLE_PUSH_BUTTON, "OK", "the new-game page's OK button")

        # Round the page by Tab: every control told with its name and role, OK last.
        # (Keys to the page's window as they come: focusing it again could lose one.)
        page_keys = kg.Keyboard(display, str(popup[0]))
        round_ = tab_round(tree, page_keys)
        for role, name in round_:
            check(role in CONTROL_ROLES, "Tab reached a %s %r on the new-game page: %s" % (role, name, round_))
            check(name, "a %s without a name on the new-game page: %s" % (role, round_))
        check(("push button", "OK") in round_, "Tab never reached OK: %s (all heard: %s)" % (round_, tree.focus_roles))
        check(("text", "Black player") in round_, "Tab never reached black's name: %s" % round_)
        kinds = [n for r, n in round_ if r == "combo box"]
        check("Local player" in kinds and "Computer" in kinds, "the players' kind boxes: %s" % round_)
        black, ok = round_.index(("text", "Black player")), round_.index(("push button", "OK"))
        check(black < ok, "black's name after OK in the Tab order: %s" % round_)
        e2e.keep_shot(display, "new-game-tab")
        page_keys.key("Return")
        display.wait_window(400, 287, 10, present=False)

        # The board: 64 cells, the start discs, the legal moves of black.
        board = tree.found(tree.pyatspi.ROLE_TABLE, english["board"], "the board's table")
        tree.wait(lambda: "New game. Black to move" in [n for _, n in tree.names],
                  "the new game's announcement (heard: %s)" % tree.names)
        discs, legal = read_cells(tree, board, english)
        check(sum(v != EMPTY for line in discs for v in line) == 4, "start discs: %s" % discs)
        check(sorted(legal) == sorted(fg.legal(discs, BLACK)), "legal cells %s" % legal)
        check(len(legal) == 4, "black has %d legal cells at the start" % len(legal))

        # Three moves of black by the keyboard, each answered by the computer.
        move = re.compile(english["move"])
        news = re.compile(r"^(?:%s(?:\. %s)?\. )+%s$" % (english["move"], english["pass"], english["score"]))
        cursor = None
        for turn in range(3):
            target = sorted(legal, key=lambda sq: (sq[1], sq[0]))[0]
            heard = len(tree.names)
            if cursor is None:
                keys.key("Right")            # the first arrow shows the cursor where it was
                tree.wait(lambda: tree.focused, "a cell to get the focus")
                m = re.match(r"^([A-H])([1-8]),", tree.focused[-1])
                check(m is not None, "focused %r" % tree.focused[-1])
                cursor = ("ABCDEFGH".index(m.group(1)), int(m.group(2)) - 1)
            dc, dr = target[0] - cursor[0], target[1] - cursor[1]
            moves = (["Right"] * dc if dc > 0 else ["Left"] * -dc) + (["Down"] * dr if dr > 0 else ["Up"] * -dr)
            if moves:
                keys.key(*moves)
            expect = "%s, %s, %s" % (square_name(target), english[EMPTY], english["legal"])
            tree.wait(lambda: tree.focused and tree.focused[-1] == expect,
                      "the focus on %s (focused: %s)" % (expect, tree.focused[-3:]))
            cursor = target
            keys.key("Return")

            # Black's move and the computer's reply in one line: the news runs from the
            # person's last move, however soon the reply follows.
            def told():
                said = [n for role, n in tree.names[heard:] if role == "status bar"]
                return [n for n in said if news.match(n) and [m[0] for m in move.findall(n)] == ["Black", "White"]]
            tree.wait(told, "black's move and the reply announced (heard: %s)" % tree.names[heard:])
            said = told()[-1]
            (_, where, turned), _ = move.findall(said)
            check(where == square_name(target), "black's move announced as %s: %s" % (where, said))
            expected_flips = fg.flips(discs, target[0], target[1], BLACK)
            check(int(turned) == expected_flips, "announced %s discs turned, the rules say %d" % (turned, expected_flips))
            score = re.search(english["score"] + "$", said)
            discs, legal = read_cells(tree, board, english)
            check(discs[target[1]][target[0]] == BLACK, "%s is not black after the move" % square_name(target))
            black = sum(v == BLACK for line in discs for v in line)
            white = sum(v == WHITE for line in discs for v in line)
            check((int(score.group(1)), int(score.group(2))) == (black, white),
                  "score announced %s-%s, cells show %d-%d" % (score.group(1), score.group(2), black, white))
            check(sorted(legal) == sorted(fg.legal(discs, BLACK)), "legal cells after turn %d: %s" % (turn, legal))
            check(legal, "black has no move after turn %d" % turn)
        e2e.keep_shot(display, "screen-reader")

        # The Menu button leaves the game: told, with the score it stood at.
        black = sum(v == BLACK for line in discs for v in line)
        white = sum(v == WHITE for line in discs for v in line)
        left = "You left the game. Score: black %d, white %d" % (black, white)
        heard = len(tree.names)
        tree.found(tree.pyatspi.ROLE_PUSH_BUTTON, "Menu", "the game page's Menu button").queryAction().doAction(0)
        tree.wait(lambda: ("status bar", left) in tree.names[heard:],
                  "%r announced (heard: %s)" % (left, tree.names[heard:]))

        # Esc on the menu ends the program.
        keys.key("Escape")
        program.wait(timeout=20)
        check(program.returncode == 0, "program ended with %s" % program.returncode)


# The saved game replayed: the Tiger, with black's and white's moves in turn.
REPLAYED = "f5d6c3d3c4f4"


def replay(tree, display, program_dir, config_dir):
    """A saved game's replay on the board's cells, and the menu's board after it."""
    transcript = os.path.join(config_dir, "tiger.txt")
    with open(transcript, "w") as f:
        f.write(REPLAYED + "\n")
    subprocess.run([os.path.join(program_dir, "quorvel-archive"), "--file", os.path.join(program_dir, "quorvel.qdb"),
                    "import", transcript], check=True, stdout=subprocess.DEVNULL)
    moves = [("abcdefgh".index(REPLAYED[i]), int(REPLAYED[i + 1]) - 1) for i in range(0, len(REPLAYED), 2)]
    english = TEXTS["English"]
    with running(display, program_dir, config_dir) as (_, keys):
        board = tree.found(tree.pyatspi.ROLE_TABLE, english["board"], "the board's table")
        keys.key("F3")
        listing = display.wait_window(400, 287, 10)
        display.key(listing[0], "Return")
        display.wait_window(400, 287, 10, present=False)

        # The start: four discs on the cells, as the replay shows them.
        start = []

        def at_start():
            discs, _ = read_cells(tree, board, english)
            start[:] = [discs]
            return sum(v != EMPTY for line in discs for v in line) == 4
        tree.wait(at_start, "the replay's start on the cells")
        positions = [start[0]]
        side = BLACK
        for square in moves:
            positions.append(played(positions[-1], square, side))
            side = WHITE if side == BLACK else BLACK
        check(start[0][3][3] != EMPTY and start[0][4][4] != EMPTY, "start discs: %s" % start[0])
        keys.key("End")
        tree.wait(lambda: read_cells(tree, board, english)[0] == positions[-1],
                  "the replay's end on the cells (%s)" % positions[-1])

        # One step: told as the move played, and the cells follow it.
        keys.key("Home")
        tree.wait(lambda: read_cells(tree, board, english)[0] == positions[0], "the replay's start again")
        heard = len(tree.names)
        keys.key("Right")
        first = "Black played %s, discs turned: 1" % square_name(moves[0])
        tree.wait(lambda: any(first in n for _, n in tree.names[heard:]),
                  "%r announced (heard: %s)" % (first, tree.names[heard:]))
        tree.wait(lambda: read_cells(tree, board, english)[0] == positions[1], "the replay's first move on the cells")

        # Back to the menu: its empty board again.
        keys.key("Escape")
        tree.wait(lambda: all(v == EMPTY for line in read_cells(tree, board, english)[0] for v in line),
                  "the menu's empty board on the cells")


def polish(tree, display, program_dir, config_dir):
    """The board's names in the game's language."""
    e2e.write_settings(config_dir, e2e.settings_text(language="Polski"))
    program = None
    try:
        program = e2e.start_program(display, program_dir, config_dir, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        board = tree.found(tree.pyatspi.ROLE_TABLE, TEXTS["Polski"]["board"], "the Polish board's table")
        discs, legal = read_cells(tree, board, TEXTS["Polski"])
        check(all(v == EMPTY for line in discs for v in line) and not legal, "the menu's board: %s" % discs)
    finally:
        if program is not None:
            e2e.stop_program(program)


def accessibility_bus_ready():
    """The session's accessibility bus answers (its launcher owns org.a11y.Bus)."""
    from gi.repository import Gio, GLib
    try:
        Gio.bus_get_sync(Gio.BusType.SESSION, None).call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
            GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 1000, None)
        return True
    except GLib.Error:
        return False


def session(display, program_dir, config_dir):
    bus = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        e2e.wait_until(lambda: bus.poll() is not None or accessibility_bus_ready(),
                       "the accessibility bus", seconds=20)
        check(bus.poll() is None, "at-spi-bus-launcher ended with %s" % bus.returncode)
        tree = Tree()
        play(tree, display, program_dir, config_dir)
        replay(tree, display, program_dir, config_dir)
        polish(tree, display, program_dir, config_dir)
    finally:
        bus.terminate()
        bus.wait()


def main():
    if os.environ.get(INSIDE) != "1":
        why = atspi_missing()
        if why:
            print("skipped: " + why)
            return e2e.SKIP
        # A private session bus, so the accessibility bus and its registry are this run's.
        env = dict(os.environ, **{INSIDE: "1"})
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
                              env=env).returncode
    return e2e.run_main(__doc__, session, fg.settings_text(black_name=fg.PLAYER_NAME), prefix="quorvel-e2e-atspi-")


if __name__ == "__main__":
    sys.exit(main())
