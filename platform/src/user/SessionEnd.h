#pragma once
// The end of the user's session, as the system ends one: asked for by the display's close box or a
// signal, carried out by the thread that joined the desktop to wait for its programs.

namespace platform {

class Desktop;

// Every top-level window is asked with WM_QUERYENDSESSION (a program may ask its own questions
// then); one that answers FALSE cancels the end, and those already asked get WM_ENDSESSION FALSE.
// Otherwise all get WM_ENDSESSION TRUE, in which programs write their settings, and every program
// ends. Called by a joined thread holding the CPU; true when the session ended.
bool EndSession(Desktop& desktop);

// Asks for the end at interrupt time or holding the CPU: the joined threads wake to serve it.
void RequestSessionEnd(Desktop& desktop);
[[nodiscard]] bool SessionEndRequested(const Desktop& desktop);
// Takes the request and ends the session: true when it ended, false when a program refused or no
// end was asked for. Called by a joined thread holding the CPU.
bool ServeSessionEnd(Desktop& desktop);

} // namespace platform
