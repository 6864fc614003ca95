#pragma once
// The window classes every desktop has from the start: the dialog class "#32770" and the
// predefined controls, global classes of no module.

namespace platform {
class WindowManager;
}

namespace platform::controls {

void RegisterSystemClasses(WindowManager& windows);

} // namespace platform::controls
