#!/usr/bin/env python3
"""The circuit's end of a pseudo-terminal that floods the program with replies.

    fault_flood_line.py LINK TRIGGER

Opens a pseudo-terminal and links its device at LINK (the program's port). Prints
"ready", then every byte the program sends as "<unix time> <letter>". Once the file
TRIGGER exists it writes 1 MB of reply text that never ends with "." and then 1 MB
of random bytes, as fast as the line takes them, and prints "flooded <bytes>
<seconds>". Runs until SIGTERM. Test support; POSIX.
"""
import os
import random
import select
import signal
import sys
import time
import tty

MB = 1024 * 1024


def flood_data():
    text = bytes(random.choice(b"v03/10/05:OK ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n") for _ in range(4096))
    text = (text * (MB // len(text) + 1))[:MB]
    assert b"." not in text
    return text + random.randbytes(MB)


def main():
    link, trigger = sys.argv[1], sys.argv[2]
    master, slave = os.openpty()
    tty.setraw(slave)  # no echo back to us before the program sets the line up
    device = os.ttyname(slave)
    if os.path.lexists(link):
        os.unlink(link)
    os.symlink(device, link)
    os.set_blocking(master, False)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print("ready", device, flush=True)

    data = flood_data()
    sent = 0
    started = None
    while True:
        writing = started is not None and sent < len(data)
        if started is None and os.path.exists(trigger):
            started = time.monotonic()
            writing = True
        readable, writable, _ = select.select([master], [master] if writing else [], [], 0.05)
        if readable:
            try:
                received = os.read(master, 4096)
            except OSError:
                received = b""
            for byte in received:
                print(f"{time.time():.3f} {chr(byte)}", flush=True)
        if writable:
            try:
                sent += os.write(master, data[sent:sent + 4096])
            except BlockingIOError:
                pass
            if sent >= len(data):
                print(f"flooded {sent} {time.monotonic() - started:.2f}", flush=True)


if __name__ == "__main__":
    main()
