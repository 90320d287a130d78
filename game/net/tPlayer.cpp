/*
 * Runs a player through its life as a task: closed, waiting for an identifier, open, then cleaned
 * up. Update calls the step held in m_step, and a step names its successor. Players are chained
 * through SetNext, where a link owns a reference, as the player does on its gamer.
 */
#include "net/tPlayer.h"

#include <new>

#include "net/tClan.h"
#include "net/tClanList.h"
#include "net/tGamer.h"
#include "net/tRealm.h"
#include "steamservice/api/ILobbyService.h"

namespace net {

namespace {
tRealm l_playerRealm("net::tPlayer");
}  // namespace

tPlayer* tPlayer::Create() { return new (std::nothrow) tPlayer(nullptr); }

tPlayer* tPlayer::Create(tGamer* pGamer) { return new (std::nothrow) tPlayer(pGamer); }

tPlayer::tPlayer(tGamer* pGamer) : m_pGamer(pGamer) {
  SetStates(GetStates() | kFlag_Player | (pGamer ? kFlag_ForGamer : 0));
  SetDebugName("player");
  if (!m_pGamer) return;
  m_pGamer->IncRef();
  if (const tClanList* pClans = m_pGamer->GetClanList())
    if (const tClan* pClan = pClans->FindMemberClan(m_pGamer->GetName())) m_clanId = pClan->GetId();
  if (m_pGamer->IsLocal()) m_id = g_LobbyService->GetLocalPlayerID();
}

tPlayer::~tPlayer() {
  SetNext(nullptr);
  if (m_pGamer) m_pGamer->DecRef();
}

bool tPlayer::IsKindOf(eClassId id) const { return id == kClass_Player || tObject::IsKindOf(id); }

bool tPlayer::IsLocal() const { return m_id != kNoId && m_id == g_LobbyService->GetLocalPlayerID(); }

// The new player is referenced before the old one is released, because the old one may hold the
// last other reference to it and its destructor drops that link.
void tPlayer::SetNext(tPlayer* pNext) {
  if (pNext) pNext->IncRef();
  tPlayer* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

void tPlayer::Update() { (this->*m_step)(); }

void tPlayer::BeginCleanUp(int32_t code) {
  if (IsInState(kState_Closed) || IsInState(kState_CleanUp)) return;
  if (BeginCleanUpCommon(l_playerRealm, code)) m_step = &tPlayer::Update_CleanUp;
}

void tPlayer::EndCleanUp() {
  EndCleanUpCommon(l_playerRealm);
  m_step = &tPlayer::Update_Closed;
}

void tPlayer::Update_Closed() {
  // A kill request while closed marks the player dead directly, without passing through the
  // clean-up.
  if (IsInState(kState_KillRequest)) {
    SetLowStates(kState_Closed | kState_Dead);
    return;
  }
  if (IsInState(kState_Opening)) m_step = &tPlayer::Update_Iwait_Id;
}

void tPlayer::Update_Iwait_Id() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (m_id == kNoId) return;
  SetLowStates(kState_Open);
  m_step = &tPlayer::Update_Open;
}

void tPlayer::Update_Open() {
  if (IsInState(kState_KillRequest)) BeginCleanUp(kResult_Success);
}

// Only another user's gamer is ended with its player; the local one stays, as the session can use
// it again. Calling the next step directly saves a frame when there is nothing to wait for.
void tPlayer::Update_CleanUp() {
  if (m_pGamer && !m_pGamer->IsLocal()) m_pGamer->Kill();
  m_step = &tPlayer::Update_CleanUp_Gamer;
  Update_CleanUp_Gamer();
}

void tPlayer::Update_CleanUp_Gamer() {
  if (m_pGamer && !m_pGamer->IsLocal() && !m_pGamer->IsInState(kState_Closed)) return;
  if (m_pGamer) m_pGamer->CleanMinvites();
  EndCleanUp();
}

}  // namespace net
