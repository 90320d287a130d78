// INetwork: what areas below the network layer and the online front end
// ask of them: the Steam client library, the network layer's steps and
// shut-down, the networked match (its state, its reset, the pads it relays),
// the online utilities, error pop-ups, social operations and lobby screen
// that are pumped every step or frame, and the Steam statistics,
// achievements, leaderboards, sign-in and clock; and for the front-end
// manager the online chat manager and the local gamer's event inbox.
//
// Reached through g_Network; each method says what a caller gets while the
// network area is not registered: the game then runs without Steam and
// without networked matches.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class TaskObject;
struct VPadStatus;

class INetwork {
 public:
  // NetSteam::Tick with the engine's millisecond clock, NetSteam::ShutDown.
  // Unregistered: nothing.
  virtual void NetSteamTick(uint32_t ms) = 0;
  virtual void NetSteamShutDown() = 0;
  // NetSteam::GetGameStyle. Unregistered: 0.
  virtual uint32_t GetSteamGameStyle() = 0;
  // NetSteam::HasAcceptedInvitation: the program was started by a Steam
  // invitation (the loading screens' delay, the attract screen).
  // Unregistered: none.
  virtual bool HasAcceptedInvitation() = 0;

  // ---- Network layer -----------------------------------------------------
  // net::Update. Unregistered: nothing.
  virtual void NetUpdate() = 0;
  // net::Shutdown. Unregistered: nothing.
  virtual void NetShutdown() = 0;
  // Kills the net::matron task. Unregistered: nothing.
  virtual void KillNetMatron() = 0;
  // Whether the network layer's match maker reports itself dead.
  // Unregistered: dead at once.
  virtual bool IsNetMatronDead() = 0;

  // ---- Networked match ---------------------------------------------------
  // WiFiGame::Update, every logic step and every frame. Unregistered: nothing.
  virtual void UpdateMatch() = 0;
  // WiFiGame::IsActive and IsInPlay. Unregistered: no networked match.
  virtual bool IsMatchActive() = 0;
  virtual bool IsMatchInPlay() = 0;
  // WiFiGame::GetCurrentStateName: the name of the networked match's state,
  // for the Steam service's information lines. Unregistered: "Idle".
  virtual const char* GetMatchStateName() = 0;
  // WiFiGame::Reset in the given way. Unregistered: nothing.
  virtual void ResetMatch(uint32_t how) = 0;
  // WiFiGame::LeaveRound and LeavePlay: this machine leaves the round that
  // just ended, and the networked match's play once the match is over.
  // Unregistered: nothing, there is no match.
  virtual void LeaveRound() = 0;
  virtual void LeavePlay() = 0;
  // WiFiGame::TeamDown: the team of the input player id is beaten. The
  // networked match does nothing with it, registered or not.
  virtual void ReportTeamDown(uint32_t playerId) = 0;
  // net::IsInfra: the network runs over the Steam service. Unregistered:
  // false.
  virtual bool IsInfra() = 0;
  // WiFiGame::SetInput and GetInput; GetInput is false when no status has
  // come for this step. Unregistered: nothing sent, nothing received.
  virtual void SetMatchInput(const VPadStatus* pStatus) = 0;
  virtual bool GetMatchInput(VPadStatus* pStatus) = 0;

  // ---- Online front end --------------------------------------------------
  // WiFiUtils::Update, WiFiError::Update (every frame),
  // UserProfileUtils::Update and SteamLobbyScreen::Pump(nullptr) (every
  // logic step). Unregistered: nothing.
  virtual void UpdateOnlineUtils() = 0;
  virtual void UpdateErrorPopUps() = 0;
  virtual void UpdateSocialOperations() = 0;
  virtual void PumpLobbyScreen() = 0;
  // Whether the online menus' utilities are busy. Unregistered: not busy.
  virtual bool IsOnlineUtilsBusy() = 0;

  // ---- Statistics and Steam user -----------------------------------------
  // SteamLeaderboards::RetrieveLeaderboardData. Unregistered: nothing.
  virtual void RetrieveLeaderboardData() = 0;
  // Uploads a golf challenge score. Unregistered: nothing is uploaded.
  virtual void UploadRuvaLeaderboardScore(uint32_t board, uint32_t course, uint32_t score) = 0;
  // Awards an achievement. Unregistered: nothing is awarded.
  virtual void AwardAchievement(uint32_t achievement) = 0;
  // WiFiGame::ApplyAward: a match award held by a team, for the online
  // statistics board. The networked match posts no award, registered or
  // not.
  virtual void ApplyAward(uint32_t team, uint32_t board) = 0;
  // SteamAchievements::WeaponFired: a local team fired the weapon id.
  // Unregistered: nothing is counted.
  virtual void ReportWeaponFired(uint32_t weapon) = 0;
  // SteamAchievements::WaterKill: an enemy creature drowned in a turn of a
  // team played here. Unregistered: nothing is counted.
  virtual void ReportWaterKill() = 0;
  // SteamAchievements::GetStat: the Steam statistic of the index.
  // Unregistered: 0.
  virtual int32_t GetPlatformStat(uint32_t index) = 0;
  // SteamAchievements::BeginGame: a game begins. Unregistered: nothing is
  // counted.
  virtual void BeginGame() = 0;
  // WiFiGame::EnterTurn: the networked match enters the turn.
  // Unregistered: nothing, there is no match.
  virtual void EnterTurn() = 0;
  // WiFiGame::LeaveTurn: the networked match leaves the turn.
  // Unregistered: nothing, there is no match.
  virtual void LeaveTurn() = 0;
  // WiFiGame::TeamOkay: the peer playing the team is still present.
  // Unregistered: true, every team is played here.
  virtual bool IsTeamPresent(uint32_t team) = 0;
  // WiFiGame::EnterLock and LeaveLock: a front-end condition holds the
  // match's host check and stall display off. Unregistered: nothing.
  virtual void EnterMatchLock() = 0;
  virtual void LeaveMatchLock() = 0;
  // A new chat manager, not initialised, with one reference for the caller.
  // Unregistered: null, no chat.
  virtual TaskObject* CreateChatManager() = 0;
  // The local gamer's event inbox: its revision, and whether any event is
  // unread. Unregistered: revision 0 and nothing unread.
  virtual uint32_t GetInboxRevision() = 0;
  virtual bool HasUnreadInboxEvents() = 0;

 protected:
  ~INetwork() = default;
};

extern GameInterfaceSlot<INetwork> g_Network;
