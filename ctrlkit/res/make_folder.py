#!/usr/bin/env python3
"""Draws folder.bmp: the browse button's open folder, 15 x 15 pixels, 16 colours (button-face grey background)."""
import struct

# The 16-colour palette: the classic VGA order.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
# . background (magenta 13), k black 0, y yellow 11, o dark yellow 3, w white 15
ROWS = [
    "...............",
    "...............",
    "..kkkk.........",
    ".kwyywk........",
    ".kywyykkkkkkk..",
    ".kyyyyyyyyyyk..",
    ".kyyykkkkkkkkkk",
    ".kyykooooooooko",
    ".kykooooooooko.",
    ".kkooooooooook.",
    ".kooooooooook..",
    ".kkkkkkkkkkkk..",
    "...............",
    "...............",
    "...............",
]
INDEX = {".": 7, "k": 0, "y": 11, "o": 3, "w": 15}

def main():
    w = h = 15
    stride = ((w * 4 + 31) // 32) * 4
    pixels = b""
    for row in reversed(ROWS):
        nibbles = [INDEX[c] for c in row] + [0]
        line = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, 16, 2))
        pixels += line + b"\0" * (stride - len(line))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    with open("folder.bmp", "wb") as f:
        f.write(header + info + palette + pixels)

if __name__ == "__main__":
    main()
