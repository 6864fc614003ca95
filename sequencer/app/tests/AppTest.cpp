/*
 * Builds the program's surroundings for a test on top of the core fixture, and offers helpers that
 * read back what the program did. SetUp loads the two resource modules, registers the window
 * classes, creates the objects and enters them in Objects() as raw pointers, while the fixture
 * keeps ownership. TearDown therefore closes the mixer window and clears Objects() before it frees
 * the resources and the modules.
 */
#include "AppTest.h"

#include "sequencer/app/DialogKit.h"
#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/mixer/MixerWindow.h"

#include "engine/Song.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "controls/Fadro.h"
#include "controls/FadroImports.h"
#include "engine/EngineImports.h"
#include "platform/Text.h"
#include "rack/ProgramInstance.h"
#include "rack/ResourceList.h"
#include "rack/WindowObject.h"
#include "platform/Windows.h"

#include <algorithm>

void AppTest::SetUp()
{
    CoreTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so it has to be asked for here.
    if (HasFatalFailure())
        return;
    // The program's own resources and classes, as start-up registers them.
    m_fadro = LoadLibrary(kFadroModule);
    // LoadLibrary reports failure as a value below 32.
    ASSERT_GE(m_fadro.value, 32);
    ASSERT_TRUE(BindFadroImports(m_fadro));
    m_program = LoadLibrary("KESMORES");
    ASSERT_GE(m_program.value, 32);
    // Set before the classes are registered and the dialog kit starts, since their code may ask
    // for the program instance.
    SetProgramInstance(m_program);
    m_client->instance = m_program;
    ASSERT_TRUE(RegisterRakBaseClass(kQelBaseClassName));
    ASSERT_TRUE(InitDialogKit());
    ASSERT_TRUE(RegisterMixerClasses());
    m_resources = std::make_unique<ResourceList>();
    m_document = std::make_unique<SongDocument>();
    m_recent = std::make_unique<RecentFiles>(HWND());
    m_link = std::make_unique<SlaveLink>();
    m_document->SetRecentFiles(m_recent.get());
    Objects() = {};
    Objects().document = m_document.get();
    Objects().slave = m_link.get();
    Objects().recent = m_recent.get();
    Objects().resources = m_resources.get();
    Objects().font = m_resources->AddFont(8, "Helv", 0, FF_SWISS);
    Objects().slotProc = RakSlotDlgProc;
}

void AppTest::TearDown()
{
    CloseMixerWindow();
    Objects() = {};
    m_resources.reset();
    // TearDown also runs after a SetUp that failed, and an error code must not be freed.
    if (m_program.value >= 32)
        FreeLibrary(m_program);
    if (m_fadro.value >= 32)
        FreeLibrary(m_fadro);
    CoreTest::TearDown();
}

std::vector<std::string> AppTest::TakeBoxTexts()
{
    std::vector<std::string> texts;
    const auto& boxes = m_desktop.MessageBoxes();
    // m_boxesSeen lasts between calls: after two boxes were taken, a third one comes back alone.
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
    // highest is itself a valid index, hence the <=.
    for (int16_t i = 0; table && i <= table->highest; ++i) {
        const Track* track = table->At(i);
        if (!track || !track->events)
            continue;
        EventCursor cursor;
        if (EngCursorAttach(&cursor, track->events, kLockShared) != 0)
            continue;
        SeekFirst(cursor);
        for (bool more = !OnEndMarker(cursor); more; more = StepForward(cursor)) {
            // Masks out the channel: 0x90 and 0x93 both count. The velocity is not looked at.
            if ((cursor.current->status & 0xF0) == 0x90)
                notes.emplace_back(CursorClock(cursor), cursor.current->data1);
        }
        DetachCursor(cursor, 0);
    }
    // Tracks were read one after another, so the notes must be merged by clock. Being stable, the
    // sort keeps notes of equal clock in track order.
    std::stable_sort(notes.begin(), notes.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<int> keys;
    for (const auto& note : notes)
        keys.push_back(note.second);
    return keys;
}
