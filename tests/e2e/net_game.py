#!/usr/bin/env python3
"""A network game between two copies of the real program, each on a virtual X display of
its own and in a network namespace of its own, the two namespaces joined by a veth pair
(192.0.2.1 and 192.0.2.2, addresses of the documentation range).

Alice hosts from the new-game page (black local, white remote). Bob presses Join: the
LAN search finds Alice by broadcast, Bob picks her game, the join page connects, Bob
confirms the proposal. Both boards are played by mouse clicks, a few moves each, every
move checked on the other board; Alice and Bob chat both ways; Alice leaves the game and
closes her program, Bob is told that his opponent left, is offered to save the game
and returns to the menu.

Runs inside tools/netns-run (QUORVEL_PRIVATE_NET=1): the namespaces it makes are inside
that private one, so nothing reaches the machine's own network.

Usage: net_game.py PROGRAM_FOLDER
Exit code 77: a tool is missing, not inside tools/netns-run, or no namespace or veth
pair can be made here.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import (COMPUTER, REMOTE, SKIP, Failure, check, keep_shot,  # noqa: E402
                        settings_text, wait_until, write_settings)
from full_game import read_board, BT_MENU_CLOSE, BT_NEW_GAME, POPUP_OK  # noqa: E402
from net_common import (HeldNamespaces, wait_board, skip_reason, run_pair, start_position,  # noqa: E402
                        play_best)

ADDRESS = {"alice": "192.0.2.1", "bob": "192.0.2.2"}
BT_JOIN = (395 + 68, 70 + 12)
BT_CHAT = (395 + 67, 230 + 12)
LOOKUP_LIST_BOTTOM = (110 + 90, 75 + 110)   # below the answers: the list's own colour
CHAT_FIELD = (15 + 146, 210 + 9)
CHAT_LOG = (15, 15)          # the log inside the popup
SELECT_BLUE = (0x65, 0x68, 0xD1)

def run(*args, **kw):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, **kw)


class Namespaces(HeldNamespaces):
    """Two network namespaces joined by a veth pair."""

    def __init__(self):
        super().__init__(("alice", "bob"))

    def connect(self):
        if run("ip", "link", "add", "qv-alice", "type", "veth", "peer", "name", "qv-bob").returncode:
            raise OSError("no veth pair")
        for side in ("alice", "bob"):
            dev = "qv-" + side
            if run("ip", "link", "set", dev, "netns", self.holders[side].pid).returncode:
                raise OSError("cannot move " + dev)
            for cmd in (["ip", "link", "set", "lo", "up"],
                        ["ip", "addr", "add", ADDRESS[side] + "/24", "dev", dev],
                        ["ip", "link", "set", dev, "up"],
                        # The limited broadcast leaves through the veth (no default route).
                        ["ip", "route", "add", "broadcast", "255.255.255.255", "dev", dev,
                         "table", "local", "src", ADDRESS[side]]):
                out = run(*self.enter(side), *cmd)
                if out.returncode:
                    raise OSError("%s: %s" % (" ".join(cmd), out.stderr.strip()))

class Copy:
    """One copy of the program: its namespace, display, settings and window."""

    def __init__(self, name, nets, display, program_dir, tmp, white, black, white_kind, lookup,
                 args=(), black_kind=0):
        self.name, self.display = name, display
        self.config = os.path.join(tmp, name)
        # The search waits 1.5 s for answers.
        self.settings = write_settings(self.config, settings_text(
            white_name=white, black_name=black, white_kind=white_kind, black_kind=black_kind,
            auto_lookup=lookup,
            lookup_timeout=1500))
        self.log = open(os.path.join(tmp, name + ".log"), "w")
        env = dict(display.env(), XDG_CONFIG_HOME=self.config, SDL_AUDIODRIVER="dummy")
        self.proc = subprocess.Popen(nets.enter(name) + [os.path.join(program_dir, "quorvel")] +
                                     list(args),
                                     cwd=program_dir, env=env, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        main = display.wait_window(566, 410, 30)
        self.origin = (main[1], main[2])
        display.wait_still("%s's game window to be drawn" % name)

    def click(self, pos):
        self.display.click(self.origin[0] + pos[0], self.origin[1] + pos[1])
        self.display.park_mouse()

    def popup(self, seconds=10):
        return self.display.wait_window(400, 287, seconds)

    def popup_title(self, seconds=10):
        return self.display.title(self.popup(seconds)[0])

    def wait_title(self, title, seconds=30):
        try:
            return self.display.wait_titled((400, 287), title, seconds)
        except Failure as e:
            win = self.display.window_of_size(400, 287)
            raise Failure("%s: %s (showing %r)" % (self.name, e, win and self.display.title(win[0])))

    def click_popup(self, win, pos):
        self.display.click(win[1] + pos[0], win[2] + pos[1])
        self.display.park_mouse()

    def type_line(self, text):
        win = self.display.window_of_size(400, 287)
        self.display.xdotool("windowfocus", "--sync", win[0])
        self.display.xdotool("type", "--delay", "30", text)
        self.display.xdotool("key", "Return")

    def board(self, palette):
        return read_board(self.display.screenshot(), self.origin, palette)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def wait_search_over(display, win, seconds=15):
    """The result list is grey while the search waits for answers (1.5 s here)."""
    grey = (173, 173, 175)

    def over():
        px = display.screenshot().mean(win[1] + LOOKUP_LIST_BOTTOM[0], win[2] + LOOKUP_LIST_BOTTOM[1], 2)
        return sum((a - b) ** 2 for a, b in zip(px, grey)) > 300
    wait_until(over, "the search to end (the list no longer grey)", seconds)
    display.wait_still("the list of answers to be drawn")


def log_rows(display, win):
    """Per line of the chat log (18 pixels each): (filled with the selection colour,
    something drawn on it), for the first four lines."""
    shot = display.screenshot()
    rows = []
    for i in range(4):
        y = win[2] + CHAT_LOG[1] + 1 + i * 18 + 9
        left = shot.mean(win[1] + CHAT_LOG[0] + 300, y, 2)  # right end: background only
        selected = sum((a - b) ** 2 for a, b in zip(left, SELECT_BLUE)) < 600
        # Text from x = 20 on: some pixels far from the background.
        drawn = 0
        for x in range(win[1] + CHAT_LOG[0] + 22, win[1] + CHAT_LOG[0] + 120, 2):
            for dy in (-3, 0, 3):
                px = shot.mean(x, y + dy, 0)
                if sum((a - b) ** 2 for a, b in zip(px, left)) > 3000:
                    drawn += 1
        rows.append((selected, drawn > 5))
    return rows


def play(nets, displays, program_dir, tmp):
    alice = Copy("alice", nets, displays[0], program_dir, tmp, white="Somebody", black="Alice",
                 white_kind=REMOTE, lookup=False)
    bob = Copy("bob", nets, displays[1], program_dir, tmp, white="Bob", black="Nobody",
               white_kind=COMPUTER, lookup=True)
    copies = (alice, bob)
    try:
        # Alice hosts: the new-game page already shows white as a remote player.
        alice.click(BT_NEW_GAME)
        check(alice.popup_title() == "New game of Quorvel", "alice: new-game page")
        alice.click_popup(alice.popup(), POPUP_OK)
        alice.wait_title("New game - Host")

        # Bob searches; the game found first (Alice's) is chosen by then, and Enter joins
        # it; he confirms the proposal.
        bob.click(BT_JOIN)
        lookup = bob.wait_title("Searching for games")
        wait_search_over(displays[1], lookup)
        displays[1].wait_still("bob's search result")
        keep_shot(displays[1], "bob-lookup")
        displays[1].key(lookup[0], "Return")
        proposal = bob.wait_title("New game of Quorvel", 15)
        keep_shot(displays[1], "bob-proposal")
        keep_shot(displays[0], "alice-host-connected")
        bob.click_popup(proposal, POPUP_OK)
        displays[0].wait_window(400, 287, 10, present=False)
        displays[1].wait_window(400, 287, 10, present=False)
        displays[0].wait_still("alice's board to be drawn")

        # The start position teaches the colours; both boards show it.
        palette, board = start_position(alice)
        wait_board(bob, palette, board)

        # Three moves each: Alice plays black on her board, Bob white on his.
        play_best(alice, bob, palette, board, 6)
        keep_shot(displays[0], "alice-after-moves")
        keep_shot(displays[1], "bob-after-moves")

        # Chat: Alice writes first; Bob's chat page opens by itself with her line.
        alice.click(BT_CHAT)
        chat_a = alice.wait_title("Chat")
        alice.click_popup(chat_a, CHAT_FIELD)
        alice.type_line("Hello Bob")
        chat_b = bob.wait_title("Chat", 10)
        wait_until(lambda: (lambda rows: rows[0] == (True, True) and rows[1] == (False, False))(
            log_rows(displays[1], chat_b)), "alice's line, chosen, alone in bob's log")
        bob.click_popup(chat_b, CHAT_FIELD)
        bob.type_line("Hi Alice")
        wait_until(lambda: log_rows(displays[0], chat_a)[:3] == [(False, True), (True, True), (False, False)],
                   "bob's answer, chosen, below alice's line in her log")
        rows_b = log_rows(displays[1], chat_b)
        check(rows_b[:3] == [(False, True), (True, True), (False, False)],
              "bob's log after his answer: %s" % rows_b)
        keep_shot(displays[0], "alice-chat")
        keep_shot(displays[1], "bob-chat")
        for c, win in ((alice, chat_a), (bob, chat_b)):
            c.click_popup(win, POPUP_OK)
            c.display.wait_window(400, 287, 10, present=False)

        # Alice leaves and closes her program; Bob is warned and returns to the menu.
        before = displays[0].screenshot()
        alice.click(BT_MENU_CLOSE)
        displays[0].wait_screen_change(before, "alice's menu page")
        displays[0].wait_still("alice's menu page to be drawn")
        alice.click(BT_MENU_CLOSE)
        alice.proc.wait(timeout=20)
        check(alice.proc.returncode == 0, "alice ended with %s" % alice.proc.returncode)
        warning = bob.wait_title("Warning", 10)
        keep_shot(displays[1], "bob-warning")
        bob.click_popup(warning, POPUP_OK)
        # The game cut short may be saved: the save page follows; Escape declines it.
        save = bob.wait_title("Save game", 10)
        keep_shot(displays[1], "bob-save-offer")
        displays[1].key(save[0], "Escape")
        displays[1].wait_window(400, 287, 10, present=False)
        displays[1].wait_still("bob's menu page to be drawn")
        # On the menu page the same place holds Close: one click ends the program.
        bob.click(BT_MENU_CLOSE)
        bob.proc.wait(timeout=20)
        check(bob.proc.returncode == 0, "bob ended with %s" % bob.proc.returncode)
        # Bob's host list remembers Alice's address.
        with open(bob.settings, encoding="utf-8") as f:
            check("Hosts\\host00=sz:192.0.2.1" in f.read().splitlines(), "bob's host list")
    finally:
        for c in copies:
            c.close()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    reason = skip_reason()
    if reason:
        print("skipped: " + reason)
        return SKIP
    source = sys.argv[1]
    if not os.path.exists(os.path.join(source, "quorvel")):
        print("no program in " + source)
        return 1
    try:
        nets = Namespaces()
    except OSError as e:
        print("skipped: %s" % e)
        return SKIP
    return run_pair(source, "quorvel-net-e2e-", nets,
                    lambda displays, program_dir, tmp: play(nets, displays, program_dir, tmp))


if __name__ == "__main__":
    sys.exit(main())
