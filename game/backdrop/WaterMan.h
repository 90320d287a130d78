// WaterMan: the height of the liquid at the bottom of the level. Whatever
// falls below the level drowns or sinks. The manager moves the level one
// unit a logic step towards a target with a rising or falling sound, keeps
// the activity that holds the turn while the water rises, owns the visible
// surface (water, or lava on the lava themes) and keeps a pool of ten splash
// meshes started where something hits the liquid.
//
// Snapshot record (21 bytes, little-endian): current level (f32), target
// level (f32), raise activity handle (i32, -1 none), initialised flag,
// reserved byte, splash-active flag, reserved byte, reserved 32 bits, then
// the TaskObject byte. The sounds, the surface and the splash meshes are
// tasks of their own and take their own snapshots.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "tasks/BaseManager.h"

class BaseMesh;
class BaseSound;

ZYM_DECLARE_CLASS(WaterMan);

class WaterMan : public BaseManager {
  ZYM_CLASS_EX(WaterMan, XEntityClass);

 public:
  static constexpr uint32_t kNumSplashes = 10;
  // The level a manager starts with before Initialize.
  static constexpr float kStartLevel = 20.0f;
  // How far a raise lifts the target above the current level.
  static constexpr float kRise = 0.0f;
  // Bank and sounds of the rise and the fall ("Misc": "waterHeightUp",
  // "waterHeightDown").
  static constexpr uint32_t kSoundBank = 16;
  static constexpr uint32_t kRiseSound = 18;
  static constexpr uint32_t kFallSound = 17;
  // Scene the splashes play in (kSceneFrontPlobs).
  static constexpr unsigned char kSplashScene = 9;
  // Bytes of the record before the TaskObject byte.
  static constexpr uint32_t kOwnDataSize = 20;
  // Levels beyond this distance from 0 are refused by a restore: nothing in
  // the game sets one (the level record holds 16 bits), and a target that far
  // away would keep a raise going for hours.
  static constexpr float kMaxLevel = 65536.0f;

  static WaterMan* c_pTheInstance;

  WaterMan();
  ~WaterMan() override;

  // The live manager's current level; kStartLevel while none exists.
  static float GetCurrentLevel();
  // The live manager's current level into `level`; false, leaving it as it
  // is, while none exists.
  static bool GetRunningLevel(float& level);

  // Levels from the game's data, the sounds, the surface after the theme and
  // the splash pool.
  void Initialize() override;
  // Stops the sounds.
  void CleanUp() override;
  // Moves the level one step towards the target and retires finished
  // splashes; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  uint32_t GetDataSize() override;
  void CustomSnapshot() override;
  void CustomRestore() override;

  // Sets the current and target level at once and rebuilds the water body.
  void SetWaterLevel(float level);
  // Starts a raise: the target becomes the current level plus the rise and
  // an activity holds the turn until the level arrives.
  void RaiseWater();
  // Starts a splash 5 units above the current level at the point's x and z
  // in the first free pool slot; nothing when all ten are playing.
  void AddSplash(const XVector3& position);

  float GetWaterLevel() const { return m_fWaterLevel; }
  float GetTargetLevel() const { return m_fTargetLevel; }
  int32_t GetRaiseActivity() const { return m_iRaiseActivity; }
  bool IsInitialised() const { return m_bInitialised != 0; }
  bool IsSplashActive() const { return m_bSplashActive != 0; }
  int32_t GetSplashAnim() const { return m_iSplashAnim; }
  BaseSound* GetRiseSound() const { return m_pRiseSound.Get(); }
  BaseSound* GetFallSound() const { return m_pFallSound.Get(); }
  BaseMesh* GetSplash(uint32_t slot) const { return slot < kNumSplashes ? m_apSplash[slot].Get() : nullptr; }
  TaskObject* GetSurface() const { return m_pSurface.Get(); }

 private:
  // Rebuilds the water body when a water surface exists.
  static void RebuildBody();
  // Ends a raise's activity, if one is registered.
  void EndRaiseActivity();

  float m_fWaterLevel = kStartLevel;
  float m_fTargetLevel = kStartLevel;
  int32_t m_iRaiseActivity = -1;
  uint8_t m_bInitialised = 0;
  uint8_t m_uReserved0 = kFillByte;
  uint8_t m_bSplashActive = 0;
  uint8_t m_uReserved1 = kFillByte;
  uint32_t m_uReserved2 = 0;
  ZymPtr<BaseSound> m_pRiseSound;
  ZymPtr<BaseSound> m_pFallSound;
  ZymPtr<BaseMesh> m_apSplash[kNumSplashes];
  int32_t m_iSplashAnim = -1;
  // The water or lava surface, a child task.
  ZymPtr<TaskObject> m_pSurface;
};
