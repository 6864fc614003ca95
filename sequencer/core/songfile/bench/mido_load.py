#!/usr/bin/python3
"""Times python3-mido reading the same file as songfile_bench, for comparison.

usage: mido_load.py FILE [REPEATS]
"""

import sys
import time

import mido


def main():
    path = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        midi = mido.MidiFile(path)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    events = sum(1 for track in midi.tracks for message in track if not message.is_meta)
    print('mido: %d channel events in %.0f ms (best of %d)' % (events, best * 1000, repeats))


if __name__ == '__main__':
    main()
