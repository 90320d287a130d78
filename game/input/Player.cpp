/*
 * Holds the last two pad statuses accepted from one input source, so that readers can compare
 * current buttons with earlier ones. The flags and input type together decide which source
 * ForwardInput accepts. Snapshots carry the two statuses and the base task's data, but not the
 * flags, input type or id set here.
 */
#include "input/Player.h"

#include "base/PlobsVAZUnit.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(Player, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5A3C81E2, 0x9D47,
                      0x4B60, 0xB2F1, 0x7E04C96A13D8);
ZYM_INTERFACE_MAP(Player, ZYM_INTERFACE(IXSerializable));

uint32_t Player::g_PlayerID = 0;

namespace {

void PutStatus(SnapshotWriter& out, const VPadStatus& s, uint32_t& n) {
  uint8_t bytes[VPadStatus::kSize];
  s.ToBytes(bytes);
  for (uint8_t b : bytes) n += out.PutU8(b);
}

void GetStatus(SnapshotReader& in, VPadStatus& s, uint32_t& n) {
  uint8_t bytes[VPadStatus::kSize];
  for (uint8_t& b : bytes) n += in.GetU8(b);
  s = VPadStatus::FromBytes(bytes);
}

}  // namespace

Player::Player() {
  m_Current.m_nSource = VPadStatus::kSource_None;
  m_Current.m_nPlayerId = 0;
}

void Player::TakeNextId() {
  m_nId = g_PlayerID;
  // Id 253 is handed out before the counter returns to 0, so ids can repeat after 254 calls. Each
  // Initialize or Reset uses one up.
  g_PlayerID = g_PlayerID >= kMaxPlayerID ? 0 : g_PlayerID + 1;
}

void Player::Initialize() {
  // Both statuses and the device index are left alone, so buttons held before a Reset remain in
  // the current status.
  m_uFlags = 0;
  m_nInputType = VPadStatus::kSource_None;
  m_bDisconnected = 0;
  TakeNextId();
}

void Player::Reset() { Initialize(); }

void Player::SetInputType(uint32_t type) {
  m_nInputType = type;
  // Assignment drops the recordable, physical and replaying bits, so SetRecordable has to follow
  // this call.
  if (type == VPadStatus::kSource_Network) m_uFlags = kFlag_Network;
  if (type == VPadStatus::kSource_Replay) m_uFlags = kFlag_ReplayType;
}

void Player::SetRecordable(bool bRecordable) {
  if (bRecordable)
    m_uFlags |= kFlag_Recordable;
  else
    m_uFlags &= ~kFlag_Recordable;
}

uint32_t Player::GetEffectiveSource() const {
  // Replaying is tested first: flags 0x18 give source 3, not 1.
  if (m_uFlags & kFlag_Replaying) return VPadStatus::kSource_Replay;
  if (m_uFlags & kFlag_Network) return VPadStatus::kSource_Network;
  return m_nInputType;
}

void Player::ForwardInput(const VPadStatus* pStatus) {
  // A rejected status changes nothing, so previous stays the last accepted status before the
  // current one.
  if (!pStatus || pStatus->m_nSource != GetEffectiveSource()) return;
  m_Previous = m_Current;
  m_Current = *pStatus;
}

int32_t Player::LogicUpdate(uint32_t) {
  m_bDisconnected = 0;
  return 16;
}

int32_t Player::GetUpdateType() { return 2; }

void Player::CleanUp() {}

uint32_t Player::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  PutStatus(out, m_Current, n);
  PutStatus(out, m_Previous, n);
  return n + TaskObject::SnapshotTo(out);
}

uint32_t Player::RestoreFrom(SnapshotReader& in) {
  uint32_t n = 0;
  VPadStatus current, previous;
  GetStatus(in, current, n);
  GetStatus(in, previous, n);
  // Both records are read into locals first, so the reader advances in every case, while a failed
  // or non-applying read leaves the player's statuses untouched.
  if (in.IsApplying() && !in.IsFailed()) {
    m_Current = current;
    m_Previous = previous;
  }
  return n + TaskObject::RestoreFrom(in);
}

// Must stay in step with what SnapshotTo writes.
uint32_t Player::GetDataSize() { return 2 * VPadStatus::kSize + TaskObject::GetDataSize(); }
