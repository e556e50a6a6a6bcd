"""The three editor backgrounds: panels, printed scales, tracks and slots."""

import math

import cairo

import layout
from knobs import BIG_STYLES, NOTE_STYLES, pointer_angle, polar
from logo import LOGO_SIZE, draw_logo
from paint import (FACE, bevel_frame, brushed, engraved_text, mix, recess, rgb,
                   rounded_rect, screw, shade, surface, text, text_width, vignette)
from strips import METER_SEGMENTS, segment_top

MINUS = "\u2212"
TIMES = "\u00d7"

SCALE_RADIUS = 26.5          # printed dots around a 60-pixel knob
SCALE_DOTS = 13


class Palette:
    def __init__(self, top, bottom, inset, ink, faint, accent, slot):
        self.top, self.bottom, self.inset = top, bottom, inset
        self.ink, self.faint, self.accent, self.slot = ink, faint, accent, slot


SLATE = Palette(top=rgb("#4d555d"), bottom=rgb("#2f353b"), inset=rgb("#23282d"),
                ink=rgb("#e8ecef"), faint=rgb("#a9b2ba"), accent=rgb("#8fc3ff"),
                slot=rgb("#0b0d10"))
PURPLE = Palette(top=rgb("#5a3f72"), bottom=rgb("#33213f"), inset=rgb("#251830"),
                 ink=rgb("#f1e9f7"), faint=rgb("#bda9cf"), accent=rgb("#e2b8ff"),
                 slot=rgb("#0d0812"))


def _panel(ctx, w, h, pal, seed):
    ctx.set_source(_gradient(0, h, pal.top, pal.bottom))
    ctx.paint()
    brushed(ctx, 0, 0, w, h, seed)
    vignette(ctx, w, h, 0.28)
    bevel_frame(ctx, 0, 0, w, h, (1, 1, 1, 0.22), (0, 0, 0, 0.55))


def _gradient(y0, y1, c0, c1):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *c0)
    g.add_color_stop_rgba(1, *c1)
    return g


def _inset(ctx, x0, y0, x1, y1, colour, radius=8):
    """A darker plate sunk into the panel."""
    ctx.save()
    rounded_rect(ctx, x0 + 0.5, y0 + 1.5, x1 - 0.5, y1 + 0.5, radius)
    ctx.set_source_rgba(1, 1, 1, 0.10)
    ctx.fill()
    rounded_rect(ctx, x0, y0, x1, y1, radius)
    ctx.set_source(_gradient(y0, y1, shade(colour, 1.12), colour))
    ctx.fill_preserve()
    ctx.clip()
    g = cairo.LinearGradient(0, y0, 0, y0 + 10)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.45)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()


def _peak_symbol(ctx, cx, base, width, sigma, colour):
    """A bell curve on a baseline: narrow sigma for the narrow-peak end."""
    ctx.save()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    steps = 40
    for i in range(steps + 1):
        u = -width / 2 + width * i / steps
        y = base - 7.5 * math.exp(-(u / sigma) ** 2)
        (ctx.line_to if i else ctx.move_to)(cx + u, y)
    path = ctx.copy_path()
    ctx.line_to(cx + width / 2, base)
    ctx.line_to(cx - width / 2, base)
    ctx.close_path()
    ctx.set_source_rgba(colour[0], colour[1], colour[2], 0.18)
    ctx.fill()
    ctx.append_path(path)
    ctx.set_line_width(1.1)
    ctx.set_source_rgba(*colour)
    ctx.stroke()
    ctx.restore()


def _band_track(ctx, x, y, pal):
    """Track of a 40 x 20 slider at (x, y): a groove along its full length
    with a narrow peak beyond the left end and a wide one beyond the right."""
    length = layout.BAND_SLIDER_LENGTH
    hw = layout.BAND_HANDLE[0]
    # ticks where the handle's centre stands at 0, 1/4, ... 1
    for i in range(5):
        tx = x + hw // 2 + round((length - hw) * i / 4)
        ctx.set_source_rgba(*pal.faint[:3], 0.55 if i in (0, 4) else 0.3)
        ctx.rectangle(tx, y + 3, 1, 3)
        ctx.rectangle(tx, y + 14, 1, 3)
        ctx.fill()
    recess(ctx, x, y + 8, x + length, y + 12, pal.slot, radius=0, depth=0.7)
    _peak_symbol(ctx, x - 7.5, y + 14, 9, 1.1, pal.faint)
    _peak_symbol(ctx, x + length + 8, y + 14, 12, 3.2, pal.faint)


def _band_map(ctx, rect, multipliers, pal):
    """Where the bands sit on a logarithmic frequency axis: one bell per
    band in its knob row's colour."""
    x0, y0, x1, y1 = rect
    recess(ctx, x0, y0, x1, y1, mix(pal.slot, pal.inset, 0.35), radius=4, depth=0.6)
    ctx.save()
    rounded_rect(ctx, x0, y0, x1, y1, 4)
    ctx.clip()
    ctx.set_line_width(1)
    for i in range(1, 4):
        y = round(y0 + (y1 - y0) * i / 4) + 0.5
        ctx.set_source_rgba(1, 1, 1, 0.05)
        ctx.move_to(x0, y)
        ctx.line_to(x1, y)
        ctx.stroke()
    values = [float(m) for m in multipliers]
    span = math.log(values[-1])
    left, right = x0 + 10, x1 - 10
    base, top = y1 - 12, y0 + 14

    def xpos(m):
        return left + (right - left) * math.log(m) / span

    rows = [shade(BIG_STYLES[name]["cap"], 1.3)
            for name, count in (("blue", 5), ("green", 6), ("yellow", 5)) for _ in range(count)]
    width = 0.045 * (right - left)
    for m, colour in zip(values, rows):
        c = xpos(m)
        ctx.move_to(c - 3 * width, base)
        for i in range(61):
            u = (i / 10 - 3) * width
            ctx.line_to(c + u, base - (base - top) * math.exp(-(u / width) ** 2))
        path = ctx.copy_path()
        ctx.close_path()
        ctx.set_source_rgba(*colour[:3], 0.16)
        ctx.fill()
        ctx.append_path(path)
        ctx.set_source_rgba(*colour[:3], 0.9)
        ctx.set_line_width(1)
        ctx.stroke()
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.move_to(x0, base + 0.5)
    ctx.line_to(x1, base + 0.5)
    ctx.stroke()
    ctx.restore()
    text(ctx, TIMES + "\u2009" + multipliers[0], left, y1 + 11, 7.5, pal.faint, bold=False)
    text(ctx, TIMES + "\u2009" + multipliers[-1], right, y1 + 11, 7.5, pal.faint, bold=False)
    text(ctx, "BAND MAP", (x0 + x1) / 2, y0 - 5, 7.5, pal.faint, spacing=1.2)


def _scale(ctx, cx, cy, pal, left_label, right_label):
    """Dotted scale over the knob's sweep, labels at both upper ends."""
    for i in range(SCALE_DOTS):
        angle = pointer_angle(1 + i * 10, 121)
        major = i in (0, SCALE_DOTS // 2, SCALE_DOTS - 1)
        x, y = polar(cx, cy, SCALE_RADIUS, angle)
        ctx.set_source_rgba(0, 0, 0, 0.45)
        ctx.arc(x, y + 0.6, 1.55 if major else 1.15, 0, 2 * math.pi)
        ctx.fill()
        ctx.set_source_rgba(*(pal.ink if major else pal.faint))
        ctx.arc(x, y, 1.45 if major else 1.05, 0, 2 * math.pi)
        ctx.fill()
    lx, ly = polar(cx, cy, SCALE_RADIUS, pointer_angle(121, 121))
    rx, ry = polar(cx, cy, SCALE_RADIUS, pointer_angle(1, 121))
    text(ctx, left_label, lx - 4, ly + 2, 9, pal.faint, align="right")
    text(ctx, right_label, rx + 4, ry + 2, 9, pal.faint, align="left")


def _meter_slot(ctx, slot, meters, pal, marks):
    """The recess both meter bars sit in, L and R above it and, when asked,
    dB marks beside it at the segments that light for those levels."""
    x0, y0, x1, y1 = slot
    recess(ctx, x0, y0, x1, y1, pal.slot, radius=0 if not marks else 2)
    w, h = layout.METER_BAR
    for (x, _), name in zip(meters, "LR"):
        text(ctx, name, x + w / 2, y0 - 4, 8, pal.faint)
    if not marks:
        return
    top = meters[0][1]
    for db in (0, -6, -12, -18, -24):
        lit = round(METER_SEGMENTS * 10 ** (db / 20))
        y = top + segment_top(lit, h)
        ctx.set_source_rgba(*pal.faint)
        ctx.rectangle(x1 + 2, y, 3, 1)
        ctx.fill()
        label = "0" if db == 0 else MINUS + str(-db)
        text(ctx, label, x1 + 7, y + 3.5, 7.5, pal.faint, bold=False, align="left")


def _brand(ctx, pal, name, tagline):
    """Logo, product name and tagline inside the link area."""
    x0, y0, x1, y1 = layout.LINK_AREA
    cx = (x0 + x1) / 2
    lw = LOGO_SIZE[0]
    draw_logo(ctx, round(cx - lw / 2), y0 + 14)
    for line, size, spacing in ((name.upper(), 14, 1.2), (tagline.upper(), 7, 0.8)):
        ctx.select_font_face(FACE, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(size)
        assert text_width(ctx, line, spacing) < x1 - x0 - 6, line + " leaves the link area"
    engraved_text(ctx, name.upper(), cx, y0 + 110, 14, pal.ink, (0, 0, 0, 0.5), spacing=1.2)
    text(ctx, tagline.upper(), cx, y0 + 125, 7, pal.accent, spacing=0.8)
    ctx.set_source_rgba(1, 1, 1, 0.12)
    ctx.rectangle(cx - 34, y0 + 134, 68, 1)
    ctx.fill()


def drum_background(title, tagline, multipliers, pal, printed_defaults, seed):
    """Kettleby (read-outs drawn live) and Harmonard (defaults printed)."""
    L = layout.DrumLayout(multipliers)
    w, h = L.size
    s, ctx = surface(w, h, alpha=False)
    _panel(ctx, w, h, pal, seed)

    # row separators in the band section
    for y in (144, 274):
        ctx.set_source_rgba(0, 0, 0, 0.35)
        ctx.rectangle(12, y, 490, 1)
        ctx.fill()
        ctx.set_source_rgba(1, 1, 1, 0.08)
        ctx.rectangle(12, y + 1, 490, 1)
        ctx.fill()

    _inset(ctx, 510, 8, 792, 392, pal.inset)

    for (kx, ky), (sx, sy), mult in zip(L.knobs, L.sliders, multipliers):
        cx, cy = kx + 30, ky + 30
        _band_track(ctx, sx, sy, pal)
        text(ctx, TIMES + "\u2009" + mult, cx, ky - 6, 11, pal.ink)
        _scale(ctx, cx, cy, pal, "+12", MINUS + "12")
        if printed_defaults:
            text(ctx, "0 dB", cx, ky + 73, 9.5, pal.faint, bold=False)

    (lx, top), (rx, _) = L.meters
    bw, bh = layout.METER_BAR
    _meter_slot(ctx, (lx - 3, top - 4, rx + bw + 3, top + bh + 3), L.meters, pal, marks=True)
    _band_map(ctx, (618, 196, 782, 272), multipliers, pal)

    for (kx, ky), caption, left, right, default in (
            (L.tune_knob, "TUNE", "80", "20", "50 Hz"),
            (L.output_knob, "OUTPUT", "+12", MINUS + "12", "0 dB")):
        cx, cy = kx + 30, ky + 30
        text(ctx, caption, cx, ky - 8, 9, pal.ink, spacing=1.2)
        _scale(ctx, cx, cy, pal, left, right)
        if printed_defaults:
            text(ctx, default, cx, ky + 73, 9.5, pal.faint, bold=False)

    _brand(ctx, pal, title, tagline)
    for x, y, a in ((9, 9, 0.3), (791, 9, 1.1), (9, 391, 0.7), (791, 391, 1.4)):
        screw(ctx, x, y, a)
    return s


TURQUOISE = Palette(top=rgb("#3bb9b6"), bottom=rgb("#1f8e8e"), inset=rgb("#155e62"),
                    ink=rgb("#eefcfb"), faint=rgb("#a6e3e0"), accent=rgb("#bff5f0"),
                    slot=rgb("#0a1d1f"))
ROW_PANEL = rgb("#c3c9cc")


def chromatic_background(seed):
    L = layout.ChromaticLayout
    w, h = L.size
    s, ctx = surface(w, h, alpha=False)
    pal = TURQUOISE
    _panel(ctx, w, h, pal, seed)

    grid_right = L.cell(0, 11)[1][0] + layout.NOTE_KNOB
    for row in range(0, 9, 2):
        y0 = 50 * row + 10
        ctx.save()
        rounded_rect(ctx, 4, y0 + 1, grid_right + 6, y0 + 52, 7)
        ctx.set_source_rgba(0, 0, 0, 0.25)
        ctx.fill()
        rounded_rect(ctx, 4, y0, grid_right + 6, y0 + 51, 7)
        ctx.set_source(_gradient(y0, y0 + 51, shade(ROW_PANEL, 1.15), shade(ROW_PANEL, 0.9)))
        ctx.fill_preserve()
        ctx.clip()
        brushed(ctx, 4, y0, grid_right + 6, y0 + 51, seed + row, 0.035)
        ctx.restore()
        rounded_rect(ctx, 4.5, y0 + 0.5, grid_right + 5.5, y0 + 50.5, 6.5)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.set_line_width(1)
        ctx.stroke()

    for row in range(9):
        for col in range(12):
            (sx, sy), _ = L.cell(row, col)
            recess(ctx, sx, sy, sx + layout.NOTE_SLIDER_LENGTH, sy + 6, pal.slot, depth=0.8)

    _inset(ctx, 572, 6, 794, 472, pal.inset)
    _meter_slot(ctx, L.meter_slot, L.meters, pal, marks=False)
    _colour_keyboard(ctx, 626, 232, pal)
    kx, ky = L.output_knob
    text(ctx, "OUTPUT", kx + 30, ky - 6, 9, pal.ink, spacing=1.2)
    _brand(ctx, pal, "Tonarium", "chromatic equaliser")
    return s


def _colour_keyboard(ctx, x, y, pal):
    """One octave of keys, each marked with its knobs' colour."""
    key_w, key_h, black_w, black_h = 22, 58, 14, 35
    whites = (0, 2, 4, 5, 7, 9, 11)
    blacks = ((1, 1), (3, 2), (6, 4), (8, 5), (10, 6))   # (note, white key to its right)
    ctx.save()
    rounded_rect(ctx, x - 4, y - 4, x + 7 * key_w + 4, y + key_h + 4, 4)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    for i, note in enumerate(whites):
        kx = x + i * key_w
        rounded_rect(ctx, kx + 0.5, y, kx + key_w - 0.5, y + key_h, 2)
        ctx.set_source(_gradient(y, y + key_h, rgb("#f4f4f0"), rgb("#d2d4d0")))
        ctx.fill()
        _key_dot(ctx, kx + key_w / 2, y + key_h - 9, NOTE_STYLES[note][0])
    for note, right_of in blacks:
        kx = x + right_of * key_w - black_w / 2
        rounded_rect(ctx, kx, y, kx + black_w, y + black_h, 1.5)
        ctx.set_source(_gradient(y, y + black_h, rgb("#3a3d42"), rgb("#111214")))
        ctx.fill()
        _key_dot(ctx, kx + black_w / 2, y + black_h - 8, NOTE_STYLES[note][0])
    ctx.set_source(_gradient(y, y + 6, (0, 0, 0, 0.45), (0, 0, 0, 0)))
    ctx.rectangle(x, y, 7 * key_w, 6)
    ctx.fill()
    ctx.restore()


def _key_dot(ctx, cx, cy, colour):
    ctx.set_source_rgba(0, 0, 0, 0.5)
    ctx.arc(cx, cy + 0.6, 4.3, 0, 2 * math.pi)
    ctx.fill()
    ctx.set_source_rgba(*colour)
    ctx.arc(cx, cy, 3.8, 0, 2 * math.pi)
    ctx.fill()
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.arc(cx - 1, cy - 1.2, 1.4, 0, 2 * math.pi)
    ctx.fill()
