/*
 * Holds the game's option globals at their defaults and changes them by one name and value per
 * call. HandleGameOption upper-cases both texts, tries the /TR form, then looks the name up in
 * l_Options, where the entry's kind decides how the value is read and its pointer says which
 * global receives it.
 */
#include "core/GameOptionFlags.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

bool g_bShowMenuStack = false;
bool g_bShowMenuOutline = false;
bool g_bShowFEGrid = false;
// Starts true, so the toggle /NOSTEAM turns it off; giving the option twice turns it on again.
bool g_bCheckForSteam = true;
bool g_bShowSteamInfo = false;
bool g_bForceWarZone = false;
char g_pszForceProfile[kGameOptionTextSize] = {};
char g_pszForceMainMenuOption[kGameOptionTextSize] = {};
char g_pszForceMultiplayerOption[kGameOptionTextSize] = {};
char g_pszForceOptionsMenuOption[kGameOptionTextSize] = {};
char g_pszForceCustomiseMenuOption[kGameOptionTextSize] = {};
char g_pszForceTeamName[kGameOptionTextSize] = {};
char g_pszForceMatchType[kGameOptionTextSize] = {};
char g_pszForceGameStyle[kGameOptionTextSize] = {};
bool g_bAutoStartMatch = false;
bool g_bAutoCreateLobby = false;
uint32_t g_uForceNumPlayers = 0;
int32_t g_eGraphicalPerformance = 1;
bool g_bShowMouseLocation = false;
bool g_bAlwaysReady = false;
bool g_bSkipLogo = false;
bool g_bNoLandscapeTimeout = false;
bool g_bClearAchievements = false;
bool g_bResetStats = false;
bool g_bPendingPerfInfoChange = false;
// The option /SHOWPERFINFO raises g_bPendingPerfInfoChange, not this flag.
bool g_bShowPerfInfo = false;
bool g_bEnableBackgroundBlur = false;

namespace {

// Longest name or value looked at; longer texts are cut, which only text
// values notice (they keep 63 characters anyway).
constexpr size_t kMaxOptionText = 256;

// Repeating a kSet option changes nothing more, while repeating a kToggle option undoes it. Both
// ignore the value.
enum OptionKind { kToggle, kSet, kText, kNumber, kPerformance };

struct GameOption {
  const char* m_pName;
  OptionKind m_kind;
  // The kind must match the real type behind this pointer: bool for kToggle and kSet, a buffer of
  // kGameOptionTextSize for kText, uint32_t for kNumber, int32_t for kPerformance. The casts hide
  // a wrong pairing from the compiler.
  void* m_pTarget;
};

// Names must be in upper case, since they are compared exactly with the upper-cased input.
const GameOption l_Options[] = {
    {"/FORCEWARZONE", kSet, &g_bForceWarZone},
    {"/SHOWMENUSTACK", kToggle, &g_bShowMenuStack},
    {"/SHOWMENUOUTLINE", kToggle, &g_bShowMenuOutline},
    {"/SHOWFEGRID", kToggle, &g_bShowFEGrid},
    {"/NOSTEAM", kToggle, &g_bCheckForSteam},
    {"/SHOWSTEAMINFO", kToggle, &g_bShowSteamInfo},
    {"/PROFILE", kText, g_pszForceProfile},
    {"/MAINMENU", kText, g_pszForceMainMenuOption},
    {"/MULTIPLAYER", kText, g_pszForceMultiplayerOption},
    {"/OPTIONSMENU", kText, g_pszForceOptionsMenuOption},
    {"/CUSTOMISEMENU", kText, g_pszForceCustomiseMenuOption},
    {"/AUTOSTARTMATCH", kToggle, &g_bAutoStartMatch},
    {"/AUTOCREATELOBBY", kToggle, &g_bAutoCreateLobby},
    {"/TEAMNAME", kText, g_pszForceTeamName},
    {"/NUMPLAYERS", kNumber, &g_uForceNumPlayers},
    {"/PERFORMANCE", kPerformance, &g_eGraphicalPerformance},
    {"/MATCHTYPE", kText, g_pszForceMatchType},
    {"/GAMESTYLE", kText, g_pszForceGameStyle},
    {"/SHOWMOUSELOCATION", kToggle, &g_bShowMouseLocation},
    {"/ALWAYSREADY", kToggle, &g_bAlwaysReady},
    {"/SKIPLOGO", kToggle, &g_bSkipLogo},
    {"/NOLANDSCAPETIMEOUT", kToggle, &g_bNoLandscapeTimeout},
    {"/CLEARACHIEVEMENTS", kSet, &g_bClearAchievements},
    {"/RESETSTATS", kSet, &g_bResetStats},
    {"/SHOWPERFINFO", kSet, &g_bPendingPerfInfoChange},
    {"/BACKGROUNDBLUR", kSet, &g_bEnableBackgroundBlur},
};

// Upper-cased copy of the text (empty for null), cut to the buffer.
void UpperCopy(const char* pText, char (&out)[kMaxOptionText]) {
  size_t n = 0;
  // Stops at 255 characters to leave room for the terminator. The cast matters because toupper is
  // undefined for negative char values.
  if (pText)
    for (; pText[n] && n + 1 < kMaxOptionText; ++n) out[n] = (char)std::toupper((unsigned char)pText[n]);
  out[n] = 0;
}

}  // namespace

// Indexed by the digit after /TR: /TR3 with 90 replaces the fourth entry, 115. Values are cut to 8
// bits, so 300 is stored as 44.
uint8_t g_RopeTweaks[kNumRopeTweaks] = {28, 100, 75, 115, 115, 165, 110, 100, 83, 80};

bool HandleGameOption(const char* pName, const char* pValue) {
  char name[kMaxOptionText];
  char value[kMaxOptionText];
  UpperCopy(pName, name);
  UpperCopy(pValue, value);

  bool bKnown = false;
  if (std::strncmp(name, "/TR", 3) == 0) {
    // "/TR<digit>" with a value; other forms would pick an undefined entry
    // or value and are refused.
    char c = name[3];
    if (c >= '0' && c <= '9' && pValue != nullptr) {
      // The value as written, not the upper-cased copy.
      g_RopeTweaks[(c - '0') % 10] = (uint8_t)std::atoi(pValue);
      bKnown = true;
    }
  }

  for (const GameOption& option : l_Options) {
    if (std::strcmp(name, option.m_pName) != 0) continue;
    bKnown = true;
    switch (option.m_kind) {
      case kToggle: {
        bool* pFlag = static_cast<bool*>(option.m_pTarget);
        *pFlag = !*pFlag;
        break;
      }
      case kSet:
        *static_cast<bool*>(option.m_pTarget) = true;
        break;
      case kText: {
        // At most 63 characters and always a terminator; the rest of the
        // text stays zero.
        char* pOut = static_cast<char*>(option.m_pTarget);
        // Copies from the upper-cased text, so /PROFILE with Bob stores BOB.
        const size_t length = strnlen(value, kGameOptionTextSize - 1);
        std::memset(pOut, 0, kGameOptionTextSize);
        std::memcpy(pOut, value, length);
        break;
      }
      // A missing value or one without a leading number gives 0.
      case kNumber:
        *static_cast<uint32_t*>(option.m_pTarget) = (uint32_t)std::atoi(value);
        break;
      case kPerformance: {
        // Levels above 2 are lowered to 2, so 5 gives 2; a missing value gives 0.
        int32_t level = std::atoi(value);
        *static_cast<int32_t*>(option.m_pTarget) = level > 2 ? 2 : level;
        break;
      }
    }
    break;
  }
  // False for unknown names and for /TR forms that were refused.
  return bKnown;
}
