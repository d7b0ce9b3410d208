"""A home network behind a router, in network namespaces (run inside tools/netns-run):

    home 192.0.2.2/24  --  192.0.2.1 router 198.51.100.1  --  198.51.100.2/24 internet
    (default route via 192.0.2.1)                              (no route to the home)

The router forwards nothing by itself: only the scripted UPnP gateway that runs in its
namespace (scripted_igd.py) makes a mapped port reachable from the Internet side. Each
namespace is held open by a sleeping process; commands enter one by nsenter.

isolate_resolver() first moves the calling script into a mount namespace of its own in which
/etc/resolv.conf names a name server at 203.0.113.53, a documentation address where nothing
answers: no look-up ever leaves for a real name server.
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from e2e_common import Failure, wait_until  # noqa: E402  the scripts' one wait helper
from net_common import HeldNamespaces  # noqa: E402
HOME, ROUTER_LAN, ROUTER_WAN, INTERNET = "192.0.2.2", "192.0.2.1", "198.51.100.1", "198.51.100.2"
SKIP = 77


def run(*args, **kw):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, **kw)


def isolate_resolver():
    """Re-runs the calling script in a mount namespace with a dead name server. Returns only
    inside it; exits with the script's code otherwise (SKIP when no namespace can be made)."""
    if os.environ.get("QUORVEL_ROUTER_NET_STAGE") == "inside":
        tmp = tempfile.mkdtemp(prefix="quorvel-resolv-")
        path = os.path.join(tmp, "resolv.conf")
        with open(path, "w") as f:
            f.write("nameserver 203.0.113.53\n")
        if run("mount", "--bind", path, "/etc/resolv.conf").returncode:
            print("skipped: the resolver's file can't be replaced here")
            sys.exit(SKIP)
        return
    if run("unshare", "--mount", "true").returncode:
        print("skipped: no mount namespace can be made here")
        sys.exit(SKIP)
    env = dict(os.environ, QUORVEL_ROUTER_NET_STAGE="inside")
    sys.exit(subprocess.call(["unshare", "--mount", "--", sys.executable] + sys.argv, env=env))


class RouterNet(HeldNamespaces):
    def __init__(self):
        self.igd = None
        self.tmp = tempfile.mkdtemp(prefix="quorvel-router-")
        self.state = os.path.join(self.tmp, "mappings.json")
        super().__init__(("home", "router", "internet"))

    def connect(self):
        for a, b in (("qr-home", "qr-lan"), ("qr-wan", "qr-net")):
            if run("ip", "link", "add", a, "type", "veth", "peer", "name", b).returncode:
                raise OSError("no veth pair")
        for dev, side in (("qr-home", "home"), ("qr-lan", "router"), ("qr-wan", "router"),
                          ("qr-net", "internet")):
            if run("ip", "link", "set", dev, "netns", self.holders[side].pid).returncode:
                raise OSError("cannot move " + dev)
        for side, cmds in (
                ("home", [["ip", "addr", "add", HOME + "/24", "dev", "qr-home"],
                          ["ip", "link", "set", "qr-home", "up"],
                          ["ip", "route", "add", "default", "via", ROUTER_LAN]]),
                ("router", [["ip", "addr", "add", ROUTER_LAN + "/24", "dev", "qr-lan"],
                            ["ip", "addr", "add", ROUTER_WAN + "/24", "dev", "qr-wan"],
                            ["ip", "link", "set", "qr-lan", "up"],
                            ["ip", "link", "set", "qr-wan", "up"]]),
                ("internet", [["ip", "addr", "add", INTERNET + "/24", "dev", "qr-net"],
                              ["ip", "link", "set", "qr-net", "up"]])):
            self.do(side, "ip", "link", "set", "lo", "up")
            for cmd in cmds:
                self.do(side, *cmd)

    def do(self, side, *cmd):
        out = run(*self.enter(side), *cmd)
        if out.returncode:
            raise OSError("%s: %s" % (" ".join(cmd), out.stderr.strip()))

    def start_igd(self):
        """The scripted gateway in the router's namespace; returns once it listens."""
        self.igd_log = open(os.path.join(self.tmp, "igd.log"), "w+")
        self.igd = subprocess.Popen(
            self.enter("router") + [sys.executable, "-u", os.path.join(HERE, "scripted_igd.py"),
                                    "--lan", ROUTER_LAN, "--wan", ROUTER_WAN,
                                    "--state", self.state],
            stdout=self.igd_log, stderr=subprocess.STDOUT)
        def ready():
            with open(self.igd_log.name) as f:
                return "READY" in f.read() or self.igd.poll() is not None
        try:
            wait_until(ready, "the scripted gateway to start", seconds=30)
        except Failure:
            pass
        if self.igd.poll() is not None or "READY" not in self.igd_text():
            raise OSError("the scripted gateway did not start: " + self.igd_text())

    def igd_text(self):
        with open(os.path.join(self.tmp, "igd.log")) as f:
            return f.read()

    def mappings(self):
        try:
            with open(self.state) as f:
                return json.load(f)
        except (OSError, ValueError):
            return []

    def wait_mappings(self, want, seconds=15):
        """Waits until the list of mappings satisfies want(list); returns the list."""
        try:
            # A list in a tuple: an empty list can be the one awaited.
            return wait_until(lambda: (lambda rows: (rows,) if want(rows) else None)(self.mappings()),
                              "the router's forwardings", seconds)[0]
        except Failure as e:
            raise AssertionError("%s; mappings now: %s\ngateway log:\n%s"
                                 % (e, self.mappings(), self.igd_text()[-3000:]))

    def close(self):
        if self.igd and self.igd.poll() is None:
            self.igd.kill()
            self.igd.wait()
        super().close()
