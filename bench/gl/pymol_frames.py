# PyMOL's side of the frame benchmarks: the yardstick that frame_timing runs
# beside its own figures, with Debian's python3 (python3-pymol) under the
# same virtual X server and renderer, and with frame_swaps preloaded
# (LD_PRELOAD) so that only frames its window presented are counted.
#
#   python3 pymol_frames.py FILE FRAMES
# turns FILE in ball and stick, CPK and stick in an 800 x 600 view, one
# small turn a frame, each turn waiting until the window swapped a new
# frame; prints one line per style: "pymol STYLE FRAMES_PER_SECOND".
#
#   python3 pymol_frames.py FILE window STYLE WIDTH HEIGHT [CAMERA]
# shows FILE in STYLE with a WIDTH x HEIGHT view and no other panel, as our
# main view shows it when CAMERA is given (same_view_as_ours), prints "ready" once the model is on the
# screen and the window rests, then waits (until stdin closes) while
# frame_timing drags the mouse over the view.
import ctypes
import json
import os
import sys
import time


def swap_counter():
    try:
        count = ctypes.CDLL(None).vexil_bench_swaps
    except AttributeError:
        sys.exit('pymol_frames.py: frame_swaps is not preloaded (LD_PRELOAD), no presented frame can be counted')
    count.restype = ctypes.c_long
    return count


# Started by hand, the script starts PyMOL as its own program (its window's
# loop on the main thread, as a user's PyMOL runs) and comes back in a thread
# of it, with its arguments in the environment.
if os.environ.get('VEXIL_PYMOL_FRAMES_ARGS') is None:
    args = sys.argv[1:]
    window = len(args) > 1 and args[1] == 'window'
    w, h = (args[3], args[4]) if window else ('800', '600')
    os.environ['VEXIL_PYMOL_FRAMES_ARGS'] = json.dumps(args)
    os.execv(sys.executable, [sys.executable, '-m', 'pymol', '-q', '-x', '-i', '-F', '-k', '-W', w, '-H', h,
                              '-X', '0', '-Y', '0', '-l', os.path.abspath(__file__)])

argv = json.loads(os.environ['VEXIL_PYMOL_FRAMES_ARGS'])
swaps = swap_counter()
path = argv[0]
window = len(argv) > 1 and argv[1] == 'window'
width, height = (int(argv[3]), int(argv[4])) if window else (800, 600)

from pymol import cmd  # noqa: E402

styles = {
    'ball and stick': lambda: (cmd.show('sticks'), cmd.show('spheres'), cmd.set('sphere_scale', 0.25)),
    'CPK': lambda: (cmd.show('spheres'), cmd.set('sphere_scale', 1.0)),
    'stick': lambda: cmd.show('sticks'),
}


def presented(before, timeout=30.0):
    """Waits until the window swapped a frame after the count `before`."""
    t0 = time.time()
    while swaps() <= before:
        if time.time() - t0 > timeout:
            print('pymol_frames.py: the window presented no frame in %.0f s' % timeout, file=sys.stderr, flush=True)
            os._exit(1)
        time.sleep(0.0005)


def turn(n):
    for _ in range(n):
        before = swaps()
        cmd.turn('y', 1.15)
        presented(before)



def same_view_as_ours(camera):
    """Our main view's camera on the file (frame_timing passes it): the eye
    `distance` from the origin along +z, looking at it through a vertical
    field of view `fov` between the `near` and `far` planes, shifted
    sideways, and the model turned about the origin (or the model point
    given after the turn). PyMOL's own first view
    fits a sphere around the whole model, which shows a large model several
    times smaller than ours and so spares it most of the pixels."""
    distance, fov, near, far, shift_x, shift_y = camera[:6]
    turn = camera[6:22]
    # The model point our view turns about (the file's point our program
    # moved to the origin as it centred the model), else the origin.
    origin = camera[22:25] if len(camera) >= 25 else [0.0, 0.0, 0.0]
    cmd.set('orthoscopic', 0)
    cmd.set('field_of_view', fov)
    view = list(cmd.get_view())
    # Both column by column: the 3 x 3 part of our 4 x 4 turn.
    view[0:9] = [turn[0], turn[1], turn[2], turn[4], turn[5], turn[6], turn[8], turn[9], turn[10]]
    view[9:12] = [-shift_x, -shift_y, -distance]
    view[12:15] = origin
    view[15] = near
    view[16] = far
    cmd.set_view(view)


cmd.load(path, 'mol')
cmd.zoom('mol')
if window and len(argv) > 5 and argv[5]:
    same_view_as_ours([float(x) for x in argv[5].split()])

if window:
    cmd.hide('everything')
    styles[argv[2]]()
    # The representation is built over several frames (a progress bar
    # shows meanwhile): ready once the window rested and then turned.
    turn(2)
    while True:
        before = swaps()
        time.sleep(1.5)
        if swaps() == before:
            break
    turn(2)
    print('ready', flush=True)
    sys.stdin.read()
    cmd.quit()
else:
    frames = int(argv[1])
    for name, show in styles.items():
        cmd.hide('everything')
        show()
        turn(3)  # the representations built, the shaders compiled
        t0 = time.time()
        turn(frames)
        print('pymol %s %.3f' % (name, frames / (time.time() - t0)), flush=True)
    cmd.quit()
