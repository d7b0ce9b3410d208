#!/usr/bin/env python3
"""A home router's UPnP Internet gateway, scripted: enough of it for a client to find it and
forward a TCP port, written from the UPnP IGD documents.

- SSDP: answers an M-SEARCH on 239.255.255.250:1900 (joined on the LAN address) with the
  place of its description;
- HTTP on LAN:5000: the root description (an InternetGatewayDevice with a
  WANCommonInterfaceConfig and a WANIPConnection service) and the SOAP actions
  GetStatusInfo, GetExternalIPAddress, AddPortMapping, DeletePortMapping (anything else is
  answered with an empty response);
- the forwarding itself: for every mapping a relay that listens on WAN:port and copies
  each connection to the mapped LAN address and port, like the router's NAT; deleting the
  mapping closes the listening socket (connections already made go on, as NAT keeps them).

Every change of the mappings is printed as one line "MAPPINGS <json list>", flushed, and
the list is kept in the file given with --state.

Usage: scripted_igd.py --lan 192.0.2.1 --wan 198.51.100.1 --state FILE
"""
import argparse
import json
import re
import socket
import struct
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

SSDP_GROUP, SSDP_PORT, HTTP_PORT = "239.255.255.250", 1900, 5000
IP_SERVICE = "urn:schemas-upnp-org:service:WANIPConnection:1"
CIF_SERVICE = "urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1"

DESCRIPTION = """<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0">
<specVersion><major>1</major><minor>0</minor></specVersion>
<device>
<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>
<friendlyName>Scripted router</friendlyName>
<UDN>uuid:00000000-0000-0000-0000-000000000001</UDN>
<serviceList><service>
<serviceType>urn:schemas-upnp-org:service:Layer3Forwarding:1</serviceType>
<serviceId>urn:upnp-org:serviceId:L3Forwarding1</serviceId>
<controlURL>/ctl/L3F</controlURL><eventSubURL>/evt/L3F</eventSubURL><SCPDURL>/L3F.xml</SCPDURL>
</service></serviceList>
<deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType>
<UDN>uuid:00000000-0000-0000-0000-000000000002</UDN>
<serviceList><service>
<serviceType>%(cif)s</serviceType>
<serviceId>urn:upnp-org:serviceId:WANCommonIFC1</serviceId>
<controlURL>/ctl/CmnIfCfg</controlURL><eventSubURL>/evt/CmnIfCfg</eventSubURL><SCPDURL>/WANCfg.xml</SCPDURL>
</service></serviceList>
<deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType>
<UDN>uuid:00000000-0000-0000-0000-000000000003</UDN>
<serviceList><service>
<serviceType>%(ip)s</serviceType>
<serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId>
<controlURL>/ctl/IPConn</controlURL><eventSubURL>/evt/IPConn</eventSubURL><SCPDURL>/WANIPCn.xml</SCPDURL>
</service></serviceList>
</device></deviceList>
</device></deviceList>
</device>
</root>
""" % {"cif": CIF_SERVICE, "ip": IP_SERVICE}


class Router:
    def __init__(self, lan, wan, state):
        self.lan, self.wan, self.state = lan, wan, state
        self.lock = threading.Lock()
        self.mappings = {}  # (protocol, external port) -> (dict, listening socket)
        self.report()

    def report(self):
        rows = [m for m, _ in self.mappings.values()]
        with open(self.state, "w") as f:
            json.dump(rows, f)
        print("MAPPINGS " + json.dumps(rows), flush=True)

    def add(self, args):
        key = (args["NewProtocol"].upper(), int(args["NewExternalPort"]))
        if key[0] != "TCP":
            return 402
        with self.lock:
            if key in self.mappings:
                old, listener = self.mappings[key]
                if old["client"] != args["NewInternalClient"]:
                    return 718  # ConflictInMappingEntry
                listener.close()
            row = {"protocol": key[0], "external": key[1],
                   "client": args["NewInternalClient"],
                   "internal": int(args["NewInternalPort"]),
                   "lease": int(args.get("NewLeaseDuration") or 0),
                   "description": args.get("NewPortMappingDescription", "")}
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            listener.bind((self.wan, key[1]))
            listener.listen(8)
            threading.Thread(target=self.relay, args=(listener, row), daemon=True).start()
            self.mappings[key] = (row, listener)
            self.report()
        return 0

    def delete(self, args):
        key = (args["NewProtocol"].upper(), int(args["NewExternalPort"]))
        with self.lock:
            if key not in self.mappings:
                return 714  # NoSuchEntryInArray
            _, listener = self.mappings.pop(key)
            try:
                listener.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            listener.close()
            self.report()
        return 0

    def relay(self, listener, row):
        while True:
            try:
                outside, _ = listener.accept()
            except OSError:
                return
            try:
                inside = socket.create_connection((row["client"], row["internal"]), timeout=5)
                inside.settimeout(None)
            except OSError:
                outside.close()
                continue
            for a, b in ((outside, inside), (inside, outside)):
                threading.Thread(target=pump, args=(a, b), daemon=True).start()


def pump(src, dst):
    try:
        while True:
            data = src.recv(65536)
            if not data:
                break
            dst.sendall(data)
    except OSError:
        pass
    for s in (src, dst):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def soap(action, body):
    return ('<?xml version="1.0"?>\r\n<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/'
            'envelope/" s:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><s:Body>'
            '<u:%sResponse xmlns:u="%s">%s</u:%sResponse></s:Body></s:Envelope>\r\n'
            % (action, IP_SERVICE, body, action))


def soap_fault(code):
    return ('<?xml version="1.0"?>\r\n<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/'
            'envelope/" s:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><s:Body>'
            '<s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring>'
            '<detail><UPnPError xmlns="urn:schemas-upnp-org:control-1-0"><errorCode>%d'
            '</errorCode><errorDescription>error</errorDescription></UPnPError></detail>'
            '</s:Fault></s:Body></s:Envelope>\r\n' % code)


def handler_for(router):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            print("HTTP " + fmt % args, flush=True)

        def send(self, code, body, kind="text/xml"):
            data = body.encode()
            self.send_response(code)
            self.send_header("Content-Type", kind + '; charset="utf-8"')
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)
            self.close_connection = True

        def do_GET(self):
            if self.path == "/rootDesc.xml":
                self.send(200, DESCRIPTION)
            else:
                self.send(404, "")

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length).decode(errors="replace")
            action = (self.headers.get("SOAPAction") or "").strip('"').split("#")[-1]
            args = dict(re.findall(r"<(New\w+)>([^<]*)</\1>", body))
            print("SOAP %s %s" % (action, args), flush=True)
            if action == "GetStatusInfo":
                self.send(200, soap(action, "<NewConnectionStatus>Connected</NewConnectionStatus>"
                                    "<NewLastConnectionError>ERROR_NONE</NewLastConnectionError>"
                                    "<NewUptime>1000</NewUptime>"))
            elif action == "GetExternalIPAddress":
                self.send(200, soap(action, "<NewExternalIPAddress>%s</NewExternalIPAddress>"
                                    % router.wan))
            elif action in ("AddPortMapping", "DeletePortMapping"):
                error = (router.add if action == "AddPortMapping" else router.delete)(args)
                if error:
                    self.send(500, soap_fault(error))
                else:
                    self.send(200, soap(action, ""))
            else:
                self.send(200, soap(action, ""))
    return Handler


def ssdp(lan):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("", SSDP_PORT))
    s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                 struct.pack("4s4s", socket.inet_aton(SSDP_GROUP), socket.inet_aton(lan)))
    while True:
        data, peer = s.recvfrom(4096)
        text = data.decode(errors="replace")
        if not text.startswith("M-SEARCH"):
            continue
        st = re.search(r"(?im)^ST:\s*(\S+)", text)
        st = st.group(1) if st else "upnp:rootdevice"
        if "InternetGatewayDevice" not in st and "WAN" not in st and st not in (
                "ssdp:all", "upnp:rootdevice"):
            continue
        print("SSDP search from %s for %s" % (peer[0], st), flush=True)
        reply = ("HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\nST: %s\r\n"
                 "USN: uuid:00000000-0000-0000-0000-000000000001::%s\r\nEXT:\r\n"
                 "SERVER: Linux UPnP/1.1 ScriptedIGD/1.0\r\n"
                 "LOCATION: http://%s:%d/rootDesc.xml\r\n\r\n" % (st, st, lan, HTTP_PORT))
        s.sendto(reply.encode(), peer)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lan", required=True)
    ap.add_argument("--wan", required=True)
    ap.add_argument("--state", required=True)
    a = ap.parse_args()
    router = Router(a.lan, a.wan, a.state)
    server = ThreadingHTTPServer((a.lan, HTTP_PORT), handler_for(router))
    threading.Thread(target=ssdp, args=(a.lan,), daemon=True).start()
    print("READY", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
