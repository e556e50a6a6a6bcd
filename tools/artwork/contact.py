"""Contact sheets: each background with every control's first, middle and
last frame composed where the editor puts it, read back from the written
files, so misalignment shows at a glance."""

import os

import cairo

import layout
from paint import surface, text

# Windows' DrawText with a 14-pixel Arial cell: em = 14 / (ascent + descent).
READOUT_EM = 14 / 1.117
READOUT_BASELINE = 11

STATES = (("first frame (value 0)", 0.0), ("middle frame (value 0.5)", 0.5),
          ("last frame (value 1)", 1.0))


class Control:
    def __init__(self, image, frames, x, y, slider_length=0):
        self.image, self.frames, self.x, self.y = image, frames, x, y
        self.slider_length = slider_length


class Readout:
    def __init__(self, bounds, texts, colour):
        self.bounds, self.texts, self.colour = bounds, texts, colour


def _frame_for(value, frames):
    return min(frames, max(1, int((frames - 1) * value + 0.5) + 1))


def _compose(ctx, img_dir, background, controls, readouts, state, cache):
    value = STATES[state][1]

    def load(name):
        if name not in cache:
            cache[name] = cairo.ImageSurface.create_from_png(os.path.join(img_dir, name))
        return cache[name]

    ctx.set_source_surface(load(background), 0, 0)
    ctx.paint()
    for c in controls:
        img = load(c.image)
        w, fh = img.get_width(), img.get_height() // c.frames
        x, y = c.x, c.y
        if c.slider_length:
            x += int((c.slider_length - w) * value)
            k = 1
        else:
            k = _frame_for(value, c.frames)
        ctx.save()
        ctx.rectangle(x, y, w, fh)
        ctx.clip()
        ctx.set_source_surface(img, x, y - (k - 1) * fh)
        ctx.paint()
        ctx.restore()
    for r in readouts:
        left, top, right, _ = r.bounds
        text(ctx, r.texts[state], (left + right) / 2, top + READOUT_BASELINE,
             READOUT_EM, r.colour, bold=False)


def write_sheet(path, img_dir, background, size, controls, readouts):
    w, h = size
    band = 22
    sheet, ctx = surface(w, (h + band) * len(STATES), alpha=False)
    ctx.set_source_rgb(0.1, 0.1, 0.1)
    ctx.paint()
    cache = {}
    for i, (label, _) in enumerate(STATES):
        top = i * (h + band)
        text(ctx, label, 8, top + 15, 12, (1, 1, 1, 1), align="left")
        ctx.save()
        ctx.translate(0, top + band)
        ctx.rectangle(0, 0, w, h)
        ctx.clip()
        _compose(ctx, img_dir, background, controls, readouts, i, cache)
        ctx.restore()
    sheet.write_to_png(path)


def drum_controls(L, with_readouts):
    controls = [Control("meterfull.png", layout.METER_FRAMES, x, y) for x, y in L.meters]
    controls += [Control("qfader.png", 1, x, y, layout.BAND_SLIDER_LENGTH) for x, y in L.sliders]
    controls.append(Control("redknob121.png", layout.KNOB_FRAMES, *L.output_knob))
    controls.append(Control("freqknob121.png", layout.KNOB_FRAMES, *L.tune_knob))
    strips = ["toprow121.png"] * 5 + ["middlerow121.png"] * 6 + ["bottomrow121.png"] * 5
    controls += [Control(s, layout.KNOB_FRAMES, x, y) for s, (x, y) in zip(strips, L.knobs)]
    readouts = []
    if with_readouts:
        white = (1, 1, 1, 1)
        gains = ("-12 dB", "0 dB", "12 dB")
        readouts.append(Readout((705, 380, 720, 390), gains, white))
        readouts.append(Readout((547, 380, 600, 390), ("20.0 Hz", "50.0 Hz", "80.0 Hz"), white))
        for x, y in L.knobs:
            readouts.append(Readout((x + 30, y + 62, x + 40, y + 62 + (18 if y == 190 else 8)),
                                    gains, white))
    return controls, readouts


def chromatic_controls():
    L = layout.ChromaticLayout
    files = ("cknob.png", "csknob.png", "dknob.png", "dsknob.png", "eknob.png", "fknob.png",
             "fsknob.png", "gknob.png", "gsknob.png", "aknob.png", "asknob.png", "bknob.png")
    controls = [Control("meterfull.png", layout.METER_FRAMES, x, y) for x, y in L.meters]
    knobs, readouts = [], []
    gains = ("-12 dB", "0 dB", "12 dB")
    for row in range(9):
        for col in range(12):
            (sx, sy), (kx, ky) = L.cell(row, col)
            controls.append(Control("qfader.png", 1, sx, sy, layout.NOTE_SLIDER_LENGTH))
            knobs.append(Control(files[col], layout.KNOB_FRAMES, kx, ky))
            left = 22 + 47 * col
            right = left if col == 10 else left + 10
            readouts.append(Readout((left, L.readout_top(row), right, L.readout_top(row) + 9),
                                    gains, (0, 0, 0, 1)))
    controls.append(Control("redknob121.png", layout.KNOB_FRAMES, *L.output_knob))
    controls += knobs
    readouts.insert(0, Readout((690, 460, 700, 470), gains, (1, 1, 1, 1)))
    return controls, readouts
