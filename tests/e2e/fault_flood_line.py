#!/usr/bin/env python3
"""The circuit's end of a pseudo-terminal that floods the program with replies.

    fault_flood_line.py LINK TRIGGER STOP MIN_MB

Opens a pseudo-terminal and links its device at LINK (the program's port). Prints
"ready", then every byte the program sends as "<unix time> <letter>". Once the file
TRIGGER exists it prints "flood started <unix time>" and writes, as fast as the line
takes them, blocks of 4 MB of reply text that never holds a "." each followed by
64 kB of random bytes, until at least MIN_MB megabytes are written and the file STOP
exists. Then it prints "flooded <bytes> <seconds> <unix time>". Runs until SIGTERM.
Test support; POSIX.
"""
import os
import random
import select
import signal
import sys
import time
import tty

MB = 1024 * 1024


def flood_block():
    text = bytes(random.choice(b"v03/10/05:OK ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n") for _ in range(4096))
    text = text * (4 * MB // len(text))
    assert b"." not in text
    return text + random.randbytes(64 * 1024)


def main():
    link, trigger, stop, minimum = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]) * MB
    master, slave = os.openpty()
    tty.setraw(slave)  # no echo back to us before the program sets the line up
    device = os.ttyname(slave)
    if os.path.lexists(link):
        os.unlink(link)
    os.symlink(device, link)
    os.set_blocking(master, False)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print("ready", device, flush=True)

    block = flood_block()
    sent = 0
    started = None
    flooding = False
    while True:
        if started is None and os.path.exists(trigger):
            started = time.time()
            flooding = True
            print(f"flood started {started:.3f}", flush=True)
        readable, writable, _ = select.select([master], [master] if flooding else [], [], 0.05)
        if readable:
            try:
                received = os.read(master, 4096)
            except OSError:
                received = b""
            for byte in received:
                print(f"{time.time():.3f} {chr(byte)}", flush=True)
        if writable:
            at = sent % len(block)
            try:
                sent += os.write(master, block[at:at + 4096])
            except BlockingIOError:
                pass
            if sent >= minimum and os.path.exists(stop):
                flooding = False
                ended = time.time()
                print(f"flooded {sent} {ended - started:.2f} {ended:.3f}", flush=True)


if __name__ == "__main__":
    main()
