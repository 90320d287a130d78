// The game's own options as "local.cfg" and the command line hand them to
// the game: any name and value bytes are matched without overrunning a
// buffer, every stored text stays terminated and within its 63 characters,
// and the graphics level never exceeds 2.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/GameOptionFlags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
  if (size > 4096) return 0;
  // Options separated by new lines; a name and its value split at the first
  // colon, as the engine splits them; no colon gives no value.
  std::string text(reinterpret_cast<const char*>(pData), size);
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string option = text.substr(at, end - at);
    size_t colon = option.find(':');
    std::string name = option.substr(0, colon);
    if (colon == std::string::npos) {
      HandleGameOption(name.c_str(), nullptr);
    } else {
      std::string value = option.substr(colon + 1);
      HandleGameOption(name.c_str(), value.c_str());
    }
    at = end + 1;
  }
  for (const char* p :
       {g_pszForceProfile, g_pszForceMainMenuOption, g_pszForceMultiplayerOption, g_pszForceOptionsMenuOption,
        g_pszForceCustomiseMenuOption, g_pszForceTeamName, g_pszForceMatchType, g_pszForceGameStyle})
    if (strnlen(p, kGameOptionTextSize) >= kGameOptionTextSize) abort();
  if (g_eGraphicalPerformance > 2) abort();
  return 0;
}
