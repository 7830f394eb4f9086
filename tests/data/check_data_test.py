#!/usr/bin/python3
"""The data check decodes every PNG whole: a picture cut short, with a bad checksum or
with too few rows is refused; interlaced and palette pictures are pictures."""
import importlib.machinery
import importlib.util
import os
import struct
import sys
import unittest
import zlib

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
_loader = importlib.machinery.SourceFileLoader("check_data", os.path.join(TOOLS, "assets", "check-data"))
_spec = importlib.util.spec_from_loader("check_data", _loader)
check_data = importlib.util.module_from_spec(_spec)
_loader.exec_module(check_data)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(width, height, colour, depth, interlaced, rows_bytes):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0)
    extra = chunk(b"PLTE", b"\x00\x00\x00\xff\xff\xff") if colour == 3 else b""
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(rows_bytes)) +
            chunk(b"IEND", b""))


class PngCheckTest(unittest.TestCase):
    def test_whole_pictures_pass_and_broken_ones_say_why(self):
        rgba = png(4, 3, 6, 8, False, (b"\x00" + b"\x10" * 16) * 3)
        # Adam7 of 4 x 3: passes 1 (1 x 1), 2 (0 columns), 3 (1 x 0 rows), 4 (1 x 1),
        # 5 (2 x 1), 6 (2 x 2), 7 (4 x 1): 1 + 4 bytes a pixel, a filter byte a row.
        interlaced = png(4, 3, 6, 8, True, b"\x00" + b"\x20" * 4 + b"\x00" + b"\x20" * 4 + b"\x00" + b"\x20" * 8 +
                         (b"\x00" + b"\x20" * 8) * 2 + b"\x00" + b"\x20" * 16)
        palette = png(9, 2, 3, 1, False, (b"\x00" + b"\xaa\x80") * 2)
        cases = [
            ("RGBA", rgba, []),
            ("interlaced", interlaced, []),
            ("palette of 1 bit", palette, []),
            ("cut in half", rgba[:len(rgba) // 2], ["PNG cut short"]),
            ("cut in its image data", rgba[:-20], ["PNG cut short in its IDAT chunk"]),
            ("no end", rgba[:-12], ["PNG cut short (no IEND)"]),
            ("a byte changed", rgba[:-18] + bytes([rgba[-18] ^ 1]) + rgba[-17:], ["PNG IDAT chunk fails its checksum"]),
            ("a row short", png(4, 3, 6, 8, False, (b"\x00" + b"\x10" * 16) * 2),
             ["PNG image data is 34 bytes, its rows take 51"]),
            ("not a PNG", b"GIF89a" + b"\x00" * 40, ["not a PNG"]),
        ]
        for what, data, problems in cases:
            with self.subTest(what):
                self.assertEqual(check_data.png_problems(data), problems)


if __name__ == "__main__":
    unittest.main()
