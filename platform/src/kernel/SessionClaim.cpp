/*
 * Decides whether a launch leads a new desktop or hands its command line to the running one. Each
 * round tries the lock first and the socket second, so a launch that was waiting takes the lead
 * once the old desktop lets go.
 */
#include "kernel/SessionClaim.h"

#include <thread>

namespace platform {

namespace {

    constexpr std::chrono::milliseconds kRetryPause { 50 };

} // namespace

SessionClaim ClaimSession(
    const std::string& commandLine, std::chrono::milliseconds patience, std::chrono::milliseconds answerDeadline)
{
    using Outcome = SessionClaim::Outcome;
    SessionClaim claim;
    if (commandLine.size() > SessionSocket::kMaxCommandLine) {
        claim.outcome = Outcome::TooLong;
        return claim;
    }
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Both Taken and Unavailable lead; with Unavailable, claim.lock stays empty.
        if (SessionLock::TryTake(claim.lock) != SessionLock::Outcome::Held) {
            claim.outcome = Outcome::Lead;
            return claim;
        }
        switch (SessionSocket::HandOver(commandLine, answerDeadline)) {
        case SessionSocket::Answer::Started:
            claim.outcome = Outcome::Joined;
            return claim;
        case SessionSocket::Answer::NotStarted:
            claim.outcome = Outcome::NotStarted;
            return claim;
        // Not tried again: the desktop already has the command line and may still start it, so a
        // second hand-over could start the program twice.
        case SessionSocket::Answer::Busy:
            claim.outcome = Outcome::Busy;
            return claim;
        case SessionSocket::Answer::Ending:
        case SessionSocket::Answer::None:
            break; // starting, ending or full: look again
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            claim.outcome = Outcome::Busy;
            return claim;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

} // namespace platform
