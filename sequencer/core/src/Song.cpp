/*
 * Builds, resets and measures a song from the parts it owns. The constructor and Reset share
 * BuildReplaceableParts, while the metronome and tempo offset survive a Reset. A part that could
 * not be created is reported in a message box, and construction carries on. ComputeLength stores
 * the length that GetEndBar later reads, so the end bar is as current as the last computation.
 */
#include "engine/Song.h"

#include "sequencer/core/KeyList.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/MetronomeConfig.h"
#include "engine/SongDefaults.h"
#include "engine/TempoOffset.h"
#include "engine/ThruConfig.h"

#include <algorithm>

namespace {

// A resolution of 0 would leave every beat without a clock; the default stands in for it.
uint16_t PpqSetting()
{
    const auto ppq = static_cast<uint16_t>(ReadSettingInt(CFG_PPQ, kDefaultPpq));
    return ppq != 0 ? ppq : kDefaultPpq;
}

} // namespace

Song::Song()
{
    bool complete = BuildReplaceableParts();
    metronome = new MetronomeConfig();
    tempoOffset = new TempoOffset(0);
    complete = complete && metronome && metronome->thru && tempoOffset;
    if (!complete)
        OutOfMemoryBox(MainWindow());
    length = 0;
    modified = 0;
    firstBar = 1;
    ppq = PpqSetting();
}

Song::~Song()
{
    delete tracks;
    delete metronome;
    delete tempoMap;
    delete meterList;
    delete keyList;
    delete tempoOffset;
}

bool Song::BuildReplaceableParts()
{
    // The four parts are attempted even if an earlier one fails, so no pointer is left at a
    // deleted part after Reset.
    tracks = TrackTable::Create();
    meterList = MeterList::CreateDefault();
    tempoMap = TempoMap::CreateDefault();
    keyList = KeyList::CreateDefault();
    return tracks && meterList && tempoMap && keyList;
}

void Song::Reset()
{
    delete tracks;
    delete tempoMap;
    delete meterList;
    delete keyList;
    const bool complete = BuildReplaceableParts();
    firstBar = 1;
    length = 0;
    modified = 0;
    if (tempoOffset)
        tempoOffset->SetBeatsPerMinute(0);
    // The new map has just its start and end entries, whose times are fixed, so ppq may be set
    // afterwards.
    if (tempoMap)
        tempoMap->RecomputeTimes(0, *this);
    transport.Reset();
    ppq = PpqSetting();
    if (!complete)
        OutOfMemoryBox(MainWindow());
}

void Song::ComputeLength()
{
    uint32_t latest = 0;
    // highest is the last index in use, hence the inclusive bound.
    for (int16_t i = 0; tracks && i <= tracks->highest; ++i) {
        const Track* track = tracks->tracks[i];
        if (track && track->events)
            latest = std::max(latest, track->events->End());
    }
    if (latest == 0) {
        length = 0;
        return;
    }
    const BarBeatTick last = SongPositionOf(*this, latest);
    // Rounds up to a bar line: a last event ending within bar 3 gives the clock of bar 4, beat 1.
    length = SongClockOf(*this, BarBeatTick { static_cast<uint16_t>(last.bar + 1), 1, 0 });
}

uint16_t Song::GetEndBar()
{
    return SongPositionOf(*this, length).bar;
}
