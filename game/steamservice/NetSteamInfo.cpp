// The Steam service's information overlay: twenty lines at the HUD's top
// right with the user id, the lobby and its state, the last error, the
// networked match's state and a set of statistics, drawn while
// "/SHOWSTEAMINFO" is on and released when it goes off.
#include <cinttypes>
#include <cstdio>

#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "core/GameOptionFlags.h"
#include "hud/HudText.h"
#include "online/api/INetwork.h"
#include "profile/Rank.h"
#include "shell/api/IApplication.h"
#include "steam/SteamApi.h"
#include "steam/SteamId.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "steamservice/SteamAchievements.h"

namespace {

// Passed to HudText::CreateFont for each overlay line, so all of them are made in the same scene.
constexpr uint8_t kInfoScene = 33;
constexpr float kInfoScale = 7.0f;
constexpr uint32_t kInfoJustification = 9;
constexpr float kInfoEdge = 10.0f;
constexpr float kInfoLineStep = 9.0f;
// Half the HUD's design area.
constexpr float kHudHalfWidth = 240.0f;
constexpr float kHudHalfHeight = 136.0f;

// Indexed directly by m_state, so the texts must stay in the enumerators' order, from kState_Idle
// to kState_Connecting. A new state needs its text here at the same place.
const char* const l_stateTexts[] = {"Current state: Idle",           "Current state: Searching for lobbies",
                                    "Current state: Creating lobby", "Current state: Waiting to enter lobby",
                                    "Current state: In lobby",       "Current state: Connecting to players"};
// Indexed by m_eLastError in the same way, up to kError_CreationFailed, so order and count must
// follow the error enumeration.
const char* const l_errorTexts[] = {
    "None",           "Mismatched Versions", "Access Denied",        "Lobby Full", "Lobby not found",
    "Steam Disabled", "API Inaccessible",    "Lobby creation failed"};

// The format is handed to snprintf as a variable with a single int, so it must hold exactly one
// %d.
struct StatLine {
  const char* pFormat;
  const char* pStat;
};
constexpr StatLine l_statLines[] = {{"Armageddons deployed: %d", "ARMAGEDDONS_DEPLOYED"},
                                    {"Sheep deployed: %d", "SHEEP_DEPLOYED"},
                                    {"Fire weapons deployed: %d", "FIRE_WEAPONS_DEPLOYED"},
                                    {"Ropes deployed: %d", "ROPES_DEPLOYED"},
                                    {"Water kills: %d", "WATER_KILLS"},
                                    {"Ranked standard wins: %d", "RANKED_STANDARD_WINS"},
                                    {"Ranked pro wins: %d", "RANKED_PRO_WINS"},
                                    {"Ranked crate wins: %d", "RANKED_CRATES_WINS"},
                                    {"Ranked fort wins: %d", "RANKED_FORT_WINS"}};

// The format takes a string and two ints in this order: rank title, games played, points.
struct RankLine {
  const char* pFormat;
  NetSteam::SchemeModeEnum mode;
};
constexpr RankLine l_rankLines[] = {{"Rank Standard (played/score): %s(%d/%d)", NetSteam::kScheme_Intermediate},
                                    {"Rank Pro (played/score): %s(%d/%d)", NetSteam::kScheme_Pro},
                                    {"Rank Rope (played/score): %s(%d/%d)", NetSteam::kScheme_Racing},
                                    {"Rank Forts (played/score): %s(%d/%d)", NetSteam::kScheme_Forts},
                                    {"Rank Crates (played/score): %s(%d/%d)", NetSteam::kScheme_Shopper},
                                    {"Rank BnG (played/score): %s(%d/%d)", NetSteam::kScheme_BnG}};

}  // namespace

// Formats one line into a local buffer and returns a copy. snprintf bounds each write, so a text
// too long for the buffer is cut, not overrun.
std::string NetSteam::GetInfoLine(uint32_t line) {
  char text[160];
  // A line number at or past kInfoLines matches no branch below, and this makes the result an
  // empty string.
  text[0] = 0;
  NetSteamImpl& s = *m_pImpl;
  switch (line) {
    case 0:
      if (!g_bSteamEnabled || !SteamUser()) {
        std::snprintf(text, sizeof text, "Steam Not Available");
      } else {
        // SteamUser() was tested just above, so it can be called here.
        const uint64_t id = SteamUser()->GetSteamID();
        if (SteamId::IsValid(id))
          std::snprintf(text, sizeof text, "UserID: 0x%.16" PRIx64, id);
        else
          std::snprintf(text, sizeof text, "Invalid user ID");
      }
      break;
    case 1:
      if (!g_bSteamEnabled)
        std::snprintf(text, sizeof text, "Steam disabled");
      else if (s.m_state == kState_InLobby || s.m_state == kState_Connecting)
        std::snprintf(text, sizeof text, "Lobby: 0x%.16" PRIx64, s.m_lobby);
      else if (s.m_state >= kState_Idle && s.m_state <= kState_WaitingToEnter)
        std::snprintf(text, sizeof text, "Not in lobby");
      else
        std::snprintf(text, sizeof text, "Error - unknown state!");
      break;
    case 2:
      // The range test guards the table: a state outside it gives the fallback text instead of a
      // read past the array.
      std::snprintf(text, sizeof text, "%s",
                    s.m_state >= 0 && s.m_state <= kState_Connecting ? l_stateTexts[s.m_state] : "Unknown state");
      break;
    // An error value outside the table leaves the part after the colon empty.
    case 3:
      // Read without clearing it.
      std::snprintf(text, sizeof text, "Last Error: %s",
                    m_eLastError >= 0 && m_eLastError <= kError_CreationFailed ? l_errorTexts[m_eLastError] : "");
      break;
    case 4:
      // The name of the networked match's current state ("Idle" until a
      // match starts).
      std::snprintf(text, sizeof text, "WiFiGame State: %s", g_Network->GetMatchStateName());
      break;
    default:
      if (line >= 5 && line < 14) {
        const StatLine& l = l_statLines[line - 5];
        std::snprintf(text, sizeof text, l.pFormat, (int)GetIntegerStat(l.pStat));
      } else if (line >= 14 && line < kInfoLines) {
        const RankLine& l = l_rankLines[line - 14];
        // Both names start as the standard pair, which stands if GetRankedStats leaves them
        // unwritten.
        SteamAchievements::StatNameEnum points = SteamAchievements::RANKED_POINTS_STANDARD;
        SteamAchievements::StatNameEnum games = SteamAchievements::RANKED_GAMES_PLAYED_STANDARD;
        SteamAchievements::GetRankedStats(l.mode, &points, &games);
        const int32_t p = GetIntegerStat(SteamAchievements::GetStatName(points));
        const int32_t g = GetIntegerStat(SteamAchievements::GetStatName(games));
        // GetRank takes points before games while the text shows games first: 10 games and 250
        // points end in "(10/250)".
        std::snprintf(text, sizeof text, l.pFormat, Rank::GetRank(p, g), (int)g, (int)p);
      }
      break;
  }
  return text;
}

// Creates the lines on demand and rewrites their text on each call while the overlay shows.
void NetSteam::UpdateInfoOverlay() {
  NetSteamImpl& s = *m_pImpl;
  if (!g_bShowSteamInfo) {
    // Clearing the pointers also makes the next showing build each line again, since creation
    // below depends on an empty pointer.
    for (auto& p : s.m_infoLines) p = nullptr;
    return;
  }
  const XVector3 centre = g_App->GetHudCentre();
  for (uint32_t i = 0; i < kInfoLines; ++i) {
    ZymPtr<IXResourceInstance>& p = s.m_infoLines[i];
    // Font, scale and position are set only at creation, so a line already made keeps its place if
    // the HUD centre changes while the overlay shows.
    if (!p) {
      p = HudText::CreateFont(kInfoScene, "NetSteam");
      XTextInstance* pText = HudText::AsText(p.Get());
      if (!pText) {
        // Dropping the resource lets the next call try again. Kept, it would count as created and
        // never be set up.
        p = nullptr;
        continue;
      }
      pText->SetJustification((TextJustificationEnum)kInfoJustification);
      pText->SetScale(XVector3{kInfoScale, kInfoScale, kInfoScale}, false);
      pText->SetPosition(XVector3{centre.x + kHudHalfWidth - kInfoEdge,
                                  centre.y + kHudHalfHeight - kInfoEdge - kInfoLineStep * (float)i, 0.0f},
                         false);
      pText->SetVisibility(true);
    }
    // The text is set outside the creation block so that the values stay current.
    if (XTextInstance* pText = HudText::AsText(p.Get())) pText->SetAsciiString(GetInfoLine(i).c_str());
  }
}
