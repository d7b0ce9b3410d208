#!/usr/bin/env python3
"""Internet play through a home router that forwards the port on request.

Namespaces as in tests/net/router_net.py: Alice's home (192.0.2.2) behind a router
(192.0.2.1 inside, 198.51.100.1 outside) that runs a scripted UPnP gateway
(tests/net/scripted_igd.py), and Bob on the Internet side (198.51.100.2), who can reach
nothing but the router's public address.

1. Alice hosts from the new-game page: the router gets a forwarding of TCP 32150 to
   192.0.2.2, and the host page names the router's public address (the program's log line
   says which; the screenshot shows the page).
2. Bob joins from the command line by that public address, confirms the proposal, and the
   two play two moves each by mouse clicks, every move checked on the other board.
3. Alice leaves the game with the Menu button: the forwarding is gone while her program
   still runs; Bob is told that the connection was lost.
4. Alice hosts again (a new forwarding) and presses Cancel on the host page: it is gone.
5. Alice hosts once more and closes her program from the host page's Cancel and the Close
   button; nothing is left on the router.
6. With the gateway stopped, Alice hosts: the host page says that no router answered (log
   line and screenshot) and Cancel still works.

Runs inside tools/netns-run (QUORVEL_PRIVATE_NET=1). Usage: net_router.py PROGRAM_FOLDER
Exit code 77: a tool is missing, not inside tools/netns-run, or no namespace can be made.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "net"))
from e2e_common import REMOTE, COMPUTER, SKIP, Failure, check, keep_shot, wait_until  # noqa: E402
from full_game import BT_MENU_CLOSE, BT_NEW_GAME, POPUP_OK  # noqa: E402
from net_game import Copy  # noqa: E402
from net_common import (wait_board, skip_reason, run_pair, accept_proposal,  # noqa: E402
                        start_position, play_best)
import router_net  # noqa: E402
from router_net import ROUTER_WAN, HOME, RouterNet  # noqa: E402

HOST_CANCEL = (145 + 55, 180 + 12)  # Cancel on the host page, inside the popup


class Sides:
    """Copy's view of the namespaces: Alice at home, Bob on the Internet."""

    def __init__(self, net):
        self.net = net

    def enter(self, name):
        return self.net.enter({"alice": "home", "bob": "internet"}[name])


def ours(rows):
    return [r for r in rows if r["external"] == 32150 and r["client"] == HOME and
            r["internal"] == 32150 and r["protocol"] == "TCP"]


def log_text(tmp, name):
    with open(os.path.join(tmp, name + ".log"), errors="replace") as f:
        return f.read()


def wait_log(tmp, name, text, seconds=30):
    try:
        wait_until(lambda: text in log_text(tmp, name), "%s's log to say %r" % (name, text), seconds)
    except Failure as e:
        raise Failure("%s:\n%s" % (e, log_text(tmp, name)[-2000:]))


def host(alice, shot_name=None):
    alice.click(BT_NEW_GAME)
    alice.click_popup(alice.popup(), POPUP_OK)
    return alice.wait_title("New game - Host")


def cancel_host(alice, win):
    alice.click_popup(win, HOST_CANCEL)
    alice.display.wait_window(400, 287, 10, present=False)
    alice.display.wait_still("alice's menu page to be drawn")


def gone(net, what):
    try:
        net.wait_mappings(lambda rows: not ours(rows), 15)
    except AssertionError as e:
        raise Failure("the forwarding stayed after %s: %s" % (what, e))


def made(net, what):
    try:
        return ours(net.wait_mappings(lambda rows: bool(ours(rows)), 20))
    except AssertionError as e:
        raise Failure("no forwarding when %s: %s" % (what, e))


def session(net, displays, program_dir, tmp):
    sides = Sides(net)
    alice = Copy("alice", sides, displays[0], program_dir, tmp, white="Somebody", black="Alice",
                 white_kind=REMOTE, lookup=False)
    bob = None
    try:
        # 1. Hosting asks the router.
        win = host(alice)
        made(net, "hosting")
        wait_log(tmp, "alice", "reachable from the Internet at %s:32150" % ROUTER_WAN)
        displays[0].wait_still("alice's host page to show the address")
        keep_shot(displays[0], "alice-host-router")

        # 2. Bob joins through the router and they play.
        bob = Copy("bob", sides, displays[1], program_dir, tmp, white="Bob", black="Nobody",
                   white_kind=COMPUTER, lookup=False, args=["/join", "hostname=" + ROUTER_WAN])
        accept_proposal(bob, displays, 20)
        palette, board = start_position(alice)
        wait_board(bob, palette, board)
        play_best(alice, bob, palette, board, 4)
        keep_shot(displays[1], "bob-router-game")
        check(ours(net.mappings()), "the forwarding went during the game")

        # 3. Alice leaves the game: the forwarding goes, her program still runs.
        alice.click(BT_MENU_CLOSE)
        gone(net, "the game ended")
        check(alice.proc.poll() is None, "alice's program ended")
        bob.wait_title("Warning", 15)
        bob.close()
        bob = None

        # 4. Hosting again, then Cancel.
        win = host(alice)
        made(net, "hosting again")
        cancel_host(alice, win)
        gone(net, "Cancel")

        # 5. Hosting once more; the program ends from the menu after Cancel.
        win = host(alice)
        made(net, "hosting a third time")
        cancel_host(alice, win)
        alice.click(BT_MENU_CLOSE)
        alice.proc.wait(timeout=20)
        gone(net, "the program ended")

        # 6. No router answers: the page says so.
        net.igd.kill()
        net.igd.wait()
        alice.close()
        alice = Copy("alice", sides, displays[0], program_dir, tmp, white="Somebody",
                     black="Alice", white_kind=REMOTE, lookup=False)
        win = host(alice)
        wait_log(tmp, "alice", "TCP port 32150 not forwarded", 30)
        displays[0].wait_still("alice's host page to say so")
        keep_shot(displays[0], "alice-host-no-router")
        cancel_host(alice, win)
        alice.click(BT_MENU_CLOSE)
        alice.proc.wait(timeout=20)
        check(alice.proc.returncode == 0, "alice ended with %s" % alice.proc.returncode)
    finally:
        alice.close()
        if bob:
            bob.close()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    reason = skip_reason(("Xvfb", "xdotool", "import", "ip", "unshare", "nsenter", "mount"))
    if reason:
        print("skipped: " + reason)
        return SKIP
    router_net.isolate_resolver()
    source = sys.argv[1]
    try:
        net = RouterNet()
        net.start_igd()
    except OSError as e:
        print("skipped: %s" % e)
        return SKIP
    return run_pair(source, "quorvel-net-router-", net,
                    lambda displays, program_dir, tmp: session(net, displays, program_dir, tmp),
                    report=lambda: print("gateway:\n%s" % net.igd_text()[-3000:]))


if __name__ == "__main__":
    sys.exit(main())
