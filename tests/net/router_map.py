#!/usr/bin/env python3
"""Forwarding the game port on a home router (net_tests' RouterPortMap cases), in the
namespaces of router_net.py:

1. with the scripted UPnP gateway running in the router's namespace: the forwarding is
   made to the home computer, carries a connection from the router's public address, is
   taken back by Remove and by the end of the program, also when Cancel came while the
   router was still being asked; the gateway's list is empty afterwards;
2. with no gateway at all (nothing answers UPnP nor NAT-PMP): the failure is reported.

Runs inside tools/netns-run. Usage: router_map.py NET_TESTS
Exit code 77: not inside tools/netns-run, or no namespace can be made here.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import router_net  # noqa: E402
from router_net import SKIP, RouterNet  # noqa: E402


def tests(net, binary, kind, pattern):
    env = dict(os.environ, QUORVEL_ROUTER_NET=kind)
    out = subprocess.run(net.enter("home") + [binary, "--gtest_filter=" + pattern],
                         env=env, capture_output=True, text=True, timeout=150)
    print(out.stdout[-6000:], out.stderr[-2000:])
    if "[  SKIPPED" in out.stdout:
        print("FAILED: a case skipped inside the router namespaces")
        return 1
    return out.returncode


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if os.environ.get("QUORVEL_PRIVATE_NET") != "1":
        print("skipped: run inside tools/netns-run (QUORVEL_PRIVATE_NET=1)")
        return SKIP
    for tool in ("ip", "unshare", "nsenter", "mount"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed" % tool)
            return SKIP
    router_net.isolate_resolver()
    try:
        net = RouterNet()
    except OSError as e:
        print("skipped: %s" % e)
        return SKIP
    try:
        net.start_igd()
        rc = tests(net, sys.argv[1], "gateway", "RouterPortMap.*:-RouterPortMap.NoRouter*")
        rows = net.mappings()
        log = net.igd_text()
        if rc == 0 and rows:
            print("FAILED: mappings left on the router: %s" % rows)
            rc = 1
        adds = [line for line in log.splitlines() if line.startswith("SOAP AddPortMapping")]
        if rc == 0 and not all("'NewInternalClient': '192.0.2.2'" in a and
                               "'NewPortMappingDescription': 'Quorvel'" in a and
                               "'NewLeaseDuration': '7200'" in a for a in adds):
            print("FAILED: unexpected requests: %s" % adds)
            rc = 1
        print("gateway saw %d forwarding requests" % len(adds))
        net.igd.kill()
        net.igd.wait()
        if rc == 0:
            rc = tests(net, sys.argv[1], "none", "RouterPortMap.NoRouter*")
    except OSError as e:
        print("FAILED: %s" % e)
        rc = 1
    finally:
        net.close()
    print("passed" if rc == 0 else "failed")
    return rc


if __name__ == "__main__":
    sys.exit(main())
