#!/usr/bin/env python3
"""Stands in for systemd's notification socket in end-to-end tests (test support).

    notify_listen.py <socket path> <output file>

Binds an AF_UNIX datagram socket at <socket path>, prints "ready", and appends each
message it receives to <output file> as one line: the arrival time in seconds since
the epoch, a blank, the message (line breaks inside it shown as " | "). Ends on
SIGTERM.
"""
import signal
import socket
import sys
import time

path, out = sys.argv[1], sys.argv[2]
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
listener = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
listener.bind(path)
print("ready", flush=True)
with open(out, "a", buffering=1, encoding="utf-8") as lines:
    while True:
        message = listener.recv(65536).decode("utf-8", errors="replace")
        lines.write(f"{time.time():.3f} {message.strip().replace(chr(10), ' | ')}\n")
