#!/usr/bin/env python3
"""Writes the demo discs of the simulated CD-ROM drive: disc descriptions and the WAV tones of
their tracks. Each track of "tones.cd" beeps its own pitch once a second, so a listener hears
which track plays and where a seek lands."""

import math
import struct
import sys
from pathlib import Path

RATE = 8000
SECTORS = 75


def wav(path, hz, seconds):
    frames = bytearray()
    for i in range(RATE * seconds):
        t = i / RATE
        on = (t % 1.0) < 0.7
        level = 0.35 * math.sin(2 * math.pi * hz * t) if on else 0.0
        frames.append(int(128 + 127 * level))
    header = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(frames), b'WAVE', b'fmt ', 16, 1, 1, RATE,
                         RATE, 1, 8, b'data', len(frames))
    path.write_bytes(header + frames)


def disc_time(sector):
    frames = sector + 150
    return f'{frames // 4500}:{frames // 75 % 60:02d}.{frames % 75:02d}'


def disc(path, title, tracks):
    """`tracks`: (seconds, wav name or None) each."""
    lines = [f'# {title}']
    sector = 0
    for number, (seconds, name) in enumerate(tracks, start=1):
        lines.append(f'track {number} {disc_time(sector)}' + (f' {name}' if name else ''))
        sector += seconds * SECTORS
    lines.append(f'leadout {disc_time(sector)}')
    path.write_text('\n'.join(lines) + '\n')


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    pitches = [262, 330, 392, 523]
    lengths = [40, 55, 70, 45]
    for number, (hz, seconds) in enumerate(zip(pitches, lengths), start=1):
        wav(out / f'tone{number}.wav', hz, seconds)
    disc(out / 'tones.cd', 'Four tones, one beep a second',
         [(s, f'tone{n}.wav') for n, s in enumerate(lengths, start=1)])
    disc(out / 'single.cd', 'Two tracks: a tone and a silence', [(40, 'tone1.wav'), (30, None)])
    disc(out / 'silent.cd', 'Twelve silent tracks', [(150 + 7 * n, None) for n in range(12)])


if __name__ == '__main__':
    main()
