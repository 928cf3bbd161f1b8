#!/usr/bin/env python3
"""Whole-table transfer of 399 values (the most a whole table may hold) from the
controller simulator to varlink, with the simulator pacing the line at 4800 bit/s.

Prints the transfer's wall time against the line-rate limit (11 bits a character
at 4800 bit/s, for every character that crossed the line either way) and
varlink's CPU time as a share of its wall time (target: under 2%).

usage: whole_table.py [BIN_DIR]   (default: build/bin of the repository)
"""

import os
import re
import subprocess
import sys
import tempfile
import time

BAUD = 4800
BITS_PER_CHARACTER = 11  # start bit, 7 data bits, parity, 2 stop bits
VALUES = 399
CPU_TARGET = 0.02


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    bin_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "build", "bin"))
    varlink = os.path.join(bin_dir, "varlink")
    ctrlsim = os.path.join(bin_dir, "ctrlsim")
    for program in (varlink, ctrlsim):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is not built")

    with tempfile.TemporaryDirectory(prefix="varlink-bench-") as work:
        simulator = subprocess.Popen(
            [ctrlsim, "--generate", str(VALUES), "--baud", str(BAUD), "--once"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        device = simulator.stdout.readline().strip()
        if not device:
            sys.exit("the simulator did not start")
        with open(os.path.join(work, "rvars.par"), "w") as parameters:
            parameters.write("0,0\r\n")

        environment = dict(os.environ, DOS_COM1=device, DOS_COM1_MODEM="on")
        started = time.monotonic()
        run = subprocess.Popen([varlink], cwd=work, env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE)
        _, status, usage = os.wait4(run.pid, 0)
        wall = time.monotonic() - started
        shown = run.stdout.read().decode("latin-1")
        run.stdout.close()

        try:
            _, report = simulator.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            simulator.kill()
            _, report = simulator.communicate()
        counts = re.search(r"received (\d+), sent (\d+) characters", report)

        with open(os.path.join(work, "rvars.dat"), "rb") as data:
            lines = data.read().count(b"\n")

    if shown.strip():
        print(f"varlink reported: {shown.strip()}")
    cpu = usage.ru_utime + usage.ru_stime
    print(f"values transferred       {lines} of {VALUES}")
    if counts:
        from_pc, to_pc = int(counts.group(1)), int(counts.group(2))
        limit = (from_pc + to_pc) * BITS_PER_CHARACTER / BAUD
        print(f"characters on the line   {to_pc} to the PC, {from_pc} from it")
        print(f"line-rate limit          {limit:.3f} s")
        print(f"wall time                {wall:.3f} s ({wall / limit:.2f} x the limit)")
    else:
        print(f"wall time                {wall:.3f} s (the simulator gave no counts)")
    share = cpu / wall if wall > 0 else 0.0
    verdict = "within" if share < CPU_TARGET else "ABOVE"
    print(f"varlink CPU time         {cpu:.3f} s = {100 * share:.2f}% of wall time "
          f"({verdict} the {100 * CPU_TARGET:.0f}% target)")
    print(f"varlink exit status      {os.waitstatus_to_exitcode(status)}")


if __name__ == "__main__":
    main()
