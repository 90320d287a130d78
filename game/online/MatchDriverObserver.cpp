/*
 * Turns the state of the running game into lines on the standard output and a reason to stop. Look
 * is the entry: it checks the time limit, takes a sight with See, has Changes compare it with the
 * last one, prints the difference, answers a new network error pop-up and then asks WhyEnd. The
 * last sight and the answered flag are carried from look to look, so one object must serve the
 * whole run.
 */
#include "online/MatchDriverObserver.h"

#include <cstdio>

#include "core/GameOptionFlags.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenStack.h"
#include "match/MatchDriverFile.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "online/MatchDriverMenuWalk.h"
#include "online/SteamLobbyScreen.h"
#include "steam/ISteamUser.h"
#include "steam/SteamApi.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {
// The overlay's line with the networked match's state.
constexpr uint32_t kStateLine = 4;
}  // namespace

// The row bound keeps the loop inside m_Rows even if the player count is larger. No players give
// an empty text, which Changes passes over.
std::string MatchDriverObserver::ReadyStates() {
  const SteamLobbyScreen::Module& lobby = SteamLobbyScreen::State();
  std::string text;
  for (uint32_t i = 0; i < lobby.m_uPlayerCount && i < SteamLobbyScreen::kNumRows; ++i) {
    if (!text.empty()) text += ' ';
    text += std::to_string(lobby.m_Rows[i].m_uReady);
  }
  return text;
}

MatchDriverObserver::Sight MatchDriverObserver::See() {
  Sight sight;
  // A std::string can't be built from null, so without a top screen the name stays empty.
  if (const char* pName = FrontEndService::Instance().GetTopScreenName()) sight.m_Screen = pName;
  NetSteam* pSteam = NetSteam::PeekInstance();
  if (pSteam && pSteam->IsInLobby()) {
    sight.m_bInLobby = true;
    sight.m_bOwner = pSteam->IsThisMyLobby();
    sight.m_uMembers = pSteam->GetLobbyMemberCount();
    sight.m_Ready = ReadyStates();
  }
  // Only what the overlay shows: its line exists while "/SHOWSTEAMINFO" is
  // on and the Steam service draws it.
  if (pSteam && g_bShowSteamInfo && pSteam->GetImpl() && pSteam->GetImpl()->m_infoLines[kStateLine])
    sight.m_Overlay = pSteam->GetInfoLine(kStateLine);
  // The key is kept only while the error sequence runs and its alert is on the stack; m_Alert is
  // empty once either ends.
  if (WiFiError::IsBusy() && GenericScreen::IsInStack(WiFiError::kAlert)) sight.m_Alert = WiFiError::GetError();
  sight.m_bSignedIn = g_bSteamEnabled && SteamUser() && SteamUser()->BLoggedOn();
  return sight;
}

// Entering a lobby of two as its owner, with rows 0 and 3, gives three lines: the entry as owner,
// members 2, ready states 0 3.
std::string MatchDriverObserver::Changes(const Sight& before, const Sight& after) {
  std::string text;
  if (after.m_Screen != before.m_Screen && !after.m_Screen.empty()) text += "screen " + after.m_Screen + "\n";
  if (after.m_bInLobby != before.m_bInLobby)
    text += after.m_bInLobby ? std::string("in the Steam lobby as its ") + (after.m_bOwner ? "owner" : "member") + "\n"
                             : "out of the Steam lobby\n";
  // Outside the lobby a sight holds the default count of 0, so without the lobby test leaving
  // would also report 0 members.
  if (after.m_bInLobby && after.m_uMembers != before.m_uMembers)
    text += "Steam lobby members " + std::to_string(after.m_uMembers) + "\n";
  if (after.m_bInLobby && after.m_Ready != before.m_Ready && !after.m_Ready.empty())
    text += "Steam lobby ready states " + after.m_Ready + "\n";
  if (after.m_Overlay != before.m_Overlay && !after.m_Overlay.empty()) text += "overlay " + after.m_Overlay + "\n";
  if (after.m_Alert != before.m_Alert && !after.m_Alert.empty()) text += "network error pop-up " + after.m_Alert + "\n";
  if (after.m_bSignedIn != before.m_bSignedIn)
    text += after.m_bSignedIn ? "signed in to the online service\n" : "not signed in to the online service\n";
  return text;
}

std::string MatchDriverObserver::WhyEnd(const WiFiGame::Match& m, uint32_t checks) {
  if (m.m_state == WiFiGame::kState_Init_Reset || m.m_state == WiFiGame::kState_Wait_Reset)
    return "the match has been played to its end";
  // The range test relies on the order of the state enum. With checks at 3, a match at 2 goes on;
  // a count of 0 turns this ending off.
  if (checks != 0 && m.m_checks >= checks && m.m_state >= WiFiGame::kState_Wait_Turn &&
      m.m_state <= WiFiGame::kState_Wait_Tturn)
    return "every check asked for is traced";
  return "";
}

std::string MatchDriverObserver::Look(const MatchDriverFile& file, uint32_t now) {
  if (m_uStarted == 0) m_uStarted = now == 0 ? 1 : now;
  // With a limit of 100, a difference of 1600 still goes on and 1601 gives up.
  if (now - m_uStarted > file.GetLimit() * 16u) return "gave up: the step limit has passed";
  const Sight sight = See();
  const std::string said = Changes(m_last, sight);
  // A pop-up is answered once, as it comes up.
  const bool bNewAlert = !sight.m_Alert.empty() && m_last.m_Alert.empty();
  // Replaced only after both comparisons above have used the old sight.
  m_last = sight;
  // Each line on its own, as the driver says everything.
  for (size_t at = 0; at < said.size();) {
    // Changes ends each line with a newline, so find succeeds; a missing one would wrap the
    // position back to 0 and loop forever.
    const size_t end = said.find('\n', at);
    std::printf("MatchDriver: %s\n", said.substr(at, end - at).c_str());
    at = end + 1;
  }
  if (!said.empty()) std::fflush(stdout);
  if (bNewAlert && MatchDriverMenuWalk::AnswerAlert(0)) {
    m_bAnswered = true;
    std::printf("MatchDriver: answered the network error pop-up: %s\n", sight.m_Alert.c_str());
    std::fflush(stdout);
  }
  // The error has taken the game back to the menus.
  if (m_bAnswered && !WiFiError::IsBusy()) {
    if (!file.SignsInAgain()) return "the connection was lost and the game is back at the menus";
    // Until the sign-in returns, the empty answer below also keeps WhyEnd from ending the game.
    if (sight.m_bSignedIn) return "the connection was lost; the game is back at the menus and signed in again";
    return "";
  }
  return WhyEnd(WiFiGame::Current(), file.GetChecks());
}
