# Frames per second of PyMOL turning a PDB file in ball and stick, CPK and
# stick, in an 800 x 600 window: the yardstick that frame_timing runs beside
# its own figures. Run with Debian's python3 (python3-pymol) under the same
# virtual X server and renderer:
#   python3 pymol_frames.py FILE FRAMES
# prints one line per style: "pymol STYLE FRAMES_PER_SECOND".
import sys
import time

import pymol

pymol.finish_launching(['pymol', '-q', '-W', '800', '-H', '600'])
from pymol import cmd

path, frames = sys.argv[1], int(sys.argv[2])
cmd.load(path, 'model')
cmd.viewport(800, 600)
cmd.orient('model')
styles = [
    ('ball and stick', lambda: (cmd.show('sticks'), cmd.show('spheres'), cmd.set('sphere_scale', 0.25))),
    ('CPK', lambda: (cmd.show('spheres'), cmd.set('sphere_scale', 1.0))),
    ('stick', lambda: cmd.show('sticks')),
]


def turn(n):
    for _ in range(n):
        cmd.turn('y', 1.15)
        cmd.refresh()
    cmd.sync()


for name, show in styles:
    cmd.hide('everything')
    show()
    turn(3)  # the representations built, the shaders compiled
    t0 = time.time()
    turn(frames)
    print('pymol %s %.3f' % (name, frames / (time.time() - t0)), flush=True)
cmd.quit()
