"""PNG encoding of cairo surfaces with a fixed colour type.

cairo's own writer picks RGB or RGBA by looking at the pixels; the editors'
resources need a colour type fixed per image, so the encoding is done here:
8-bit samples, no interlace, no ancillary chunks (the bytes depend only on
the pixels).
"""

import struct
import zlib

import cairo


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def _unpremultiply_table():
    table = []
    for a in range(256):
        if a == 0:
            table.append(bytes(256))
        else:
            table.append(bytes(min(255, (c * 255 + a // 2) // a) for c in range(256)))
    return table


_UNPREMULTIPLY = _unpremultiply_table()


def _pixels(surface, alpha):
    """Rows of straight R, G, B(, A) bytes from a cairo ARGB32 surface."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = bytes(surface.get_data())
    # cairo stores native-endian 0xAARRGGBB words: bytes B, G, R, A here.
    channels = 4 if alpha else 3
    rows = []
    for y in range(h):
        src = data[y * stride: y * stride + 4 * w]
        row = bytearray(channels * w)
        b, g, r, a = src[0::4], src[1::4], src[2::4], src[3::4]
        if alpha:
            if a.count(255) != w:
                r, g, b = bytearray(r), bytearray(g), bytearray(b)
                for i, ai in enumerate(a):
                    if ai != 255:
                        t = _UNPREMULTIPLY[ai]
                        r[i], g[i], b[i] = t[r[i]], t[g[i]], t[b[i]]
            row[3::4] = a
        row[0::channels], row[1::channels], row[2::channels] = r, g, b
        rows.append(bytes(row))
    return w, h, channels, rows


def _filtered(rows):
    """Each row with the cheaper of the None and Up filters (sum of residues)."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        up = bytes((c - p) & 255 for c, p in zip(row, prev))
        cost_none = sum(c if c < 128 else 256 - c for c in row)
        cost_up = sum(c if c < 128 else 256 - c for c in up)
        if cost_up < cost_none:
            out += b"\x02" + up
        else:
            out += b"\x00" + row
        prev = row
    return bytes(out)


def encode_png(surface, alpha):
    """The PNG file of `surface` as 8-bit RGBA (alpha=True) or opaque RGB."""
    assert surface.get_format() in (cairo.FORMAT_ARGB32, cairo.FORMAT_RGB24)
    w, h, channels, rows = _pixels(surface, alpha)
    colour_type = 6 if alpha else 2
    ihdr = struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)
    idat = zlib.compress(_filtered(rows), 9)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) +
            _chunk(b"IDAT", idat) + _chunk(b"IEND", b""))
