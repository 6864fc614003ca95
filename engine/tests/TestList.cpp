/*
 * Hands the test list's creation, destruction and unlocking to the engine and logs each release.
 */
#include "TestList.h"

#include "engine/EngineImports.h"

TestList::TestList()
{
    EngListCreate(this);
}

TestList::~TestList()
{
    if (first)
        EngListDestroy(this, 0);
}

int16_t TestList::Release(uint16_t notify)
{
    m_releases.push_back(notify);
    return m_refusal ? m_refusal : EngListUnlock(this);
}
