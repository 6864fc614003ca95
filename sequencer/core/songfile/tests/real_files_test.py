#!/usr/bin/python3
"""Standard MIDI Files made by other tools load in songtool, note for note as an independent parser sees them.

The files are made here, at test time: some with mido, some by abc2midi from ABC tunes written for this
test. mido parses each file again, and the notes the sequencer keeps are worked out from its messages with
the sequencer's rules (resolution 192 with the remainder carried, notes paired by note number, format 0
split into one track per channel, a conductor chunk that uses no track). songtool's "notes" must agree
line for line; a file converted to the own format must give the same notes again (a note shorter than a
clock then lasting one), and a standard file
written, read back and written again must come out the same.

usage: real_files_test.py SONGTOOL WORKDIR
"""

import os
import random
import subprocess
import sys

import mido

SONG_PPQ = 192
END_CLOCK_LIMIT = 0x7FFFFFFE


def rescaled_clocks(track, division):
    """The absolute clock of each message at the song's resolution, the remainder carried per chunk."""
    clock = 0
    remainder = 0
    for message in track:
        delta = message.time
        if division != SONG_PPQ and delta != 0:
            scaled = (remainder + delta * SONG_PPQ) & 0xFFFFFFFF
            delta, remainder = divmod(scaled, division)
        clock += delta
        yield clock, message


def duration(start, end):
    """A note's stored duration: one longer than 16 bits hold keeps the longest."""
    return min(end - start, 0xFFFF)


class Take:
    """The notes of one record buffer: note-ons wait for a note-off of the same note number, any channel;
    a note-off that finds none is dropped."""

    def __init__(self):
        self.notes = []  # [channel, note, velocity, start, duration]
        self.pending = []  # indexes into notes, in the buffer's table order
        self.current = 0
        self.ambiguous = False  # a note-off found more than one note of its number sounding

    def note_on(self, channel, note, velocity):
        self.notes.append([channel, note, velocity, self.current, 0])
        self.pending.append(len(self.notes) - 1)

    def note_off(self, note):
        if sum(1 for index in self.pending if self.notes[index][1] == note) > 1:
            self.ambiguous = True
        for slot, index in enumerate(self.pending):
            if self.notes[index][1] == note:
                self.notes[index][4] = duration(self.notes[index][3], self.current)
                # The table keeps the order the notes began in.
                del self.pending[slot]
                return
        # A note-off that ends no note is dropped.

    def finish(self):
        for index in self.pending:
            self.notes[index][4] = duration(self.notes[index][3], self.current)
        self.pending = []
        return self.notes


def is_set_up(message):
    return message.type == 'program_change' or (
        message.type == 'control_change' and message.control in (7, 10))


def expected_song(path):
    """The lines of songtool's "notes" for the file, and whether a note-off met two sounding notes of its
    number, which the sequencer pairs by its table order."""
    midi = mido.MidiFile(path)
    division = midi.ticks_per_beat
    notes = []
    tempos = {0: 500000}
    index = 0
    first = True
    ambiguous = False
    for chunk in midi.tracks:
        takes = {}
        named = False
        has_channel = False
        for clock, message in rescaled_clocks(chunk, division):
            assert clock <= END_CLOCK_LIMIT
            if message.type == 'set_tempo':
                tempos[clock] = message.tempo
            elif message.type == 'track_name' and message.name:
                named = True
            elif message.type == 'text' and clock == 0 and message.text:
                named = True
            elif message.type == 'channel_prefix' and clock == 0:
                has_channel = True
            elif message.type == 'sequencer_specific' and list(message.data[:3]) == [3, 0, 1] \
                    and len(message.data) >= 5:
                # The own record that names the chunk's track index.
                index = message.data[3] << 8 | message.data[4]
            if not hasattr(message, 'channel'):
                continue
            has_channel = True
            if clock == 0 and is_set_up(message):
                continue
            take = takes.setdefault(message.channel if midi.type == 0 else 0, Take())
            take.current = clock
            if message.type == 'note_on' and message.velocity > 0:
                take.note_on(message.channel, message.note, message.velocity)
            elif message.type in ('note_on', 'note_off'):
                take.note_off(message.note)
        for key, take in sorted(takes.items()):
            ambiguous = ambiguous or take.ambiguous
            track = key if midi.type == 0 else index
            for channel, note, velocity, start, duration in take.finish():
                notes.append((track, channel, note, velocity, start, duration))
        if midi.type != 0:
            if not first or named or has_channel or takes:
                index += 1
            first = False
    notes.sort(key=lambda n: (n[4], n[0], n[2], n[1], n[3], n[5]))
    lines = ['%d %d %d %d %d %d' % n for n in notes]
    lines += ['tempo %d %d' % (clock, tempo) for clock, tempo in sorted(tempos.items())]
    return lines, ambiguous


def songtool(tool, *arguments):
    result = subprocess.run([tool, *arguments], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise AssertionError('songtool %s failed: %s' % (' '.join(arguments), result.stderr.strip()))
    return result.stdout


def make_mido_files(folder):
    """Files written by mido: both formats, several divisions, running notes of many channels."""
    rng = random.Random(7)
    paths = []

    def save(name, midi):
        path = os.path.join(folder, name)
        midi.save(path)
        paths.append(path)

    # Format 1 at division 480: a conductor track, then one track per instrument.
    song = mido.MidiFile(type=1, ticks_per_beat=480)
    conductor = mido.MidiTrack([
        mido.MetaMessage('time_signature', numerator=3, denominator=4, time=0),
        mido.MetaMessage('key_signature', key='Bb', time=0),
        mido.MetaMessage('set_tempo', tempo=600000, time=0),
        mido.MetaMessage('set_tempo', tempo=450000, time=1920),
        mido.MetaMessage('set_tempo', tempo=520000, time=2017),
    ])
    song.tracks.append(conductor)
    for channel, program in ((0, 1), (1, 33), (9, 0)):
        track = mido.MidiTrack([mido.MetaMessage('track_name', name='part %d' % channel, time=0),
                                mido.Message('program_change', channel=channel, program=program, time=0),
                                mido.Message('control_change', channel=channel, control=7, value=90, time=0)])
        pending = 0
        for step in range(400):
            note = 36 + rng.randrange(48)
            track.append(mido.Message('note_on', channel=channel, note=note, velocity=1 + rng.randrange(127),
                                      time=pending))
            length = 1 + rng.randrange(700)
            # Note-offs as note-ons of velocity 0 on one channel, real ones on the others.
            if channel == 1:
                track.append(mido.Message('note_on', channel=channel, note=note, velocity=0, time=length))
            else:
                track.append(mido.Message('note_off', channel=channel, note=note, velocity=rng.randrange(128),
                                          time=length))
            pending = rng.randrange(240)
        song.tracks.append(track)
    save('mido-format1-480.mid', song)

    # Format 0 at division 96: chords on three channels at once, pedal and bends between them.
    single = mido.MidiFile(type=0, ticks_per_beat=96)
    events = []
    for step in range(300):
        at = step * 24
        for channel in (0, 3, 15):
            note = 40 + rng.randrange(40)
            events.append((at, mido.Message('note_on', channel=channel, note=note, velocity=64 + channel)))
            events.append((at + 1 + rng.randrange(200), mido.Message('note_off', channel=channel, note=note)))
        events.append((at + 5, mido.Message('pitchwheel', channel=3, pitch=rng.randrange(-8192, 8192))))
        events.append((at + 7, mido.Message('control_change', channel=0, control=64, value=rng.randrange(128))))
    events.sort(key=lambda e: e[0])
    track = mido.MidiTrack([mido.MetaMessage('set_tempo', tempo=400000, time=0)])
    last = 0
    for at, message in events:
        track.append(message.copy(time=at - last))
        last = at
    single.tracks.append(track)
    save('mido-format0-96.mid', single)

    # Format 1 at the song's own resolution, with system exclusive blocks and notes longer than a block.
    long_notes = mido.MidiFile(type=1, ticks_per_beat=SONG_PPQ)
    track = mido.MidiTrack([mido.MetaMessage('track_name', name='long', time=0)])
    for step in range(50):
        track.append(mido.Message('sysex', data=[0x7E, 0x7F, 0x09, 0x01], time=10))
        track.append(mido.Message('note_on', channel=5, note=60 + step % 12, velocity=100, time=0))
        track.append(mido.Message('note_off', channel=5, note=60 + step % 12, velocity=20,
                                  time=70000 if step % 10 == 0 else 50))
    long_notes.tracks.append(track)
    save('mido-sysex-long.mid', long_notes)
    return paths


ABC_TUNES = {
    'reel': """X:1
T:Test Reel
M:4/4
L:1/8
Q:1/4=132
K:D
|:d2fd AdFA|dfaf gfed|cBAG FGAB|cdec dcBA:|
|:fgaf g2fg|afdf a2gf|edcB ABcd|efge d2d2:|
""",
    'waltz': """X:2
T:Test Waltz
M:3/4
L:1/4
Q:1/4=100
K:Gm
V:1
G>AB|c2d|e>dc|B3|d>cB|A2G|F>GA|G3|]
V:2
G,2D,|C,2F,|E,2A,|B,,3|D,2G,|F,2C,|D,2D,|G,,3|]
""",
    'jig': """X:3
T:Test Jig
M:6/8
L:1/8
Q:3/8=116
K:Am
%%MIDI program 73
|:A2e ecA|GAB G2E|A2e ecA|GBd e3|
c2e ede|g2e dBG|A2e dBG|B2A A3:|
""",
}


def make_abc_files(folder):
    paths = []
    for name, tune in ABC_TUNES.items():
        source = os.path.join(folder, name + '.abc')
        with open(source, 'w') as out:
            out.write(tune)
        path = os.path.join(folder, 'abc-%s.mid' % name)
        subprocess.run(['abc2midi', source, '-o', path, '-silent'], check=True, capture_output=True)
        paths.append(path)
    return paths


def agree_with_mido(tool, path):
    """songtool's notes of the file, checked line for line against mido's reading of it."""
    name = os.path.basename(path)
    expected, ambiguous = expected_song(path)
    got = songtool(tool, 'notes', path).splitlines()
    if got != expected:
        for line, (a, b) in enumerate(zip(got, expected)):
            if a != b:
                raise AssertionError('%s: line %d: songtool "%s", mido "%s"' % (name, line + 1, a, b))
        raise AssertionError('%s: songtool has %d lines, mido %d' % (name, len(got), len(expected)))
    return got, ambiguous


def check_file(tool, folder, path):
    name = os.path.basename(path)
    got, ambiguous = agree_with_mido(tool, path)
    notes = sum(1 for line in got if not line.startswith('tempo'))

    # A note of duration 0 (shorter than a clock at 192) is written with its note-off a clock later.
    lengthened = [line[:-2] + ' 1' if line.endswith(' 0') and not line.startswith('tempo') else line
                  for line in got]
    # Where two sounding notes of one number overlap, which of them a note-off ends depends on the
    # order of the pairing table, so a rewritten file may pair them the other way.
    own = os.path.join(folder, name + '.ksm')
    songtool(tool, 'convert', path, own, '--own')
    own_notes, _ = agree_with_mido(tool, own)
    if not ambiguous and own_notes != lengthened:
        raise AssertionError('%s: the own song file holds other notes' % name)

    first = os.path.join(folder, name + '.1.mid')
    second = os.path.join(folder, name + '.2.mid')
    songtool(tool, 'convert', path, first, '--standard')
    songtool(tool, 'convert', first, second, '--standard')
    with open(first, 'rb') as a, open(second, 'rb') as b:
        if a.read() != b.read():
            raise AssertionError('%s: a standard file written again differs' % name)
    print('%s: %d notes agree%s' % (name, notes, ' (overlapping notes of one number)' if ambiguous else ''))
    return notes


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    files = make_mido_files(folder) + make_abc_files(folder)
    total = sum(check_file(tool, folder, path) for path in files)
    print('%d files, %d notes: songtool and mido agree' % (len(files), total))


if __name__ == '__main__':
    main()
