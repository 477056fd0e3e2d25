#!/usr/bin/env python3
"""WAV helpers for comparing two builds of the plug-in through vantrel-host.

    wav-check.py signal OUT.wav [--rate 48000]
        writes a fixed stereo test signal (32-bit float), the same bytes on every machine, so that two hosts
        on different platforms process exactly the same input;
    wav-check.py compare A.wav B.wav [--tolerance 1e-5]
        compares two 32-bit float WAV files sample by sample, prints the largest absolute difference, and
        exits 1 when they differ in rate, channels or length, hold a sample that is not finite, or differ by
        the tolerance or more.
"""

import argparse
import array
import math
import random
import struct
import sys

WAVE_FORMAT_IEEE_FLOAT = 3
WAVE_FORMAT_EXTENSIBLE = 0xFFFE


class WavError(Exception):
    pass


def read_float_wav(path):
    """Returns (sample rate, channels, interleaved samples as array('f'))."""
    with open(path, "rb") as file:
        data = file.read()

    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise WavError(f"{path}: not a RIFF WAVE file")

    fmt = None
    samples = None
    position = 12
    while position + 8 <= len(data):
        chunk_id = data[position:position + 4]
        (chunk_size,) = struct.unpack_from("<I", data, position + 4)
        body = data[position + 8:position + 8 + chunk_size]
        if chunk_id == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body, 0)
            if fmt[0] == WAVE_FORMAT_EXTENSIBLE and len(body) >= 26:
                fmt = (struct.unpack_from("<H", body, 24)[0],) + fmt[1:]
        elif chunk_id == b"data":
            samples = body
        position += 8 + chunk_size + (chunk_size & 1)

    if fmt is None or samples is None:
        raise WavError(f"{path}: no fmt or data chunk")

    format_tag, channels, sample_rate, _, _, bits = fmt
    if format_tag != WAVE_FORMAT_IEEE_FLOAT or bits != 32:
        raise WavError(f"{path}: not 32-bit float samples (format {format_tag}, {bits} bits)")

    values = array.array("f")
    values.frombytes(samples[:len(samples) - len(samples) % 4])
    if sys.byteorder != "little":
        values.byteswap()
    return sample_rate, channels, values


def write_float_wav(path, sample_rate, channels, values):
    samples = array.array("f", values)
    if sys.byteorder != "little":
        samples.byteswap()
    payload = samples.tobytes()
    header = struct.pack("<4sI4s4sIHHIIHH4sI",
                         b"RIFF", 36 + len(payload), b"WAVE",
                         b"fmt ", 16, WAVE_FORMAT_IEEE_FLOAT, channels, sample_rate,
                         sample_rate * channels * 4, channels * 4, 32,
                         b"data", len(payload))
    with open(path, "wb") as file:
        file.write(header + payload)


def make_signal(sample_rate):
    """4 s of stereo: plucked notes on either side, a click, a noise burst, then a second of silence for the
    tails. Computed in double precision and rounded once to float, so it is the same everywhere."""
    frames = 4 * sample_rate
    left = [0.0] * frames
    right = [0.0] * frames

    def pluck(start_seconds, frequency, left_gain, right_gain):
        start = int(start_seconds * sample_rate)
        for i in range(min(sample_rate, frames - start)):
            envelope = math.exp(-6.0 * i / sample_rate)
            value = 0.3 * envelope * math.sin(2.0 * math.pi * frequency * i / sample_rate)
            left[start + i] += left_gain * value
            right[start + i] += right_gain * value

    pluck(0.00, 220.0, 1.0, 0.3)
    pluck(0.45, 330.0, 0.3, 1.0)
    pluck(0.90, 440.0, 0.8, 0.8)
    pluck(1.35, 1760.0, 1.0, 0.0)

    click = int(2.0 * sample_rate)
    left[click] += 0.9
    right[click] -= 0.9

    noise = random.Random(20010)
    burst = int(2.4 * sample_rate)
    for i in range(sample_rate // 2):
        left[burst + i] += 0.25 * (2.0 * noise.random() - 1.0)
        right[burst + i] += 0.25 * (2.0 * noise.random() - 1.0)

    interleaved = [0.0] * (2 * frames)
    interleaved[0::2] = left
    interleaved[1::2] = right
    return interleaved


def compare(first, second, tolerance):
    try:
        rate_a, channels_a, a = read_float_wav(first)
        rate_b, channels_b, b = read_float_wav(second)
    except (OSError, WavError) as error:
        print(f"error: {error}")
        return 1

    if (rate_a, channels_a, len(a)) != (rate_b, channels_b, len(b)):
        print(f"error: {rate_a} Hz x {channels_a} x {len(a)} samples against "
              f"{rate_b} Hz x {channels_b} x {len(b)}")
        return 1

    largest = 0.0
    where = 0
    peak = 0.0
    for index, (x, y) in enumerate(zip(a, b)):
        if not (math.isfinite(x) and math.isfinite(y)):
            print(f"error: frame {index // channels_a} of channel {index % channels_a} is not finite")
            return 1
        difference = abs(x - y)
        if difference > largest:
            largest, where = difference, index
        peak = max(peak, abs(x))

    frame, channel = divmod(where, channels_a)
    print(f"largest difference {largest:.3e} (frame {frame}, channel {channel}), peak {peak:.4f}, "
          f"{len(a) // channels_a} frames x {channels_a} channels at {rate_a} Hz")

    if not largest < tolerance:
        print(f"error: the difference is not below {tolerance:g}")
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description="WAV helpers for comparing two builds of the plug-in")
    commands = parser.add_subparsers(dest="command", required=True)

    signal = commands.add_parser("signal", help="write the fixed test signal")
    signal.add_argument("output")
    signal.add_argument("--rate", type=int, default=48000)

    difference = commands.add_parser("compare", help="compare two float WAV files")
    difference.add_argument("first")
    difference.add_argument("second")
    difference.add_argument("--tolerance", type=float, default=1.0e-5)

    args = parser.parse_args()

    if args.command == "signal":
        write_float_wav(args.output, args.rate, 2, make_signal(args.rate))
        return 0
    return compare(args.first, args.second, args.tolerance)


if __name__ == "__main__":
    sys.exit(main())
