#pragma once

#include <filesystem>

namespace ghast {

// The folder that holds the player's data when the executable is not given --data-dir:
// $XDG_DATA_HOME/ghast, else $HOME/.local/share/ghast. A relative or empty XDG_DATA_HOME is
// ignored, as the XDG rules ask. Without HOME it falls back to the account's home from the user
// database, and last to ./ghast-data. The folder is not created here; opening the store does.
std::filesystem::path DefaultDataDirectory();

// The preference store's file inside a data folder.
std::filesystem::path PreferenceFileIn(const std::filesystem::path& dataDirectory);

}  // namespace ghast
