#!/usr/bin/env python3
"""Another copy of the game, written from the game's network protocol alone (no code of
the program): the 265-byte packet, the LAN search's request and reply on UDP 32151, the
host's and the joiner's sequence on TCP, moves and chat. Its replies to a search carry
Arg1 = 0, as every copy that knows nothing of the announced port sends them.

Used as a module by the network tests, and from the command line:

  protocol_peer.py answer NAME [--seconds S] [--arg1 N]
      answer LAN searches for S seconds (default 30) under NAME
  protocol_peer.py search [--seconds S]
      send one search request and print "NAME ADDRESS ARG1" per reply
  protocol_peer.py host NAME [--port P] [--joiner-colour 1|2] [--variant V] [--answer]
      host one game (answering LAN searches meanwhile with --answer) and play it out
  protocol_peer.py join ADDRESS NAME [--port P]
      join the game hosted at ADDRESS and play it out

In a game it plays its own side by taking the legal square that turns over the most
discs (the first in row order on a tie), checks every move of the other side against
the rules, and prints one line per move; the exit code is 0 when the game was played to
its end, 1 otherwise.
"""
import argparse
import select
import socket
import struct
import sys
import time

PACKET_SIZE = 265
HELLO, MOVE, CHAT, LOOKUP_REQUEST, LOOKUP_REPLY = 0, 1, 2, 3, 4
SESSION_PORT, DISCOVERY_PORT = 32150, 32151
EMPTY, BLACK, WHITE = 0, 1, 2
# Colours of D4, E4, D5, E5 for the four start variants.
START = [(WHITE, BLACK, BLACK, WHITE), (BLACK, WHITE, WHITE, BLACK),
         (WHITE, WHITE, BLACK, BLACK), (BLACK, BLACK, WHITE, WHITE)]


def pack(kind, text=b"", arg1=0, arg2=0):
    text = text[:255]
    body = bytes([kind, len(text)]) + text
    return body + bytes(257 - len(body)) + struct.pack("<ii", arg1, arg2)


def unpack(data):
    kind, n = data[0], data[1]
    arg1, arg2 = struct.unpack("<ii", data[257:265])
    return kind, bytes(data[2:2 + n]), arg1, arg2


# ---- the LAN search -------------------------------------------------------------------

def answer(name, seconds, arg1=0, port=DISCOVERY_PORT):
    """Answers every search request that reaches port `port` for `seconds`."""
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("0.0.0.0", port))
    end = time.time() + seconds
    answered = 0
    while time.time() < end:
        ready, _, _ = select.select([s], [], [], 0.2)
        if not ready:
            continue
        data, sender = s.recvfrom(4096)
        data = (data + bytes(PACKET_SIZE))[:PACKET_SIZE]
        kind, _, _, arg2 = unpack(data)
        if kind == LOOKUP_REQUEST:
            out = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            out.sendto(pack(LOOKUP_REPLY, name.encode("cp1250"), arg1, arg2),
                       (sender[0], DISCOVERY_PORT))
            out.close()
            answered += 1
    s.close()
    return answered


def search(seconds, lookup_id=424242):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("0.0.0.0", DISCOVERY_PORT))
    out = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    out.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    out.sendto(pack(LOOKUP_REQUEST, b"", 0, lookup_id), ("255.255.255.255", DISCOVERY_PORT))
    out.close()
    found = []
    end = time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([s], [], [], 0.1)
        if ready:
            data, sender = s.recvfrom(4096)
            kind, text, arg1, arg2 = unpack((data + bytes(PACKET_SIZE))[:PACKET_SIZE])
            if kind == LOOKUP_REPLY and arg2 == lookup_id:
                found.append((text.decode("cp1250"), sender[0], arg1))
    s.close()
    return found


# ---- the rules ------------------------------------------------------------------------

class Board:
    def __init__(self, variant):
        self.cells = [[EMPTY] * 8 for _ in range(8)]
        for (col, row), colour in zip(((3, 3), (4, 3), (3, 4), (4, 4)), START[variant & 3]):
            self.cells[row][col] = colour

    def flips(self, col, row, side):
        if self.cells[row][col] != EMPTY:
            return []
        other = WHITE if side == BLACK else BLACK
        turned = []
        for dc, dr in ((0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1)):
            c, r, line = col + dc, row + dr, []
            while 0 <= c < 8 and 0 <= r < 8 and self.cells[r][c] == other:
                line.append((c, r))
                c, r = c + dc, r + dr
            if line and 0 <= c < 8 and 0 <= r < 8 and self.cells[r][c] == side:
                turned += line
        return turned

    def legal(self, side):
        return [(c, r) for r in range(8) for c in range(8) if self.flips(c, r, side)]

    def play(self, col, row, side):
        turned = self.flips(col, row, side)
        if not turned:
            return False
        self.cells[row][col] = side
        for c, r in turned:
            self.cells[r][c] = side
        return True

    def best(self, side):
        moves = self.legal(side)
        return max(moves, key=lambda m: (len(self.flips(m[0], m[1], side)), -m[1], -m[0])) \
            if moves else None


class Connection:
    def __init__(self, sock):
        self.sock, self.buffer = sock, b""

    def send(self, data):
        self.sock.sendall(data)

    def next(self, seconds=30):
        end = time.time() + seconds
        while len(self.buffer) < PACKET_SIZE:
            left = end - time.time()
            if left <= 0:
                raise TimeoutError("no packet from the other copy")
            ready, _, _ = select.select([self.sock], [], [], left)
            if ready:
                chunk = self.sock.recv(4096)
                if not chunk:
                    raise EOFError("the other copy closed the connection")
                self.buffer += chunk
        data, self.buffer = self.buffer[:PACKET_SIZE], self.buffer[PACKET_SIZE:]
        return unpack(data)


def play(conn, own, variant, log=print, move_seconds=60):
    """Plays one game: `own` is this copy's colour. True when it ended by the rules."""
    board, to_move = Board(variant), BLACK
    other = WHITE if own == BLACK else BLACK
    while True:
        if not board.legal(to_move):
            to_move = other if to_move == own else own
            if not board.legal(to_move):
                black = sum(v == BLACK for line in board.cells for v in line)
                white = sum(v == WHITE for line in board.cells for v in line)
                log("game over %d:%d" % (black, white))
                return True
            log("pass")
        if to_move == own:
            col, row = board.best(own)
            board.play(col, row, own)
            conn.send(pack(MOVE, b"", col, row))
            log("own %s%d" % ("ABCDEFGH"[col], row + 1))
        else:
            while True:
                kind, text, arg1, arg2 = conn.next(move_seconds)
                if kind == MOVE:
                    break
                if kind == CHAT:
                    log("chat %s" % text.decode("cp1250", "replace"))
            col, row = arg1 & 0xFF, arg2 & 0xFF
            if not (col < 8 and row < 8 and board.play(col, row, other)):
                log("illegal %d %d" % (col, row))
                return False
            log("peer %s%d" % ("ABCDEFGH"[col], row + 1))
        to_move = other if to_move == own else own


def host(name, port=SESSION_PORT, joiner_colour=WHITE, variant=0, log=print, family=socket.AF_INET):
    server = socket.socket(family, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("::" if family == socket.AF_INET6 else "0.0.0.0", port))
    server.listen(1)
    sock, peer = server.accept()
    server.close()
    log("accepted %s" % peer[0])
    conn = Connection(sock)
    conn.send(pack(HELLO, name.encode("cp1250"), joiner_colour, variant))
    while True:
        kind, text, arg1, _ = conn.next(120)
        if kind == HELLO and arg1 == 0:
            break
    log("reply %s" % text.decode("cp1250", "replace"))
    own = BLACK if joiner_colour == WHITE else WHITE
    try:
        return play(conn, own, variant, log)
    finally:
        sock.close()


def join(address, name, port=SESSION_PORT, log=print):
    sock = socket.create_connection((address, port), timeout=10)
    sock.settimeout(None)
    conn = Connection(sock)
    while True:
        kind, text, arg1, arg2 = conn.next(30)
        if kind == HELLO and arg1 != 0:
            break
    own = BLACK if (arg1 & 0xFF) == 1 else WHITE
    variant = arg2 & 0xFF
    log("hello %s plays %s, variant %d" % (text.decode("cp1250", "replace"),
                                             "white" if own == BLACK else "black", variant))
    conn.send(pack(HELLO, name.encode("cp1250"), 0, 0))
    try:
        return play(conn, own, variant, log)
    finally:
        sock.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="what", required=True)
    a = sub.add_parser("answer")
    a.add_argument("name")
    a.add_argument("--seconds", type=float, default=30)
    a.add_argument("--arg1", type=int, default=0)
    s = sub.add_parser("search")
    s.add_argument("--seconds", type=float, default=1.5)
    h = sub.add_parser("host")
    h.add_argument("name")
    h.add_argument("--port", type=int, default=SESSION_PORT)
    h.add_argument("--joiner-colour", type=int, default=WHITE)
    h.add_argument("--variant", type=int, default=0)
    h.add_argument("--ipv6", action="store_true")
    j = sub.add_parser("join")
    j.add_argument("address")
    j.add_argument("name")
    j.add_argument("--port", type=int, default=SESSION_PORT)
    args = parser.parse_args()
    out = lambda line: print(line, flush=True)  # noqa: E731
    try:
        if args.what == "answer":
            out("answered %d" % answer(args.name, args.seconds, args.arg1))
            return 0
        if args.what == "search":
            for name, address, arg1 in search(args.seconds):
                out("%s %s %d" % (name, address, arg1))
            return 0
        if args.what == "host":
            family = socket.AF_INET6 if args.ipv6 else socket.AF_INET
            return 0 if host(args.name, args.port, args.joiner_colour, args.variant, out,
                             family) else 1
        return 0 if join(args.address, args.name, args.port, out) else 1
    except (OSError, EOFError, TimeoutError) as e:
        out("error: %s" % e)
        return 1


if __name__ == "__main__":
    sys.exit(main())
