#pragma once
// A player engine for tests of the play list and the transport: every call is counted, loads
// answer what the test scripted for the path, and the engine's state is what the test set.

#include "PlayerEngine.h"

#include "protocol/SlaveProtocol.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace frontpanel::testing {

class FakeEngine : public PlayerEngine {
public:
    uint8_t Play() override
    {
        ++plays;
        state = playAnswer;
        return state;
    }
    uint8_t Stop() override
    {
        ++stops;
        state = RAKS_STOPPED;
        return state;
    }
    uint8_t Pause() override { return state = RAKS_PAUSED; }
    uint8_t Forward(WORD code) override
    {
        winds.push_back(code);
        return state;
    }
    uint8_t Rewind(WORD code) override
    {
        winds.push_back(static_cast<WORD>(-code));
        return state;
    }
    uint8_t GetState() override { return state; }
    BOOL Start(HWND panel) override
    {
        m_panel = panel;
        return 1;
    }
    BOOL Shutdown() override { return 1; }
    LRESULT HandleMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    LRESULT Edit() override { return 1; }
    uint8_t Record() override { return state = RAKS_STANDBY; }
    void SetTransport(Transport* transport) override { m_transport = transport; }
    int Load(LPCSTR path) override
    {
        loads.push_back(path);
        if (duringLoad)
            duringLoad();
        auto found = loadAnswers.find(path);
        return found == loadAnswers.end() ? 1 : found->second;
    }
    void AnimateRun() override { ++runs; }
    void AnimateStop() override { ++halts; }
    BOOL StartsLocked() override { return locked; }

    uint8_t state = RAKS_STOPPED;
    uint8_t playAnswer = RAKS_PLAYING;
    BOOL locked = FALSE;
    int plays = 0;
    int stops = 0;
    int runs = 0;
    int halts = 0;
    std::vector<WORD> winds;
    std::vector<std::string> loads;
    std::map<std::string, int> loadAnswers;
    // Runs inside each load, as the engine's reports do while a load waits for its answer.
    std::function<void()> duringLoad;
};

} // namespace frontpanel::testing
