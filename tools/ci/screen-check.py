#!/usr/bin/env python3
"""Compares the plug-in's editor window in two screenshots of the same screen layout (PPM, as xwdtopnm writes
them), for example the Windows build under Wine against the Linux build.

    screen-check.py A.ppm B.ppm X Y WIDTH HEIGHT [--mean-tolerance 6] [--pixel-tolerance 0.03]

Both screenshots must show a window with a face at X, Y of WIDTH x HEIGHT (not the bare black screen, which must
show just outside each edge), and the two faces must agree: the mean difference of the colour channels stays below
--mean-tolerance (0 to 255), and the share of pixels that differ clearly (by more than 64 in a channel) stays
below --pixel-tolerance. Text is drawn by different font engines on the two platforms, hence some tolerance.
"""

import argparse
import sys

CLEAR_DIFFERENCE = 64
BARE_SCREEN = 40


class PpmError(Exception):
    pass


def read_ppm(path):
    """Returns (width, height, RGB bytes with 8 bits a channel) of a binary PPM (P6) file."""
    with open(path, "rb") as file:
        data = file.read()

    fields = []
    position = 0
    while len(fields) < 4:
        while position < len(data) and data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        start = position
        while position < len(data) and not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    position += 1

    if fields[0] != b"P6":
        raise PpmError(f"{path}: not a binary PPM file")
    width, height, maximum = int(fields[1]), int(fields[2]), int(fields[3])
    # Channels of more than 8 bits (xwdtopnm writes 16) are stored big-endian; their high bytes suffice here.
    size = 1 if maximum < 256 else 2
    pixels = data[position:position + size * 3 * width * height]
    if len(pixels) != size * 3 * width * height:
        raise PpmError(f"{path}: truncated")
    return width, height, pixels[::size] if maximum in (255, 65535) else rescale(pixels, size, maximum)


def rescale(pixels, size, maximum):
    values = [int.from_bytes(pixels[i:i + size], "big") for i in range(0, len(pixels), size)]
    return bytes(value * 255 // maximum for value in values)


def pixel(image, x, y):
    width, _, pixels = image
    offset = 3 * (y * width + x)
    return pixels[offset:offset + 3]


def brightness(rgb):
    return sum(rgb) / 3


def check_window(name, image, x, y, width, height):
    """A window face inside the rectangle, the bare screen just outside each of its edges."""
    problems = []
    screen_width, screen_height, _ = image
    if x < 3 or y < 3 or x + width + 3 >= screen_width or y + height + 3 >= screen_height:
        return [f"{name}: the window does not fit on the {screen_width} x {screen_height} screen"]

    face = [brightness(pixel(image, x + i, y + j)) for j in range(height) for i in range(width)]
    lit = sum(1 for value in face if value >= BARE_SCREEN) / len(face)
    if lit < 0.5:
        problems.append(f"{name}: only {lit:.0%} of the window is lit; no editor face is shown")

    outside = {
        "left of": (x - 3, y + height // 2),
        "above": (x + width // 2, y - 3),
        "right of": (x + width + 3, y + height // 2),
        "below": (x + width // 2, y + height + 3),
    }
    for label, (px, py) in outside.items():
        if brightness(pixel(image, px, py)) >= BARE_SCREEN:
            problems.append(f"{name}: the screen just {label} the window is not bare; the window lies elsewhere")
    return problems


def main():
    parser = argparse.ArgumentParser(description="Compares the editor window in two screenshots")
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("x", type=int)
    parser.add_argument("y", type=int)
    parser.add_argument("width", type=int)
    parser.add_argument("height", type=int)
    parser.add_argument("--mean-tolerance", type=float, default=6.0)
    parser.add_argument("--pixel-tolerance", type=float, default=0.03)
    args = parser.parse_args()

    try:
        first = read_ppm(args.first)
        second = read_ppm(args.second)
    except (OSError, ValueError, PpmError) as error:
        print(f"error: {error}")
        return 1

    rectangle = (args.x, args.y, args.width, args.height)
    problems = check_window("first", first, *rectangle) + check_window("second", second, *rectangle)

    total = 0
    clear = 0
    count = 0
    for j in range(args.height):
        for i in range(args.width):
            a = pixel(first, args.x + i, args.y + j)
            b = pixel(second, args.x + i, args.y + j)
            differences = [abs(p - q) for p, q in zip(a, b)]
            total += sum(differences)
            clear += max(differences) > CLEAR_DIFFERENCE
            count += 1

    mean = total / (3 * count)
    share = clear / count
    print(f"window {args.width} x {args.height} at {args.x}, {args.y}: mean difference {mean:.2f}, "
          f"{share:.2%} of the pixels differ clearly")

    if mean >= args.mean_tolerance:
        problems.append(f"the mean difference is not below {args.mean_tolerance}")
    if share >= args.pixel_tolerance:
        problems.append(f"the share of clearly different pixels is not below {args.pixel_tolerance:.0%}")

    for problem in problems:
        print(f"error: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
