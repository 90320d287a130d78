// Player: one input player, the latest pad status of one input source. Four
// virtual players stand for the game slots, four physical players for the
// machine's pads 0 to 3; PlayerMan owns them and routes every pad status to
// the players whose source it matches.
//
// The effective source of a player is 3 (replay) while its replaying flag is
// set, else 1 (network) while its network flag is set, else its input type.
// A status reaches the player only when its source is the effective source.
#pragma once

#include <cstdint>

#include "input/VPadStatus.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(Player);

class Player : public BaseEntity {
  ZYM_CLASS_EX(Player, XEntityClass);

 public:
  // Flag bits.
  enum : uint32_t {
    kFlag_Recordable = 0x1,
    kFlag_ReplayType = 0x2,
    kFlag_Physical = 0x4,
    kFlag_Replaying = 0x8,
    kFlag_Network = 0x10,
  };
  // Ids come from one counter shared by all players, wrapping from 253 to 0.
  static uint32_t g_PlayerID;
  static constexpr uint32_t kMaxPlayerID = 253;

  Player();

  // flags := 0, input type := 4, disconnected := 0, id := the next id.
  void Initialize() override;
  void Reset();
  // Type 1 also replaces the flags by 0x10, type 3 by 0x2.
  void SetInputType(uint32_t type);
  void SetRecordable(bool bRecordable);
  // previous := current, current := the status, when the sources agree.
  void ForwardInput(const VPadStatus* pStatus);
  uint32_t GetEffectiveSource() const;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void CleanUp() override;

  // Snapshot record: current and previous status, then the task's byte.
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  uint32_t GetDataSize() override;

  VPadStatus m_Current;
  VPadStatus m_Previous;
  uint32_t m_nInputType = VPadStatus::kSource_None;
  uint32_t m_uFlags = 0;
  uint32_t m_nId = 0;
  int32_t m_nDeviceIndex = -1;
  uint8_t m_bDisconnected = 0;

 private:
  void TakeNextId();
};
