/*
 * Connects an online match to the network layer and to the game's own singletons. Messages,
 * members and teardown go to net::session and its companion services; game data, clocks, teams and
 * snapshots go to the objects that own them. Several queries can be made while those objects do
 * not exist and then answer 0, false, null or -1. Member listing and teardown have results the
 * caller must check, as both can be incomplete after one call.
 */
#include "online/WiFiGameSessionPort.h"

#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/ZymClock.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "flow/PauseUtil.h"
#include "net/ILobbyService.h"
#include "net/confab.h"
#include "net/despatch.h"
#include "net/hFinder.h"
#include "net/hSession.h"
#include "net/mailer.h"
#include "net/net.h"
#include "net/prober.h"
#include "net/tPlayer.h"
#include "net/tPlayerIter.h"
#include "online/SteamAchievements.h"
#include "online/WiFiError.h"
#include "online/WiFiThrottle.h"
#include "tasks/DataSnapshot.h"
#include "tasks/IGameFlow.h"
#include "tasks/TaskMan.h"
#include "turns/TeamLogic.h"

WiFiGameSessionPort& WiFiGameSessionPort::Instance() {
  static WiFiGameSessionPort s_port;
  return s_port;
}

bool WiFiGameSessionPort::IsOnline() { return net::IsInfra() || net::IsAdhoc(); }

void WiFiGameSessionPort::Send(const net::hMessage& message) {
  // An invalid message is dropped without any sign to the caller.
  if (message.IsValid()) net::session.SendMessage(message);
}

net::hMessage WiFiGameSessionPort::Recv(uint8_t low, uint8_t high) { return net::session.RecvMessage(low, high); }

// Returns the full number of members even when it exceeds capacity: with three members and room
// for two, two are written and 3 is returned. The caller must limit its reads to capacity.
uint32_t WiFiGameSessionPort::GetMembers(uint64_t* pIds, bool* pLocal, uint32_t capacity) {
  uint32_t n = 0;
  if (!net::IsInfra()) {
    // The ad-hoc membership's four connections; the first is this machine.
    for (int i = 0; i < 4; ++i) {
      const uint64_t id = net::confab::GetConnectionId(i);
      // Empty connections are skipped and the output stays packed, so connections 0 and 2 become
      // entries 0 and 1.
      if (id == 0) continue;
      if (n < capacity) {
        pIds[n] = id;
        // Tests the connection number, not the output position: if connection 0 is empty, the
        // first entry written is a remote machine.
        pLocal[n] = i == 0;
      }
      ++n;
    }
    return n;
  }
  net::tPlayerIter it;
  for (it.Init(net::session); !it.Null(); it.Next()) {
    if (n < capacity) {
      pIds[n] = it.Player()->GetId();
      pLocal[n] = it.Player()->IsLocal();
    }
    ++n;
  }
  return n;
}

uint64_t WiFiGameSessionPort::GetStarterId() {
  const uint64_t owner = g_LobbyService->GetLobbyOwnerID();
  // The lobby's own marker for no owner is turned into 0, so callers have one value to test for.
  return owner == ILobbyService::kNoId ? 0 : owner;
}

bool WiFiGameSessionPort::IsSessionHost() { return net::session.IsLocal(); }

void WiFiGameSessionPort::EnterSessionPlay() { net::session.EnterPlay(); }

void WiFiGameSessionPort::SetPauseMode(uint32_t mode) {
  // Mode 0 pauses objects only; any other value pauses the whole game.
  PauseUtil::SetMode(mode == 0 ? PauseUtil::kMode_Objects : PauseUtil::kMode_Whole);
}

// Asks the session to stop and finishes it only once it is no longer busy. A false result means it
// is still closing, and the caller has to call again until it gets true.
bool WiFiGameSessionPort::EndSession(bool bAll) {
  net::session.Kill();
  const bool bDone = !net::session.IsBusy();
  if (bDone) net::session.Done();
  // Does not wait for the session: this part runs on each call made with bAll, whatever the
  // result.
  if (bAll) {
    net::finder.Kill();
    net::finder.Done();
    net::prober::Done();
    net::confab::Done();
    net::mailer::Done();
    net::despatch::Done();
  }
  return bDone;
}

uint32_t WiFiGameSessionPort::GetSystemTime() { return ZymGetSystemTime(); }

uint32_t WiFiGameSessionPort::GetGameClock() {
  return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0;
}

void WiFiGameSessionPort::SetGameClock(uint32_t time) {
  // The game clock only: the step clock keeps counting steps.
  WiFiThrottle::SetTime(time);
}

uint32_t WiFiGameSessionPort::SaveGameData(uint8_t* pBuffer, uint32_t capacity) {
  CommonGameData* p = CommonGameData::c_pTheInstance;
  return p ? p->Save(pBuffer, capacity) : 0;
}

bool WiFiGameSessionPort::LoadGameData(const uint8_t* pBytes, uint32_t size) {
  CommonGameData* p = CommonGameData::c_pTheInstance;
  // Only a negative result from Load is a failure; 0 counts as success.
  return p && p->Load(pBytes, size) >= 0;
}

uint32_t WiFiGameSessionPort::GetGameSlotCount() {
  return CommonGameData::c_pTheInstance ? CommonGameData::GetGameSlotCount() : 0;
}

TeamData* WiFiGameSessionPort::GetGameSlotTeam(uint32_t slot) {
  // Slots count from 0, so a slot equal to the count is already out of range and gives null.
  if (!CommonGameData::c_pTheInstance || slot >= CommonGameData::GetGameSlotCount()) return nullptr;
  return CommonGameData::GetGameSlotTeam(slot);
}

void WiFiGameSessionPort::ClearGameTeams() {
  if (CommonGameData* p = CommonGameData::c_pTheInstance) p->ClearGameTeams();
}

bool WiFiGameSessionPort::AppendGameSlot(TeamData* pTeam, uint32_t control, uint64_t id) {
  // The slot's title is the team's own name; a team without one is named
  // by its peer's identifier.
  XString title;
  if (pTeam && pTeam->GetTitle() && !pTeam->GetTitle()->GetName().IsEmpty()) {
    title = pTeam->GetTitle()->GetName();
  } else {
    char text[24];
    // Pads to 16 hex digits, so id 42 becomes "000000000000002a". With the terminator that is 17
    // bytes of the 24.
    snprintf(text, sizeof text, "%016llx", (unsigned long long)id);
    title = text;
  }
  CommonGameData* p = CommonGameData::c_pTheInstance;
  return p && p->AppendGameSlot(pTeam, control, title);
}

int32_t WiFiGameSessionPort::GetCurrentPlayerID() {
  return TeamLogic::c_pTheInstance ? TeamLogic::c_pTheInstance->GetCurrentPlayerID() : -1;
}

uint32_t WiFiGameSessionPort::GetTotalEnemyStrength(int32_t team) {
  // The sign is tested before the cast; -1, which GetCurrentPlayerID returns without team logic,
  // would otherwise become 4294967295.
  return TeamLogic::c_pTheInstance && team >= 0 ? TeamLogic::c_pTheInstance->GetTotalEnemyStrength((uint32_t)team) : 0;
}

void WiFiGameSessionPort::LoadGame() { g_Flow->ChangeStateRequest(GameFlow::kRequest_LoadGame); }

void WiFiGameSessionPort::TakeSnapshot(DataSnapshot& snapshot) {
  // The kind flag must be the same as in RestoreSnapshot, so that what is restored is what was
  // taken. The checksum flag matters only when taking.
  snapshot.Snapshot(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 1);
}

void WiFiGameSessionPort::RestoreSnapshot(DataSnapshot& snapshot, uint32_t tag) {
  snapshot.Restore(DataSnapshot::kFlagKind2, tag);
}

void WiFiGameSessionPort::ShowError(const char* pText) {
  g_Global_LogContext.Error().PrintF("WiFiGame: the match ended: %s\n", pText);
  // The network error sequence tears the layer down, takes the player back
  // to the front end and shows the text.
  WiFiError::SetError(pText);
}

void WiFiGameSessionPort::MatchEnded() {
  const int32_t winner = TeamLogic::c_pTheInstance ? TeamLogic::c_pTheInstance->m_iWinner : -1;
  // No team logic, no winner and a winner beyond the slots all end up here as a draw. The sign
  // test comes first, so the casts below see no negative number.
  if (winner < 0 || (uint32_t)winner >= CommonGameData::GetGameSlotCount()) {
    // A draw: the game counts, nobody takes the pot.
    SteamAchievements::MatchWon(kNoWinner, false);
    return;
  }
  // Whether the win belongs to this machine is decided by the winning slot's control, not by whose
  // turn it was.
  SteamAchievements::MatchWon((uint32_t)winner, CommonGameData::GetGameSlotControl((uint32_t)winner) == kLocalControl);
}
