"""Knob strips: one circular knob per frame, the pointer turning clockwise
from one o'clock (frame 1, minimum) through six (middle) to eleven (last)."""

import math

import cairo

from paint import rgb, shade, surface, text, FACE

START_DEG = 30.0
SWEEP_DEG = 300.0


def pointer_angle(frame, frames):
    """Clockwise from twelve o'clock, in radians; frame counts from 1."""
    return math.radians(START_DEG + SWEEP_DEG * (frame - 1) / (frames - 1))


def polar(cx, cy, r, angle):
    return cx + r * math.sin(angle), cy - r * math.cos(angle)


NOTCH = rgb("#f3f1ea")

# Big knobs: anodised cap over a dark knurled skirt.
BIG_STYLES = {
    "red": dict(cap=rgb("#c8282a"), pointer=rgb("#fff6ee")),
    "blue": dict(cap=rgb("#2f62c9"), pointer=rgb("#f4f8ff")),
    "green": dict(cap=rgb("#2f9a4a"), pointer=rgb("#f2fff4")),
    "yellow": dict(cap=rgb("#e6b520"), pointer=rgb("#2a2108")),
    "silver": dict(cap=rgb("#b9bdc2"), pointer=rgb("#1c1e22")),
}

# Note knobs: (cap colour, letter and dot colour).
NOTE_STYLES = (
    (rgb("#26272b"), rgb("#f2f2f2")),   # C black
    (rgb("#7a4a2a"), rgb("#fbeedd")),   # C sharp brown
    (rgb("#cc2a2a"), rgb("#fff2f0")),   # D red
    (rgb("#ee7d1c"), rgb("#24160a")),   # D sharp orange
    (rgb("#f0d22a"), rgb("#2a2406")),   # E yellow
    (rgb("#2f9a48"), rgb("#f0fff2")),   # F green
    (rgb("#2f5fd0"), rgb("#f2f6ff")),   # F sharp blue
    (rgb("#7b3cb0"), rgb("#fbf2ff")),   # G purple
    (rgb("#8b8f94"), rgb("#101214")),   # G sharp grey
    (rgb("#efe4c4"), rgb("#2a2418")),   # A cream
    (rgb("#d2a93a"), rgb("#241a04")),   # A sharp gold
    (rgb("#c3c7cc"), rgb("#16181b")),   # B silver
)


def _conic_sheen(ctx, cx, cy, r, light_deg, strength):
    """Machined-metal reflection: a fixed light brightens two opposite
    sectors of the cap and the sectors between them fall darker. Drawn as a
    mesh of thin wedges, each a conic gradient step."""
    def colour(a):
        v = math.cos(2 * (a - math.radians(light_deg)))
        if v >= 0:
            return (1.0, 1.0, 1.0, strength * v ** 1.5)
        return (0.0, 0.0, 0.0, 0.5 * strength * (-v) ** 1.5)

    mesh = cairo.MeshPattern()
    steps = 96
    for i in range(steps):
        a0 = 2 * math.pi * i / steps
        a1 = 2 * math.pi * (i + 1) / steps
        p0, p3 = polar(cx, cy, r, a0), polar(cx, cy, r, a1)
        # tangents of the arc, for a cubic that follows the rim
        k = 4 / 3 * math.tan((a1 - a0) / 4) * r
        c1 = (p0[0] + k * math.cos(a0), p0[1] + k * math.sin(a0))
        c2 = (p3[0] - k * math.cos(a1), p3[1] - k * math.sin(a1))
        mesh.begin_patch()
        mesh.move_to(cx, cy)
        mesh.line_to(*p0)
        mesh.curve_to(c1[0], c1[1], c2[0], c2[1], p3[0], p3[1])
        mesh.line_to(cx, cy)
        for corner, a in ((0, a0), (1, a0), (2, a1), (3, a1)):
            mesh.set_corner_color_rgba(corner, *colour(a))
        mesh.end_patch()
    ctx.save()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.clip()
    ctx.set_source(mesh)
    ctx.paint()
    ctx.restore()


def _drop_shadow(ctx, cx, cy, r_solid, r_soft, offset, alpha):
    g = cairo.RadialGradient(cx, cy + offset, r_solid, cx, cy + offset, r_soft)
    g.add_color_stop_rgba(0, 0, 0, 0, alpha)
    g.add_color_stop_rgba(0.5, 0, 0, 0, alpha * 0.35)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(g)
    ctx.arc(cx, cy + offset, r_soft, 0, 2 * math.pi)
    ctx.fill()


def _cap(ctx, cx, cy, r, colour, sheen):
    lit = shade(colour, 1.35)
    deep = shade(colour, 0.55)
    g = cairo.RadialGradient(cx - r * 0.35, cy - r * 0.45, r * 0.1, cx, cy, r * 1.15)
    g.add_color_stop_rgba(0, *lit)
    g.add_color_stop_rgba(0.55, *colour)
    g.add_color_stop_rgba(1, *deep)
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    _conic_sheen(ctx, cx, cy, r, 120, sheen)
    # bevelled rim: bright on top, dark below
    g = cairo.LinearGradient(0, cy - r, 0, cy + r)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.55)
    g.add_color_stop_rgba(0.5, 1, 1, 1, 0.0)
    g.add_color_stop_rgba(0.5, 0, 0, 0, 0.0)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.45)
    ctx.set_source(g)
    ctx.set_line_width(1.0)
    ctx.arc(cx, cy, r - 0.5, 0, 2 * math.pi)
    ctx.stroke()


def draw_big_knob(ctx, cx, cy, angle, style):
    """A 60-pixel knob: body radius 20, leaving the frame's ring free for
    the scale printed on the background."""
    _drop_shadow(ctx, cx, cy, 17.5, 23.5, 1.8, 0.6)
    # knurled skirt
    g = cairo.LinearGradient(0, cy - 20, 0, cy + 20)
    g.add_color_stop_rgb(0, 0.36, 0.38, 0.41)
    g.add_color_stop_rgb(0.5, 0.17, 0.18, 0.20)
    g.add_color_stop_rgb(1, 0.08, 0.085, 0.095)
    ctx.set_source(g)
    ctx.arc(cx, cy, 20, 0, 2 * math.pi)
    ctx.fill()
    ctx.save()
    ctx.arc(cx, cy, 20, 0, 2 * math.pi)
    ctx.arc_negative(cx, cy, 15.5, 2 * math.pi, 0)
    ctx.clip()
    ctx.set_line_width(0.9)
    ridges = 40
    for i in range(ridges):
        a = angle + 2 * math.pi * i / ridges
        # ridges facing the light read brighter
        light = 0.5 + 0.5 * math.cos(a - math.radians(-40))
        ctx.set_source_rgba(1, 1, 1, 0.05 + 0.16 * light)
        ctx.move_to(*polar(cx, cy, 15.5, a))
        ctx.line_to(*polar(cx, cy, 20.5, a))
        ctx.stroke()
        ctx.set_source_rgba(0, 0, 0, 0.35)
        ctx.move_to(*polar(cx, cy, 15.5, a + 0.055))
        ctx.line_to(*polar(cx, cy, 20.5, a + 0.055))
        ctx.stroke()
    ctx.restore()
    ctx.set_source_rgba(0.02, 0.02, 0.03, 0.85)
    ctx.set_line_width(0.8)
    ctx.arc(cx, cy, 19.8, 0, 2 * math.pi)
    ctx.stroke()
    # cap shadow on the skirt
    g = cairo.RadialGradient(cx, cy + 1, 14.5, cx, cy + 1, 17.5)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.55)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(g)
    ctx.arc(cx, cy + 1, 17.5, 0, 2 * math.pi)
    ctx.fill()
    _cap(ctx, cx, cy, 15.5, style["cap"], 0.30)
    # pointer: a line on the cap, continued by a light notch on the skirt
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for r0, r1, colour in ((5.0, 14.2, style["pointer"]), (16.6, 19.0, NOTCH)):
        x0, y0 = polar(cx, cy, r0, angle)
        x1, y1 = polar(cx, cy, r1, angle)
        ctx.set_source_rgba(0, 0, 0, 0.45)
        ctx.set_line_width(3.6)
        ctx.move_to(x0, y0 + 0.6)
        ctx.line_to(x1, y1 + 0.6)
        ctx.stroke()
        ctx.set_source_rgba(*colour)
        ctx.set_line_width(2.2)
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        ctx.stroke()


def draw_note_knob(ctx, cx, cy, angle, cap, ink, letter):
    """A 30-pixel note knob: coloured cap, upright note name, pointer dot."""
    _drop_shadow(ctx, cx, cy, 11.5, 14.8, 1.2, 0.55)
    ctx.set_source_rgb(0.07, 0.075, 0.085)
    ctx.arc(cx, cy, 13.3, 0, 2 * math.pi)
    ctx.fill()
    _cap(ctx, cx, cy, 12.4, cap, 0.22)
    # the note name stays upright; only the dot turns
    ctx.save()
    ctx.select_font_face(FACE, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    size = 10.5 if len(letter) == 1 else 9.5
    ctx.set_font_size(size)
    ink_box = ctx.text_extents(letter)
    cap_box = ctx.text_extents("C")
    ctx.restore()
    # centre the inked box, not the advance: the sharp sign is narrow
    left = cx - ink_box.x_bearing - ink_box.width / 2
    baseline = cy - cap_box.y_bearing - cap_box.height / 2
    text(ctx, letter, left, baseline, size, ink, align="left")
    dx, dy = polar(cx, cy, 9.6, angle)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.arc(dx, dy + 0.5, 1.9, 0, 2 * math.pi)
    ctx.fill()
    ctx.set_source_rgba(*ink)
    ctx.arc(dx, dy, 1.6, 0, 2 * math.pi)
    ctx.fill()


def big_knob_strip(style_name, frames):
    size = 60
    s, ctx = surface(size, size * frames)
    style = BIG_STYLES[style_name]
    for k in range(1, frames + 1):
        draw_big_knob(ctx, size / 2, size * (k - 1) + size / 2, pointer_angle(k, frames), style)
    return s


def note_knob_strip(note, name, frames):
    size = 30
    s, ctx = surface(size, size * frames)
    cap, ink = NOTE_STYLES[note]
    for k in range(1, frames + 1):
        draw_note_knob(ctx, size / 2, size * (k - 1) + size / 2,
                       pointer_angle(k, frames), cap, ink, name)
    return s
