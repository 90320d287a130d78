#include "input/PlayerMan.h"

#include "XBase/IUnknown.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "flow/api/IGameFlow.h"
#include "input/GamePad.h"
#include "input/ReplayMan.h"
#include "online/api/INetwork.h"
#include "tasks/TaskMan.h"
#include "turns/api/IGameLogic.h"

ZYM_DEFINE_CLASS_FULL(PlayerMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xC47E1A93, 0x2B58,
                      0x4F0D, 0x8E36, 0x91D2A5C7E04B);
ZYM_INTERFACE_MAP(PlayerMan, ZYM_INTERFACE(IXSerializable));

PlayerMan* PlayerMan::c_pTheInstance = nullptr;

namespace {

IUnknown* AsUnknown(Player* p) { return p ? static_cast<IUnknown*>(static_cast<IXSerializable*>(p)) : nullptr; }

// A game slot's input player and control: none and 4 without the common
// game data.
IUnknown* SlotPlayer(uint32_t slot) {
  if (CommonGameData::c_pTheInstance && slot < CommonGameData::kNumGameSlots)
    return CommonGameData::GetGameSlotZubPlayer(slot);
  return nullptr;
}

uint32_t SlotControl(uint32_t slot) {
  if (CommonGameData::c_pTheInstance && slot < CommonGameData::kNumGameSlots)
    return CommonGameData::GetGameSlotControl(slot);
  return VPadStatus::kSource_None;
}

}  // namespace

PlayerMan::PlayerMan() { c_pTheInstance = this; }

PlayerMan::~PlayerMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

Player* PlayerMan::CreatePlayer() {
  Player* p = ZymCreate<Player>();
  p->Initialize();
  if (TaskMan* pTasks = TaskMan::c_pTheInstance) {
    pTasks->AddChild(this, p);
    pTasks->m_bTreeChanged = 1;
  }
  p->SetInputType(VPadStatus::kSource_Local);
  return p;
}

void PlayerMan::Initialize() {
  for (uint32_t i = 0; i < 4; ++i) {
    Player* p = CreatePlayer();
    p->m_uFlags = (p->m_uFlags & ~(Player::kFlag_Recordable | Player::kFlag_ReplayType)) | Player::kFlag_Physical;
    p->m_nId = i;
    p->m_nDeviceIndex = 0;
    p->SetSnapshotMask(p->GetSnapshotMask() & ~TaskObject::kSnapshotKind2);
    m_pPlayers[kNumVirtual + i] = p;
  }
  for (uint32_t i = 0; i < kNumVirtual; ++i) {
    Player* p = CreatePlayer();
    p->m_nDeviceIndex = 0;
    p->SetSnapshotMask(p->GetSnapshotMask() & ~TaskObject::kSnapshotKind2);
    m_pPlayers[i] = p;
  }
}

void PlayerMan::Reset() {
  m_nNetworkSlot = -1;
  m_uFrameCount = 0;
  for (uint32_t i = 0; i < kNumVirtual; ++i) {
    Player* p = m_pPlayers[i].Get();
    if (!p) continue;
    p->Reset();
    p->SetInputType(VPadStatus::kSource_Local);
    p->SetSnapshotMask(p->GetSnapshotMask() & ~TaskObject::kSnapshotKind2);
  }
}

void PlayerMan::CleanUp() {}

IUnknown* PlayerMan::BindSlotPlayer(uint32_t slot, uint32_t inputType) {
  Player* p = slot < kNumVirtual ? m_pPlayers[slot].Get() : nullptr;
  if (!p) return nullptr;
  p->m_nId = slot;
  p->SetInputType(inputType);
  return AsUnknown(p);
}

Player* PlayerMan::GetPlayerFromID(uint32_t id) const {
  for (uint32_t i = 0; i < kNumVirtual; ++i)
    if (m_pPlayers[i] && m_pPlayers[i]->m_nId == id) return m_pPlayers[i].Get();
  return nullptr;
}

Player* PlayerMan::GetPhysicalPlayerFromID(uint32_t id) const {
  for (uint32_t i = kNumVirtual; i < kNumPlayers; ++i)
    if (m_pPlayers[i] && m_pPlayers[i]->m_nId == id) return m_pPlayers[i].Get();
  return nullptr;
}

Player* PlayerMan::FindVirtual(IUnknown* pObject) const {
  if (!pObject) return nullptr;
  for (uint32_t i = 0; i < kNumVirtual; ++i)
    if (AsUnknown(m_pPlayers[i].Get()) == pObject) return m_pPlayers[i].Get();
  return nullptr;
}

void PlayerMan::SetCurrentPlayer(uint32_t id) {
  for (uint32_t i = 0; i < kNumVirtual; ++i)
    if (m_pPlayers[i]) m_pPlayers[i]->SetRecordable(m_pPlayers[i]->m_nId == id);
}

bool PlayerMan::IsPadDisconnect() const {
  for (uint32_t i = kNumVirtual; i < kNumPlayers; ++i)
    if (m_pPlayers[i] && m_pPlayers[i]->m_bDisconnected) return true;
  return false;
}

void PlayerMan::GetVirtualInput(GamePad* pPad, uint32_t mode, uint32_t id, TaskObject*) {
  GetInput(GetPlayerFromID(id), pPad, mode);
}

void PlayerMan::GetPhysicalInput(GamePad* pPad, uint32_t mode, uint32_t id, TaskObject*) {
  GetInput(GetPhysicalPlayerFromID(id), pPad, mode);
}

void PlayerMan::GetInput(Player* pPlayer, GamePad* pPad, uint32_t mode) {
  if (!pPad) return;
  uint32_t stamp = m_uFrameCount;
  if (mode & kMode_GameClockStamp) stamp = TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0;
  if (!pPlayer) mode |= kMode_Ignore;

  bool bNetworkFed =
      pPlayer && !(pPlayer->m_uFlags & Player::kFlag_Replaying) &&
      ((pPlayer->m_uFlags & Player::kFlag_Network) || pPlayer->m_nInputType == VPadStatus::kSource_Network);

  if ((mode & kMode_HumanBlocked) && !bNetworkFed) {
    if (pPlayer && pPlayer->m_nInputType == VPadStatus::kSource_Local &&
        !(pPlayer->m_uFlags & (Player::kFlag_Replaying | Player::kFlag_Network))) {
      pPad->Clear();
      FollowUnread(pPlayer, pPad);
    }
    pPad->m_uStamp = stamp;
    return;
  }
  if (mode & kMode_Ignore) {
    pPad->Ignore();
    if (pPlayer) FollowUnread(pPlayer, pPad);
    pPad->m_uStamp = stamp;
    return;
  }

  const VPadStatus& s = pPlayer->m_Current;
  for (uint32_t i = 0; i < VPadStatus::kNumAxes; ++i) pPad->m_Axes[i] = s.m_Axes[i];
  pPad->m_nMouseX = s.m_nMouseX;
  pPad->m_nMouseY = s.m_nMouseY;
  pPad->m_nMouseDX = s.m_nMouseDX;
  pPad->m_nMouseDY = s.m_nMouseDY;
  if (pPad->m_uStamp != m_uFrameCount) {
    // A button is newly pressed when it is down now and was down neither at
    // the pad's last reading nor in the player's status before this one: a
    // pad that went unread for a while (its owner not listening: a card, the
    // hole's fly-over, the hot-seat banner) does not take a button still
    // held from then as a press.
    uint32_t cur = s.m_uButtons;
    pPad->m_uPressed = cur & ~pPad->m_uLast & ~pPlayer->m_Previous.m_uButtons;
    pPad->m_uReleased = pPad->m_uLatched & ~cur;
    pPad->m_uLatched = (pPad->m_uLatched | pPad->m_uPressed) & ~pPad->m_uReleased;
    pPad->m_uHeld = cur;
    pPad->m_uLast = cur;
    uint32_t cur2 = s.m_uExtraButtons;
    pPad->m_uPressed2 = cur2 & ~pPad->m_uLast2 & ~pPlayer->m_Previous.m_uExtraButtons;
    pPad->m_uReleased2 = pPad->m_uLatched2 & ~cur2;
    pPad->m_uLatched2 = (pPad->m_uLatched2 | pPad->m_uPressed2) & ~pPad->m_uReleased2;
    pPad->m_uHeld2 = cur2;
    pPad->m_uLast2 = cur2;
  }
  pPad->m_uStamp = stamp;
}

void PlayerMan::FollowUnread(const Player* pPlayer, GamePad* pPad) const {
  // A pad whose owner does not take its input still follows the buttons:
  // once the owner listens again, a button let go meanwhile is not reported
  // as released, and one pressed meanwhile and still held is no press.
  // Once a step, as the live reading.
  if (pPad->m_uStamp == m_uFrameCount) return;
  const VPadStatus& s = pPlayer->m_Current;
  pPad->m_uLast = s.m_uButtons;
  pPad->m_uLatched &= s.m_uButtons;
  pPad->m_uLast2 = s.m_uExtraButtons;
  pPad->m_uLatched2 &= s.m_uExtraButtons;
}

void PlayerMan::ForwardInput(int8_t device, VPadStatus* pStatus) {
  if (!pStatus) return;
  if (pStatus->m_nSource == VPadStatus::kSource_Local && g_Network->IsMatchActive()) {
    // In a networked match only the buttons of a local pad travel to the
    // other peers, which replay them on a cleared pad and keep cleared pads
    // in their players: the players here take the same, without the axes,
    // the pointer and the extra buttons, so that every peer's game (and
    // its snapshot) stays the same.
    for (int8_t& axis : pStatus->m_Axes) axis = 0;
    pStatus->m_nMouseX = pStatus->m_nMouseY = 0;
    pStatus->m_nMouseDX = pStatus->m_nMouseDY = 0;
    pStatus->m_uExtraButtons = 0;
  }
  for (uint32_t i = 0; i < kNumPlayers; ++i) {
    Player* p = m_pPlayers[i].Get();
    if (!p || p->GetEffectiveSource() != pStatus->m_nSource) continue;
    pStatus->m_nPlayerId = (uint8_t)p->m_nId;
    if (device == -1 || device == p->m_nDeviceIndex) p->ForwardInput(pStatus);
  }
}

void PlayerMan::UpdateNetworkInput() {
  int32_t slot = -1;
  if (!g_InGame->GetTurnSlot(slot)) return;
  Player* pPlayer = slot >= 0 ? FindVirtual(SlotPlayer((uint32_t)slot)) : nullptr;
  uint8_t playerId = pPlayer ? (uint8_t)pPlayer->m_nId : 0;

  if (slot != m_nNetworkSlot) {
    VPadStatus empty;
    empty.m_nPlayerId = playerId;
    empty.m_nSource = VPadStatus::kSource_Network;
    if (m_nNetworkSlot != -1) {
      VPadStatus e = empty;
      ForwardInput(-1, &e);
    }
    m_nNetworkSlot = slot;
    if (slot != -1) {
      VPadStatus e = empty;
      ForwardInput(-1, &e);
    }
  }
  if (slot < 0 || !pPlayer) return;

  if (SlotControl((uint32_t)slot) == VPadStatus::kSource_Local) {
    if (!g_Flow->IsModalScreenOpen()) g_Network->SetMatchInput(&pPlayer->m_Current);
    return;
  }
  VPadStatus e;
  if (pPlayer->m_uFlags & Player::kFlag_Replaying) return;
  if (!g_Network->GetMatchInput(&e)) return;
  e.m_nPlayerId = (uint8_t)pPlayer->m_nId;
  e.m_nSource = VPadStatus::kSource_Network;
  ForwardInput(-1, &e);
}

int32_t PlayerMan::LogicUpdate(uint32_t time) {
  UpdateNetworkInput();
  ReplayMan* pReplay = ReplayMan::c_pTheInstance;
  if (pReplay && pReplay->GetState() == ReplayMan::kState_Recording) {
    for (uint32_t i = 0; i < kNumVirtual; ++i) {
      Player* p = m_pPlayers[i].Get();
      if (p && (p->m_uFlags & Player::kFlag_Recordable)) pReplay->RecordInput(time, &p->m_Current);
    }
  }
  if (TaskMan::c_pTheInstance) {
    if (TaskObject* pRoot = TaskMan::c_pTheInstance->GetRootTask()) pRoot->ProcessInput(time, 0, 0);
  }
  ++m_uFrameCount;
  return 16;
}
