#pragma once
// The two kinds of file list: wave files of the DAT player and MIDI files of the MIDI player. They
// differ only in their texts, their INI section and their Auto flag.

#include "FilePlayList.h"

struct FileListKind {
    LPCSTR fileFilter;
    LPCSTR listFilter;
    int iniSection;
    int16_t* autoFlag; // program-wide, one per kind
    AutoSetter setAuto;
    LPCSTR defaultExtension;
    LPCSTR caption;
};

class KindPlayList : public FilePlayList {
public:
    KindPlayList(PlayerEngine* engine, HINSTANCE instance, const FileListKind& kind);

    LPCSTR FileFilter() override { return m_kind.fileFilter; }
    LPCSTR ListFilter() override { return m_kind.listFilter; }
    int IniSection() override { return m_kind.iniSection; }
    BOOL AutoAuditionState() override { return *m_kind.autoFlag; }
    AutoSetter AutoCallback() override;
    LPCSTR DefaultExtension() override { return m_kind.defaultExtension; }
    LPCSTR Caption() override { return m_kind.caption; }

private:
    const FileListKind& m_kind;
};

extern const FileListKind kWaveFileList;
extern const FileListKind kMidiFileList;

class DatPlayList : public KindPlayList {
public:
    DatPlayList(PlayerEngine* engine, HINSTANCE instance) : KindPlayList(engine, instance, kWaveFileList) { }
};

class MidiPlayList : public KindPlayList {
public:
    MidiPlayList(PlayerEngine* engine, HINSTANCE instance) : KindPlayList(engine, instance, kMidiFileList) { }
};
