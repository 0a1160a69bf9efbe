"""Pictures read for their RGB pixels: a screenshot of an X server (xwd), a PNG, a
JPEG, and the program's own pictures in resources/. Each offers rgb(x, y) and
region(x, y, w, h)."""

import os
import re
import struct
import subprocess
import zlib

from checks import check

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


class XwdImage:
    """A screenshot in X Window Dump form, read for its RGB pixels."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        (header_size, version, pixmap_format, depth, width, height, _xoffset, byte_order,
         _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask,
         blue_mask, _bits_rgb, _entries, ncolors) = fields[:20]
        check(version == 7 and pixmap_format == 2 and bits_per_pixel in (24, 32),
              f"unexpected screenshot format: version {version}, format {pixmap_format}, "
              f"{bits_per_pixel} bits per pixel")
        self.width, self.height, self.stride = width, height, bytes_per_line
        self.masks = (red_mask, green_mask, blue_mask)
        self.bytes_per_pixel = bits_per_pixel // 8
        self.order = "little" if byte_order == 0 else "big"
        self.pixels = data[header_size + 12 * ncolors:]
        check(len(self.pixels) >= height * bytes_per_line, "the screenshot is cut short")

    def rgb(self, x, y):
        start = y * self.stride + self.bytes_per_pixel * x
        value = int.from_bytes(self.pixels[start:start + self.bytes_per_pixel], self.order)
        channel = lambda mask: (value & mask) >> ((mask & -mask).bit_length() - 1)
        return tuple(channel(mask) for mask in self.masks)

    def region(self, x, y, w, h):
        return [self.rgb(x + i, y + j) for j in range(h) for i in range(w)]


class Pixels:
    """An RGB picture read from a file: the same rgb() and region() as a screenshot."""

    def __init__(self, width, height, rgb_bytes):
        self.width, self.height, self.data = width, height, rgb_bytes
        check(len(rgb_bytes) >= 3 * width * height, "the picture is cut short")

    def rgb(self, x, y):
        start = 3 * (y * self.width + x)
        return tuple(self.data[start:start + 3])

    def region(self, x, y, w, h):
        return [self.rgb(x + i, y + j) for j in range(h) for i in range(w)]


def read_png(path):
    """A non-interlaced 8-bit PNG (grey, RGB, palette, with or without alpha), as RGB
    on black where it is transparent."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG file")
    chunks, pos = {}, 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, []).append(data[pos + 8:pos + 8 + length])
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    check(depth == 8 and interlace == 0 and colour in (0, 2, 3, 4, 6),
          f"{path}: a PNG of depth {depth}, colour type {colour}, interlace {interlace} is not read here")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    palette = chunks.get(b"PLTE", [b""])[0]
    alphas = chunks.get(b"tRNS", [b""])[0]
    rgb = bytearray()
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if colour == 3:
                index = px[0]
                value, alpha = palette[3 * index:3 * index + 3], alphas[index] if index < len(alphas) else 255
            else:
                value = px[:3] if colour in (2, 6) else bytes([px[0]] * 3)
                alpha = px[-1] if colour in (4, 6) else 255
            rgb += bytes(v * alpha // 255 for v in value)
    return Pixels(width, height, bytes(rgb))


def read_jpeg(path):
    """A JPEG decoded by libjpeg's own djpeg, the library that the program decodes with."""
    result = subprocess.run(["djpeg", "-pnm", path], capture_output=True, timeout=20)
    check(result.returncode == 0, f"djpeg {path} failed: {result.stderr.decode(errors='replace').strip()}")
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", result.stdout)
    check(header, f"djpeg gave no colour picture for {path}")
    return Pixels(int(header.group(1)), int(header.group(2)), result.stdout[header.end():])


def argb_to_rgb(value):
    return (value >> 16) & 255, (value >> 8) & 255, value & 255


def differences(seen, expected):
    """The largest and the mean difference of any colour channel between two pixel lists."""
    deltas = [abs(a - b) for p, q in zip(seen, expected) for a, b in zip(p, q)]
    return max(deltas), sum(deltas) / len(deltas)
