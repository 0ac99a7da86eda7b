"""The white-point picker's pipette, drawn from distances to a few strokes so that every scale is sharp."""

import math
import struct
import zlib

WIDTH, HEIGHT = 22, 18
SCALES = {"": 1, "_AT_3TO2X": 1.5, "_AT_2X": 2}
WALL = 1.1


def _distance_to_stroke(point, start, end, radius):
    """Negative inside. Points are complex numbers."""
    along = min(1, max(0, ((point - start) / (end - start)).real))
    return abs(point - start - along * (end - start)) - radius


def _distance_to_pipette(point, filled):
    bulb = _distance_to_stroke(point, 13.6 + 6.4j, 15.8 + 4.2j, 2.5)
    collar = _distance_to_stroke(point, 10 + 5.2j, 14.8 + 10j, 0.9)
    tube = _distance_to_stroke(point, 6.6 + 13.4j, 12 + 8j, 2)
    tip = _distance_to_stroke(point, 4.2 + 15.8j, 5.4 + 14.6j, 0.8)
    return min(bulb, collar, tip, tube if filled else abs(tube + WALL / 2) - WALL / 2)


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def _draw(scale, grey, filled):
    """A PNG file of 8-bit grey with alpha."""
    width, height = math.ceil(WIDTH * scale), math.ceil(HEIGHT * scale)
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # The row has no filter.
        for x in range(width):
            pixels_outside = _distance_to_pipette(complex(x + 0.5, y + 0.5) / scale, filled) * scale
            rows += bytes((grey, round(255 * min(1, max(0, 0.5 - pixels_outside)))))
    header = struct.pack(">IIBBBBB", width, height, 8, 4, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(rows)) + _chunk(b"IEND", b"")


def icons():
    """The files by their resource names: an empty pipette while the picker is off, a full one while it is armed."""
    looks = {"SP_Sampler_Lg_N_D": (208, False), "SP_Sampler_Lg_S_D": (255, True)}
    return {name + suffix: _draw(scale, *look) for name, look in looks.items() for suffix, scale in SCALES.items()}
