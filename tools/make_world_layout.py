#!/usr/bin/env python3
"""Paints the world layout picture: 201 x 201 pixels, one per world cell.

Only the four key colours the map reads are used (water, grass, desert, rock),
so every pixel classifies exactly. The land: a southern sea with a ragged
coast, an inland sea in the north, a few lakes and rivers, two great mountain
ranges and a smaller one, two deserts in the east, grass everywhere else, and
open grassland around the centre where the player's village stands.

Deterministic: a fixed integer hash drives the noise, nothing random.
Standard library only. Usage: make_world_layout.py [output.png]
"""

import math
import os
import struct
import sys
import zlib

SIZE = 201
CENTRE = 100

WATER = (0, 162, 232)
GRASS = (181, 230, 29)
DESERT = (34, 177, 76)  # the map's key colour for desert; it is never drawn as such
ROCKY = (200, 191, 231)

DEFAULT_OUTPUT = os.path.join(os.path.dirname(__file__), "..", "Assets", "Images", "Map", "world_map_layout.png")


def lattice(ix, iy, seed):
    """A fixed pseudo-random value in [0, 1) for a lattice point."""
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return h / 4294967296.0


def value_noise(x, y, seed):
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = lattice(ix, iy, seed)
    b = lattice(ix + 1, iy, seed)
    c = lattice(ix, iy + 1, seed)
    d = lattice(ix + 1, iy + 1, seed)
    top = a + (b - a) * sx
    bottom = c + (d - c) * sx
    return top + (bottom - top) * sy


def fbm(x, y, seed, scale=24.0, octaves=4):
    """Fractal noise in about [0, 1)."""
    total, amplitude, norm = 0.0, 1.0, 0.0
    for octave in range(octaves):
        total += amplitude * value_noise(x / scale, y / scale, seed + 97 * octave)
        norm += amplitude
        amplitude *= 0.5
        scale /= 2.0
    return total / norm


def distance_to_polyline(px, py, points):
    best = float("inf")
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        vx, vy = bx - ax, by - ay
        t = ((px - ax) * vx + (py - ay) * vy) / float(vx * vx + vy * vy)
        t = max(0.0, min(1.0, t))
        dx, dy = px - (ax + t * vx), py - (ay + t * vy)
        best = min(best, math.hypot(dx, dy))
    return best


def meander(points, seed, amplitude=3.0, steps=6):
    """Bends a course between its points so rivers do not run straight."""
    bent = []
    for index, ((ax, ay), (bx, by)) in enumerate(zip(points, points[1:])):
        length = math.hypot(bx - ax, by - ay)
        nx, ny = -(by - ay) / length, (bx - ax) / length
        for step in range(steps):
            t = step / float(steps)
            offset = (value_noise(index * steps + step, 0.5, seed) - 0.5) * 2 * amplitude
            if step == 0:
                offset = 0.0
            bent.append((ax + t * (bx - ax) + nx * offset, ay + t * (by - ay) + ny * offset))
    bent.append(points[-1])
    return bent


# Mountain ranges: a course and a half-width.
RANGES = [
    ([(58, 46), (84, 40), (112, 43), (140, 39), (166, 44), (186, 56)], 4.5, 11),  # north, under the inland sea
    ([(14, 50), (30, 70), (46, 92), (60, 116), (80, 140), (106, 156), (134, 166)], 5.5, 23),  # the long western chain
    ([(178, 82), (184, 104), (176, 128)], 3.5, 37),  # a short eastern ridge
]

# Deserts: centre, radii.
DESERTS = [
    ((146, 96), (26, 18), 41),
    ((162, 152), (20, 16), 53),
]

# Lakes: centre, radii.
LAKES = [
    ((118, 20), (33, 10), 61),  # the inland sea of the north
    ((68, 100), (5, 4), 67),
    ((158, 64), (5, 4), 71),
    ((82, 128), (4, 3), 73),
    ((168, 150), (5, 3), 79),  # a salt lake inside the southern desert
]

RIVERS = [
    ([(56, 108), (50, 126), (42, 144), (38, 162), (34, 184)], 83),
    ([(28, 72), (18, 92), (10, 110), (2, 128)], 89),
    ([(118, 160), (121, 172), (124, 190)], 97),
    ([(150, 44), (155, 54), (158, 62)], 101),
    ([(84, 46), (80, 62), (74, 80), (68, 98)], 103),
]


def blob(px, py, centre, radii, seed, roughness=0.45):
    (cx, cy), (rx, ry) = centre, radii
    d = math.hypot((px - cx) / rx, (py - cy) / ry)
    return d + roughness * (fbm(px, py, seed, scale=12.0) - 0.5) * 2 < 1.0


def southern_sea(px, py):
    # The coast climbs towards the south-west, ragged all along.
    coast = 172 - 34 * max(0.0, (70 - px) / 70.0) + 6 * math.sin(px / 11.0) + 16 * (fbm(px, 0.0, 5) - 0.5)
    if py > coast:
        return True
    # A strip of western shore south of the great chain.
    return py > 118 and px < 5 + 10 * fbm(0.0, py, 7)


def terrain_at(px, py):
    if abs(px - CENTRE) <= 6 and abs(py - CENTRE) <= 6:
        return GRASS
    if southern_sea(px, py):
        return WATER
    for centre, radii, seed in LAKES:
        if blob(px, py, centre, radii, seed):
            return WATER
    for course, seed in BENT_RIVERS:
        if distance_to_polyline(px, py, course) < 0.9:
            return WATER
    for course, half_width, seed in RANGES:
        distance = distance_to_polyline(px, py, course)
        width = half_width * (0.45 + 1.1 * fbm(px, py, seed, scale=7.0))
        if distance < width:
            return ROCKY
        # Foothills: loose peaks scattered beside the chain.
        if distance < half_width * 2.4 and fbm(px, py, seed + 1, scale=9.0, octaves=2) > 0.66:
            return ROCKY
    for centre, radii, seed in DESERTS:
        if blob(px, py, centre, radii, seed, roughness=0.6):
            return DESERT
    return GRASS


BENT_RIVERS = [(meander(course, seed), seed) for course, seed in RIVERS]


def png_bytes(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)  # 8-bit RGB, no interlace
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUTPUT
    rows = [[terrain_at(px, py) for px in range(SIZE)] for py in range(SIZE)]
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, "wb") as out:
        out.write(png_bytes(rows))


if __name__ == "__main__":
    main()
