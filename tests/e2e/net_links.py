#!/usr/bin/env python3
"""Network play over IPv6 only, and a peer whose link goes down without a word.

Two copies of the real program, each on a virtual X display and in a network namespace
of its own, the two joined by a veth pair that carries IPv6 only (2001:db8::1 and
2001:db8::2, documentation addresses; no IPv4 address at all).

1. Alice hosts from the new-game page; Bob joins from the command line by Alice's IPv6
   address ("/join hostname=2001:db8::1") and confirms the proposal; both play two moves
   by mouse clicks, every move checked on the other board.
2. Bob's link goes down (his end of the veth is switched off: no packet, no close). Both
   copies must show the warning that the connection was lost, within 30 s (TCP
   keep-alive; the time is printed, the bound checked here is a generous 60 s), and then
   the save page for the game cut short.
3. Bob's program ends. Alice hosts again; a copy written from the protocol alone
   (tests/net/protocol_peer.py) connects from Bob's namespace, takes the hello and falls
   silent; its link goes down. Once the link is back (after 40 s), a new connection gets
   a hello: Alice's host page noticed the silent peer and waits for the next one.

Runs inside tools/netns-run (QUORVEL_PRIVATE_NET=1). Usage: net_links.py PROGRAM_FOLDER
Exit code 77: a tool is missing, not inside tools/netns-run, or no namespace can be made.
"""
import os
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "net"))
from e2e_common import REMOTE, COMPUTER, SKIP, check, keep_shot, wait_until  # noqa: E402
from full_game import BT_MENU_CLOSE, BT_NEW_GAME, POPUP_OK  # noqa: E402
from net_game import Copy, run  # noqa: E402
from net_common import (HeldNamespaces, wait_board, skip_reason, run_pair, accept_proposal,  # noqa: E402
                        start_position, play_best)
import protocol_peer  # noqa: E402

ADDRESS = {"alice": "2001:db8::1", "bob": "2001:db8::2"}
DEV = {"alice": "q6-alice", "bob": "q6-bob"}


class Namespaces6(HeldNamespaces):
    """Two network namespaces joined by a veth pair with IPv6 addresses only."""

    def __init__(self):
        super().__init__(("alice", "bob"))

    def connect(self):
        if run("ip", "link", "add", DEV["alice"], "type", "veth", "peer", "name",
               DEV["bob"]).returncode:
            raise OSError("no veth pair")
        for side in ("alice", "bob"):
            if run("ip", "link", "set", DEV[side], "netns", self.holders[side].pid).returncode:
                raise OSError("cannot move " + DEV[side])
            self.do(side, "ip", "link", "set", "lo", "up")
            self.do(side, "ip", "link", "set", DEV[side], "up")
            self.add_address(side)

    def add_address(self, side):
        # No duplicate-address detection: the address is usable at once.
        self.do(side, "ip", "-6", "addr", "replace", ADDRESS[side] + "/64", "dev", DEV[side],
                "nodad")

    def do(self, side, *cmd):
        out = run(*self.enter(side), *cmd)
        if out.returncode:
            raise OSError("%s: %s" % (" ".join(cmd), out.stderr.strip()))

    def link(self, side, up):
        self.do(side, "ip", "link", "set", DEV[side], "up" if up else "down")
        if up:
            self.add_address(side)  # addresses go with the link



def wait_warning(copy, seconds):
    start = time.time()
    copy.wait_title("Warning", seconds)
    return time.time() - start


def game_then_link_loss(nets, displays, program_dir, tmp):
    alice = Copy("alice", nets, displays[0], program_dir, tmp, white="Somebody", black="Alice",
                 white_kind=REMOTE, lookup=False)
    bob = None
    try:
        alice.click(BT_NEW_GAME)
        alice.click_popup(alice.popup(), POPUP_OK)
        alice.wait_title("New game - Host")
        keep_shot(displays[0], "alice-host-ipv6")
        bob = Copy("bob", nets, displays[1], program_dir, tmp, white="Bob", black="Nobody",
                   white_kind=COMPUTER, lookup=False, args=["/join", "hostname=" + ADDRESS["alice"]])
        accept_proposal(bob, displays, 20)
        palette, board = start_position(alice)
        wait_board(bob, palette, board)
        play_best(alice, bob, palette, board, 4)
        keep_shot(displays[1], "bob-ipv6-game")

        # Bob's link goes down mid-game: nobody closes anything.
        nets.link("bob", False)
        went = time.time()
        waited = {}
        for c in (alice, bob):
            c.wait_title("Warning", 60 - (time.time() - went))
            waited[c.name] = time.time() - went
        print("connection lost noticed after: alice %.1f s, bob %.1f s"
              % (waited["alice"], waited["bob"]))
        keep_shot(displays[0], "alice-link-lost")
        keep_shot(displays[1], "bob-link-lost")
        for c in (alice, bob):
            c.click_popup(c.popup(), POPUP_OK)
            # The save page for the game cut short; Escape declines it.
            save = c.wait_title("Save game", 10)
            c.display.key(save[0], "Escape")
            c.display.wait_window(400, 287, 10, present=False)
        bob.display.wait_still("bob's menu page to be drawn")
        bob.click(BT_MENU_CLOSE)
        bob.proc.wait(timeout=20)
        nets.link("bob", True)
        return alice
    except BaseException:
        alice.close()
        raise
    finally:
        if bob:
            bob.close()


def silent_peer_on_host_page(nets, alice):
    alice.click(BT_NEW_GAME)
    alice.click_popup(alice.popup(), POPUP_OK)
    alice.wait_title("New game - Host")
    peer = subprocess.Popen(nets.enter("bob") + [sys.executable, "-c", """
import socket, sys, time
sys.path.insert(0, %r)
import protocol_peer as p
s = socket.create_connection((%r, 32150), timeout=10)
c = p.Connection(s)
kind, text, arg1, arg2 = c.next(10)
print("hello" if kind == p.HELLO and arg1 else "no hello", flush=True)
time.sleep(120)
""" % (os.path.join(HERE, "..", "net"), ADDRESS["alice"])], stdout=subprocess.PIPE, text=True)
    try:
        check(peer.stdout.readline().strip() == "hello", "the silent peer got no hello")
        # The link stays down for longer than the host's keep-alive gives a silent peer:
        # that time is what this part of the test is about, not a wait for the program.
        nets.link("bob", False)
        time.sleep(40)
        nets.link("bob", True)

        def probe():
            return run(*nets.enter("bob"), sys.executable, "-c", """
import socket, sys
sys.path.insert(0, %r)
import protocol_peer as p
s = socket.create_connection((%r, 32150), timeout=10)
kind, text, arg1, arg2 = p.Connection(s).next(10)
print("hello" if kind == p.HELLO and arg1 else "no hello")
""" % (os.path.join(HERE, "..", "net"), ADDRESS["alice"]))
        # The link's route comes back with it; a connection refused before then is tried again.
        out = wait_until(lambda: (lambda o: o if "ConnectionRefused" not in o.stderr and
                                  "unreachable" not in o.stderr else None)(probe()),
                         "a connection to alice's host page", 60, step=0.5)
        check(out.stdout.strip() == "hello",
              "the host still held the silent peer: %s %s" % (out.stdout, out.stderr))
        keep_shot(alice.display, "alice-host-again")
    finally:
        peer.kill()
        peer.wait()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    reason = skip_reason()
    if reason:
        print("skipped: " + reason)
        return SKIP
    if not socket.has_ipv6:
        print("skipped: no IPv6")
        return SKIP
    source = sys.argv[1]
    try:
        nets = Namespaces6()
    except OSError as e:
        print("skipped: %s" % e)
        return SKIP

    left = []       # alice's copy, still running after the first part

    def session(displays, program_dir, tmp):
        left.append(game_then_link_loss(nets, displays, program_dir, tmp))
        silent_peer_on_host_page(nets, left[0])

    def cleanup():
        for alice in left:
            alice.close()
    return run_pair(source, "quorvel-net-links-", nets, session, cleanup=cleanup)


if __name__ == "__main__":
    sys.exit(main())
