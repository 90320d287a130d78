/*
 * Works out the user's folder from the environment when the shared buffer is empty, and otherwise
 * returns what the buffer holds, so a path written there beforehand wins.
 */
#include "ZymHelp/ZymUserDocPath.h"

#include <cstdio>
#include <cstdlib>

char g_UserDocPath[kUserDocPathSize] = {};

const char* const g_UserDocFolderName = "Tarnik Software/Puttlewick/";

const char* ZymGetUserDocPath() {
  if (g_UserDocPath[0] == 0) {
    char path[kUserDocPathSize];
    int n = -1;
    const char* pData = std::getenv("XDG_DATA_HOME");
    const char* pHome = std::getenv("HOME");
    if (pData && pData[0] == '/') {
      n = std::snprintf(path, sizeof(path), "%s/%s", pData, g_UserDocFolderName);
    } else if (pHome && pHome[0] == '/') {
      n = std::snprintf(path, sizeof(path), "%s/.local/share/%s", pHome, g_UserDocFolderName);
    }
    // The length n excludes the terminator: 255 characters fit, 256 do not. The extra byte copied
    // is the terminator.
    if (n > 0 && (uint32_t)n < sizeof(path)) std::memcpy(g_UserDocPath, path, (size_t)n + 1);
  }
  return g_UserDocPath;
}
