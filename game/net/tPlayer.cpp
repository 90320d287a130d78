#include "net/tPlayer.h"

#include <new>

#include "net/ILobbyService.h"
#include "net/tRealm.h"

namespace net {

namespace {
tRealm l_playerRealm("net::tPlayer");
}  // namespace

tPlayer* tPlayer::Create() { return new (std::nothrow) tPlayer(); }

tPlayer::tPlayer() {
  SetStates(GetStates() | kFlag_Player);
  SetDebugName("player");
}

tPlayer::~tPlayer() { SetNext(nullptr); }

bool tPlayer::IsKindOf(eClassId id) const { return id == kClass_Player || tObject::IsKindOf(id); }

bool tPlayer::IsLocal() const { return m_id != kNoId && m_id == g_LobbyService->GetLocalPlayerID(); }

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

void tPlayer::Update_CleanUp() { EndCleanUp(); }

}  // namespace net
