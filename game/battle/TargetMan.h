// TargetMan: the one manager of the on-screen target cursor, with which the
// player picks a point for a targeted weapon or utility (the strikes, the
// bunker busters, the homing missile, the teleport, marking for death,
// stealing, the practice range's placements). It shows the cursor
// ("Target"), a strike icon for the strikes ("BombsDropping") and, after a
// choice, a reticle at the chosen point ("Reticle"); it moves the cursor
// from the pad's direction buttons with acceleration, keeps it inside the
// camera's view, judges whether the point suits the selected weapon and on
// confirmation hands the point to the weapon manager. The game start
// creates it in every game; the turn logic starts and ends targeting and
// feeds it the pad.
//
// Snapshot block (25 bytes, little-endian): cursor x, y, z, cursor speed
// (floats), the moved byte and three bytes of padding, the flags (32 bits),
// then TaskObject's byte. A block whose flags hold other bits than the
// targeting and persistent ones, whose moved byte is not 0 or 1 or whose
// speed or position is not a number within its range is refused (logged,
// reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(TargetMan);

class BaseMesh;
class GamePad;

class TargetMan : public BaseManager {
  ZYM_CLASS_EX(TargetMan, XEntityClass);

 public:
  static constexpr uint32_t kRecordSize = 24;
  // m_uFlags: targeting runs; the cursor stays after a choice.
  static constexpr uint32_t kFlagTargeting = 0x2;
  static constexpr uint32_t kFlagPersistent = 0x4;
  // The results of ProcessTargetInput.
  enum eResult : int32_t { kResultNone = 0, kResultChosen = 1, kResultCancelled = 2 };
  // The pad bits read: held directions and pressed buttons.
  static constexpr uint32_t kPadUp = 0x08;
  static constexpr uint32_t kPadRight = 0x10;
  static constexpr uint32_t kPadDown = 0x20;
  static constexpr uint32_t kPadLeft = 0x40;
  static constexpr uint32_t kPadDirections = kPadUp | kPadRight | kPadDown | kPadLeft;
  static constexpr uint32_t kPadTriangle = 0x200;
  static constexpr uint32_t kPadCircle = 0x400;
  static constexpr uint32_t kPadCross = 0x800;
  static constexpr uint32_t kPadMousePrimary = 0x10000;
  static constexpr uint32_t kPadMouseSecondary = 0x20000;
  // The cursor's step is kBaseStep times the speed, which grows while a
  // direction is held and falls back when none is.
  static constexpr float kBaseStep = 1.25f;
  static constexpr float kMinSpeed = 1.0f;
  static constexpr float kMaxSpeed = 2.25f;
  static constexpr float kSpeedUp = 0.0125f;
  static constexpr float kSlowDown = 0.125f;
  // The weapons and utilities the cursor judges.
  static constexpr uint32_t kAirStrike = 6;
  static constexpr uint32_t kGasStrike = 25;
  static constexpr uint32_t kMarkForDeath = 27;
  static constexpr uint32_t kSteal = 29;
  static constexpr uint32_t kNapalmStrike = 36;
  static constexpr uint32_t kTeleport = 41;
  static constexpr uint32_t kLightningStrike = 46;
  // A creature counts as near the cursor within this distance.
  static constexpr float kCreatureReach = 10.0f;
  // The strike icon sits this far to the right of the cursor on the HUD.
  static constexpr float kStrikeIconOffset = 20.0f;

  static TargetMan* c_pTheInstance;

  TargetMan();
  ~TargetMan() override;

  // ---- Task operations -------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 25.
  uint32_t GetDataSize() override;

  // ---- Targeting ---------------------------------------------------------
  // The cursor starts at the current creature; bPersistent keeps it after a
  // choice (the practice range).
  void StartTargeting(bool bPersistent);
  void EndTargeting();
  // One step of the pad while targeting: 0 nothing, 1 a point chosen, 2
  // cancelled.
  int32_t ProcessTargetInput(const GamePad& pad);
  // The strike icon's clip follows the weapon manager's strike direction.
  void AnimateAirstrikeIcon();

  // ---- Queries -------------------------------------------------------------
  bool IsTargeting() const { return (m_uFlags & kFlagTargeting) != 0; }
  bool IsPersistent() const { return (m_uFlags & kFlagPersistent) != 0; }
  // Whether the point under the cursor suited the weapon at the latest
  // input step (the cursor's colour).
  bool IsCursorValid() const { return m_bValid; }
  BaseMesh* GetTargetMesh() const { return m_pTargetMesh.Get(); }
  BaseMesh* GetReticleMesh() const { return m_pReticleMesh.Get(); }
  BaseMesh* GetStrikeIconMesh() const { return m_pStrikeIconMesh.Get(); }

  // ---- Fields (snapshot order up to m_uFlags) ----------------------------
  // The tutorials read and write the cursor directly.
  XVector3 m_vCursorPosition = {0.0f, 0.0f, 0.0f};
  float m_fCursorSpeed = kMinSpeed;
  uint8_t m_bMoved = 0;
  uint32_t m_uFlags = 0;
  ZymPtr<BaseMesh> m_pTargetMesh;
  ZymPtr<BaseMesh> m_pReticleMesh;
  ZymPtr<BaseMesh> m_pStrikeIconMesh;
  int32_t m_iReticleAnim = -1;
  int32_t m_iLastResult = kResultNone;

 private:
  ZymPtr<BaseMesh> MakeTargetMesh(const char* pName, float scale);
  // Whether the point suits the current weapon or utility.
  bool IsPointValid(const XVector3& point) const;
  // The cursor's place on the HUD.
  XVector3 CursorOnHud() const;
  // Shown unless the current creature is invisible and not revealed.
  bool IsShown() const;
  // Destroys the instance of a created mesh.
  static void Hide(BaseMesh* pMesh);

  bool m_bValid = true;
  // The strike icon's clips, looked up on first use and kept for the rest
  // of the process.
  static int32_t s_iBombLeftAnim;
  static int32_t s_iBombRightAnim;
};
