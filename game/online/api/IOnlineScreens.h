// IOnlineScreens: what the golf front end's screens ask of the online front
// end above them: its screens they push (the leaderboards, the online
// entry, the connection choice, the war-zone match set-up, the multiplayer
// menu that joins a lobby, the game lobby and the board snapshot list), the
// lobby screen's presence and its notice of a changed scheme, the Steam
// leaderboards and survival statistics, and the downloads and statistics
// the profile screens fetch for a gamer.
//
// Reached through g_OnlineScreens; each method says what a caller gets
// while nothing is registered: no online front end, so nothing is pushed,
// started or offered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IOnlineScreens {
 public:
  // ---- Screens pushed ------------------------------------------------------
  // The leaderboards (the foyer), the online entry for a quick or custom
  // match (the older multiplayer menu once signed in), the connection
  // choice that leads to the online hub, the war-zone menu's live match,
  // the multiplayer menu that joins the pending lobby and the game lobby.
  // Unregistered: nothing is pushed.
  virtual void PushLeaderboardsScreen() = 0;
  virtual void PushOnlineEntryScreen() = 0;
  virtual void PushConnectionChoiceScreen() = 0;
  virtual void PushWarZoneMatchSetUp() = 0;
  virtual void PushPCMultiPlayerScreen() = 0;
  virtual void PushSteamLobbyScreen() = 0;
  // The game lobby's screen exists. Unregistered: no.
  virtual bool SteamLobbyScreenExists() = 0;
  // SteamLobbyScreen::OnChangedScheme: the lobby's players are sent the
  // new set-up. Unregistered: nothing is sent.
  virtual void LobbySchemeChanged() = 0;

  // ---- Steam statistics ----------------------------------------------------
  // Submits the leaderboard data (the older main menu). Unregistered:
  // nothing is submitted.
  virtual void SubmitLeaderboardData() = 0;
  // The survival high score of the theme offered to its Steam statistic
  // (kept when higher; nothing when the data files were found modified).
  // Unregistered: nothing is offered.
  virtual void OfferSurvivalHighScore(uint32_t theme, uint32_t score) = 0;

  // ---- A gamer's boards ----------------------------------------------------
  // The four board snapshot downloads ("public:\scoreboard0.dat" to 3) of
  // the gamer, busy while any runs, then the snapshot list on them. A
  // gamer is the number a profile view holds, or the local gamer's id.
  // Unregistered: none started, not busy, nothing pushed.
  virtual bool StartBoardSnapshotDownloads(uint64_t gamer) = 0;
  virtual bool AreBoardSnapshotDownloadsBusy() = 0;
  virtual void PushBoardSnapshotScreen() = 0;
  // The statistics viewer on the all-gamers board for the gamer's summary;
  // true when it started. A gamer is the number a profile view holds, or
  // the local gamer's id. Unregistered: not started.
  virtual bool StartStatsSummary(uint64_t gamer) = 0;

 protected:
  ~IOnlineScreens() = default;
};

extern GameInterfaceSlot<IOnlineScreens> g_OnlineScreens;
