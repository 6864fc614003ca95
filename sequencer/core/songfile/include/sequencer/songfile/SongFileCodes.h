#pragma once
// The numbers of the song file format: results of loading and saving, the document's format byte,
// the meta event types the program reads and writes, and its own records.

#include <cstdint>

// Results of LoadSongFile.
inline constexpr uint8_t LOAD_OK = 0;
inline constexpr uint8_t LOAD_FAILED = 4; // something could not be made; the file may be fine
inline constexpr uint8_t LOAD_INVALID = 5; // the file is not what it claims to be

// Results of SaveSongFile.
inline constexpr uint8_t SAVE_OK = 0;
inline constexpr uint8_t SAVE_NOT_CREATED = 1;

// Results of the Standard MIDI File reader's steps.
inline constexpr uint16_t READ_OK = 0;
inline constexpr uint16_t READ_BAD_CHUNK = 2;
inline constexpr uint16_t READ_FAILED = 3;

// The song document's format byte.
inline constexpr uint8_t kFormatStandard = 0; // a Standard MIDI File
inline constexpr uint8_t kFormatOwn = 1; // a Standard MIDI File with the program's own records
inline constexpr uint8_t kFormatRiff = 2; // a RIFF MIDI file
inline constexpr uint8_t kFormatTesting = 4; // while the container test runs; afterwards: unknown kind

// Meta event types.
inline constexpr uint8_t kMetaText = 0x01;
inline constexpr uint8_t kMetaTrackName = 0x03;
inline constexpr uint8_t kMetaChannelPrefix = 0x20;
inline constexpr uint8_t kMetaEndOfTrack = 0x2F;
inline constexpr uint8_t kMetaTempo = 0x51;
inline constexpr uint8_t kMetaTimeSignature = 0x58;
inline constexpr uint8_t kMetaKeySignature = 0x59;
inline constexpr uint8_t kMetaOwn = 0x7F;

// Channel messages the track set-up is made of, by the high nibble of their status.
inline constexpr uint8_t kNoteOff = 0x80;
inline constexpr uint8_t kNoteOn = 0x90;
inline constexpr uint8_t kControlChange = 0xB0;
inline constexpr uint8_t kProgramChange = 0xC0;
inline constexpr uint8_t kVolumeController = 7;
inline constexpr uint8_t kPanController = 10;

// Status bytes that are not channel messages.
inline constexpr uint8_t kStatusSysEx = 0xF0;
inline constexpr uint8_t kStatusSysExContinue = 0xF7;
inline constexpr uint8_t kStatusMeta = 0xFF;

// Own records: meta 0x7F whose data is the id byte, a big-endian 16-bit subtype and a value.
inline constexpr uint8_t kOwnRecordId = 3;
inline constexpr uint16_t OWN_TRACK = 1; // 16-bit value; every other subtype has one byte
inline constexpr uint16_t OWN_TRANSPOSE = 2;
inline constexpr uint16_t OWN_MUTE = 3;
inline constexpr uint16_t OWN_SOLO = 4;
inline constexpr uint16_t OWN_TEMPO_OFFSET = 5;
inline constexpr uint16_t OWN_VERSION = 6;
inline constexpr uint16_t OWN_PROGRAM = 7;
inline constexpr uint16_t OWN_VOLUME = 8;
inline constexpr uint16_t OWN_PAN = 9;
inline constexpr uint16_t kOwnLastSubtype = 13; // 10 to 13 are known and skipped

// The last clock a song's event may have: from here up lie the event lists' "never" and "end" marks.
// A file's times beyond it are invalid data, and the writer puts nothing later.
inline constexpr uint32_t kLastSongClock = 0x7FFFFFFE;

// The own-file version this program writes; 2 keeps the set-up messages at clock 0 as events.
inline constexpr uint8_t kOwnVersionWritten = 2;
