/*
 * Runs a match search or announcement as a chain of steps: Discover and Publish pick the first
 * one, and an update runs the step m_step points to, which stays in place or names the next. A
 * search or announcement with settings copies them to the lobby service first, then waits in its
 * own step until it can move on to Update_Open. From there a kill request leads to clean-up and
 * the closed step, while changed slot counts lead to an update that needs the lock service.
 * Clean-up releases the setup match, so settings can be used only before it.
 */
#include "net/tFinder.h"

#include <new>

#include "net/locker.h"
#include "net/tDataDesc.h"
#include "net/tMatch.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tString.h"
#include "steamservice/api/ILobbyService.h"

namespace net {

namespace {
tRealm l_finderRealm("net::tFinder");

// The lock service that publishing an update would take; it is never
// enabled, so a hosted match's settings stay as first published.
constexpr int32_t kService_Finder = 7;
// "aPlayMode" of a private match.
constexpr int32_t kPlayMode_Private = 2;
}  // namespace

tFinder* tFinder::Create(tDataDesc* pMatchDesc, uint32_t number, tDataDesc* pSearchDesc, tObject* pEvent) {
  tMatch* pMatch = nullptr;
  if (pMatchDesc) {
    pMatch = tMatch::Create(pMatchDesc);
    if (!pMatch) return nullptr;
  }
  tFinder* pFinder = new (std::nothrow) tFinder(pMatch, number, pSearchDesc, pEvent);
  if (!pFinder && pMatch) {
    // The new match has no holder yet, so taking and dropping one reference destroys it.
    pMatch->IncRef();
    pMatch->DecRef();
  }
  return pFinder;
}

tFinder::tFinder(tMatch* pMatch, uint32_t number, tDataDesc* pSearchDesc, tObject* pEvent)
    : m_pMatch(pMatch), m_number(number), m_pEvent(pEvent), m_pSearchDesc(pSearchDesc) {
  if (m_pMatch) m_pMatch->IncRef();
  if (m_pEvent) m_pEvent->IncRef();
  if (m_pSearchDesc) m_pSearchDesc->IncRef();
  SetDebugName("finder");
}

tFinder::~tFinder() {
  if (m_pFound) m_pFound->DecRef();
  if (m_pMatch) m_pMatch->DecRef();
  if (m_pEvent) m_pEvent->DecRef();
  if (m_pSearchDesc) m_pSearchDesc->DecRef();
}

bool tFinder::IsKindOf(eClassId id) const { return id == kClass_Finder || tObject::IsKindOf(id); }

void tFinder::Update() { (this->*m_step)(); }

void tFinder::Discover() {
  if (IsInState(kState_Dead)) {
    SetLowStates(kState_Closed | kState_Failed | kState_Dead);
    return;
  }
  // A request is taken while closed or open. A finder that is busy, or has a kill request pending,
  // is cleaned up with the invalid-action result instead.
  if (!IsInState(kState_Closed | kState_Open) || IsInState(kState_KillRequest)) {
    WriteInvalidAction(l_finderRealm, "Discover");
    return BeginCleanUp(kResult_InvalidAction);
  }
  SetLowStates(kState_Unstable);
  // A finder made for an event skips the lobby service: its first step opens it at the next
  // update.
  m_step = m_pEvent ? &tFinder::Update_Init_FindSession : &tFinder::Update_Init_Discover;
}

void tFinder::Publish() {
  if (IsInState(kState_Dead)) {
    SetLowStates(kState_Closed | kState_Failed | kState_Dead);
    return;
  }
  if (!IsInState(kState_Closed | kState_Open) || IsInState(kState_KillRequest)) {
    WriteInvalidAction(l_finderRealm, "Publish");
    return BeginCleanUp(kResult_InvalidAction);
  }
  // Read before the state turns unstable, which would hide it. An open finder goes to the update
  // step, so publishing again does not create a second lobby.
  const bool bWasOpen = IsInState(kState_Open);
  SetLowStates(kState_Unstable);
  m_step = bWasOpen ? &tFinder::Update_Update : &tFinder::Update_Init_Publish;
}

void tFinder::SetOpenPubSlots(int32_t count) {
  if (!m_pMatch) return;
  // Setting the count it already has, say 3 over 3, does not mark the match dirty and so causes no
  // update. The other three setters follow the same rule.
  if (count != m_pMatch->GetOpenPubSlots()) m_bDirty = true;
  m_pMatch->SetOpenPubSlots(count);
}

void tFinder::SetOpenPriSlots(int32_t count) {
  if (!m_pMatch) return;
  if (count != m_pMatch->GetOpenPriSlots()) m_bDirty = true;
  m_pMatch->SetOpenPriSlots(count);
}

void tFinder::SetUsedPubSlots(int32_t count) {
  if (!m_pMatch) return;
  if (count != m_pMatch->GetUsedPubSlots()) m_bDirty = true;
  m_pMatch->SetUsedPubSlots(count);
}

void tFinder::SetUsedPriSlots(int32_t count) {
  if (!m_pMatch) return;
  if (count != m_pMatch->GetUsedPriSlots()) m_bDirty = true;
  m_pMatch->SetUsedPriSlots(count);
}

void tFinder::BeginCleanUp(int32_t code) {
  // The step changes only when the common part agrees to start the clean-up.
  if (BeginCleanUpCommon(l_finderRealm, code)) m_step = &tFinder::Update_CleanUp;
}

void tFinder::EndCleanUp() {
  EndCleanUpCommon(l_finderRealm);
  m_step = &tFinder::Update_Closed;
}

// Reads m_pMatch without a check, so callers must first make sure there is a match.
bool tFinder::ApplySettings(bool bPublish) {
  ILobbyService& lobby = g_LobbyService.Get();
  int32_t maxPlayers = 0, scheme = 0, mode = 0, play = 0, intRank = 0;
  tString* pRank = nullptr;
  // A search's criteria lack some of a hosted match's columns (the rank
  // texts): a column the match's schema does not have reads as unset.
  const tDataDesc* pDesc = m_pMatch->GetDesc();
  const auto has = [pDesc](const char* pName) { return pDesc && pDesc->FindItem(pName); };
  if (bPublish && has("aMaxPlayers")) m_pMatch->GetSint32("aMaxPlayers", &maxPlayers);
  if (has("aSchemeMode")) m_pMatch->GetSint32("aSchemeMode", &scheme);
  if (has("aGameMode")) m_pMatch->GetSint32("aGameMode", &mode);
  if (has("aPlayMode")) m_pMatch->GetSint32("aPlayMode", &play);
  if (has("aRank")) m_pMatch->GetString("aRank", &pRank);
  if (has("aIntRank")) m_pMatch->GetSint32("aIntRank", &intRank);
  // A hosted match takes its size from the settings, a search from its open slots: 3 public and 1
  // private ask for 4 players. A negative number becomes 0 rather than a huge unsigned one.
  const int32_t players = bPublish ? maxPlayers : m_pMatch->GetOpenSlots();
  lobby.SetMaxPlayers(players < 0 ? 0u : uint32_t(players));
  lobby.SetSchemeMode(scheme);
  lobby.SetGameMode(mode);
  lobby.SetGameStyle(play);
  lobby.SetRank(pRank ? pRank->GetText() : "");
  lobby.SetRankIntValue(intRank);
  return play == kPlayMode_Private;
}

void tFinder::Fail() {
  tScope scope(this, l_finderRealm, "Update_Iwait_Publish");
  scope.Fail("Lobby creation failed\n");
  BeginCleanUp(kResult_Failed);
}

void tFinder::DeliverFound(tMatch* pMatch) {
  if (!pMatch) return;
  if (!m_pFound) {
    pMatch->IncRef();
    m_pFound = pMatch;
    return;
  }
  // A match already listed is not listed again (that would close a ring).
  tMatch* pTail = m_pFound;
  for (;;) {
    if (pTail == pMatch) return;
    if (!pTail->GetNext()) break;
    pTail = pTail->GetNext();
  }
  // SetNext takes the reference for the tail's link, so none is taken here; the first match needed
  // its own because m_pFound is a plain pointer.
  pTail->SetNext(pMatch);
}

void tFinder::Update_Closed() {
  if (IsInState(kState_KillRequest)) SetLowStates(kState_Closed | kState_Dead);
}

void tFinder::Update_Init_Discover() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (!m_pMatch) {
    // A finder made for an event has no settings to search with.
    WriteInvalidAction(l_finderRealm, "Update_Init_Discover");
    return BeginCleanUp(kResult_InvalidAction);
  }
  // A private match is not searched for: its lobby has already been chosen.
  if (ApplySettings(false)) {
    m_step = &tFinder::Update_Iwait_Private;
    return;
  }
  g_LobbyService->FindLobby();
  m_step = &tFinder::Update_Iwait_Discover;
}

void tFinder::Update_Iwait_Discover() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  ILobbyService& lobby = g_LobbyService.Get();
  // Waits until the service reports that there are no lobbies, lists at least one, or is in a
  // lobby. An empty list alone does not end the wait, as the answer may still be coming.
  if (!lobby.NoLobbiesAvailable() && lobby.GetLobbyCount() == 0 && !lobby.IsInLobby()) return;
  SetLowStates(kState_Open);
  m_step = &tFinder::Update_Open;
}

void tFinder::Update_Iwait_Private() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  ILobbyService& lobby = g_LobbyService.Get();
  // The chosen lobby is handed over as if found, so the finder opens in this same step without
  // waiting.
  lobby.ForceLobbyFound(lobby.GetChosenLobby());
  SetLowStates(kState_Open);
  m_step = &tFinder::Update_Open;
}

void tFinder::Update_Init_Publish() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (!m_pMatch) {
    WriteInvalidAction(l_finderRealm, "Update_Init_Publish");
    return BeginCleanUp(kResult_InvalidAction);
  }
  ApplySettings(true);
  g_LobbyService->CreateLobby();
  m_step = &tFinder::Update_Iwait_Publish;
}

void tFinder::Update_Iwait_Publish() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  ILobbyService& lobby = g_LobbyService.Get();
  // Creation must reach 2 before entry is looked at; 1 waits for the next update and other values
  // fail. The entry state below is read the same way, and its 2 opens the finder.
  switch (lobby.GetLobbyCreatedState()) {
    case 2:
      break;
    case 1:
      return;
    default:
      return Fail();
  }
  switch (lobby.GetLobbyEnteredState()) {
    case 1:
      return;
    case 2:
      SetLowStates(kState_Open);
      m_step = &tFinder::Update_Open;
      return;
    default:
      return Fail();
  }
}

void tFinder::Update_Init_FindSession() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetLowStates(kState_Open);
  m_step = &tFinder::Update_Open;
}

void tFinder::Update_Open() {
  if (IsInState(kState_KillRequest)) {
    // A search has nothing announced to withdraw and cleans up at once; a finder without a search
    // schema passes through the delete step. Likewise, the dirty flag below starts an update only
    // without a search schema.
    if (m_pSearchDesc) return BeginCleanUp(kResult_Success);
    m_step = &tFinder::Update_Delete;
    return;
  }
  if (m_bDirty && !m_pSearchDesc) m_step = &tFinder::Update_Update;
}

void tFinder::Update_Update() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  // Without the lock the finder stays in this step with m_bDirty still set, and tries again at the
  // next update until a kill request ends the wait.
  if (!locker::Lock(kService_Finder, this)) return;
  m_bDirty = false;
  m_step = &tFinder::Update_Uwait;
}

void tFinder::Update_Uwait() {
  // Freed before anything else and without looking for a kill request, which Update_Open picks up
  // next; the lock is thus not kept past this step.
  locker::Free(kService_Finder, this);
  SetLowStates(kState_Open);
  m_step = &tFinder::Update_Open;
}

void tFinder::Update_Delete() {
  // A disabled service would never grant the lock, so it must not hold up the clean-up; with an
  // enabled one the step repeats until the lock is granted.
  if (locker::Lock(kService_Finder, this) || !locker::IsEnabled(kService_Finder)) BeginCleanUp(kResult_Success);
}

void tFinder::Update_CleanUp() {
  // Each found match's successor stays alive while its predecessor goes.
  while (tMatch* pFound = m_pFound) {
    tMatch* pNext = pFound->GetNext();
    if (pNext) pNext->IncRef();
    // The reference just taken on the successor becomes m_pFound's own, so the chain goes match by
    // match and not by nested destructors.
    m_pFound = pNext;
    pFound->DecRef();
  }
  if (m_pMatch) {
    tMatch* pMatch = m_pMatch;
    // Once this is null the slot setters do nothing, and a search or announcement step ends as an
    // invalid action.
    m_pMatch = nullptr;
    pMatch->DecRef();
  }
  // Gives back a lock taken by Update_Delete on the way here.
  locker::Free(kService_Finder, this);
  EndCleanUp();
}

}  // namespace net
