"""Meter strip and slider handles."""

import cairo

from paint import mix, rgb, rounded_rect, shade, surface

METER_SEGMENTS = 50          # frame k lights k - 1 of them
METER_PITCH = 5              # four lit rows and one dark row per segment
METER_MARGIN = 5             # dark rows above and below the column

METER_COLOURS = (
    (0.00, rgb("#1a2fb0")),  # dark blue
    (0.22, rgb("#16b4e6")),  # cyan
    (0.45, rgb("#2fd24c")),  # green
    (0.68, rgb("#f4e23a")),  # yellow
    (0.84, rgb("#ff981e")),  # orange
    (1.00, rgb("#ff2a1c")),  # red
)


def meter_colour(t):
    for (t0, c0), (t1, c1) in zip(METER_COLOURS, METER_COLOURS[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return METER_COLOURS[-1][1]


def segment_top(n, bar_height):
    """Top row of segment n (1 = bottom) inside one frame."""
    return bar_height - METER_MARGIN - METER_PITCH * n


def _segment(ctx, x, y, w, colour, lit):
    h = METER_PITCH - 1
    if lit:
        ctx.set_source_rgba(*shade(colour, 0.78))
        ctx.rectangle(x, y, w, h)
        ctx.fill()
        # brighter core and a hot top row: reads as a lit LED
        ctx.set_source_rgba(*colour)
        ctx.rectangle(x + 1, y, w - 2, h)
        ctx.fill()
        ctx.set_source_rgba(*shade(colour, 1.45))
        ctx.rectangle(x + 2, y, w - 4, 1)
        ctx.fill()
    else:
        ctx.set_source_rgba(*mix(rgb("#0c0e12"), colour, 0.16))
        ctx.rectangle(x, y, w, h)
        ctx.fill()
        ctx.set_source_rgba(1, 1, 1, 0.035)
        ctx.rectangle(x, y, w, 1)
        ctx.fill()


def meter_strip(width, height, frames):
    s, ctx = surface(width, height * frames)
    for k in range(1, frames + 1):
        top = height * (k - 1)
        ctx.set_source_rgb(0.03, 0.035, 0.045)
        ctx.rectangle(0, top, width, height)
        ctx.fill()
        lit = k - 1
        for n in range(1, METER_SEGMENTS + 1):
            colour = meter_colour((n - 0.5) / METER_SEGMENTS)
            _segment(ctx, 1, top + segment_top(n, height), width - 2, colour, n <= lit)
    return s


def handle(width, height):
    """Cream slider cap with grey edges and a dark grip line."""
    s, ctx = surface(width, height)
    radius = 1.5 if height > 8 else 1.0
    rounded_rect(ctx, 0, 0, width, height, radius)
    ctx.set_source_rgb(0.46, 0.46, 0.44)
    ctx.fill()
    g = cairo.LinearGradient(0, 0, width, 0)
    g.add_color_stop_rgb(0, 0.99, 0.97, 0.90)
    g.add_color_stop_rgb(0.45, 0.95, 0.92, 0.82)
    g.add_color_stop_rgb(1, 0.80, 0.76, 0.65)
    ctx.set_source(g)
    ctx.rectangle(1, 1, width - 2, height - 2)
    ctx.fill()
    if height > 8:
        ctx.set_source_rgba(0.30, 0.28, 0.24, 0.85)
        ctx.rectangle(width // 2, 3, 1, height - 6)
        ctx.fill()
        ctx.set_source_rgba(1, 1, 1, 0.6)
        ctx.rectangle(width // 2 - 1, 3, 1, height - 6)
        ctx.fill()
    else:
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.rectangle(1, 1, width - 2, 1)
        ctx.fill()
    return s
