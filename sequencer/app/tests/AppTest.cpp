#include "AppTest.h"

#include "sequencer/app/SequencerObjects.h"

#include "engine/Song.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/EngineImports.h"
#include "platform/Windows.h"

#include <algorithm>

void AppTest::SetUp()
{
    CoreTest::SetUp();
    if (HasFatalFailure())
        return;
    m_document = std::make_unique<SongDocument>();
    m_recent = std::make_unique<RecentFiles>(HWND());
    m_link = std::make_unique<SlaveLink>();
    m_document->SetRecentFiles(m_recent.get());
    Objects() = { m_document.get(), m_link.get(), m_recent.get() };
}

void AppTest::TearDown()
{
    Objects() = {};
    CoreTest::TearDown();
}

std::vector<std::string> AppTest::TakeBoxTexts()
{
    std::vector<std::string> texts;
    const auto& boxes = m_desktop.MessageBoxes();
    for (; m_boxesSeen < boxes.size(); ++m_boxesSeen)
        texts.push_back(boxes[m_boxesSeen].text);
    return texts;
}

std::string AppTest::Caption() const
{
    char text[256] = {};
    GetWindowText(m_mainWindow, text, sizeof text);
    return text;
}

std::vector<int> AppTest::NoteKeys()
{
    std::vector<std::pair<uint32_t, int>> notes;
    const TrackTable* table = TheSong().tracks;
    for (int16_t i = 0; table && i <= table->highest; ++i) {
        const Track* track = table->At(i);
        if (!track || !track->events)
            continue;
        EventCursor cursor;
        if (EngCursorAttach(&cursor, track->events, kLockShared) != 0)
            continue;
        SeekFirst(cursor);
        for (bool more = !OnEndMarker(cursor); more; more = StepForward(cursor)) {
            if ((cursor.current->status & 0xF0) == 0x90)
                notes.emplace_back(CursorClock(cursor), cursor.current->data1);
        }
        DetachCursor(cursor, 0);
    }
    std::stable_sort(notes.begin(), notes.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<int> keys;
    for (const auto& note : notes)
        keys.push_back(note.second);
    return keys;
}
