#pragma once
// Fixture of the core's tests: a fresh test desktop with KESMOENG loaded and bound, the sequencer's
// string table loaded in place of the program, a main window that records every song notice, and the
// engine client block with its song, registered as the core's client. Audible changes handed to the
// transport are recorded too.

#include "sequencer/core/SongChange.h"

#include "engine/EngineClient.h"
#include "engine/EngineImports.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <vector>

// A notice as the main window or the transport received it.
struct Notice {
    int16_t track;
    uint32_t mask;
    uint32_t fromClock;
    bool operator==(const Notice&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Notice& notice);

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Song& TheSong() { return m_client->song; }
    // Song notices since the last call, oldest first; and the audible changes handed to the transport.
    std::vector<Notice> TakeNotices();
    std::vector<Notice> TakeTransportChanges();

    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_engine;
    HINSTANCE m_texts;
    HWND m_mainWindow;
    EngineClient* m_client = nullptr;
};

// Writes KESMO.INI of the test desktop.
void WriteKesmoIni(const platform::testing::TestDesktop& desktop, const std::string& text);
