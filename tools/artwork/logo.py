"""The maker's logo: a fern frond unrolling from its fiddlehead, on a badge."""

import math

import cairo

from paint import rgb, rounded_rect, surface, text

LOGO_SIZE = (50, 67)
CREAM = rgb("#efe6c8")
GOLD = rgb("#c9a85a")


def _frond(ctx, x, y, height):
    """A stem rising from (x, y), leaning a little and curling into a
    fiddlehead at the top, with pairs of leaflets shrinking upward."""
    def stem(t):
        return (x + 2.2 * math.sin(t * math.pi * 0.8), y - height * t)

    def direction(t):
        (ax, ay), (bx, by) = stem(t - 0.01), stem(t + 0.01)
        a = math.atan2(by - ay, bx - ax)
        return a

    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgba(*CREAM)
    pts = [stem(i / 60) for i in range(61)]
    # the fiddlehead: a spiral turning right from the stem's tip
    tx, ty = pts[-1]
    r0 = height * 0.16
    cx, cy = tx + r0, ty
    for i in range(1, 50):
        a = math.pi + i * 0.15
        r = r0 * math.exp(-0.11 * i * 0.15 * 3)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.set_line_width(1.6)
    ctx.stroke()
    for t in (0.10, 0.20, 0.30, 0.40, 0.50, 0.60, 0.70, 0.79):
        px, py = stem(t)
        along = direction(t)
        length = height * 0.36 * (1 - 0.8 * t)
        for side in (-1, 1):
            a = along + side * math.radians(58)
            tip = (px + length * math.cos(a), py + length * math.sin(a))
            nx, ny = -math.sin(a), math.cos(a)
            w = max(0.9, length * 0.2)
            ctx.move_to(px, py)
            ctx.curve_to(px + (tip[0] - px) * 0.3 + nx * w, py + (tip[1] - py) * 0.3 + ny * w,
                         px + (tip[0] - px) * 0.75 + nx * w * 0.6,
                         py + (tip[1] - py) * 0.75 + ny * w * 0.6, *tip)
            ctx.curve_to(px + (tip[0] - px) * 0.75 - nx * w * 0.6,
                         py + (tip[1] - py) * 0.75 - ny * w * 0.6,
                         px + (tip[0] - px) * 0.3 - nx * w, py + (tip[1] - py) * 0.3 - ny * w,
                         px, py)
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
    _frond(ctx, 24, 50, 38)
    text(ctx, "fernhollow", w / 2, h - 7, 7.6, CREAM, bold=True)
    ctx.restore()


def logo_picture():
    s, ctx = surface(*LOGO_SIZE)
    draw_logo(ctx, 0, 0)
    return s
