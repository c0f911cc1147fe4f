# The peer of the isosurface mesh benchmark (bench_isosurface_mesh): SciPy's
# k-d tree finding the same point pairs, with Debian's python3 and
# python3-scipy.
#
#   python3 pair_peer.py POINTS LOWER UPPER
# reads POINTS (x, y, z of each point as little-endian doubles), then times
# cKDTree(points).query_pairs(UPPER) with the pairs at or below LOWER
# dropped, warm (the modules loaded and the file read before the clock);
# the pairs of distance d with LOWER < d < UPPER, as the program's mesh takes
# them. Prints "pairs COUNT CHECKSUM" (the sum of a * 1000003 + b over the
# pairs a < b) and "seconds S".
import sys
import time

import numpy as np
from scipy.spatial import cKDTree

points = np.fromfile(sys.argv[1], dtype='<f8').reshape(-1, 3)
lower, upper = float(sys.argv[2]), float(sys.argv[3])

t0 = time.perf_counter()
pairs = cKDTree(points).query_pairs(upper, output_type='ndarray')
d = np.linalg.norm(points[pairs[:, 0]] - points[pairs[:, 1]], axis=1)
pairs = pairs[(d > lower) & (d < upper)]
seconds = time.perf_counter() - t0

a = np.minimum(pairs[:, 0], pairs[:, 1]).astype(np.int64)
b = np.maximum(pairs[:, 0], pairs[:, 1]).astype(np.int64)
print('pairs %d %d' % (len(pairs), int(np.sum(a * 1000003 + b))))
print('seconds %.6f' % seconds)
