"""The C++ layouts and the artwork generator must put every control in the
same place: the pictures are drawn around tools/artwork/layout.py.

Usage: test_layout_agrees.py <editor_layout_dump program> <tools/artwork folder>
"""

import subprocess
import sys
import unittest

DUMP = sys.argv.pop(1)
sys.path.insert(0, sys.argv.pop(1))
import layout  # noqa: E402


def controls():
    """{plug-in: [(class, left, top, right, bottom, parameter)]} in index order."""
    found = {}
    for line in subprocess.run([DUMP], check=True, capture_output=True, text=True).stdout.splitlines():
        plug, _, kind, *numbers = line.split()
        left, top, right, bottom, param = map(int, numbers)
        found.setdefault(plug, []).append((kind, left, top, right, bottom, param))
    return found


CONTROLS = controls()


class LayoutAgrees(unittest.TestCase):
    def expect_at(self, control, kind, corner, size=None):
        self.assertEqual(control[0], kind, control)
        self.assertEqual(tuple(control[1:3]), tuple(corner), control)
        if size:
            self.assertEqual((control[3] - control[1], control[4] - control[2]), tuple(size), control)

    def check_common(self, c, drawn):
        self.expect_at(c[0], "bitmap", (0, 0), drawn.size)
        self.assertEqual(tuple(c[1][1:5]), layout.LINK_AREA)
        for i, corner in enumerate(drawn.meters):
            self.expect_at(c[2 + i], "bitmap", corner, layout.METER_BAR)

    def test_drum_layouts(self):
        for plug, multipliers in (("Kettleby", layout.KETTLEBY_MULTIPLIERS),
                                  ("Harmonard", layout.HARMONARD_MULTIPLIERS)):
            with self.subTest(plug):
                c, drawn = CONTROLS[plug], layout.DrumLayout(multipliers)
                self.check_common(c, drawn)
                slider_size = (layout.BAND_SLIDER_LENGTH, layout.BAND_HANDLE[1])
                for band, (knob, slider) in enumerate(zip(drawn.knobs, drawn.sliders)):
                    self.expect_at(c[4 + band], "slider", slider, slider_size)
                    self.expect_at(c[22 + band], "knob", knob, (layout.BIG_KNOB,) * 2)
                self.expect_at(c[20], "knob", drawn.output_knob, (layout.BIG_KNOB,) * 2)
                self.expect_at(c[21], "knob", drawn.tune_knob, (layout.BIG_KNOB,) * 2)

    def test_chromatic_layout(self):
        c, drawn = CONTROLS["Tonarium"], layout.ChromaticLayout
        self.check_common(c, drawn)
        self.expect_at(c[112], "knob", drawn.output_knob, (layout.BIG_KNOB,) * 2)
        for row in range(9):
            for col in range(12):
                k = 12 * row + col
                slider, knob = drawn.cell(row, col)
                self.expect_at(c[4 + k], "slider", slider, (layout.NOTE_SLIDER_LENGTH, layout.NOTE_HANDLE[1]))
                self.expect_at(c[113 + k], "knob", knob, (layout.NOTE_KNOB,) * 2)
                self.assertEqual(c[222 + k][2], drawn.readout_top(row))
        # The meter slot printed on the background holds both bars.
        left, top, right, bottom = drawn.meter_slot
        for meter in c[2:4]:
            self.assertTrue(left <= meter[1] and meter[3] <= right and top <= meter[2] and meter[4] <= bottom)


if __name__ == "__main__":
    unittest.main()
