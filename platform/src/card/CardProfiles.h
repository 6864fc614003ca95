#pragma once
// The built-in card profiles a user or a test poses the virtual card as.

#include "platform/testing/VirtualCard.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::card {

// The profile of that name (case ignored); an unknown name gives the default.
[[nodiscard]] CardProfile ProfileNamed(std::string_view name);
// The card a fresh machine has: the one under which every mixer of the suite shows all it can.
[[nodiscard]] const char* DefaultProfileName();
[[nodiscard]] std::vector<std::string> ProfileNames();
// Every library file a profile may put in the system folder.
[[nodiscard]] const std::vector<std::string>& KnownLibraryFiles();
// A module or file name compared as the desktop finds modules: upper case, no extension.
[[nodiscard]] std::string ModuleFileKey(std::string_view fileName);

} // namespace platform::card
