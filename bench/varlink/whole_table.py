#!/usr/bin/env python3
"""Whole-table transfer of 399 values (the most a whole table may hold) from the
controller simulator to varlink, with the simulator pacing the line at 4800 bit/s:
once on the simulator's pseudo-terminal directly, once through ser2net serving
that pseudo-terminal over RFC 2217 on a loopback port.

Prints each transfer's wall time against the line-rate limit (11 bits a
character at 4800 bit/s, for every character that crossed the line either way;
target: within 1.05 x) and varlink's CPU time as a share of its wall time
(target: under 2%).

usage: whole_table.py [BIN_DIR]   (default: build/bin of the repository)
"""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

BAUD = 4800
BITS_PER_CHARACTER = 11  # start bit, 7 data bits, parity, 2 stop bits
VALUES = 399
WALL_TARGET = 1.05
CPU_TARGET = 0.02


def free_loopback_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_listener(server, port, attempts=100, pause=0.1):
    """True once ser2net accepts a connection on the port, trying a bounded number
    of times. The connection is a session of ser2net's: it is closed from this
    side and waited for until ser2net has closed it too."""
    for _ in range(attempts):
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=2) as probe:
                probe.shutdown(socket.SHUT_WR)
                while probe.recv(4096):
                    pass
            return True
        except ConnectionRefusedError:
            pass
        except OSError:
            return True  # accepted, then reset or slow to close: it listens
        try:
            server.wait(timeout=pause)
            return False  # ser2net ended: it will never listen
        except subprocess.TimeoutExpired:
            pass
    return False


def start_ser2net(work, device):
    """ser2net serving the device over RFC 2217; its process and the port address."""
    port = free_loopback_port()
    configuration = os.path.join(work, "ser2net.yaml")
    with open(configuration, "w") as out:
        out.write("%YAML 1.1\n---\nconnection: &controller\n"
                  f"  accepter: telnet(rfc2217),tcp,127.0.0.1,{port}\n"
                  f"  connector: serialdev,{device},4800e72,local\n"
                  # ser2net holds received characters back a little to send them in
                  # bigger packets; the protocol waits for every line, so send at once.
                  "  options:\n    chardelay: false\n")
    server = subprocess.Popen(["ser2net", "-n", "-u", "-c", configuration,
                               "-P", os.path.join(work, "ser2net.pid")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_for_listener(server, port):
        server.kill()
        server.wait()
        sys.exit("ser2net did not start")
    return server, f"rfc2217://127.0.0.1:{port}"


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def transfer(bin_dir, through_ser2net):
    varlink = os.path.join(bin_dir, "varlink")
    ctrlsim = os.path.join(bin_dir, "ctrlsim")
    with tempfile.TemporaryDirectory(prefix="varlink-bench-") as work:
        simulator = subprocess.Popen(
            [ctrlsim, "--generate", str(VALUES), "--baud", str(BAUD), "--once"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        device = simulator.stdout.readline().strip()
        if not device:
            sys.exit("the simulator did not start")
        server, address = start_ser2net(work, device) if through_ser2net else (None, device)
        with open(os.path.join(work, "rvars.par"), "w") as parameters:
            parameters.write("0,0\r\n")

        environment = dict(os.environ, DOS_COM1=address, DOS_COM1_MODEM="on")
        started = time.monotonic()
        run = subprocess.Popen([varlink], cwd=work, env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE)
        _, status, usage = os.wait4(run.pid, 0)
        wall = time.monotonic() - started
        shown = run.stdout.read().decode("latin-1")
        run.stdout.close()

        if server is not None:
            stop(server)
        try:
            _, report = simulator.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            simulator.kill()
            _, report = simulator.communicate()
        counts = re.search(r"received (\d+), sent (\d+) characters", report)

        lines = 0
        data_file = os.path.join(work, "rvars.dat")
        if os.path.exists(data_file):
            with open(data_file, "rb") as data:
                lines = data.read().count(b"\n")

    print(f"{'through ser2net, RFC 2217' if through_ser2net else 'on the pseudo-terminal'}:")
    if shown.strip():
        print(f"  varlink reported: {shown.strip()}")
    cpu = usage.ru_utime + usage.ru_stime
    print(f"  values transferred       {lines} of {VALUES}")
    if counts:
        from_pc, to_pc = int(counts.group(1)), int(counts.group(2))
        limit = (from_pc + to_pc) * BITS_PER_CHARACTER / BAUD
        verdict = "within" if wall <= WALL_TARGET * limit else "ABOVE"
        print(f"  characters on the line   {to_pc} to the PC, {from_pc} from it")
        print(f"  line-rate limit          {limit:.3f} s")
        print(f"  wall time                {wall:.3f} s ({wall / limit:.2f} x the limit, "
              f"{verdict} the {WALL_TARGET:.2f} x target)")
    else:
        print(f"  wall time                {wall:.3f} s (the simulator gave no counts)")
    share = cpu / wall if wall > 0 else 0.0
    verdict = "within" if share < CPU_TARGET else "ABOVE"
    print(f"  varlink CPU time         {cpu:.3f} s = {100 * share:.2f}% of wall time "
          f"({verdict} the {100 * CPU_TARGET:.0f}% target)")
    print(f"  varlink exit status      {os.waitstatus_to_exitcode(status)}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    bin_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "build", "bin"))
    for program in ("varlink", "ctrlsim"):
        if not os.access(os.path.join(bin_dir, program), os.X_OK):
            sys.exit(f"{os.path.join(bin_dir, program)} is not built")
    transfer(bin_dir, through_ser2net=False)
    if shutil.which("ser2net"):
        transfer(bin_dir, through_ser2net=True)
    else:
        print("through ser2net: skipped, ser2net is not installed")


if __name__ == "__main__":
    main()
