#!/usr/bin/env python3
"""The program against a copy written from the network protocol alone
(tests/net/protocol_peer.py), both ways, on two network namespaces joined by a veth pair
(192.0.2.1 and 192.0.2.2).

1. The program hosts ("/host", black played by the computer, white remote); the protocol
   copy joins by address and plays white to the end of the game, checking every move
   the program sends against the rules.
2. The protocol copy hosts and answers LAN searches with Arg1 = 0, as copies that announce
   no port do; the program searches, picks it, connects (on its own port), confirms the
   proposal and plays black by mouse clicks for three moves, each answered by the
   protocol copy and checked on the program's board.

Runs inside tools/netns-run, in a network namespace of its own. Usage: net_compat.py
PROGRAM_FOLDER. Exit code 77: a tool is missing or no namespace can be made.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from e2e_common import REMOTE, COMPUTER, SKIP, Display, Failure, check, keep_shot  # noqa: E402
from full_game import EMPTY, BLACK, WHITE, SQUARE, BOARD_X, BOARD_Y, POPUP_OK  # noqa: E402
from net_game import (BT_JOIN, LOOKUP_FIRST_ITEM, Copy, Namespaces, apply, wait_board,  # noqa: E402
                      wait_search_over)

PEER = [sys.executable, os.path.join(HERE, "..", "net", "protocol_peer.py")]


def program_hosts(nets, display, program_dir, tmp):
    alice = Copy("alice", nets, display, program_dir, tmp, white="Somebody", black="Alice",
                 white_kind=REMOTE, lookup=False, args=["/host"], black_kind=COMPUTER)
    try:
        alice.wait_title("New game - Host", 15)
        out = subprocess.run(nets.enter("bob") + PEER + ["join", "192.0.2.1", "Bob"],
                             capture_output=True, text=True, timeout=240)
        lines = out.stdout.splitlines()
        check(out.returncode == 0 and lines and lines[-1].startswith("game over"),
              "the protocol copy's game against the hosting program:\n%s%s"
              % (out.stdout[-1500:], out.stderr[-500:]))
        check(lines[0].startswith("hello Alice") or lines[0].startswith("hello "),
              "hello: %s" % lines[0])
        print("program hosted, protocol copy joined: %d moves, %s"
              % (sum(l.startswith(("own", "peer")) for l in lines), lines[-1]))
        keep_shot(display, "compat-program-hosted-end")
    finally:
        alice.close()


def protocol_copy_hosts(nets, display, program_dir, tmp):
    answerer = subprocess.Popen(nets.enter("alice") + PEER + ["answer", "Carol", "--seconds",
                                                                "120"],
                                stdout=subprocess.DEVNULL)
    host = subprocess.Popen(nets.enter("alice") + PEER + ["host", "Carol", "--joiner-colour", "1"],
                            stdout=subprocess.PIPE, text=True)
    bob = None
    try:
        bob = Copy("bob", nets, display, program_dir, tmp, white="Nobody", black="Bob",
                   white_kind=COMPUTER, lookup=True)
        bob.click(BT_JOIN)
        lookup = bob.wait_title("Searching for games")
        wait_search_over(display, lookup)
        bob.click_popup(lookup, LOOKUP_FIRST_ITEM)
        time.sleep(0.3)
        bob.click_popup(lookup, POPUP_OK)
        proposal = bob.wait_title("New game of Quorvel", 15)
        bob.click_popup(proposal, POPUP_OK)
        display.wait_window(400, 287, 10, present=False)
        time.sleep(0.5)
        check(host.stdout.readline().startswith("accepted"), "the protocol host saw no joiner")
        check(host.stdout.readline().startswith("reply Bob"), "no reply with Bob's name")

        shot = display.screenshot()

        def at(col, row):
            return shot.mean(bob.origin[0] + BOARD_X + col * SQUARE + SQUARE // 2,
                             bob.origin[1] + BOARD_Y + row * SQUARE + SQUARE // 2)
        palette = {EMPTY: at(0, 0), BLACK: at(4, 3), WHITE: at(3, 3)}
        board = bob.board(palette)
        check(sum(v != EMPTY for line in board for v in line) == 4, "start position not found")
        sys.path.insert(0, os.path.join(HERE, "..", "net"))
        import protocol_peer
        rules = protocol_peer.Board(0)
        for _ in range(3):
            col, row = rules.best(BLACK)
            bob.click((BOARD_X + col * SQUARE + SQUARE // 2, BOARD_Y + row * SQUARE + SQUARE // 2))
            rules.play(col, row, BLACK)
            board = apply(board, col, row, BLACK)
            line = host.stdout.readline().strip()
            check(line == "peer %s%d" % ("ABCDEFGH"[col], row + 1),
                  "the protocol host read %r for %s%d" % (line, "ABCDEFGH"[col], row + 1))
            line = host.stdout.readline().strip()
            check(line.startswith("own "), "the protocol host did not answer: %r" % line)
            col, row = "ABCDEFGH".index(line[4]), int(line[5:]) - 1
            rules.play(col, row, WHITE)
            board = apply(board, col, row, WHITE)
            wait_board(bob, palette, board)
        keep_shot(display, "compat-program-joined")
        print("program joined the protocol copy found by the search (answer Arg1 0): 3 moves each")
    finally:
        if bob:
            bob.close()
        for p in (host, answerer):
            p.kill()
            p.wait()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for tool in ("Xvfb", "xdotool", "import", "ip", "unshare", "nsenter"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed" % tool)
            return SKIP
    if os.environ.get("QUORVEL_PRIVATE_NET") != "1":
        print("skipped: run inside tools/netns-run (QUORVEL_PRIVATE_NET=1)")
        return SKIP
    if os.environ.get("QUORVEL_COMPAT_OWN_NET") != "1":
        # A namespace of its own: the veth names can't meet another test's.
        if subprocess.run(["unshare", "--net", "true"]).returncode:
            print("skipped: no namespace")
            return SKIP
        env = dict(os.environ, QUORVEL_COMPAT_OWN_NET="1")
        return subprocess.run(["unshare", "--net", "sh", "-c", 'ip link set lo up && exec "$@"',
                               "sh", sys.executable] + sys.argv, env=env).returncode
    source = sys.argv[1]
    try:
        nets = Namespaces()
    except OSError as e:
        print("skipped: %s" % e)
        return SKIP
    displays = []
    with tempfile.TemporaryDirectory(prefix="quorvel-net-compat-") as tmp:
        program_dir = os.path.join(tmp, "quorvel")
        shutil.copytree(source, program_dir, symlinks=True)
        try:
            first = int(os.environ.get("QUORVEL_E2E_DISPLAY", "220"))
            displays = [Display(first), Display(first + 10)]
            program_hosts(nets, displays[0], program_dir, tmp)
            protocol_copy_hosts(nets, displays[1], program_dir, tmp)
        except (Failure, subprocess.TimeoutExpired) as e:
            print("FAILED: %s" % e)
            for name in ("alice", "bob"):
                path = os.path.join(tmp, name + ".log")
                if os.path.exists(path):
                    with open(path, errors="replace") as f:
                        print("%s's output:\n%s" % (name, f.read()[-2000:]))
            return 1
        finally:
            for d in displays:
                d.close()
            nets.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
