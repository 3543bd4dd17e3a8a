#!/usr/bin/env python3
"""Finds 24-bit BMP pictures, pixel for pixel, in a screenshot of the X screen.

  find_bitmaps.py SCREENSHOT.xwd BITMAP.bmp...

Prints each bitmap with the screen position where it shows, or 'missing'; the exit
status is 0 only when every one was found.  The screenshot is what `xwd -root` writes
(24-bit TrueColor, 24 or 32 bits per pixel); only the standard library is used.
"""

import struct
import sys
from pathlib import Path

XWD_HEADER_FIELDS = 25
XWD_COLOUR_ENTRY = 12
LSB_FIRST = 0


def read_xwd(path):
    """The screen as rows of packed RGB bytes: (width, height, bytes)."""
    data = Path(path).read_bytes()
    header = struct.unpack(">25I", data[:XWD_HEADER_FIELDS * 4])
    header_size, _version, _format, depth, width, height = header[:6]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask = header[14:17]
    colours = header[19]
    if depth != 24 or bits_per_pixel not in (24, 32) or (red_mask, green_mask, blue_mask) != (
            0xFF0000, 0xFF00, 0xFF):
        sys.exit(f"{path}: expected a 24-bit TrueColor screen, got depth {depth}, "
                 f"{bits_per_pixel} bits per pixel")
    pixels = data[header_size + colours * XWD_COLOUR_ENTRY:]
    step = bits_per_pixel // 8
    # In memory order a pixel is B, G, R[, pad] (LSB first) or [pad,] R, G, B.
    red, green, blue = (2, 1, 0) if byte_order == LSB_FIRST else (step - 3, step - 2, step - 1)
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        out = y * width * 3
        rgb[out:out + width * 3:3] = row[red::step]
        rgb[out + 1:out + width * 3:3] = row[green::step]
        rgb[out + 2:out + width * 3:3] = row[blue::step]
    return width, height, bytes(rgb)


def read_bmp(path):
    """A 24-bit uncompressed BMP as rows of packed RGB bytes, top row first."""
    data = Path(path).read_bytes()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or compression != 0:
        sys.exit(f"{path}: expected an uncompressed 24-bit bitmap")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        stored = y if height < 0 else abs(height) - 1 - y
        bgr = data[offset + stored * stride:offset + stored * stride + width * 3]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    return width, rows


def find(screen, picture):
    """Top-left (x, y) of the picture on the screen, or None."""
    width, height, rgb = screen
    picture_width, rows = picture
    line = width * 3
    start = rgb.find(rows[0])
    while start != -1:
        y, column = divmod(start, line)
        if column % 3 == 0 and column + len(rows[0]) <= line and y + len(rows) <= height:
            if all(rgb[(y + i) * line + column:(y + i) * line + column + len(row)] == row
                   for i, row in enumerate(rows)):
                return column // 3, y
        start = rgb.find(rows[0], start + 1)
    return None


def main():
    screen = read_xwd(sys.argv[1])
    missing = 0
    for path in sys.argv[2:]:
        found = find(screen, read_bmp(path))
        print(f"{Path(path).name}: {'at %d,%d' % found if found else 'missing'}")
        missing += found is None
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
