# PyMOL's cmd.load timed in process, the yardstick that bench_reads_vs_pymol
# runs beside its own loads. Run with Debian's python3 (python3-pymol):
#   python3 pymol_load.py
# reads one file path a line from stdin; for each, loads it into a fresh
# object and answers one line "loaded SECONDS ATOMS" (the load alone: the
# object is deleted afterwards, untimed); PyMOL's own messages may come
# between. Ends at the end of stdin.
import sys
import time

import pymol

pymol.finish_launching(['pymol', '-qc'])
from pymol import cmd

print('ready', flush=True)
for line in sys.stdin:
    path = line.strip()
    if not path:
        continue
    t0 = time.perf_counter()
    cmd.load(path, 'loaded')
    seconds = time.perf_counter() - t0
    atoms = cmd.count_atoms('all')
    cmd.delete('all')
    print('loaded %.6f %d' % (seconds, atoms), flush=True)
cmd.quit()
