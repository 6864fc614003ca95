/*
 * Passes two calls on to the transport, and does nothing while none is set.
 */
#include "PlayerEngine.h"

#include "Transport.h"

void PlayerEngine::MarkEnded()
{
    if (m_transport)
        m_transport->MarkEnded();
}

void PlayerEngine::StopTransport()
{
    if (m_transport)
        m_transport->Stop();
}
