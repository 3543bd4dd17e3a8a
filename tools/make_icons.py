#!/usr/bin/env python3
"""Draws the toolbar bitmaps and the application icon of ZEK6418.

The pictures are generated rather than hand-painted so that they can be
reviewed as code and rebuilt identically: running the script again writes
byte-identical files.  Only the Python standard library is used, so the
script runs anywhere python3 does; the generated files are committed and the
build itself never needs Python.

Outputs (relative to the repository root):
  resources/Ikony/*.bmp          24x24, 24-bit uncompressed Windows bitmaps
  resources/zek6418_icon.xpm     32x32 window icon, at most 16 colours
  resources/zek6418_icon16.xpm   16x16 window icon, at most 16 colours
  resources/hicolor/NxN/apps/zek6418.png
                                 RGBA icon for the desktop entry and the
                                 menus, N = 48, 64, 128 and 256

  python3 tools/make_icons.py [--sheet PATH]

--sheet also writes an enlarged contact sheet of everything, for review.
"""

import argparse
import math
import struct
import zlib
from pathlib import Path

RESOURCES_DIR = Path(__file__).resolve().parent.parent / "resources"

TOOL_SIZE = 24
# Close to the usual GTK toolbar face, so the square edge of an unmasked
# bitmap does not stand out.
TOOLBAR_GREY = (240, 240, 240)
# Samples per pixel edge; 4x4 samples give smooth edges at 24 pixels.
SMOOTH = 4

# Line colours of the eight sensors on the chart, as 0xRRGGBB.
SENSOR_COLOURS = (0x0094FF, 0x3BD700, 0xF61B05, 0xF6D705,
                  0xF68605, 0xF686FF, 0x12F2AA, 0xE19637)

XPM_COLOUR_LIMIT = 16


def rgb(value):
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


# --------------------------------------------------------------------------
# Shapes: a signed distance function (negative inside, in logical units)
# plus a bounding box, so that fills only visit the pixels they can touch.
# Filling a shape grown by d under the shape itself leaves an outline of
# width d.

class Shape:
    def __init__(self, distance, box):
        self.distance = distance
        self.box = box  # (x0, y0, x1, y1) in logical units

    def __or__(self, other):
        return Shape(lambda x, y: min(self.distance(x, y), other.distance(x, y)),
                     (min(self.box[0], other.box[0]), min(self.box[1], other.box[1]),
                      max(self.box[2], other.box[2]), max(self.box[3], other.box[3])))


def union(shapes):
    result = shapes[0]
    for shape in shapes[1:]:
        result = result | shape
    return result


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r,
                 (cx - r, cy - r, cx + r, cy + r))


def rounded_box(x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def distance(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
        return outside + min(max(dx, dy), 0.0) - r
    return Shape(distance, (x0, y0, x1, y1))


def _segment_distance(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / length2))
    return math.hypot(x - ax - t * vx, y - ay - t * vy)


def stroke(ax, ay, bx, by, width):
    """A straight line with round ends."""
    h = width / 2
    return Shape(lambda x, y: _segment_distance(x, y, ax, ay, bx, by) - h,
                 (min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h))


def polyline(points, width):
    return union([stroke(*a, *b, width) for a, b in zip(points, points[1:])])


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    edges = list(zip(points, points[1:] + points[:1]))

    def distance(x, y):
        inside = False
        nearest = math.inf
        for (ax, ay), (bx, by) in edges:
            nearest = min(nearest, _segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -nearest if inside else nearest
    return Shape(distance, (min(xs), min(ys), max(xs), max(ys)))


def arc(cx, cy, radius, start_deg, end_deg, width):
    """A circular stroke with round ends; angles in screen degrees
    (0 = right, 90 = down), running from start to end."""
    h = width / 2
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (a0, a1)]

    def distance(x, y):
        angle = math.atan2(y - cy, x - cx)
        turn = (angle - a0) % (2 * math.pi)
        if turn <= a1 - a0:
            return abs(math.hypot(x - cx, y - cy) - radius) - h
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - h
    r = radius + h
    return Shape(distance, (cx - r, cy - r, cx + r, cy + r))


def pie(cx, cy, radius, start_deg, end_deg):
    """A filled circle sector, angles as for arc().  Only meant for plain
    fills: outside the sector the distance is a flat 'outside'."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)

    def distance(x, y):
        turn = (math.atan2(y - cy, x - cx) - a0) % (2 * math.pi)
        return math.hypot(x - cx, y - cy) - radius if turn <= a1 - a0 else 1.0
    return Shape(distance, (cx - radius, cy - radius, cx + radius, cy + radius))


def rotated(shape, cx, cy, degrees):
    """The shape turned about (cx, cy); screen degrees, clockwise."""
    a = math.radians(degrees)
    cos_a, sin_a = math.cos(a), math.sin(a)

    def distance(x, y):
        dx, dy = x - cx, y - cy
        return shape.distance(cx + dx * cos_a + dy * sin_a, cy - dx * sin_a + dy * cos_a)
    x0, y0, x1, y1 = shape.box
    reach = max(math.hypot(x - cx, y - cy) for x in (x0, x1) for y in (y0, y1))
    return Shape(distance, (cx - reach, cy - reach, cx + reach, cy + reach))


def arc_point(cx, cy, radius, angle_deg):
    a = math.radians(angle_deg)
    return cx + radius * math.cos(a), cy + radius * math.sin(a)


# --------------------------------------------------------------------------
# Pixel font for the sensor digits: crisp pixels read better than smoothed
# strokes at this size.

GLYPHS = {
    "1": ("..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "#####"),
    "2": (".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"),
    "3": (".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."),
    "4": ("...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."),
    "5": ("#####", "#....", "####.", "....#", "....#", "#...#", ".###."),
    "6": ("..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."),
    "7": ("#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."),
    "8": (".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."),
}


def glyph_cells(char, left, top, cell):
    """Logical-unit squares (x, y, size) of the lit cells of a glyph."""
    return [(left + col * cell, top + row * cell, cell)
            for row, line in enumerate(GLYPHS[char])
            for col, lit in enumerate(line) if lit == "#"]


# --------------------------------------------------------------------------
# Canvas: colour channels 0-255 and alpha 0-1 as floats, drawn in logical
# units scaled by `unit` pixels.

class Canvas:
    def __init__(self, size, unit=1.0, samples=SMOOTH, background=None):
        self.size = size
        self.unit = unit
        self.samples = samples
        fill = (*background, 1.0) if background else (0.0, 0.0, 0.0, 0.0)
        self.pixels = [list(fill) for _ in range(size * size)]

    def _blend(self, px, py, colour, cover):
        pixel = self.pixels[py * self.size + px]
        alpha = cover + pixel[3] * (1.0 - cover)
        for i in range(3):
            pixel[i] = (colour[i] * cover + pixel[i] * pixel[3] * (1.0 - cover)) / alpha
        pixel[3] = alpha

    def _pixel_range(self, low, high):
        return (max(0, int(math.floor(low * self.unit)) - 1),
                min(self.size, int(math.ceil(high * self.unit)) + 1))

    def fill(self, shape, colour, grow=0.0):
        """Paints the shape, widened by `grow` logical units, in colour."""
        n = self.samples
        offsets = [(k + 0.5) / n for k in range(n)]
        x0, y0, x1, y1 = shape.box
        px_lo, px_hi = self._pixel_range(x0 - grow, x1 + grow)
        py_lo, py_hi = self._pixel_range(y0 - grow, y1 + grow)
        for py in range(py_lo, py_hi):
            for px in range(px_lo, px_hi):
                hits = sum(1 for fy in offsets for fx in offsets
                           if shape.distance((px + fx) / self.unit,
                                             (py + fy) / self.unit) <= grow)
                if hits:
                    self._blend(px, py, colour, hits / (n * n))

    def fill_cells(self, cells, colour, grow=0):
        """Paints pixel-aligned squares, each widened by `grow` whole logical
        units on every side (an outline that keeps square corners)."""
        for x, y, size in cells:
            lo_x, lo_y = round((x - grow) * self.unit), round((y - grow) * self.unit)
            hi_x, hi_y = round((x + size + grow) * self.unit), round((y + size + grow) * self.unit)
            for py in range(max(0, lo_y), min(self.size, hi_y)):
                for px in range(max(0, lo_x), min(self.size, hi_x)):
                    self._blend(px, py, colour, 1.0)

    def rgba_bytes(self):
        """Rows top-down, 8-bit RGBA."""
        return [(round(r), round(g), round(b), round(a * 255)) for r, g, b, a in self.pixels]


def flatten(pixels, background):
    """RGBA to RGB over a plain background."""
    out = []
    for r, g, b, a in pixels:
        out.append(tuple(round((c * a + bg * (255 - a)) / 255)
                         for c, bg in zip((r, g, b), background)))
    return out


# --------------------------------------------------------------------------
# Toolbar pictures, drawn on a 24x24 grid where pixel (i, j) covers
# [i, i+1) x [j, j+1).

OUTLINE = (45, 45, 55)
WHITE = (252, 252, 252)


def draw_connect(c):
    """Plug about to enter a socket: 'find and connect the thermometer'.
    Laid out pointing right, then tilted to use the diagonal."""
    cable = (70, 70, 75)
    brass = (215, 170, 60)

    def tilt(shape):
        return rotated(shape, 12, 12, -45)

    plug = tilt(rounded_box(1.5, 7, 10, 17, 2))
    prongs = tilt(rounded_box(9.5, 9, 14, 10.8, 0.4) | rounded_box(9.5, 13.2, 14, 15, 0.4))
    socket = tilt(rounded_box(16, 6, 22.5, 18, 2))
    holes = tilt(rounded_box(16, 9, 17.8, 10.8) | rounded_box(16, 13.2, 17.8, 15))
    c.fill(tilt(stroke(-8, 12, 2, 12, 3) | stroke(22, 12, 32, 12, 3)), cable)
    c.fill(prongs, OUTLINE, grow=0.8)
    c.fill(prongs, brass)
    c.fill(plug, OUTLINE, grow=1.0)
    c.fill(plug, (70, 115, 180))
    c.fill(tilt(stroke(4.5, 10, 4.5, 14, 1.0) | stroke(7, 10, 7, 14, 1.0)), (45, 80, 135))
    c.fill(socket, OUTLINE, grow=1.0)
    c.fill(socket, (215, 218, 225))
    c.fill(holes, OUTLINE)


def draw_measure(c):
    """Stopwatch: 'take one measurement now'."""
    dark = (60, 60, 70)
    c.fill(rounded_box(10, 0.8, 14, 3.6, 0.8), dark)
    c.fill(rounded_box(11.2, 3, 12.8, 5.5), dark)
    c.fill(stroke(18.3, 5.8, 19.8, 4.3, 2.4), dark)
    cx, cy = 12, 14
    c.fill(circle(cx, cy, 9.3), dark)
    c.fill(circle(cx, cy, 7.5), WHITE)
    hand_angle = -45
    c.fill(pie(cx, cy, 6.5, -90, hand_angle), (255, 200, 190))
    for angle in (0, 90, 180, 270):
        c.fill(stroke(*arc_point(cx, cy, 5.6, angle), *arc_point(cx, cy, 7.0, angle), 1.2), dark)
    c.fill(stroke(cx, cy, *arc_point(cx, cy, 6.0, hand_angle), 1.6), (215, 35, 30))
    c.fill(circle(cx, cy, 1.4), dark)


def draw_refresh(c):
    """Two chasing arrows around a circle: 'redraw'."""
    green = (40, 160, 70)
    edge = (20, 90, 40)
    cx, cy, radius, width = 12, 12, 7.0, 2.8
    parts = []
    for start, end in ((-165, -45), (15, 135)):
        parts.append(arc(cx, cy, radius, start, end, width))
        bx, by = arc_point(cx, cy, radius, end)
        a = math.radians(end)
        radial = (math.cos(a), math.sin(a))
        ahead = (-math.sin(a), math.cos(a))
        half, length = 3.6, 4.6
        parts.append(polygon([
            (bx + radial[0] * half, by + radial[1] * half),
            (bx + ahead[0] * length, by + ahead[1] * length),
            (bx - radial[0] * half, by - radial[1] * half),
        ]))
    arrows = union(parts)
    c.fill(arrows, edge, grow=0.7)
    c.fill(arrows, green)


def draw_save(c):
    """Floppy disk: 'save the measurements'."""
    body = polygon([(3, 2.5), (18, 2.5), (21.5, 6), (21.5, 21.5), (3, 21.5)])
    c.fill(body, (20, 35, 80), grow=1.0)
    c.fill(body, (45, 85, 165))
    c.fill(rounded_box(7, 2.5, 17, 9.5, 0.5), (205, 210, 220))
    c.fill(rounded_box(13, 3.8, 15.2, 8.2), (45, 85, 165))
    c.fill(rounded_box(5.5, 12.5, 19, 21.5, 0.8), WHITE)
    for y in (15.2, 18.2):
        c.fill(stroke(7.8, y, 16.7, y, 1.0), (150, 160, 175))


def draw_open(c):
    """Open folder with a sheet inside: 'load measurements from a file'."""
    edge = (140, 95, 20)
    back = polygon([(1.5, 5), (8, 5), (10, 7.5), (19.5, 7.5), (19.5, 20.5), (1.5, 20.5)])
    c.fill(back, edge, grow=0.9)
    c.fill(back, (215, 160, 45))
    sheet = rounded_box(5, 3.5, 17, 14)
    c.fill(sheet, (120, 120, 130), grow=0.7)
    c.fill(sheet, WHITE)
    for y in (6.5, 9):
        c.fill(stroke(7, y, 15, y, 0.9), (160, 165, 175))
    front = polygon([(6, 11), (23, 11), (19, 20.5), (1.5, 20.5)])
    c.fill(front, edge, grow=0.9)
    c.fill(front, (250, 205, 85))


def draw_info(c):
    """Lower-case 'i' in a blue disc: 'about the program'."""
    disc = circle(12, 12, 10)
    c.fill(disc, (20, 60, 130), grow=0.8)
    c.fill(disc, (40, 110, 210))
    c.fill(circle(12, 6.8, 1.8), WHITE)
    letter = (rounded_box(10.6, 10, 13.4, 18.5, 0.3)
              | rounded_box(9, 10, 13.4, 11.4, 0.3)
              | rounded_box(9, 17.2, 15, 18.6, 0.3))
    c.fill(letter, WHITE)


def draw_settings(c):
    """Gear wheel: 'sensor settings'."""
    steel = (115, 125, 140)
    edge = (50, 55, 65)
    cx, cy = 12, 12
    teeth = union([rotated(rounded_box(10, 0.8, 14, 6, 0.6), cx, cy, angle)
                   for angle in range(0, 360, 45)])
    wheel = teeth | circle(cx, cy, 8)
    c.fill(wheel, edge, grow=0.8)
    c.fill(wheel, steel)
    c.fill(circle(cx, cy, 3.4), edge, grow=0.8)
    c.fill(circle(cx, cy, 3.4), TOOLBAR_GREY)


def draw_thermometer(c, colour, digit):
    """Thermometer filled with the sensor's line colour, beside its number."""
    glass = stroke(5.5, 3.5, 5.5, 15, 5) | circle(5.5, 18.5, 4)
    c.fill(glass, OUTLINE, grow=1.0)
    c.fill(glass, WHITE)
    fluid = stroke(5.5, 8.5, 5.5, 17, 2.2) | circle(5.5, 18.5, 2.7)
    c.fill(fluid, colour)
    # Scale marks across the upper tube.
    for y in (5.5, 8, 10.5, 13):
        c.fill(stroke(3.6, y, 4.2, y, 0.9), (120, 120, 130))
    cells = glyph_cells(digit, 12, 5, 2)
    c.fill_cells(cells, OUTLINE, grow=1)
    c.fill_cells(cells, colour)


def toolbar_pictures():
    """File name -> drawing procedure for the fifteen toolbar bitmaps."""
    pictures = {
        "polacz": draw_connect,
        "pomiar": draw_measure,
        "odswiez": draw_refresh,
        "zapisz": draw_save,
        "odtworz": draw_open,
        "info": draw_info,
        "ustawienia": draw_settings,
    }
    for number, value in enumerate(SENSOR_COLOURS, start=1):
        pictures[f"termometr_{number}"] = (
            lambda c, colour=rgb(value), digit=str(number): draw_thermometer(c, colour, digit))
    return pictures


# --------------------------------------------------------------------------
# Application icon: a thermometer in front of a small chart, on a 32x32 grid.

ICON_GRID = 32
# The hicolor theme sizes the desktop entry's icon is installed in.
DESKTOP_ICON_SIZES = (48, 64, 128, 256)
ICON_TILE = (24, 30, 44)
ICON_TILE_EDGE = (150, 160, 180)
ICON_GRID_LINES = (70, 80, 100)


def draw_app_icon(c, detailed):
    """`detailed` adds the chart grid and a third line, which only blur
    together at 16 pixels."""
    tile = rounded_box(2, 2, 30, 30, 5)
    c.fill(tile, ICON_TILE_EDGE, grow=1.0)
    c.fill(tile, ICON_TILE)
    series = [
        (rgb(SENSOR_COLOURS[0]), [(12, 20), (16, 14), (20, 17), (24, 10), (28, 7)]),
        (rgb(SENSOR_COLOURS[1]), [(12, 25), (16, 22), (20, 24), (24, 19), (28, 17)]),
    ]
    if detailed:
        for x in (17, 23):
            c.fill(rounded_box(x, 5, x + 1, 28), ICON_GRID_LINES)
        for y in (10, 16, 22):
            c.fill(rounded_box(14, y, 29, y + 1), ICON_GRID_LINES)
        series.insert(1, (rgb(SENSOR_COLOURS[4]), [(12, 16), (16, 19), (20, 12), (24, 14), (28, 12)]))
    for colour, points in series:
        c.fill(polyline(points, 1.8), colour)
    # Centred on pixel centres at either size, so the unsmoothed thermometer
    # comes out symmetric; at 16 pixels its outline needs a whole pixel.
    x, top, bulb_y, edge = (8.5, 6, 24.5, 1.0) if detailed else (9, 8, 25, 2.0)
    glass = stroke(x, top, x, 21, 6) | circle(x, bulb_y, 4.6)
    c.fill(glass, OUTLINE, grow=edge)
    c.fill(glass, WHITE)
    fluid = stroke(x, 11, x, bulb_y - 1.5, 2.6) | circle(x, bulb_y, 3.2)
    c.fill(fluid, rgb(SENSOR_COLOURS[2]))


def render_app_icon(size, smooth):
    # Without smoothing every pixel takes exactly one drawing colour, which
    # keeps the palette of the XPM icons small.
    canvas = Canvas(size, unit=size / ICON_GRID, samples=SMOOTH if smooth else 1)
    draw_app_icon(canvas, detailed=size >= ICON_GRID)
    return canvas.rgba_bytes()


# --------------------------------------------------------------------------
# File formats.

def bmp_bytes(size, rows_rgb):
    """24-bit BI_RGB Windows bitmap; rows stored bottom-up, padded to 4 bytes."""
    stride = (size * 3 + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(size)):
        row = bytearray()
        for r, g, b in rows_rgb[y * size:(y + 1) * size]:
            row += bytes((b, g, r))
        pixels += row + bytes(stride - len(row))
    header_size = 14 + 40
    pixels_per_metre = 2835  # 72 dpi
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels),
                              pixels_per_metre, pixels_per_metre, 0, 0)
    return file_header + info_header + bytes(pixels)


def png_bytes(width, height, rgba):
    """8-bit RGBA PNG, no filtering."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for pixel in rgba[y * width:(y + 1) * width]:
            raw += bytes(pixel)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# Printable characters that need no escaping inside a C string.
XPM_KEYS = ".#+@$%&*=-;:>,<1234567890abcdefghij"


def xpm_text(name, size, rgba):
    """C source of an XPM image; fully transparent pixels become 'None'."""
    colours = sorted({p[:3] for p in rgba if p[3] == 255})
    if any(0 < p[3] < 255 for p in rgba):
        raise ValueError(f"{name}: partly transparent pixels cannot go into an XPM")
    if len(colours) + 1 > XPM_COLOUR_LIMIT:
        raise ValueError(f"{name}: {len(colours) + 1} colours, at most {XPM_COLOUR_LIMIT} allowed")
    keys = {colour: XPM_KEYS[i] for i, colour in enumerate(colours)}
    lines = [f'"{size} {size} {len(colours) + 1} 1",', '"  c None",']
    lines += [f'"{key} c #{r:02X}{g:02X}{b:02X}",' for (r, g, b), key in keys.items()]
    for y in range(size):
        row = "".join(keys[p[:3]] if p[3] == 255 else " " for p in rgba[y * size:(y + 1) * size])
        lines.append(f'"{row}",')
    lines[-1] = lines[-1].rstrip(",")
    body = "\n".join(lines)
    return (f"/* XPM */\n/* Generated by tools/make_icons.py; edit the script, not this file. */\n"
            f"static const char *const {name}[] = {{\n{body}\n}};\n")


# --------------------------------------------------------------------------

def write_if_changed(path, data):
    """Leaves an identical file untouched so its timestamp (and every build
    step that depends on it) stays put."""
    if path.exists() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def contact_sheet(images, scale=6, gap=6, columns=6):
    """One PNG with every image scaled (nearest neighbour) to about the
    same cell size, on the toolbar grey."""
    cell = TOOL_SIZE * scale
    rows = (len(images) + columns - 1) // columns
    width, height = columns * (cell + gap) + gap, rows * (cell + gap) + gap
    sheet = [(*TOOLBAR_GREY, 255)] * (width * height)
    for index, (size, rgb_pixels) in enumerate(images):
        # Small images grow by a whole factor; one larger than a cell is sampled down.
        drawn = size * (cell // size) if size <= cell else cell
        left = gap + (index % columns) * (cell + gap)
        top = gap + (index // columns) * (cell + gap)
        for y in range(drawn):
            for x in range(drawn):
                source = (y * size // drawn) * size + x * size // drawn
                sheet[(top + y) * width + left + x] = (*rgb_pixels[source], 255)
    return png_bytes(width, height, sheet)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", type=Path, help="also write an enlarged review sheet here")
    args = parser.parse_args()

    review = []
    for name, draw in toolbar_pictures().items():
        canvas = Canvas(TOOL_SIZE, background=TOOLBAR_GREY)
        draw(canvas)
        pixels = [p[:3] for p in canvas.rgba_bytes()]
        write_if_changed(RESOURCES_DIR / "Ikony" / f"{name}.bmp", bmp_bytes(TOOL_SIZE, pixels))
        review.append((TOOL_SIZE, pixels))

    for file_name, variable, size in (("zek6418_icon.xpm", "zek6418_icon_xpm", 32),
                                      ("zek6418_icon16.xpm", "zek6418_icon16_xpm", 16)):
        pixels = render_app_icon(size, smooth=False)
        write_if_changed(RESOURCES_DIR / file_name, xpm_text(variable, size, pixels).encode("ascii"))
        review.append((size, flatten(pixels, TOOLBAR_GREY)))

    for size in DESKTOP_ICON_SIZES:
        pixels = render_app_icon(size, smooth=True)
        write_if_changed(RESOURCES_DIR / "hicolor" / f"{size}x{size}" / "apps" / "zek6418.png",
                         png_bytes(size, size, pixels))
        review.append((size, flatten(pixels, TOOLBAR_GREY)))

    if args.sheet:
        args.sheet.write_bytes(contact_sheet(review))


if __name__ == "__main__":
    main()
