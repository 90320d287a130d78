// The game's own start-up options: the process-wide flags, numbers and
// texts that "local.cfg" and the command line set, and the handler that
// matches one option against them. PlobsVAZApp::HandleCommand runs the
// handler for every option before passing the option on to the engine.
#pragma once

#include <cstdint>

// Size of every text option's buffer, terminator included: at most 63
// characters are kept.
constexpr uint32_t kGameOptionTextSize = 64;

// Toggled by "/SHOWMENUSTACK": the front-end manager writes its screen
// stack on screen.
extern bool g_bShowMenuStack;
// Toggled by "/SHOWMENUOUTLINE": windows and option items draw outlines.
extern bool g_bShowMenuOutline;
// Toggled by "/SHOWFEGRID": the front-end grid overlay.
extern bool g_bShowFEGrid;
// Toggled by "/NOSTEAM" (true at start): whether the Steam client library
// is started.
extern bool g_bCheckForSteam;
// Toggled by "/SHOWSTEAMINFO": the Steam service writes its state on screen.
extern bool g_bShowSteamInfo;
// Set by "/FORCEWARZONE": networked matches are treated as war-zone
// matches.
extern bool g_bForceWarZone;
// Text options, upper-cased.
extern char g_pszForceProfile[kGameOptionTextSize];
extern char g_pszForceMainMenuOption[kGameOptionTextSize];
extern char g_pszForceMultiplayerOption[kGameOptionTextSize];
extern char g_pszForceOptionsMenuOption[kGameOptionTextSize];
extern char g_pszForceCustomiseMenuOption[kGameOptionTextSize];
extern char g_pszForceTeamName[kGameOptionTextSize];
extern char g_pszForceMatchType[kGameOptionTextSize];
extern char g_pszForceGameStyle[kGameOptionTextSize];
// Toggled by "/AUTOSTARTMATCH" and "/AUTOCREATELOBBY".
extern bool g_bAutoStartMatch;
extern bool g_bAutoCreateLobby;
// "/NUMPLAYERS": the online set-up's preselected number of players.
extern uint32_t g_uForceNumPlayers;
// "/PERFORMANCE": graphics detail 0 to 2 (1 at start); larger values are
// stored as 2.
extern int32_t g_eGraphicalPerformance;
// Toggled by "/SHOWMOUSELOCATION", "/ALWAYSREADY", "/SKIPLOGO" and
// "/NOLANDSCAPETIMEOUT".
extern bool g_bShowMouseLocation;
extern bool g_bAlwaysReady;
extern bool g_bSkipLogo;
extern bool g_bNoLandscapeTimeout;
// Set by "/CLEARACHIEVEMENTS" and "/RESETSTATS": cleared by the Steam
// statistics once done.
extern bool g_bClearAchievements;
extern bool g_bResetStats;
// Set by "/SHOWPERFINFO": the end of the next frame flips g_bShowPerfInfo
// and clears this flag.
extern bool g_bPendingPerfInfoChange;
// Whether the performance overlay is shown.
extern bool g_bShowPerfInfo;
// Set by "/BACKGROUNDBLUR": the front end's background is drawn blurred;
// the video settings write the option back when the player confirms a mode.
extern bool g_bEnableBackgroundBlur;

// The rope tweaks: ten bytes that every scheme carries in its weapon
// entries 52 to 56 (see UserProfileMan::Entweakify). The "/TR<d>" option
// sets element d.
inline constexpr uint32_t kNumRopeTweaks = 10;
extern uint8_t g_RopeTweaks[kNumRopeTweaks];

// Matches one option: the name (with its slash) and its value, which may be
// null. Names are matched upper-cased and whole, except "/TR<digit>", which
// stores the value into that rope tweak. Names that match nothing are
// ignored. Returns whether the name was one of the game's options.
bool HandleGameOption(const char* pName, const char* pValue);
