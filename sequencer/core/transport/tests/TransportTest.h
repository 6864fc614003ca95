#pragma once
// Fixture of the transport's tests: the core's fixture (engine, string table, client and song) with the
// stand-in main window as the client's main window, the transport taking the track table's audible
// changes, and helpers that build songs and play them on virtual time against the capture devices.

#include "CoreTest.h"
#include "StandInMainWindow.h"

#include "sequencer/core/TrackTable.h"

#include "engine/EngineShared.h"
#include "engine/TrackPlayState.h"
#include "engine/TrackPlayer.h"

#include <memory>
#include <utility>
#include <vector>

// A captured short message: when it went out and its bytes.
struct Sent {
    uint64_t ms;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Sent& sent);

class TransportTest : public CoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A track on the channel (255: none) with an empty event list.
    Track& AddTrack(int16_t index, uint8_t channel);
    // Events appended in time order of arrival; equal clocks keep the order they were added in.
    void AddNote(
        int16_t track, uint32_t clock, uint8_t note, uint8_t velocity, uint16_t duration, uint8_t releaseVelocity = 64);
    void AddEvent(int16_t track, uint32_t clock, uint8_t status, uint8_t data1, uint8_t data2);
    void Insert(int16_t track, const TimedEvent& event);

    // Opens the devices and starts the transport from the song's position; false when it did not start.
    bool Play();
    bool Record();
    // Virtual time moves on in steps, the main window handling what the engine posts after each.
    void PlayFor(uint64_t ms);
    void PlayUntil(uint64_t msSinceStart);

    // The events of the track's list in time order, each with its clock.
    [[nodiscard]] std::vector<TimedEvent> EventsOf(int16_t track);

    // The short messages sent so far, and forgetting them.
    [[nodiscard]] std::vector<Sent> SentMessages();
    void ForgetSent();

    static EngineShared& Shared() { return EngShared(); }

    std::unique_ptr<StandInMainWindow> m_main;
};
