"""The maker's logo: a fern frond unrolling from its fiddlehead, on a badge."""

import math

import cairo

from paint import rgb, rounded_rect, surface, text

LOGO_SIZE = (50, 67)
CREAM = rgb("#efe6c8")
GOLD = rgb("#c9a85a")


def _frond(ctx, x, y, scale):
    """A stem rising from (x, y) and curling into a spiral at the top."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)
    pts = []
    # stem: a gentle S rising 34 units, then a logarithmic spiral
    for i in range(41):
        t = i / 40
        pts.append((3.5 * math.sin(t * math.pi * 0.9), -34 * t))
    cx, cy = pts[-1][0] + 6.5, pts[-1][1]
    for i in range(1, 60):
        a = math.pi + i * 0.12
        r = 6.5 * math.exp(-0.16 * i * 0.12 * 2.2)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.set_line_width(1.9)
    ctx.set_source_rgba(*CREAM)
    ctx.stroke()
    # leaflets along the stem, shrinking toward the curl
    for i, t in enumerate((0.12, 0.24, 0.36, 0.48, 0.60, 0.72)):
        px, py = pts[int(t * 40)]
        length = 11.5 * (1 - t * 0.75)
        for side in (-1, 1):
            a = math.radians(-90 + side * 62 - side * 12 * t)
            tip = (px + length * math.cos(a), py + length * math.sin(a))
            normal = (-math.sin(a), math.cos(a))
            w = length * 0.22
            mid = ((px + tip[0]) / 2, (py + tip[1]) / 2)
            ctx.move_to(px, py)
            ctx.curve_to(mid[0] + normal[0] * w, mid[1] + normal[1] * w,
                         tip[0], tip[1], tip[0], tip[1])
            ctx.curve_to(tip[0], tip[1],
                         mid[0] - normal[0] * w, mid[1] - normal[1] * w, px, py)
            ctx.close_path()
    ctx.fill()
    ctx.restore()


def draw_logo(ctx, x, y):
    """The 50 x 67 logo with its top-left corner at (x, y)."""
    w, h = LOGO_SIZE
    ctx.save()
    ctx.translate(x, y)
    rounded_rect(ctx, 0.5, 0.5, w - 0.5, h - 0.5, 7)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, 0.16, 0.33, 0.22)
    g.add_color_stop_rgb(1, 0.06, 0.16, 0.10)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_line_width(1)
    ctx.set_source_rgba(*GOLD)
    ctx.stroke()
    rounded_rect(ctx, 2.5, 2.5, w - 2.5, h - 2.5, 5)
    ctx.set_source_rgba(1, 1, 1, 0.10)
    ctx.stroke()
    _frond(ctx, 21, 50, 1.0)
    text(ctx, "fernhollow", w / 2, h - 7, 8.2, CREAM, bold=True)
    ctx.restore()


def logo_picture():
    s, ctx = surface(*LOGO_SIZE)
    draw_logo(ctx, 0, 0)
    return s
