#pragma once
// What a program's launch decides first: to start the user's desktop, or to join the one that runs.
// The session lock decides it, never a failed connection: while another desktop holds the lock,
// the launch hands its command line over, trying again for a while when that desktop is starting
// or ending, and never starts a second desktop beside it.

#include "kernel/SessionLock.h"
#include "kernel/SessionSocket.h"

#include <chrono>
#include <optional>
#include <string>

namespace platform {

struct SessionClaim {
    enum class Outcome {
        Lead, // start the desktop (holding `lock`, or alone when there is no private folder)
        Joined, // the running desktop started the program
        NotStarted, // the running desktop could not start it
        Busy, // the running desktop did not take or start it in time
        TooLong, // the command line is longer than a desktop takes
    };
    Outcome outcome = Outcome::Lead;
    std::optional<SessionLock> lock;
};

// How long a launch keeps trying to reach a desktop that holds the lock but does not answer.
inline constexpr std::chrono::milliseconds kClaimPatience { 10000 };

[[nodiscard]] SessionClaim ClaimSession(const std::string& commandLine,
    std::chrono::milliseconds patience = kClaimPatience,
    std::chrono::milliseconds answerDeadline = SessionSocket::kAnswerDeadline);

} // namespace platform
