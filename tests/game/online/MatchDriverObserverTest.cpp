// The observing match driver: each change between two looks is said once,
// in a fixed order, and nothing when nothing changed; the game ends once the
// checks asked for are traced and the match waits in a turn, or once the
// match is played out.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "match/WiFiGameMachine.h"
#include "online/MatchDriverObserver.h"

namespace {

using Sight = MatchDriverObserver::Sight;

// Builds a look from the fields that most rows need. The pop-up and the sign-in keep their
// defaults, no pop-up and not signed in, unless Alert or Signed changes them. The ready text has
// one number per member, as in "3 0" for two members.
Sight Seen(const char* pScreen, bool bInLobby, bool bOwner, uint32_t members, const char* pReady,
           const char* pOverlay) {
  Sight s;
  s.m_Screen = pScreen;
  s.m_bInLobby = bInLobby;
  s.m_bOwner = bOwner;
  s.m_uMembers = members;
  s.m_Ready = pReady;
  s.m_Overlay = pOverlay;
  return s;
}

// Works on its own copy and returns it, so calls can be nested around Seen within a table row.
Sight Alert(Sight s, const char* pKey) {
  s.m_Alert = pKey;
  return s;
}

Sight Signed(Sight s, bool bSignedIn) {
  s.m_bSignedIn = bSignedIn;
  return s;
}

// The rows fix the order as screen, lobby, member count and ready states, with the overlay after
// the ready states and the pop-up before the sign-in. Leaving the lobby is said as one line: the
// count falling from 2 to 0 and the ready states emptying add nothing. A pop-up that goes away is
// not said either.
TEST(MatchDriverObserverTest, EachChangeIsSaidOnceInItsOrder) {
  const struct {
    const char* m_pName;
    Sight m_Before;
    Sight m_After;
    const char* m_pSaid;
  } cases[] = {
      {"nothing changed", Seen("MultiPlayer", false, false, 0, "", "WiFiGame State: Idle"),
       Seen("MultiPlayer", false, false, 0, "", "WiFiGame State: Idle"), ""},
      {"the first look", Sight{}, Seen("AttractScreen", false, false, 0, "", "WiFiGame State: Idle"),
       "screen AttractScreen\noverlay WiFiGame State: Idle\n"},
      {"the owner enters its lobby", Seen("SteamMatchSetup", false, false, 0, "", ""),
       Seen("SteamMatchSetup", true, true, 1, "0", ""),
       "in the Steam lobby as its owner\nSteam lobby members 1\nSteam lobby ready states 0\n"},
      {"a member's screen, then its lobby", Seen("SteamMatchSetup", false, false, 0, "", ""),
       Seen("SteamLobbyScreen", true, false, 2, "", ""),
       "screen SteamLobbyScreen\nin the Steam lobby as its member\nSteam lobby members 2\n"},
      {"ready and the match's state", Seen("SteamLobbyScreen", true, true, 2, "3 0", "WiFiGame State: Idle"),
       Seen("SteamLobbyScreen", true, true, 2, "3 3", "WiFiGame State: Init_Gdata"),
       "Steam lobby ready states 3 3\noverlay WiFiGame State: Init_Gdata\n"},
      {"out of the lobby; an empty screen or overlay is not said", Seen("SteamLobbyScreen", true, true, 2, "3 3", "x"),
       Seen("", false, false, 0, "", ""), "out of the Steam lobby\n"},
      {"the connection lost: the pop-up and the sign-in's end",
       Signed(Seen("SteamLobbyScreen", true, true, 2, "0 0", ""), true),
       Signed(Alert(Seen("SteamMatchSetup", false, false, 0, "", ""), "Net.Err.Sleep"), false),
       "screen SteamMatchSetup\nout of the Steam lobby\nnetwork error pop-up Net.Err.Sleep\nnot signed in to the "
       "online "
       "service\n"},
      {"the pop-up answered, then signed in again",
       Alert(Seen("SteamMatchSetup", false, false, 0, "", ""), "Net.Err.Sleep"),
       Signed(Seen("SteamMatchSetup", false, false, 0, "", ""), true), "signed in to the online service\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchDriverObserver::Changes(c.m_Before, c.m_After), c.m_pSaid) << c.m_pName;
}

// With 1 check made and 1 asked for, Wait_Turn ends the game but Wait_Restore does not, as it is
// outside a turn; with 2 asked for, 1 check is too few. Asking for 0 switches the count off, so 5
// checks in a turn play on. The reset states end the game whatever the count, even with 0 of 3
// checks made.
TEST(MatchDriverObserverTest, TheGameEndsOnceTheChecksAreTracedInATurnOrAtTheMatchsEnd) {
  auto pMatch = std::make_unique<WiFiGame::Match>();
  WiFiGame::Match& m = *pMatch;
  const struct {
    uint32_t m_uChecks;
    WiFiGame::eState m_eState;
    uint32_t m_uAsked;
    bool m_bEnd;
  } cases[] = {
      {0, WiFiGame::kState_Idle, 1, false},       {1, WiFiGame::kState_Wait_Restore, 1, false},
      {1, WiFiGame::kState_Wait_Turn, 1, true},   {1, WiFiGame::kState_Exec_Tturn, 1, true},
      {1, WiFiGame::kState_Wait_Tturn, 2, false}, {5, WiFiGame::kState_Wait_Turn, 0, false},
      {5, WiFiGame::kState_Init_Reset, 0, true},  {0, WiFiGame::kState_Wait_Reset, 3, true},
  };
  // One match serves all the rows. Each row overwrites both fields it depends on, so the order of
  // the rows does not matter.
  for (const auto& c : cases) {
    m.m_checks = c.m_uChecks;
    m.m_state = c.m_eState;
    // WhyEnd returns the reason as text, and an empty text means play on. Only its presence is
    // checked, so the wording may change freely.
    EXPECT_EQ(!MatchDriverObserver::WhyEnd(m, c.m_uAsked).empty(), c.m_bEnd)
        << c.m_uChecks << " checks, state " << WiFiGame::GetStateName(c.m_eState) << ", " << c.m_uAsked << " asked";
  }
}

}  // namespace
