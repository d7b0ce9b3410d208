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
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from e2e_common import REMOTE, COMPUTER, SKIP, Failure, check, keep_shot  # noqa: E402
from full_game import BLACK, WHITE, POPUP_OK  # noqa: E402
from net_game import BT_JOIN, Copy, Namespaces, wait_search_over  # noqa: E402
from net_common import (apply, wait_board, skip_reason, run_pair, accept_proposal,  # noqa: E402
                        start_position, click_square)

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
        # The answer found first is chosen by the end of the search: OK joins it.
        display.wait_still("the search result")
        bob.click_popup(lookup, POPUP_OK)
        accept_proposal(bob, [display], 15)
        check(host.stdout.readline().startswith("accepted"), "the protocol host saw no joiner")
        check(host.stdout.readline().startswith("reply Bob"), "no reply with Bob's name")

        palette, board = start_position(bob)
        sys.path.insert(0, os.path.join(HERE, "..", "net"))
        import protocol_peer
        rules = protocol_peer.Board(0)
        for _ in range(3):
            col, row = rules.best(BLACK)
            click_square(bob, col, row)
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
    reason = skip_reason()
    if reason:
        print("skipped: " + reason)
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

    def session(displays, program_dir, tmp):
        program_hosts(nets, displays[0], program_dir, tmp)
        protocol_copy_hosts(nets, displays[1], program_dir, tmp)
    return run_pair(source, "quorvel-net-compat-", nets, session,
                    errors=(Failure, subprocess.TimeoutExpired))


if __name__ == "__main__":
    sys.exit(main())
