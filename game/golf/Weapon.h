// Weapon: the one weapon or club the current creature holds. The weapon
// manager owns a single instance and re-arms it for every selection
// (ResetWeapon). It keeps the aim angle and the power level the creature
// hands it every step, runs a small firing state machine, takes the right
// round from the weapon manager's pools, places and launches it, and plays
// the held mesh's aim, swing and idle clips. In golf it fires the golf ball
// and the golf mine with a launch speed built from the club record and the
// club meter; the battle weapons' paths (strikes, sentry gun, bursts) are
// told apart by weapon id.
//
// Snapshot block (77 bytes, little-endian): weapon id, state, position,
// aim angle, facing, five byte flags (fire held, fired, drawn, firing from
// a utility, from a jump) and three padding bytes, next fire time, charged
// power, power level, charge rate, bursts left, shots left in the burst,
// rounds in flight, release point; then the task's byte.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(Weapon);

class BaseMesh;
class BaseSound;
class Round;
class WeaponData;

class Weapon : public BaseEntity {
  ZYM_CLASS_EX(Weapon, XEntityClass);

 public:
  // Firing states; the values travel in the snapshot.
  enum WeaponState_t : uint32_t {
    Idle = 0,
    Ready = 1,
    PoweringUp = 2,
    Firing = 3,
    BetweenBursts = 4,
    Finished = 5,
  };

  // Bytes of the block before the task's byte, and the whole block.
  static constexpr uint32_t kOwnDataSize = 76;
  static constexpr uint32_t kDataSize = 77;
  // The saved camera mode's "none saved".
  static constexpr uint32_t kNoSavedCameraMode = 3;
  // Clubs 0 to 3 in the fire-animation slots, then the blow torch and the
  // dragon ball.
  static constexpr uint32_t kNumClubSlots = 4;
  static constexpr uint32_t kNumFireAnims = 6;
  static constexpr uint32_t kNumIdleAnims = 4;
  // The six sounds, in creation order.
  enum SoundSlot : uint32_t {
    kSoundPowerUp = 0,
    kSoundStrike,
    kSoundWeapon4,
    kSoundWeapon28,
    kSoundWeapon27,
    kSoundWeapon46,
    kNumSounds
  };
  // The club sounds of bank 19 by club (0 to 3) and shot grade: mishit,
  // normal (also good and lucky), overdrive.
  static constexpr uint32_t kClubSoundBank = 19;
  static const uint32_t kClubSounds[kNumClubSlots][3];
  // The trail effect (a Round::TrailEffectEnum, -1 none) and the club sound
  // of bank 19 (-1 none) of a shot with the club (4: none in hand), the
  // shot quality of the team (0 not set, 1 overdrive, 2 good, 3 mishit) and
  // the shot planner's lucky-shot flag.
  static void GetShotFeedback(uint32_t club, uint32_t quality, bool bLucky, int32_t& trail, int32_t& sound);
  // The swing starts from the bar position p at this speed.
  static float SwingSpeed(float position);
  // A launch of speed V along the aim angle theta (radians): the vector
  // (-V, 0, 0) turned about z by theta, in the order the fired round and
  // the shot simulation both rely on for the same bits.
  static XVector3 LaunchVelocity(float speed, float theta);
  // The aim angle snapped to the nearest multiple of 45 degrees (the
  // kamikaze's aim): halves round away from zero.
  static float SnapAimTo45(float degrees);

  Weapon();
  ~Weapon() override;

  // ---- Task operations -------------------------------------------------
  // UpdateWeaponState, UpdateWeaponMesh, then silences the weapon sounds
  // once no round is in flight; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  // Clears flags, counters and powers, creates the mesh and the six sounds
  // as children, hangs itself under its parent (the caller does, when it is
  // the weapon manager) and becomes Idle.
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Refuses a weapon id outside -1..49, a state above Finished, flags other
  // than 0 or 1, negative counters and a rounds-in-flight count above the
  // largest pool.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  // Stops the weapon sound 4 of bank 18 and looks the weapon data up again.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 77.
  uint32_t GetDataSize() override;

  // ---- Arming and aiming ---------------------------------------------------
  // Arms the weapon with the id (its data, clamped aim, counters from the
  // data's bursts, reticle hidden, mesh rebuilt); state Ready.
  void ResetWeapon(int32_t id);
  // Stores the angle clamped to the putter's range with the putter in hand,
  // else to 0..90; returns the stored angle.
  float SetAimAngle(float degrees);
  // Fire button down or up; on a press the sheep and super bunker buster
  // rounds in flight are told, and some weapons start the power-up sound.
  void HandleFireButton(bool bDown);
  void FireFromJump(bool bDown);
  void FireFromParachute(bool bDown);
  void FireFromJetpack(bool bDown);
  void FireFromNinjaRope(bool bDown);
  // State Idle.
  void CancelFiring();
  // Sets the state; returns the previous one.
  WeaponState_t ChangeState(WeaponState_t state);
  // The shotgun's unfired bursts lapse at the end of a turn.
  void TurnEnded();
  // The weapon data's burst count; 0 without data.
  uint32_t GetNumShots() const;
  // The held mesh's "Hand1" node position (x negated when facing right);
  // the zero vector without instance or node.
  void GetAimOrigin(XVector3& origin);

  // ---- Held mesh -------------------------------------------------------------
  void HideWeapon();
  void DrawWeapon();
  // Switches the aiming reticle (HUD component 3) on or off as the weapon,
  // the creature and the turn want it.
  void ShowReticle();
  // The golf swing on the club and the creature from bar position p.
  void PlaySwingAnimation(float position);
  // Holds the club and the creature at swing time p.
  void SetSwingPosition(float position);
  // A random idle from the logic stream unless one still has time left.
  void PlayRandomIdle();
  // Plays idle i (0..3) once when none is current; -1 when it does not
  // exist, else the clip index.
  int32_t StartAnIdleAnim(uint32_t index);
  // The club skin of the club in hand's meter on the mesh.
  void UpdateWeaponSkin();
  // Loads the weapon data's mesh and looks its clips up; without a mesh
  // name the mesh is destroyed and every clip id is -1. Reports swing clips
  // that end before the strike and meshes without an instance.
  void SetupWeaponMesh();

  // ---- Strikes (also used by the shot planner and the simulation) ------
  static void CalculateAirStrikeReleasePosition(const XVector3& target, const WeaponData* pData, XVector3& release,
                                                uint32_t bReversed);
  static void CalculateSimpleStrikeReleasePosition(const XVector3& target, XVector3& release);
  static void GetAirstrikeRoundInitialProperties(uint32_t index, uint32_t bReversed, const XVector3& release,
                                                 XVector3& start, XVector3& velocity, XVector3& orientation);

  // ---- Firing ------------------------------------------------------------------
  // One step of the state machine at game time now.
  void UpdateWeaponState(uint32_t now);
  // Places, shows and animates the held mesh.
  void UpdateWeaponMesh();
  // Fires one ballistic round or the golf ball.
  void FireWeapon(uint32_t now);
  void FireAirStrike(uint32_t now);
  void FireGasStrike(uint32_t now);
  void FireNapalmStrike(uint32_t now);
  void FireSentryGun(uint32_t now);
  // One of the rounds in flight ended (never below 0).
  void RoundDeactivated();

  // ---- What the creature and the weapon manager read and set ------------
  int32_t GetWeaponId() const { return m_iWeapon; }
  WeaponState_t GetState() const { return m_eState; }
  WeaponData* GetWeaponData() const { return m_pWeaponData; }
  const XVector3& GetPosition() const { return m_vPosition; }
  void SetPosition(const XVector3& position) { m_vPosition = position; }
  float GetAimAngle() const { return m_fAimAngle; }
  // 1 facing right (+x), 0 facing left.
  uint32_t GetFacing() const { return m_uFacing; }
  void SetFacing(uint32_t facing) { m_uFacing = facing != 0 ? 1 : 0; }
  float GetPowerLevel() const { return m_fPowerLevel; }
  void SetPowerLevel(float level) { m_fPowerLevel = level; }
  float GetChargedPower() const { return m_fChargedPower; }
  // The computer player releases fire at exactly the power it planned.
  void SetChargedPower(float power) { m_fChargedPower = power; }
  float GetChargeRate() const { return m_fChargeRate; }
  bool IsFireHeld() const { return m_bFireHeld != 0; }
  bool HasFired() const { return m_bFired != 0; }
  bool IsDrawn() const { return m_bDrawn != 0; }
  bool IsFiringFromUtility() const { return m_bFiringFromUtility != 0; }
  bool IsFiringFromJump() const { return m_bFiringFromJump != 0; }
  uint32_t GetNextFireTime() const { return m_uNextFireTime; }
  int32_t GetBurstsLeft() const { return m_iBurstsLeft; }
  int32_t GetShotsLeftInBurst() const { return m_iShotsLeft; }
  int32_t GetRoundsInFlight() const { return m_iRoundsInFlight; }
  // A round fired for the weapon by someone else (an Armageddon meteor).
  void AddRoundInFlight() { ++m_iRoundsInFlight; }
  const XVector3& GetReleasePoint() const { return m_vReleasePoint; }
  BaseMesh* GetMesh() const { return m_pMesh.Get(); }
  BaseSound* GetSound(uint32_t slot) const;
  float GetAimPosition() const { return m_fAimPosition; }
  uint32_t GetSavedCameraMode() const { return m_uSavedCameraMode; }
  int32_t GetCurrentIdle() const { return m_iCurrentIdle; }
  int32_t GetDrawAnim() const { return m_iDrawAnim; }
  int32_t GetHoldAnim() const { return m_iHoldAnim; }
  int32_t GetAimAnim(uint32_t club) const { return club < kNumClubSlots ? m_iAimAnims[club] : -1; }
  int32_t GetFireAnim(uint32_t slot) const { return slot < kNumFireAnims ? m_iFireAnims[slot] : -1; }
  int32_t GetIdleAnim(uint32_t i) const { return i < kNumIdleAnims ? m_iIdleAnims[i] : -1; }

 private:
  // The club in hand (4: none) and its record's pieces.
  static uint32_t CurrentClub();
  // Plays the clip (by name) on the club mesh and the creature's mesh.
  void PlayOnClubAndCreature(const char* pName, float speed, float time, bool bLoop);
  // The rounds of the strike, placed along the release row.
  void FireStrikeRound(int32_t weapon, uint32_t now);
  // The fire animation of the current club slot starts, when it exists.
  void PlayCurrentFireAnim();
  // The mesh and every clip id reset to none.
  void ClearAnims();
  void ReportSwingClips();
  Round* TakeRound(int32_t weapon);
  void StopSound(uint32_t slot);

  // Snapshot fields, in block order.
  int32_t m_iWeapon = -1;
  WeaponState_t m_eState = Idle;
  XVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
  float m_fAimAngle = 0.0f;
  uint32_t m_uFacing = 0;
  uint8_t m_bFireHeld = 0;
  uint8_t m_bFired = 0;
  uint8_t m_bDrawn = 0;
  uint8_t m_bFiringFromUtility = 0;
  uint8_t m_bFiringFromJump = 0;
  uint32_t m_uNextFireTime = 0;
  float m_fChargedPower = 0.0f;
  float m_fPowerLevel = 0.0f;
  float m_fChargeRate = 0.0f;
  int32_t m_iBurstsLeft = 0;
  int32_t m_iShotsLeft = 0;
  int32_t m_iRoundsInFlight = 0;
  XVector3 m_vReleasePoint = {0.0f, 0.0f, 0.0f};

  // Further state.
  WeaponData* m_pWeaponData = nullptr;
  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<BaseSound> m_pSounds[kNumSounds];
  int32_t m_iDrawAnim = -1;
  int32_t m_iAimAnims[kNumClubSlots] = {-1, -1, -1, -1};
  int32_t m_iHoldAnim = -1;
  int32_t m_iFireAnims[kNumFireAnims] = {-1, -1, -1, -1, -1, -1};
  float m_fAimPosition = 0.5f;
  uint32_t m_uSavedCameraMode = kNoSavedCameraMode;
  int32_t m_iIdleAnims[kNumIdleAnims] = {-1, -1, -1, -1};
  int32_t m_iCurrentIdle = -1;
};
