#pragma once
// Fixture of the engine's tests: a fresh test desktop with KESMOENG loaded by name, its exports bound
// by ordinal and its state reset; the library is freed again at the end.

#include "engine/EngineImports.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `action` at interrupt time, in a callback that fires 1 ms from now.
    void RunAtInterruptTime(std::function<void()> action);
    // Takes every spare block inside a callback, where nothing refills the pool, and frees them: the
    // pool is then empty at level 0.
    void EmptyPool();

    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_engine;
};
