"""Compares two 32-bit float WAV files sample by sample and prints the largest difference."""
import struct
import sys


def samples(path):
    data = open(path, "rb").read()
    pos = 12
    while pos + 8 <= len(data):
        tag, size = struct.unpack_from("<4sI", data, pos)
        if tag == b"data":
            body = data[pos + 8 : pos + 8 + size]
            return struct.unpack("<%df" % (len(body) // 4), body)
        pos += 8 + size + (size & 1)
    raise SystemExit(f"{path}: no data chunk")


a, b = samples(sys.argv[1]), samples(sys.argv[2])
label = sys.argv[3]
if len(a) != len(b):
    raise SystemExit(f"{label}: lengths differ ({len(a)} and {len(b)})")
worst = max((abs(x - y) for x, y in zip(a, b)), default=0.0)
identical = sum(x == y for x, y in zip(a, b))
print(f"{label}: {identical}/{len(a)} samples identical, largest difference {worst:.3g}")
# Each platform brings its own libm for the coefficient maths; a last-bit
# difference in a coefficient may show far below the signal.
sys.exit(0 if worst <= 1e-5 else 1)
