"""Checks the committed editor images: sizes, colour types, frame geometry,
and that printed tracks, slots and scales sit under the controls.

Usage: test_artwork.py <IPlug folder>. Standard library only.
"""

import math
import os
import struct
import sys
import unittest
import zlib

IPLUG = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "IPlug")

RGB, RGBA = 2, 6
BIG_KNOB = (60, 60, RGBA, 121)
NOTE_KNOB = (30, 30, RGBA, 121)
METER = (8, 260, RGBA, 51)
LOGO = (50, 67, RGBA, 1)
DRUM_IMAGES = {
    "redknob121.png": BIG_KNOB, "toprow121.png": BIG_KNOB, "middlerow121.png": BIG_KNOB,
    "bottomrow121.png": BIG_KNOB, "freqknob121.png": BIG_KNOB, "meterfull.png": METER,
    "qfader.png": (7, 20, RGBA, 1), "logo.png": LOGO,
}
NOTES = ("c", "cs", "d", "ds", "e", "f", "fs", "g", "gs", "a", "as", "b")
# name -> (frame width, frame height, colour type, frames)
IMAGES = {
    "Kettleby": dict(DRUM_IMAGES, **{"newknobsbg3.png": (800, 400, RGB, 1)}),
    "Harmonard": dict(DRUM_IMAGES, **{"harmonardbg.png": (800, 400, RGB, 1)}),
    "Tonarium": dict({"%sknob.png" % n: NOTE_KNOB for n in NOTES}, **{
        "tonarium.png": (800, 478, RGB, 1), "redknob121.png": BIG_KNOB,
        "meterfull.png": METER, "qfader.png": (7, 6, RGBA, 1), "logo.png": LOGO}),
}


class Png:
    """A decoded 8-bit, non-interlaced RGB or RGBA PNG."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        assert data[:8] == b"\x89PNG\r\n\x1a\n", path
        pos, idat, self.chunks = 8, b"", []
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
            assert zlib.crc32(kind + body) == crc, "bad CRC in %s" % path
            self.chunks.append(kind)
            if kind == b"IHDR":
                (self.width, self.height, self.depth, self.colour_type,
                 _, _, self.interlace) = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        self.channels = {RGB: 3, RGBA: 4}.get(self.colour_type, 0)
        self._raw = zlib.decompress(idat) if self.channels else b""
        self._rows = None

    def rows(self):
        if self._rows is None:
            self._rows = _unfilter(self._raw, self.width * self.channels, self.channels)
        return self._rows

    def pixel(self, x, y):
        """(R, G, B, A) of the pixel at column x, row y."""
        row, c = self.rows()[y], self.channels
        p = row[x * c:(x + 1) * c]
        return tuple(p) + ((255,) if c == 3 else ())


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def _unfilter(raw, stride, bpp):
    rows, prev, pos = [], bytes(stride), 0
    while pos < len(raw):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up_left = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], up_left)) & 255
        elif kind != 0:
            raise ValueError("unknown filter %d" % kind)
        rows.append(bytes(line))
        prev = line
    return rows


_cache = {}


def image(plugin, name):
    path = os.path.join(IPLUG, plugin, "img", name)
    if path not in _cache:
        _cache[path] = Png(path)
    return _cache[path]


def luma(p):
    return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000


class ImageFormat(unittest.TestCase):
    def test_every_image_has_its_size_colour_type_and_frames(self):
        for plugin, images in IMAGES.items():
            for name, (fw, fh, colour_type, frames) in images.items():
                with self.subTest(plugin=plugin, image=name):
                    png = image(plugin, name)
                    self.assertEqual((png.width, png.height), (fw, fh * frames))
                    self.assertEqual(png.height // frames, fh)
                    self.assertEqual((png.depth, png.colour_type, png.interlace),
                                     (8, colour_type, 0))
                    self.assertNotIn(b"tRNS", png.chunks)
                    self.assertEqual(len(png.rows()), png.height)

    def test_shared_pictures_are_identical_in_every_library(self):
        for name in ("redknob121.png", "meterfull.png", "logo.png"):
            blobs = {open(os.path.join(IPLUG, p, "img", name), "rb").read() for p in IMAGES}
            self.assertEqual(len(blobs), 1, name)
        for name in DRUM_IMAGES:
            a, b = (open(os.path.join(IPLUG, p, "img", name), "rb").read()
                    for p in ("Kettleby", "Harmonard"))
            self.assertEqual(a, b, name)


def pointer_angle(png, frame, frames):
    """Direction in which this frame differs most from the strip's average
    (where its pointer is), in degrees clockwise from twelve o'clock."""
    size = png.width
    sample = range(1, frames + 1, 4)

    def frame_pixels(k):
        top = (k - 1) * size
        return [[png.pixel(x, top + y) for x in range(size)] for y in range(size)]

    mean = [[[0.0] * 4 for _ in range(size)] for _ in range(size)]
    for k in sample:
        for y, row in enumerate(frame_pixels(k)):
            for x, p in enumerate(row):
                for c in range(4):
                    mean[y][x][c] += p[c] / len(sample)
    bins = [0.0] * 36
    centre = size / 2
    for y, row in enumerate(frame_pixels(frame)):
        for x, p in enumerate(row):
            dx, dy = x + 0.5 - centre, y + 0.5 - centre
            if math.hypot(dx, dy) > 0.15 * size:
                angle = math.degrees(math.atan2(dx, -dy)) % 360
                bins[int(angle // 10)] += sum(abs(p[c] - mean[y][x][c]) for c in range(4))
    return 10 * bins.index(max(bins)) + 5


class Knobs(unittest.TestCase):
    STRIPS = [("Kettleby", n) for n, size in DRUM_IMAGES.items() if size == BIG_KNOB] + \
             [("Tonarium", "%sknob.png" % n) for n in NOTES]

    def test_frames_are_round_knobs_over_transparent_corners(self):
        for plugin, name in self.STRIPS:
            png = image(plugin, name)
            s = png.width
            for k in (1, 61, 121):
                top = (k - 1) * s
                with self.subTest(image=name, frame=k):
                    for x, y in ((0, 0), (s - 1, 0), (0, s - 1), (s - 1, s - 1)):
                        self.assertEqual(png.pixel(x, top + y)[3], 0)
                    self.assertEqual(png.pixel(s // 2, top + s // 2)[3], 255)
                    # anti-aliased edge: some pixels are partly covered
                    alphas = {png.pixel(x, top + s // 2)[3] for x in range(s // 2)}
                    self.assertTrue(any(0 < a < 255 for a in alphas))

    def test_pointer_turns_clockwise_from_one_through_six_to_eleven_oclock(self):
        for plugin, name in (("Kettleby", "toprow121.png"), ("Kettleby", "freqknob121.png"),
                             ("Tonarium", "gsknob.png")):
            png = image(plugin, name)
            for frame, expected in ((1, 30), (31, 105), (61, 180), (91, 255), (121, 330)):
                with self.subTest(image=name, frame=frame):
                    angle = pointer_angle(png, frame, 121)
                    off = (angle - expected + 180) % 360 - 180
                    self.assertLess(abs(off), 12, "pointer at %.0f degrees" % angle)


class Meter(unittest.TestCase):
    def test_lights_from_blue_at_the_bottom_to_red_at_the_top(self):
        png = image("Kettleby", "meterfull.png")
        h = 260
        brightness = []
        for k in range(1, 52):
            top = (k - 1) * h
            brightness.append(sum(luma(png.pixel(4, top + y)) for y in range(h)))
        for k in range(1, 51):
            self.assertLess(brightness[k - 1], brightness[k], "frame %d" % (k + 1))
        full = 50 * h
        lit = [png.pixel(4, full + y) for y in range(h) if luma(png.pixel(4, full + y)) > 60]

        def average(pixels):
            return [sum(p[c] for p in pixels) / len(pixels) for c in range(3)]

        top, bottom = average(lit[:10]), average(lit[-10:])
        self.assertGreater(top[0], 1.5 * max(top[1], top[2]), "top segments are red")
        self.assertGreater(bottom[2], 1.5 * max(bottom[0], bottom[1]), "bottom segments are blue")
        unlit = max(luma(png.pixel(x, y)) for x in range(8) for y in range(h))
        self.assertLess(unlit, 60, "frame 1 is unlit")


DARK = 40          # no pixel of a printed slot or groove is lighter
CONTRAST = 25      # the panel right beside it is this much lighter


class Background(unittest.TestCase):
    def assertSlot(self, png, rect, outside, what):
        """Every pixel of rect (x0, y0, x1, y1) is dark and every pixel listed
        in outside is clearly lighter than all of them."""
        x0, y0, x1, y1 = rect
        inside = max(luma(png.pixel(x, y)) for y in range(y0, y1) for x in range(x0, x1))
        self.assertLess(inside, DARK, "%s %s" % (what, rect))
        for x, y in outside:
            self.assertGreater(luma(png.pixel(x, y)), inside + CONTRAST,
                               "%s %s: pixel %d,%d beside it" % (what, rect, x, y))

    def test_tonarium_slots_lie_exactly_under_the_slider_tracks(self):
        png = image("Tonarium", "tonarium.png")
        for r in range(9):
            for c in range(12):
                x, y = 10 + 47 * c, 14 + 50 * r
                ring = [(x - 1, yy) for yy in range(y, y + 6)] + \
                       [(x + 30, yy) for yy in range(y, y + 6)] + \
                       [(xx, y - 1) for xx in range(x, x + 30)]
                self.assertSlot(png, (x, y, x + 30, y + 6), ring, "slider slot")

    def test_tonarium_meter_slot(self):
        png = image("Tonarium", "tonarium.png")
        ring = [(585, y) for y in range(196, 460)] + [(608, y) for y in range(196, 460)]
        self.assertSlot(png, (586, 196, 608, 460), ring, "meter slot")

    def test_tonarium_odd_octaves_lie_on_grey_panels(self):
        png = image("Tonarium", "tonarium.png")
        for r in range(9):
            p = png.pixel(10 + 47 * 5 + 15, 20 + 50 * r + 15)  # under a knob's centre
            grey = max(p[:3]) - min(p[:3]) < 30
            self.assertEqual(grey, r % 2 == 0, "row %d" % r)

    DRUM_KNOBS = [(60 + 80 * i, 60) for i in range(5)] + \
                 [(20 + 80 * i, 190) for i in range(6)] + \
                 [(60 + 80 * i, 320) for i in range(5)]

    def test_drum_tracks_meters_and_scales(self):
        for plugin, name in (("Kettleby", "newknobsbg3.png"), ("Harmonard", "harmonardbg.png")):
            png = image(plugin, name)
            for kx, ky in self.DRUM_KNOBS:
                x, y = kx + 10, ky - 40          # slider bounds x..x+40, y..y+20
                # a groove along the whole track, centred on the handle's height
                beside = [(x - 1, y + 10), (x + 40, y + 10), (x + 20, y + 5), (x + 20, y + 15)]
                self.assertSlot(png, (x, y + 9, x + 40, y + 11), beside, "track")
            for kx, ky in self.DRUM_KNOBS + [(540, 320), (680, 320)]:
                with self.subTest(plugin=plugin, knob=(kx, ky)):
                    self.assertScaleCentredOn(png, kx + 30, ky + 30)
            # both meter bars and the gap between them lie in one slot
            self.assertSlot(png, (562, 35, 580, 295), [], "meter slot")

    def assertScaleCentredOn(self, png, cx, cy):
        """The middle dot lies straight below the knob's centre and the end
        dots mirror each other at one and eleven o'clock."""
        def dot(x, y):
            return luma(png.pixel(x, y))

        below = cy + 26
        self.assertGreater(dot(cx - 1, below), dot(cx - 1, below - 4) + 40)
        self.assertAlmostEqual(dot(cx - 1, below), dot(cx, below), delta=12)
        ex, ey = 26.5 * math.sin(math.radians(30)), 26.5 * math.cos(math.radians(30))
        row = math.floor(cy - ey)
        left, right = dot(math.floor(cx - ex), row), dot(math.floor(cx + ex), row)
        self.assertGreater(min(left, right), dot(cx, row) + 40)
        self.assertAlmostEqual(left, right, delta=12)


if __name__ == "__main__":
    unittest.main()
