"""Where each editor puts its controls, as the plug-in constructors place them.

The pictures are drawn around these numbers: every printed track, slot and
scale is derived from a control position here, never typed in twice.
"""

BAND_KNOB_ROWS = (
    (60, 60, 5),    # (first x, y, count), 80 pixels apart
    (20, 190, 6),
    (60, 320, 5),
)
KETTLEBY_MULTIPLIERS = ("1", "1.5", "2", "3", "4", "6", "8", "12", "16", "24",
                        "32", "48", "64", "96", "128", "192")
HARMONARD_MULTIPLIERS = ("1", "1.5", "2", "3", "4", "5", "6", "7", "8", "9",
                         "10", "11", "12", "13", "14", "15")

BIG_KNOB = 60
BAND_SLIDER_LENGTH = 40
BAND_HANDLE = (7, 20)
NOTE_KNOB = 30
NOTE_SLIDER_LENGTH = 30
NOTE_HANDLE = (7, 6)
METER_BAR = (8, 260)
METER_FRAMES = 51
KNOB_FRAMES = 121
LINK_AREA = (640, 1, 750, 160)

NOTE_NAMES = ("C", "C\u266f", "D", "D\u266f", "E", "F", "F\u266f", "G",
              "G\u266f", "A", "A\u266f", "B")


def band_knobs():
    """Top-left corners of the sixteen band knobs, band 1 first."""
    return [(x0 + 80 * i, y) for x0, y, n in BAND_KNOB_ROWS for i in range(n)]


def band_slider(knob):
    x, y = knob
    return (x + 10, y - 40)


class DrumLayout:
    """Kettleby and Harmonard share every position."""
    size = (800, 400)
    meters = ((562, 35), (572, 35))
    output_knob = (680, 320)
    tune_knob = (540, 320)

    def __init__(self, multipliers):
        self.multipliers = multipliers
        self.knobs = band_knobs()
        self.sliders = [band_slider(k) for k in self.knobs]


class ChromaticLayout:
    size = (800, 478)
    meters = ((588, 200), (598, 200))
    meter_slot = (586, 196, 608, 460)
    output_knob = (668, 400)

    @staticmethod
    def cell(row, col):
        """(slider, knob) top-left corners of octave row `row`, semitone `col`."""
        x = 10 + 47 * col
        return (x, 14 + 50 * row), (x, 20 + 50 * row)

    @staticmethod
    def readout_top(row):
        return 47 + 50 * row
