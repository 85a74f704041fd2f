#!/usr/bin/env python3
"""Draws the pictures of the satellite resource modules.

Writes the tree and list image strip (bitmap 2005: 24-bit, images of
17 x 17 pixels side by side, white as the transparent colour) and the wizard
icon (icon 860: 32 x 32 and 16 x 16, 32-bit with alpha).  Everything is drawn
here from a few shapes and packed by hand, so the build needs nothing but the
Python standard library and its output is the same on every machine.

    make_pictures.py --bitmap tree_images.bmp --icon wizard.ico
"""

import argparse
import math
import struct
import sys

CELL = 17  # width and height of one image of the strip

# Colours of the pictures.  Pure white is the strip's transparent colour, so
# everything meant to look white is drawn in PAPER instead.
WHITE = (255, 255, 255)
PAPER = (250, 250, 248)
INK = (60, 60, 60)
GREY_LINE = (120, 120, 120)
SILVER = (200, 200, 204)
SILVER_LIGHT = (228, 228, 232)
STEEL_DARK = (96, 96, 104)
FOLDER = (242, 200, 84)
FOLDER_LIGHT = (255, 228, 140)
FOLDER_DARK = (176, 128, 32)
BLUE = (40, 96, 200)
BLUE_DARK = (24, 56, 128)
BLUE_LIGHT = (150, 190, 240)
TEAL = (40, 140, 150)
GREEN = (40, 170, 60)
GREEN_DARK = (20, 100, 40)
LED = (60, 220, 60)
RED = (210, 40, 40)
GOLD = (220, 180, 60)
BEIGE = (222, 214, 190)
BEIGE_DARK = (150, 140, 115)
BLACK = (24, 24, 24)


class Canvas:
    """A picture drawn with opaque shapes on a grid of samples.

    Shapes are given in output pixels (floats); each pixel holds ss x ss
    samples, and a shape covers the samples whose centres lie inside it.
    With ss = 1 the result is crisp pixel art; larger values smooth edges
    into partial alpha when the picture is reduced.
    """

    def __init__(self, width, height, ss=1, background=None):
        self.width = width
        self.height = height
        self.ss = ss
        self.samples = [[background] * (width * ss) for _ in range(height * ss)]

    def _cover(self, inside, colour, x0, y0, x1, y1):
        ss = self.ss
        lo_x = max(0, int(math.floor(x0 * ss)))
        hi_x = min(self.width * ss, int(math.ceil(x1 * ss)))
        lo_y = max(0, int(math.floor(y0 * ss)))
        hi_y = min(self.height * ss, int(math.ceil(y1 * ss)))
        for sy in range(lo_y, hi_y):
            py = (sy + 0.5) / ss
            row = self.samples[sy]
            for sx in range(lo_x, hi_x):
                if inside((sx + 0.5) / ss, py):
                    row[sx] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle from (x0, y0) to (x1, y1), right and bottom open."""
        self._cover(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour, x0, y0, x1, y1)

    def box(self, x0, y0, x1, y1, fill, outline, width=1):
        """A filled rectangle with an outline drawn inside its edges."""
        self.rect(x0, y0, x1, y1, outline)
        self.rect(x0 + width, y0 + width, x1 - width, y1 - width, fill)

    def ellipse(self, cx, cy, rx, ry, colour):
        def inside(x, y):
            return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

        self._cover(inside, colour, cx - rx, cy - ry, cx + rx, cy + ry)

    def polygon(self, points, colour):
        """Fills a polygon by the even-odd rule."""

        def inside(x, y):
            hit = False
            n = len(points)
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                if (ay > y) != (by > y):
                    if x < ax + (y - ay) * (bx - ax) / (by - ay):
                        hit = not hit
            return hit

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self._cover(inside, colour, min(xs), min(ys), max(xs), max(ys))

    def line(self, x0, y0, x1, y1, colour, width=1.0):
        """A straight stroke of the given width between two points."""
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon(
            [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour
        )

    def pixels(self):
        """Reduces the samples to rows of (r, g, b, alpha) with alpha 0..255."""
        ss = self.ss
        out = []
        for y in range(self.height):
            row = []
            for x in range(self.width):
                covered = []
                for sy in range(y * ss, (y + 1) * ss):
                    for sx in range(x * ss, (x + 1) * ss):
                        c = self.samples[sy][sx]
                        if c is not None:
                            covered.append(c)
                if not covered:
                    row.append((0, 0, 0, 0))
                    continue
                n = len(covered)
                r = round(sum(c[0] for c in covered) / n)
                g = round(sum(c[1] for c in covered) / n)
                b = round(sum(c[2] for c in covered) / n)
                row.append((r, g, b, round(255 * n / (ss * ss))))
            out.append(row)
        return out


# --- the images of the strip, one function per role -----------------------


def closed_folder(c, top=3, bottom=14):
    c.rect(1, top, 7, top + 2, FOLDER_DARK)
    c.rect(2, top + 1, 6, top + 2, FOLDER)
    c.box(1, top + 2, 16, bottom, FOLDER, FOLDER_DARK)
    c.rect(2, top + 3, 15, top + 4, FOLDER_LIGHT)


def network_cable(c, x=8, top=12):
    c.rect(x, top, x + 1, 15, INK)
    c.rect(1, 15, 16, 16, INK)


def drive_box(c, top=6, bottom=12):
    c.box(1, top, 16, bottom, SILVER, STEEL_DARK)
    c.rect(2, top + 1, 15, top + 2, SILVER_LIGHT)
    c.rect(3, bottom - 3, 9, bottom - 2, STEEL_DARK)
    c.rect(12, bottom - 3, 14, bottom - 2, LED)


def globe(c, cx, cy, r):
    c.ellipse(cx, cy, r, r, BLUE_DARK)
    c.ellipse(cx, cy, r - 1, r - 1, BLUE)
    c.ellipse(cx, cy, r * 0.45, r - 1, BLUE_LIGHT)
    c.ellipse(cx, cy, r * 0.45 - 1, r - 1, BLUE)
    c.rect(cx - r + 1.5, cy - 0.5, cx + r - 1.5, cy + 0.5, BLUE_LIGHT)
    c.rect(cx - 0.5, cy - r + 1.5, cx + 0.5, cy + r - 1.5, BLUE_LIGHT)


def small_monitor(c, x, y):
    """A 7 x 7 computer: screen on a foot."""
    c.box(x, y, x + 7, y + 5, BLUE_LIGHT, INK)
    c.rect(x + 3, y + 5, x + 4, y + 6, INK)
    c.rect(x + 1, y + 6, x + 6, y + 7, INK)


def open_folder(c):  # 0
    c.rect(1, 3, 7, 5, FOLDER_DARK)
    c.box(1, 4, 14, 14, FOLDER_DARK, FOLDER_DARK)
    c.rect(2, 5, 13, 8, FOLDER)
    c.polygon([(4, 7), (17, 7), (14, 14), (1, 14)], FOLDER_DARK)
    c.polygon([(5, 8), (15.5, 8), (13.2, 13), (2.6, 13)], FOLDER_LIGHT)


def folder(c):  # 1
    closed_folder(c)


def removable_drive(c):  # 2: a diskette
    c.box(2, 2, 15, 15, BLUE, BLUE_DARK)
    c.box(5, 2, 12, 7, SILVER, STEEL_DARK)
    c.rect(9, 3, 11, 6, STEEL_DARK)
    c.box(4, 9, 13, 15, PAPER, BLUE_DARK)
    c.rect(5, 11, 12, 12, GREY_LINE)


def fixed_drive(c):  # 3
    drive_box(c)


def remote_drive(c):  # 4
    drive_box(c, top=3, bottom=9)
    network_cable(c, top=9)


def cdrom_drive(c):  # 5
    c.ellipse(8.5, 8.5, 7.5, 7.5, STEEL_DARK)
    c.ellipse(8.5, 8.5, 6.5, 6.5, SILVER_LIGHT)
    c.polygon([(8.5, 8.5), (15, 4), (15, 8)], BLUE_LIGHT)
    c.polygon([(8.5, 8.5), (2, 13), (2, 9)], GOLD)
    c.ellipse(8.5, 8.5, 2.5, 2.5, STEEL_DARK)
    c.ellipse(8.5, 8.5, 1.2, 1.2, WHITE)


def ram_drive(c):  # 6: a memory module
    c.box(1, 4, 16, 13, GREEN, GREEN_DARK)
    for x in (2, 7, 12):
        c.rect(x, 6, x + 3, 10, BLACK)
    for x in range(2, 15, 2):
        c.rect(x, 11, x + 1, 13, GOLD)


def generic_network(c):  # 7
    globe(c, 8.5, 8.5, 7.5)


def domain(c):  # 8: a network with a computer in front
    globe(c, 6.5, 6.5, 5.8)
    c.rect(8, 8, 17, 17, WHITE)
    small_monitor(c, 9, 9)
    c.box(9, 9, 16, 14, BLUE_LIGHT, INK)


def computer(c):  # 9: monitor beside a tower
    c.box(10, 1, 16, 16, BEIGE, BEIGE_DARK)
    c.rect(11, 3, 15, 4, BEIGE_DARK)
    c.rect(11, 5, 15, 6, BEIGE_DARK)
    c.rect(13, 13, 15, 14, LED)
    c.box(1, 4, 10, 12, BLUE, BEIGE_DARK)
    c.rect(2, 5, 9, 6, BLUE_LIGHT)
    c.rect(4, 12, 7, 14, BEIGE_DARK)
    c.rect(2, 14, 9, 16, BEIGE_DARK)


def share(c):  # 10: a folder on the network
    closed_folder(c, top=1, bottom=11)
    network_cable(c, top=11)


def document(c):  # 11: a sheet with a plan on it
    c.polygon([(3, 1), (11, 1), (15, 5), (15, 16), (3, 16)], GREY_LINE)
    c.polygon([(4, 2), (10.5, 2), (14, 5.5), (14, 15), (4, 15)], PAPER)
    c.polygon([(10, 1), (15, 6), (10, 6)], GREY_LINE)
    c.rect(11, 2, 12, 5, SILVER_LIGHT)
    c.rect(12, 4, 13, 5, SILVER_LIGHT)
    c.rect(5, 7, 13, 8, BLUE)
    c.rect(5, 7, 6, 14, BLUE)
    c.rect(12, 7, 13, 14, BLUE)
    c.rect(5, 13, 13, 14, BLUE)
    c.rect(8, 8, 9, 13, BLUE_LIGHT)
    c.rect(6, 10, 12, 11, BLUE_LIGHT)


def group(c):  # 12: two computers of a work group
    small_monitor(c, 1, 2)
    small_monitor(c, 9, 2)
    c.rect(4, 11, 13, 12, INK)
    c.rect(4, 9, 5, 11, INK)
    c.rect(12, 9, 13, 11, INK)
    c.rect(8, 12, 9, 15, INK)
    c.rect(3, 15, 14, 16, INK)


def network(c):  # 13: nodes joined by cables
    c.line(8.5, 4, 3.5, 13, INK)
    c.line(8.5, 4, 13.5, 13, INK)
    c.rect(3, 13, 14, 14, INK)
    c.box(6, 1, 11, 6, GREEN, GREEN_DARK)
    c.box(1, 11, 6, 16, BLUE, BLUE_DARK)
    c.box(11, 11, 16, 16, BLUE, BLUE_DARK)


def network_root(c):  # 14: the whole network
    globe(c, 8.5, 6.5, 5.8)
    c.rect(8, 12, 9, 15, INK)
    c.rect(1, 15, 16, 16, INK)
    c.rect(1, 13, 3, 16, INK)
    c.rect(14, 13, 16, 16, INK)


def admin_share(c):  # 15: a share reserved for administrators
    share(c)
    c.polygon([(13, 0), (17, 4), (13, 8), (9, 4)], RED)
    c.rect(12.5, 2, 13.5, 5, PAPER)
    c.rect(12.5, 5.8, 13.5, 6.8, PAPER)


def directory(c):  # 16: a directory service, an address book
    c.box(3, 1, 15, 16, BLUE, BLUE_DARK)
    c.rect(4, 2, 6, 15, BLUE_DARK)
    c.box(8, 4, 13, 8, PAPER, BLUE_DARK)
    for y in (3, 7, 11):
        c.rect(15, y, 16, y + 2, GOLD)


def desktop(c):  # 17: a screen showing a desktop
    c.box(0, 1, 17, 13, TEAL, INK)
    c.rect(2, 3, 4, 5, PAPER)
    c.rect(2, 6, 4, 8, FOLDER)
    c.rect(6, 3, 8, 5, FOLDER)
    c.rect(1, 10, 16, 12, SILVER)
    c.rect(2, 10, 4, 11, GREEN)
    c.rect(7, 13, 10, 15, INK)
    c.rect(4, 15, 13, 16, INK)


def documents_folder(c):  # 18: a folder holding documents
    c.rect(1, 4, 7, 6, FOLDER_DARK)
    c.box(1, 5, 16, 15, FOLDER_DARK, FOLDER_DARK)
    c.box(4, 1, 14, 11, PAPER, GREY_LINE)
    c.rect(6, 3, 12, 4, BLUE)
    c.rect(6, 5, 12, 6, GREY_LINE)
    c.rect(6, 7, 10, 8, GREY_LINE)
    c.box(1, 8, 16, 15, FOLDER, FOLDER_DARK)
    c.rect(2, 9, 15, 10, FOLDER_LIGHT)


# Index in the strip = index used by the tree and list views.
STRIP = [
    open_folder,
    folder,
    removable_drive,
    fixed_drive,
    remote_drive,
    cdrom_drive,
    ram_drive,
    generic_network,
    domain,
    computer,
    share,
    document,
    group,
    network,
    network_root,
    admin_share,
    directory,
    desktop,
    documents_folder,
]


def draw_strip():
    """Rows of (r, g, b) for all images side by side on white."""
    rows = [[WHITE] * (CELL * len(STRIP)) for _ in range(CELL)]
    for index, draw in enumerate(STRIP):
        c = Canvas(CELL, CELL, 1, WHITE)
        draw(c)
        for y, row in enumerate(c.pixels()):
            for x, (r, g, b, _) in enumerate(row):
                rows[y][index * CELL + x] = (r, g, b)
    return rows


# --- the wizard icon ------------------------------------------------------


def draw_wizard_icon(size):
    """A printer with a stack of sheets, on a 32-unit grid scaled to size.

    Edges lie on even units, so the 16-pixel picture stays as sharp as the
    32-pixel one; the paper lines appear only where there is room for them.
    """
    ss = 4
    c = Canvas(size, size, ss, None)
    k = size / 32.0
    fine = size >= 32

    def R(x0, y0, x1, y1, colour):
        c.rect(x0 * k, y0 * k, x1 * k, y1 * k, colour)

    def B(x0, y0, x1, y1, fill, outline):
        w = 1 if fine else 2
        R(x0, y0, x1, y1, outline)
        R(x0 + w, y0 + w, x1 - w, y1 - w, fill)

    # Sheets waiting at the back of the printer.
    B(10, 0, 28, 14, PAPER, GREY_LINE)
    B(6, 2, 24, 14, PAPER, GREY_LINE)
    if fine:
        R(9, 5, 21, 6, BLUE)
        R(9, 8, 18, 9, GREY_LINE)
        R(9, 11, 20, 12, GREY_LINE)
    # Body of the printer.
    B(0, 12, 32, 26, SILVER, STEEL_DARK)
    R(2, 14, 30, 16, SILVER_LIGHT)
    R(4, 18, 28, 20, STEEL_DARK)
    R(26, 22, 30, 24, LED)
    # The printed sheet coming out at the front; it widens towards the viewer
    # where there are pixels enough for a slanted edge.
    if fine:
        c.polygon([(8 * k, 20 * k), (24 * k, 20 * k), (26 * k, 32 * k), (6 * k, 32 * k)],
                  GREY_LINE)
        c.polygon([(9 * k, 20 * k), (23 * k, 20 * k), (24.8 * k, 31 * k), (7.2 * k, 31 * k)],
                  PAPER)
        R(10, 24, 22, 25, BLUE)
        R(10, 27, 19, 28, GREY_LINE)
    else:
        B(6, 20, 26, 32, PAPER, GREY_LINE)
        R(10, 24, 22, 26, BLUE)
    return c.pixels()


# --- file formats ---------------------------------------------------------


def bmp_bytes(rows):
    """A 24-bit Windows bitmap file, bottom-up, rows padded to 4 bytes."""
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        body += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    return header + info + bytes(body)


def icon_image_bytes(pixels):
    """One icon image: a 32-bit colour picture with alpha and its 1-bit mask."""
    size = len(pixels)
    colour = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    info = struct.pack(
        "<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0
    )
    return info + bytes(colour) + bytes(mask)


def ico_bytes(images):
    """An icon file holding the given square images, largest first."""
    count = len(images)
    header = struct.pack("<HHH", 0, 1, count)
    directory = bytearray()
    data = bytearray()
    offset = len(header) + 16 * count
    for pixels in images:
        image = icon_image_bytes(pixels)
        size = len(pixels)
        directory += struct.pack(
            "<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset + len(data)
        )
        data += image
    return header + bytes(directory) + bytes(data)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bitmap", required=True, help="image strip to write (.bmp)")
    parser.add_argument("--icon", required=True, help="wizard icon to write (.ico)")
    args = parser.parse_args(argv)
    write(args.bitmap, bmp_bytes(draw_strip()))
    write(args.icon, ico_bytes([draw_wizard_icon(32), draw_wizard_icon(16)]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
