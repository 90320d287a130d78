// InteractiveObjTeleport: the course's teleport (course object type 2).
// Teleports work in pairs the object manager makes: a ball one of them
// catches is handed to its partner, which throws it out after its eject
// delay; each cools down for a second after its part. The castle teleport
// ("Castle", "CastleFlipped") also waves its flags by the wind.
//
// Snapshot record (621 bytes, little-endian): teleport state, wind clip;
// then the interactive object's 613-byte record. The partner is not
// recorded: the manager pairs the same objects again at every hole start.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "course/InteractiveObj.h"

ZYM_DECLARE_CLASS(InteractiveObjTeleport);

class InteractiveObjTeleport : public InteractiveObj {
  ZYM_CLASS_EX(InteractiveObjTeleport, XEntityClass);

 public:
  enum eTeleportState : uint32_t {
    kState_Idle = 0,
    kState_Sending = 1,
    kState_Receiving = 2,
    kState_CoolingDown = 3,
    kState_Last = kState_CoolingDown
  };
  // The wind clips, by the index the wind clip field keeps.
  enum eWindClip : uint32_t { kWind_None = 0, kWind_Left = 1, kWind_Right = 2, kWind_Last = kWind_Right };
  static const char* const ms_sWindClipNames[kWind_Last + 1];  // "NoWind", "WindLeft", "WindRight"

  static constexpr uint32_t kOwnSize = 8;
  static constexpr uint32_t kDataSize = kOwnSize + InteractiveObj::kDataSize;
  // Each teleport rests this long after its part in a transfer.
  static constexpr uint32_t kCoolDownMs = 1000;
  // The wind counts as calm exactly at this value.
  static constexpr float kCalmWind = 0.00001f;
  // The achievement a capture awards ("THE_UTILIZER").
  static constexpr uint32_t kAchievementUtilizer = 20;

  InteractiveObjTeleport();
  ~InteractiveObjTeleport() override;

  // ---- Task operations -------------------------------------------------
  // The object's step, the wind clip, then the transfer; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The object's start, the "Deactivate" clip; idle, no wind clip, no
  // partner (the manager pairs afterwards).
  void Initialize() override;
  // The object's clean-up; the partner is let go.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Refuses a state above 3, a wind clip other than 0 to 2 or none, and a
  // state that disagrees with the recorded active flag (held while sending
  // and receiving).
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Kind operations -------------------------------------------------
  using InteractiveObj::Activate;
  uint32_t GetType() override { return kType_Teleport; }
  // Ignored unless idle and paired; otherwise the object's capture, state
  // sending and the achievement.
  void Activate(Round* pRound) override;
  // The object's release only.
  void Deactivate() override;

  // Takes the new partner (null allowed) and lets the old one go.
  void SetPartner(InteractiveObjTeleport* pPartner);
  InteractiveObjTeleport* GetPartner() const { return m_pPartner.Get(); }
  // The sending partner hands the round over: held here, at this
  // teleport's position, thrown after the eject delay. Runs whatever the
  // state; camera, HUD, events and scoring stay with the sender's capture.
  void ActivateFromPartner(Round* pRound);
  // A castle waves "WindLeft", "WindRight" or "NoWind" by the wind,
  // restarting the clip only when the choice changes.
  void UpdateWindAnimation();

  uint32_t GetTeleportState() const { return m_uTeleportState; }
  uint32_t GetWindClip() const { return m_uWindClip; }

 protected:
  uint32_t m_uTeleportState = kState_Idle;
  uint32_t m_uWindClip = kNone;
  ZymPtr<InteractiveObjTeleport> m_pPartner;
  uint32_t m_uDeactivateClip = kNone;
};
