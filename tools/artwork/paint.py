"""Drawing helpers shared by every picture: colours, text, textures."""

import math
import random

import cairo

# Liberation Sans (fonts-liberation2) has Arial's metrics, the face of the
# editors' live read-outs, so printed and live texts match.
FACE = "Liberation Sans"


def rgb(hexcode, alpha=1.0):
    h = hexcode.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(colour, factor):
    """Darken (factor < 1) or lighten toward white (factor > 1)."""
    r, g, b, a = colour
    if factor <= 1:
        return (r * factor, g * factor, b * factor, a)
    t = factor - 1
    return (r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a)


def surface(w, h, alpha=True):
    fmt = cairo.FORMAT_ARGB32 if alpha else cairo.FORMAT_RGB24
    s = cairo.ImageSurface(fmt, w, h)
    ctx = cairo.Context(s)
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_SLIGHT)
    options.set_hint_metrics(cairo.HINT_METRICS_ON)
    ctx.set_font_options(options)
    return s, ctx


def text(ctx, s, x, y, size, colour, bold=True, align="center", spacing=0.0):
    """Draw `s` with its baseline at y; x is the left, centre or right edge."""
    ctx.save()
    ctx.select_font_face(FACE, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    width = text_width(ctx, s, spacing)
    if align == "center":
        x -= width / 2
    elif align == "right":
        x -= width
    ctx.set_source_rgba(*colour)
    if spacing:
        for ch in s:
            ctx.move_to(x, y)
            ctx.show_text(ch)
            x += ctx.text_extents(ch).x_advance + spacing
    else:
        ctx.move_to(x, y)
        ctx.show_text(s)
    ctx.restore()


def text_width(ctx, s, spacing=0.0):
    if not spacing:
        return ctx.text_extents(s).x_advance
    return sum(ctx.text_extents(ch).x_advance for ch in s) + spacing * (len(s) - 1)


def engraved_text(ctx, s, x, y, size, colour, light, bold=True, align="center", spacing=0.0):
    """Text pressed into the panel: a faint highlight one pixel below."""
    text(ctx, s, x, y + 1, size, light, bold, align, spacing)
    text(ctx, s, x, y, size, colour, bold, align, spacing)


def rounded_rect(ctx, x0, y0, x1, y1, r):
    ctx.new_sub_path()
    ctx.arc(x1 - r, y0 + r, r, -math.pi / 2, 0)
    ctx.arc(x1 - r, y1 - r, r, 0, math.pi / 2)
    ctx.arc(x0 + r, y1 - r, r, math.pi / 2, math.pi)
    ctx.arc(x0 + r, y0 + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def vertical_gradient(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *c)
    return g


def brushed(ctx, x0, y0, x1, y1, seed, strength=0.03):
    """Horizontal grain of brushed metal: faint light and dark streaks."""
    rng = random.Random(seed)
    for y in range(int(y0), int(y1)):
        a = (rng.random() - 0.5) * strength
        ctx.set_source_rgba(1, 1, 1, a) if a > 0 else ctx.set_source_rgba(0, 0, 0, -a)
        ctx.rectangle(x0, y, x1 - x0, 1)
        ctx.fill()
        for _ in range(6):
            sx = x0 + rng.random() * (x1 - x0)
            length = 20 + rng.random() * 160
            a = (rng.random() - 0.5) * strength * 1.4
            ctx.set_source_rgba(1, 1, 1, a) if a > 0 else ctx.set_source_rgba(0, 0, 0, -a)
            ctx.rectangle(sx, y, min(length, x1 - sx), 1)
            ctx.fill()


def vignette(ctx, w, h, strength=0.35):
    g = cairo.RadialGradient(w / 2, h / 2, min(w, h) * 0.35, w / 2, h / 2, max(w, h) * 0.75)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0, 0, 0, strength)
    ctx.set_source(g)
    ctx.rectangle(0, 0, w, h)
    ctx.fill()


def bevel_frame(ctx, x0, y0, x1, y1, light, dark, width=1.0):
    """Raised edge: light on top and left, dark on bottom and right."""
    h = width / 2
    ctx.set_line_width(width)
    ctx.set_source_rgba(*light)
    ctx.move_to(x0 + h, y1 - h)
    ctx.line_to(x0 + h, y0 + h)
    ctx.line_to(x1 - h, y0 + h)
    ctx.stroke()
    ctx.set_source_rgba(*dark)
    ctx.move_to(x1 - h, y0 + h)
    ctx.line_to(x1 - h, y1 - h)
    ctx.line_to(x0 + h, y1 - h)
    ctx.stroke()


def recess(ctx, x0, y0, x1, y1, fill, radius=0.0, depth=0.55):
    """A dark slot cut into the panel, exactly covering x0..x1 by y0..y1,
    with a highlight on the panel just below and right of it."""
    ctx.save()
    ctx.set_line_width(1)
    ctx.set_source_rgba(1, 1, 1, 0.16)
    ctx.move_to(x0, y1 + 0.5)
    ctx.line_to(x1 + 0.5, y1 + 0.5)
    ctx.line_to(x1 + 0.5, y0)
    ctx.stroke()
    if radius:
        rounded_rect(ctx, x0, y0, x1, y1, radius)
    else:
        ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.set_source_rgba(*fill)
    ctx.fill_preserve()
    ctx.clip()
    # inner shadow from the top edge
    g = cairo.LinearGradient(0, y0, 0, y0 + min(4, (y1 - y0) / 2))
    g.add_color_stop_rgba(0, 0, 0, 0, depth)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()


def screw(ctx, cx, cy, angle):
    ctx.save()
    g = cairo.RadialGradient(cx, cy + 1, 0, cx, cy + 1, 5.5)
    g.add_color_stop_rgba(0.6, 0, 0, 0, 0.45)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(g)
    ctx.arc(cx, cy + 1, 5.5, 0, 2 * math.pi)
    ctx.fill()
    g = cairo.LinearGradient(cx - 4, cy - 4, cx + 4, cy + 4)
    g.add_color_stop_rgb(0, 0.86, 0.87, 0.88)
    g.add_color_stop_rgb(1, 0.38, 0.40, 0.42)
    ctx.set_source(g)
    ctx.arc(cx, cy, 4, 0, 2 * math.pi)
    ctx.fill()
    ctx.set_source_rgba(0.15, 0.16, 0.17, 0.9)
    ctx.set_line_width(1.1)
    for a in (angle, angle + math.pi / 2):
        dx, dy = 2.9 * math.cos(a), 2.9 * math.sin(a)
        ctx.move_to(cx - dx, cy - dy)
        ctx.line_to(cx + dx, cy + dy)
    ctx.stroke()
    ctx.restore()
