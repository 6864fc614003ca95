#pragma once
// Fixture of the program logic's tests: the core's fixture with the program's objects made as
// start-up makes them (document, recent files, slave link), registered where their code finds them.

#include "CoreTest.h"
#include "SongFiles.h"

#include "sequencer/app/RecentFiles.h"
#include "sequencer/app/SlaveLink.h"
#include "sequencer/app/SongDocument.h"

#include "rack/ResourceList.h"

#include <memory>
#include <string>
#include <vector>

class AppTest : public CoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts of the message boxes shown since the last call.
    std::vector<std::string> TakeBoxTexts();
    [[nodiscard]] std::string Caption() const;
    // The song's note-on keys, in time order.
    [[nodiscard]] std::vector<int> NoteKeys();

    std::unique_ptr<SongDocument> m_document;
    std::unique_ptr<RecentFiles> m_recent;
    std::unique_ptr<SlaveLink> m_link;
    std::unique_ptr<ResourceList> m_resources;
    HINSTANCE m_fadro;
    HINSTANCE m_program;
    size_t m_boxesSeen = 0;
};
