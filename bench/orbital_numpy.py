#!/usr/bin/python3
# One molecular orbital on a grid box, evaluated with numpy on one thread:
# the yardstick of bench_orbital_grid. Reads the job the benchmark writes,
#
#   box M HB NX NY NZ            (cube of 2M - 1 points per axis, step HB bohr)
#   ao ID KIND N ZETA NORM       (a Slater AO: NORM r^(N-1-l) angular e^(-ZETA r))
#   atom IX IY IZ COUNT          (its grid point, then COUNT lines "ID COEF")
#
# evaluates each distinct AO once on the (2M - 1)^3 cube of offsets, adds
# every atom's sum of coefficient times AO into its cube of the box, and
# writes the box as little-endian float64 ([i][j][k], k fastest) to OUT.
# Prints "seconds T" for the evaluation alone (reading and writing excluded),
# the best of REPEAT runs.
import sys
import time

import numpy as np


def read_job(path):
    aos, atoms = {}, []
    with open(path) as f:
        head = f.readline().split()
        m, hb = int(head[1]), float(head[2])
        shape = tuple(int(v) for v in head[3:6])
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "ao":
                aos[int(w[1])] = (w[2], int(w[3]), float(w[4]), float(w[5]))
            elif w[0] == "atom":
                ix, iy, iz, count = (int(v) for v in w[1:5])
                terms = []
                for _ in range(count):
                    i, c = f.readline().split()
                    terms.append((int(i), float(c)))
                atoms.append((ix, iy, iz, terms))
    return m, hb, shape, aos, atoms


ANGULAR = {
    "S": (0, lambda x, y, z: 1.0),
    "Px": (1, lambda x, y, z: x),
    "Py": (1, lambda x, y, z: y),
    "Pz": (1, lambda x, y, z: z),
    "Dx2y2": (2, lambda x, y, z: x * x - y * y),
    "Dxz": (2, lambda x, y, z: x * z),
    "Dz2": (2, lambda x, y, z: 2 * z * z - x * x - y * y),
    "Dyz": (2, lambda x, y, z: y * z),
    "Dxy": (2, lambda x, y, z: x * y),
}


def evaluate(m, hb, shape, aos, atoms):
    off = np.arange(-(m - 1), m, dtype=np.float64) * hb
    x, y, z = np.meshgrid(off, off, off, indexing="ij")
    r = np.sqrt(x * x + y * y + z * z)
    cubes = {}
    for i, (kind, n, zeta, norm) in aos.items():
        l, ang = ANGULAR[kind]
        cubes[i] = norm * r ** (n - 1 - l) * ang(x, y, z) * np.exp(-zeta * r)
    box = np.zeros(shape)
    side = 2 * m - 1
    share = np.empty((side, side, side))
    for ix, iy, iz, terms in atoms:
        share.fill(0.0)
        for i, c in terms:
            share += c * cubes[i]
        box[ix - m + 1:ix + m, iy - m + 1:iy + m, iz - m + 1:iz + m] += share
    return box


def main():
    job, out = sys.argv[1], sys.argv[2]
    repeat = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    m, hb, shape, aos, atoms = read_job(job)
    best, box = None, None
    for _ in range(repeat):
        box = None
        t = time.perf_counter()
        box = evaluate(m, hb, shape, aos, atoms)
        t = time.perf_counter() - t
        best = t if best is None else min(best, t)
    box.astype("<f8").tofile(out)
    print("seconds %.6f" % best)


if __name__ == "__main__":
    main()
