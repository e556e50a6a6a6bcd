#!/usr/bin/python3
"""Draws every editor image of the three plug-ins into IPlug/<Plugin>/img/
and writes contact sheets to build/artwork/.

    python3 tools/artwork/generate.py [--only-contact]

Needs python3-cairo, fonts-liberation2 and fonts-dejavu-core. The output
depends only on this code, the fonts and cairo: the same inputs redraw the
same bytes.
"""

import os
import sys

sys.dont_write_bytecode = True

try:
    import cairo  # noqa: F401
except ImportError:
    # A python3 ahead of Debian's on PATH lacks the Debian-packaged bindings.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

import argparse

import backgrounds
import contact
import layout
from knobs import big_knob_strip, note_knob_strip
from logo import logo_picture
from pngwrite import encode_png
from strips import handle, meter_strip

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NOTE_FILES = ("cknob.png", "csknob.png", "dknob.png", "dsknob.png", "eknob.png",
              "fknob.png", "fsknob.png", "gknob.png", "gsknob.png", "aknob.png",
              "asknob.png", "bknob.png")
BIG_KNOB_FILES = (("redknob121.png", "red"), ("toprow121.png", "blue"),
                  ("middlerow121.png", "green"), ("bottomrow121.png", "yellow"),
                  ("freqknob121.png", "silver"))


def img_dir(plugin):
    return os.path.join(ROOT, "IPlug", plugin, "img")


class Writer:
    """Draws each shared picture once and writes it wherever it is needed."""

    def __init__(self):
        self.encoded = {}

    def put(self, plugin, name, make, alpha=True):
        key = (name, make)
        if key not in self.encoded:
            self.encoded[key] = encode_png(make(), alpha)
        os.makedirs(img_dir(plugin), exist_ok=True)
        path = os.path.join(img_dir(plugin), name)
        with open(path, "wb") as f:
            f.write(self.encoded[key])
        print("wrote", os.path.relpath(path, ROOT))


def meter():
    return meter_strip(*layout.METER_BAR, layout.METER_FRAMES)


def band_handle():
    return handle(*layout.BAND_HANDLE)


def note_handle():
    return handle(*layout.NOTE_HANDLE)


def big_knob(style):
    return lambda: big_knob_strip(style, layout.KNOB_FRAMES)


def draw_images(w):
    knob_makers = {style: big_knob(style) for _, style in BIG_KNOB_FILES}
    for plugin in ("Kettleby", "Harmonard", "Tonarium"):
        w.put(plugin, "logo.png", logo_picture)
        w.put(plugin, "meterfull.png", meter)
        for name, style in BIG_KNOB_FILES:
            if plugin != "Tonarium" or style == "red":
                w.put(plugin, name, knob_makers[style])
    w.put("Kettleby", "qfader.png", band_handle)
    w.put("Harmonard", "qfader.png", band_handle)
    w.put("Tonarium", "qfader.png", note_handle)
    for note, name in enumerate(NOTE_FILES):
        w.put("Tonarium", name,
              lambda n=note: note_knob_strip(n, layout.NOTE_NAMES[n], layout.KNOB_FRAMES))
    w.put("Kettleby", "newknobsbg3.png",
          lambda: backgrounds.drum_background("Kettleby", "drum equaliser",
                                              layout.KETTLEBY_MULTIPLIERS, backgrounds.SLATE,
                                              printed_defaults=False, seed=11), alpha=False)
    w.put("Harmonard", "harmonardbg.png",
          lambda: backgrounds.drum_background("Harmonard", "harmonic equaliser",
                                              layout.HARMONARD_MULTIPLIERS, backgrounds.PURPLE,
                                              printed_defaults=True, seed=23), alpha=False)
    w.put("Tonarium", "tonarium.png", lambda: backgrounds.chromatic_background(seed=37),
          alpha=False)


def draw_contact_sheets(out):
    os.makedirs(out, exist_ok=True)
    for plugin, bg, lay, readouts in (
            ("Kettleby", "newknobsbg3.png", layout.DrumLayout(layout.KETTLEBY_MULTIPLIERS), True),
            ("Harmonard", "harmonardbg.png", layout.DrumLayout(layout.HARMONARD_MULTIPLIERS), False)):
        controls, texts = contact.drum_controls(lay, readouts)
        path = os.path.join(out, "contact-%s.png" % plugin.lower())
        contact.write_sheet(path, img_dir(plugin), bg, lay.size, controls, texts)
        print("wrote", os.path.relpath(path, ROOT))
    controls, texts = contact.chromatic_controls()
    path = os.path.join(out, "contact-tonarium.png")
    contact.write_sheet(path, img_dir("Tonarium"), "tonarium.png",
                        layout.ChromaticLayout.size, controls, texts)
    print("wrote", os.path.relpath(path, ROOT))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only-contact", action="store_true",
                        help="redraw only the contact sheets from the committed images")
    parser.add_argument("--contact-dir", default=os.path.join(ROOT, "build", "artwork"))
    args = parser.parse_args()
    if not args.only_contact:
        draw_images(Writer())
    draw_contact_sheets(args.contact_dir)


if __name__ == "__main__":
    main()
