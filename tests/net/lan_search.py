#!/usr/bin/env python3
"""The LAN search on networks where the default route does not lead to the LAN.

Two network namespaces, "host" (192.0.2.1) and "searcher" (192.0.2.2), share a LAN (a
veth pair). The searcher also has a "VPN" interface (a veth pair to a third namespace,
198.51.100.2, peer 198.51.100.1) that holds its default route. A host written from the
protocol alone (protocol_peer.py) answers searches; the searching copy's own search
(LanSearch.FindsTheHost of net_tests) must find it:
  1. with the default route through the VPN (a plain broadcast goes into the VPN: checked
     first, so the case is a real one);
  2. with no default route at all (a plain broadcast can't be sent);
and in a namespace with only its loopback and no route for a broadcast, the search must
report that its request went nowhere (LanSearch.ARequestSentNowhereIsReported).

Runs inside tools/netns-run. Usage: lan_search.py NET_TESTS. Exit code 77: no namespaces.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from e2e_common import wait_until  # noqa: E402  the scripts' one wait helper
from net_common import wait_unshared  # noqa: E402
from protocol_peer import DISCOVERY_PORT  # noqa: E402
SKIP = 77


def run(*args, check=True, **kw):
    out = subprocess.run([str(a) for a in args], capture_output=True, text=True, **kw)
    if check and out.returncode:
        raise OSError("%s: %s" % (" ".join(map(str, args)), out.stderr.strip()))
    return out


class Nets:
    def __init__(self, names):
        self.holders = {n: subprocess.Popen(["unshare", "--net", "sleep", "600"]) for n in names}
        wait_unshared(self.holders)
        for n in self.holders:
            self.do(n, "ip", "link", "set", "lo", "up")

    def enter(self, name):
        return ["nsenter", "--net=/proc/%d/ns/net" % self.holders[name].pid, "--"]

    def do(self, name, *cmd, check=True, **kw):
        return run(*self.enter(name), *cmd, check=check, **kw)

    def link(self, a, dev_a, addr_a, b, dev_b, addr_b):
        run("ip", "link", "add", dev_a, "type", "veth", "peer", "name", dev_b)
        for ns, dev, addr in ((a, dev_a, addr_a), (b, dev_b, addr_b)):
            run("ip", "link", "set", dev, "netns", self.holders[ns].pid)
            self.do(ns, "ip", "addr", "add", addr, "dev", dev)
            self.do(ns, "ip", "link", "set", dev, "up")

    def close(self):
        for p in self.holders.values():
            p.kill()
            p.wait()


def gtest(nets, ns, net_tests, test, env):
    out = nets.do(ns, net_tests, "--gtest_filter=" + test, check=False,
                  env=dict(os.environ, **env), timeout=60)
    ok = out.returncode == 0 and "[  PASSED  ] 1 test" in out.stdout
    if not ok:
        print(out.stdout[-3000:], out.stderr[-1000:])
    return ok


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if os.environ.get("QUORVEL_PRIVATE_NET") != "1":
        print("skipped: run inside tools/netns-run")
        return SKIP
    net_tests = sys.argv[1]
    try:
        nets = Nets(["host", "searcher", "vpn", "bare"])
        nets.link("host", "qs-host", "192.0.2.1/24", "searcher", "qs-srch", "192.0.2.2/24")
        nets.link("searcher", "qs-vpn", "198.51.100.2/24", "vpn", "qs-vpnfar", "198.51.100.1/24")
        nets.do("searcher", "ip", "route", "add", "default", "via", "198.51.100.1")
    except OSError as e:
        print("skipped: %s" % e)
        return SKIP
    failures = []
    answerer = None
    try:
        answerer = subprocess.Popen(nets.enter("host") + [
            sys.executable, os.path.join(HERE, "protocol_peer.py"), "answer", "Ala",
            "--seconds", "60"], stdout=subprocess.PIPE, text=True)
        # It answers once its socket is bound.
        wait_until(lambda: answerer.poll() is not None or nets.do(
            "host", "ss", "-Hlun", "sport = :%d" % DISCOVERY_PORT, check=False).stdout.strip(),
            "the answering peer's socket")
        peer = [sys.executable, os.path.join(HERE, "protocol_peer.py"), "search",
                "--seconds", "1"]
        # The case is real: a broadcast as the routing table sends it finds nothing.
        plain = nets.do("searcher", *peer, check=False)
        if "192.0.2.1" in plain.stdout:
            failures.append("a plain broadcast reached the host through the VPN route")
        env = {"QUORVEL_LAN_SEARCH_HOST": "192.0.2.1", "QUORVEL_LAN_SEARCH_NAME": "Ala"}
        if not gtest(nets, "searcher", net_tests, "LanSearch.FindsTheHost", env):
            failures.append("not found with the default route through the VPN")
        nets.do("searcher", "ip", "route", "del", "default")
        if not gtest(nets, "searcher", net_tests, "LanSearch.FindsTheHost", env):
            failures.append("not found without a default route")
        if not gtest(nets, "bare", net_tests, "LanSearch.ARequestSentNowhereIsReported",
                     {"QUORVEL_LAN_SEARCH_NOWHERE": "1"}):
            failures.append("a request sent nowhere was not reported")
    finally:
        if answerer:
            answerer.kill()
            answerer.wait()
        nets.close()
    if failures:
        print("FAILED: " + "; ".join(failures))
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
