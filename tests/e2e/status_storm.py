#!/usr/bin/env python3
"""Bad requests against the status server for a while, from a few threads at once:
a 1 MB header, requests half sent and left open, methods other than GET, paths
with "..", random bytes, more connections than allowed. Every connection must be
answered or closed by the server within its deadline; none may hang.

usage: status_storm.py PORT SECONDS
Prints one line of counts; exits 1 when a connection was left hanging.
"""
import random
import socket
import sys
import threading
import time

PORT = int(sys.argv[1])
SECONDS = float(sys.argv[2])
# The server's deadline for a head is 5 s; a connection open longer than this hangs.
HANG_AFTER = 12.0

lock = threading.Lock()
counts = {}
hung = []


def note(what):
    with lock:
        counts[what] = counts.get(what, 0) + 1


def exchange(payload, send_all=True):
    """Sends payload, reads until the server closes; returns the status or a word."""
    started = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", PORT), timeout=HANG_AFTER) as s:
            try:
                if send_all:
                    s.sendall(payload)
                else:
                    s.send(payload)
            except OSError:
                return "reset while sending"
            data = b""
            while True:
                try:
                    chunk = s.recv(65536)
                except socket.timeout:
                    hung.append(payload[:40])
                    return "hung"
                except OSError:
                    return ("reset after " + data[9:12].decode()) if data else "reset"
                if not chunk:
                    break
                data += chunk
            if time.monotonic() - started > HANG_AFTER:
                hung.append(payload[:40])
            return data[9:12].decode() if data.startswith(b"HTTP/1.1 ") else "closed"
    except OSError as error:
        return "refused" if isinstance(error, ConnectionRefusedError) else "connect " + type(error).__name__


def random_bytes():
    return bytes(random.randrange(256) for _ in range(random.randrange(1, 300)))


KINDS = [
    ("1 MB header", lambda: b"GET /health HTTP/1.1\r\nX-Big: " + b"a" * (1 << 20) + b"\r\n\r\n"),
    ("half sent", lambda: b"GET /health HTTP/1.1\r\nHost: x"),
    ("POST", lambda: b"POST /health HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"),
    ("dot dot", lambda: b"GET /../../../etc/passwd HTTP/1.1\r\n\r\n"),
    ("random", random_bytes),
    ("mangled", lambda: b"GET /" + random_bytes().replace(b"\n", b"") + b" HTTP/1.1\r\n\r\n"),
    ("health", lambda: b"GET /health HTTP/1.1\r\n\r\n"),
]
MANY = "many at once"


def many_at_once():
    """More connections than the server allows, each with half a request, let go."""
    sockets = []
    for _ in range(12):
        try:
            s = socket.create_connection(("127.0.0.1", PORT), timeout=2)
            s.send(b"GET / HTTP/1.1\r\n")
            sockets.append(s)
        except OSError:
            pass
    time.sleep(0.5)
    for s in sockets:
        s.close()
    return "%d opened" % len(sockets)


def worker(seed):
    random.seed(seed)
    end = time.monotonic() + SECONDS
    while time.monotonic() < end:
        if random.random() < 0.05:
            note(MANY + " -> " + many_at_once())
            continue
        kind, make = random.choice(KINDS)
        note(kind + " -> " + exchange(make()))


threads = [threading.Thread(target=worker, args=(n,)) for n in range(6)]
for t in threads:
    t.start()
for t in threads:
    t.join()
print("; ".join(f"{k}: {v}" for k, v in sorted(counts.items())))
if hung:
    print("connections left hanging:", hung, file=sys.stderr)
    sys.exit(1)
