// LobbyHandshake: the hand-shake the session lobbies speak over the current
// network session, written once for the three lobby screens (the open,
// player-match and ranked lobbies), which differ in a few points chosen by
// the screen's column. It keeps the table of up to four player slots in
// step with the session's players, the lobby token by which the host
// recognises ready requests made against an older state of the lobby, the
// ready request with its acceptance, refusal and withdrawal, the start once
// every player is ready, and leaving.
//
// Each lobby screen class owns one object of this class at file level, so
// the lobby state outlives re-creation of the screen object; the class's
// ScreenStackPush resets it.
//
// Every message is judged by the member the session recorded as its sender,
// never by an identifier inside it: 130, 131, 133, 134 and 158 act only from
// the session's host; 129, 132, 161 and 162 act only when their id is the
// sender. The own token rises only from the host's 162, and the host never
// takes a token from others.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "match/LobbySlot.h"

// The fort flag: set when the online game type choice
// (WiFiGameTypeSelectScreen) picks fort, cleared whenever that choice opens;
// the lobbies balance the players between two sides while it is set.
extern int32_t g_WifiFortsMode;

class GamePad;
class TeamData;
namespace net {
class hMessage;
}

class LobbyHandshake {
 public:
  // Which lobby the hand-shake runs for.
  enum eColumn : uint32_t { kColumn_Open = 0, kColumn_Player = 1, kColumn_Ranked = 2 };

  static constexpr uint32_t kSlots = 4;
  static constexpr uint32_t kMaxTeams = 16;
  static constexpr uint32_t kNoTime = ~0u;
  static constexpr uint64_t kNoId = ~0ull;
  static constexpr uint32_t kReadyWaitMs = 20000;
  static constexpr uint32_t kReadyResendMs = 500;
  static constexpr uint32_t kFirstRequestMs = 1500;
  static constexpr uint32_t kOpenBroadcastMs = 500;
  static constexpr uint32_t kBroadcastMs = 100;
  static constexpr const char* kAlert = "wfls";
  static constexpr const char* kTooFew = "tfa";

  // What the hand-shake needs of its screen.
  class Screen {
   public:
    virtual ~Screen() = default;
    // Rebuilds the screen's rows from the table.
    virtual void Repopulate() = 0;
    // Keeps the selected row only when it is below count, else row 0.
    virtual void KeepSelection(uint32_t count) { (void)count; }
    // The screen's pad: the buttons released in this update.
    virtual GamePad& LobbyPad() = 0;
  };

  using Step = void (LobbyHandshake::*)(Screen&);

  // What the screen's logic update does after the hand-shake's part.
  enum eUpdate { kUpdate_Base, kUpdate_Stop };

  explicit LobbyHandshake(eColumn column) : m_column(column) {}

  eColumn GetColumn() const { return m_column; }

  // ---- Push and update -------------------------------------------------------
  // The lobby's reset before its screen goes on the stack.
  void ResetForPush();
  // The hand-shake's share of the screen's logic update: the error path,
  // the pump, the current step, the too-few-alliances notice. kUpdate_Stop
  // when the base update must not run (the error path, or the step popped
  // the screen: the screen is gone).
  eUpdate LogicUpdate(Screen& screen);
  // Keeps the table and processes messages.
  void Pump(Screen* pScreen);
  // Builds and sends one lobby message (129 in the player-match lobby,
  // 158, 161 and 162); any other type sends nothing.
  void SendMessage(uint8_t type);
  void UpdateAllianceCount();
  // Starts the match when due; whether it is to start.
  bool IsTimeToPlay(Screen& screen);
  // The lobby window's Circle.
  void OnCancel();
  // The local slot changes sides (2 to 1, anything else to 2) and tells
  // the others.
  void ToggleAffiliation(Screen& screen);
  // The host asks to remove a player (player-match lobby).
  void StartKick(uint64_t id, const XString& name);
  // Stores the revision and repopulates unless the lobby is being left.
  void Refresh(Screen& screen);

  // ---- Messages (one each, already taken from the session) -------------------
  // 158 to 162, and 129 to 134: bHost says whether this machine hosts,
  // host is the session host's id. True when the table changed.
  bool TakeTeamMessage(net::hMessage& message, bool bHost, uint64_t host);
  bool TakeReadyMessage(net::hMessage& message, bool bHost, uint64_t host);

  // ---- The local team ----------------------------------------------------------
  // The current profile's teams into m_teams and m_names.
  void ListProfileTeams();
  // The game set-up's teams cleared and a copy of the local team appended
  // as game slot 0: the first team whose title begins with the team name,
  // else the first team.
  void MakeLocalTeam();
  // The local team copy takes the local slot's alliance, team size and,
  // where the column says, its side.
  void ApplyLocalSlot();

  // ---- Queries -------------------------------------------------------------------
  LobbySlot* FindSlot(uint64_t id);
  LobbySlot* LocalSlot() { return FindSlot(m_local_pid); }
  bool AllReady() const;
  bool IsHost() const;
  // The session host's id (0 when none is known).
  static uint64_t HostId();
  static uint32_t CurrentRevision();
  // The alliance a newcomer takes beside count players whose alliances
  // allianceOf(i) gives: in fort mode 1 when more hold an even alliance
  // than an odd one, else 0; otherwise the lowest free index (3 at most).
  template <class AllianceOf>
  static uint32_t ChooseAlliance(uint32_t count, AllianceOf allianceOf, bool bForts) {
    if (bForts) {
      uint32_t even = 0, odd = 0;
      for (uint32_t i = 0; i < count; ++i) (allianceOf(i) % 2 == 0 ? even : odd) += 1;
      return even > odd ? 1u : 0u;
    }
    uint32_t used = 0;
    for (uint32_t i = 0; i < count; ++i)
      if (allianceOf(i) < 4) used |= 1u << allianceOf(i);
    uint32_t alliance = 0;
    while (alliance < 3 && (used & (1u << alliance)) != 0) ++alliance;
    return alliance;
  }
  // The number of distinct alliance indices 0 to 3 among count players.
  template <class AllianceOf>
  static uint32_t CountAlliances(uint32_t count, AllianceOf allianceOf) {
    uint32_t used = 0;
    for (uint32_t i = 0; i < count; ++i)
      if (allianceOf(i) < 4) used |= 1u << allianceOf(i);
    return (used & 1u) + ((used >> 1) & 1u) + ((used >> 2) & 1u) + ((used >> 3) & 1u);
  }
  // The rating a player reports from its permanent all-gamers points: the
  // points over ten, at least 1 and at most 1000000.
  static uint64_t RatingOfPoints(int64_t points);
  // The war game types (3 and 4, or forced).
  static bool IsWarGameType();

  // ---- Steps -----------------------------------------------------------------------
  void Update_Idle(Screen& screen);
  void Update_Wait_Ready_1(Screen& screen);
  void Update_Wait_Ready_2(Screen& screen);
  void Update_Wait_Ready_3(Screen& screen);
  void Update_Wait_Ready_4(Screen& screen);
  void Update_Wait_Cancel_1(Screen& screen);
  void Update_Wait_Cancel_2(Screen& screen);
  void Update_Wait_Kick_1(Screen& screen);
  void Update_Wait_Kick_2(Screen& screen);

  // ---- The lobby state ----------------------------------------------------------------
  LobbySlot m_player_array[kSlots];
  uint32_t m_player_count = 0;
  uint64_t m_local_pid = 0;
  uint32_t m_token = 0;
  bool m_play = false;
  Step m_update = nullptr;
  uint32_t m_ready_hack = kNoTime;
  uint32_t m_ping_send = 0;
  uint32_t m_alliance_count = 0;
  bool m_bTFAOpen = false;
  bool m_bTFAShown = false;
  uint32_t m_revision = 0;
  bool m_error = false;
  bool front_end_hack_the_umpteenth = false;
  XString m_sTeamName;
  ZymPtr<TeamData> m_teams[kMaxTeams];
  XString m_names[kMaxTeams];
  uint32_t m_names_count = 0;
  uint32_t m_ping_send_ready_flag = 0;
  uint64_t m_kick_pid = 0;
  bool m_self = false;
  // The local team copy handed to the game set-up.
  ZymPtr<TeamData> m_localTeam;
  // A step popped the screen in this update.
  bool m_popped = false;
  // Session players beyond the table were met (logged once).
  bool m_bOverflowLogged = false;

 private:
  // Logs a message refused for its sender or a field no honest sender
  // writes; false.
  static bool Refuse(const net::hMessage& message, const char* pWhy);
  bool ConnectionCheck();
  void ShowAlert(const char* pText, bool bYesNo);
  void SendReply(uint8_t type, uint64_t id, bool bToken);
  void AddSlot(uint64_t id, const XString& name, bool bLocal, bool bInfra, bool bHost, bool bSeen[kSlots]);
  uint32_t BroadcastPeriod() const { return m_column == kColumn_Open ? kOpenBroadcastMs : kBroadcastMs; }
  void BackToIdleAfterWait();

  eColumn m_column;
};
