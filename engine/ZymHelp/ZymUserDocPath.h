// The user's folder, where the configuration files that the application
// rewrites live: a path ending in a separator, filled at process start.
#pragma once

#include "XBase/ZymBase.h"

// Size of the buffer, terminator included.
constexpr uint32_t kUserDocPathSize = 256;

// The user's folder; the process entry fills it. Tests may write their own
// folder into it.
extern char g_UserDocPath[kUserDocPathSize];

// Name of the game's folder below the user's data folder.
extern const char* const g_UserDocFolderName;

// The user's folder. While g_UserDocPath is empty it is first filled with
// $XDG_DATA_HOME/<folder>/, or ~/.local/share/<folder>/ when XDG_DATA_HOME
// is unset or not absolute; a path that would not fit leaves it empty.
const char* ZymGetUserDocPath();
