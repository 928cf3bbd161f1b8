#!/usr/bin/env python3
"""A small network serial server for varlink's tests: it speaks the Telnet
COM-port option (RFC 2217) to one client at a time and passes the data to and
from a serial device (the controller simulator's pseudo-terminal), while the
controller's lines CTS, DSR and DCD are whatever the test says.

usage: rfc2217_peer.py DEVICE [--lines cts,dsr,dcd] [--dcd-after SECONDS]

It listens on 127.0.0.1 at a free port and prints the port as its first line.
--lines names the lines reported on (default none); --dcd-after turns DCD on
that many seconds after the client set the line speed. Every command received
is logged on standard error.
"""

import argparse
import os
import select
import socket
import sys
import termios
import time
import tty

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
COM_PORT = 44
CTS, DSR, DCD = 0x10, 0x20, 0x80
LINE_BITS = {"cts": CTS, "dsr": DSR, "dcd": DCD}


class Peer:
    def __init__(self, client, device, lines, dcd_after):
        self.client = client
        self.device = device
        self.lines = lines
        self.dcd_after = dcd_after
        self.dcd_at = None
        self.state = "data"
        self.sub = bytearray()
        self.verb = 0

    def send(self, data):
        self.client.sendall(bytes(data))

    def notify(self):
        self.send([IAC, SB, COM_PORT, 107, self.lines, IAC, SE])

    def option(self, verb, option):
        log(f"option {verb} {option}")
        if verb == WILL:
            self.send([IAC, DO if option in (0, 3, COM_PORT) else DONT, option])
        elif verb == DO:
            self.send([IAC, WILL if option in (0, 3) else WONT, option])

    def subnegotiation(self, body):
        if len(body) < 2 or body[0] != COM_PORT:
            return
        command, value = body[1], bytes(body[2:])
        log(f"com-port {command} {value.hex()}")
        reply = [IAC, SB, COM_PORT, command + 100]
        for b in value:
            reply += [b, b] if b == IAC else [b]
        self.send(reply + [IAC, SE])
        if command == 1 and self.dcd_after is not None and self.dcd_at is None:
            self.dcd_at = time.monotonic() + self.dcd_after
        if command == 11:
            self.notify()

    def take_in(self, data):
        out = bytearray()
        for b in data:
            if self.state == "data":
                if b == IAC:
                    self.state = "command"
                else:
                    out.append(b)
            elif self.state == "command":
                if b == IAC:
                    out.append(b)
                    self.state = "data"
                elif b in (WILL, WONT, DO, DONT):
                    self.verb, self.state = b, "option"
                elif b == SB:
                    self.sub, self.state = bytearray(), "sub"
                else:
                    self.state = "data"
            elif self.state == "option":
                self.option(self.verb, b)
                self.state = "data"
            elif self.state == "sub":
                if b == IAC:
                    self.state = "sub-iac"
                else:
                    self.sub.append(b)
            elif self.state == "sub-iac":
                if b == IAC:
                    self.sub.append(b)
                    self.state = "sub"
                else:
                    if b == SE:
                        self.subnegotiation(self.sub)
                    self.state = "data"
        if out:
            os.write(self.device, bytes(out))

    def serve(self):
        while True:
            wait = 1.0
            if self.dcd_at is not None:
                wait = max(0.0, self.dcd_at - time.monotonic())
            ready, _, _ = select.select([self.client, self.device], [], [], wait)
            if self.dcd_at is not None and time.monotonic() >= self.dcd_at:
                self.dcd_at = None
                self.dcd_after = None
                self.lines |= DCD
                log("DCD on")
                self.notify()
            if self.client in ready:
                data = self.client.recv(4096)
                if not data:
                    return
                self.take_in(data)
            if self.device in ready:
                data = os.read(self.device, 4096)
                doubled = bytearray()
                for b in data:
                    doubled += bytes([b, b]) if b == IAC else bytes([b])
                self.send(doubled)


def log(text):
    print(text, file=sys.stderr, flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("device")
    parser.add_argument("--lines", default="")
    parser.add_argument("--dcd-after", type=float)
    arguments = parser.parse_args()
    lines = 0
    for name in filter(None, arguments.lines.split(",")):
        lines |= LINE_BITS[name]

    device = os.open(arguments.device, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(device)
    attributes = termios.tcgetattr(device)
    attributes[3] &= ~termios.ECHO
    termios.tcsetattr(device, termios.TCSANOW, attributes)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print(listener.getsockname()[1], flush=True)
    while True:
        client, _ = listener.accept()
        client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        try:
            Peer(client, device, lines, arguments.dcd_after).serve()
        except OSError as error:  # the client went away: wait for the next one
            log(f"client gone: {error}")
        client.close()


if __name__ == "__main__":
    main()
