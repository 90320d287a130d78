// WeaponMan: the one manager of everything that is fired. It creates the
// held weapon (Weapon) and every pooled round once per game, in a fixed
// order that is also their update order, the rounds by the name of their
// class (a class that is not built leaves its place empty), and keeps the
// weapon records of ids 0 to 37. It tracks the active round, answers whether the current creature
// may select or fire a weapon, changes the club in hand, keeps the target
// position, the player's fuse time and magnet mode, shows a two-digit fuse
// countdown over a flying round and plays the shared impact effects. For
// the battle modes it takes objects from the pools of fragments, strikes,
// ferrets, mines, electromagnets, sentry guns, totems, meteors, flames and
// practice targets (reusing the oldest mine, magnet, gun, target or flame
// when a pool is full), places them (also from the landscape's records at
// the start of a game), wakes them near a point, sums the electromagnets'
// force on a point and runs the Armageddon meteor shower
// (WeaponManBattle.cpp).
//
// Snapshot block (221 bytes, little-endian): logic time, fuse time, second
// weapon setting, magnet mode, target position, the 32 burst records,
// active weapon, active index, countdown shown (+3 pad), countdown value
// and position, target valid (+3), strike direction, simulated weapon,
// fired (+3), meteors left, next meteor time, Armageddon activity, current
// club, driver-off-tee switch-off (+3), then TaskObject's byte.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/XSpriteSetInstance.h"
#include "golf/RuvaClubs.h"
#include "golf/Weapon.h"
#include "golf/WeaponData.h"
#include "golf/api/IWeapons.h"
#include "tasks/BaseManager.h"
#include "visuals/HudNumber.h"

ZYM_DECLARE_CLASS(WeaponMan);

class BaseParticleEffect;
class BaseSound;
class CollidableEntity;
class Round;
class Weapon;
struct SimulationData;

class WeaponMan : public BaseManager {
  ZYM_CLASS_EX(WeaponMan, XEntityClass);

 public:
  static constexpr uint32_t kRecordSize = 220;
  static constexpr uint32_t kNumBurstRecords = 32;
  static constexpr uint32_t kNumImpactEffects = 7;
  static constexpr float kCountdownDigitSpacing = 4.0f;
  static constexpr uint32_t kClubPutter = RuvaClubs::kClubPutter;
  static constexpr uint32_t kClubNone = RuvaClubs::kClubNone;

  // One pool of rounds or objects: its class, size and the weapon id it
  // serves (-1 none).
  struct PoolInfo {
    const char* m_pClassName;
    uint32_t m_uCount;
    int32_t m_iWeapon;
  };
  static constexpr uint32_t kNumPools = 13;
  static const PoolInfo kPools[kNumPools];
  // The single rounds, in creation order, with the weapon ids each serves.
  struct SingleInfo {
    const char* m_pClassName;
    int32_t m_iWeapons[2];
  };
  static constexpr uint32_t kNumSingles = 23;
  static const SingleInfo kSingles[kNumSingles];
  static constexpr uint32_t kMaxPoolSize = 32;
  // The creature states the fire rules read (Plob's m_eState bits).
  static constexpr uint32_t kStateJumping = 0x10;
  static constexpr uint32_t kStateFalling = 0x20;
  static constexpr uint32_t kStateRecovering = 0x400;
  static constexpr uint32_t kStateOnJetPack = 0x40000;
  static constexpr uint32_t kStateOnNinjaRope = 0x80000;
  static constexpr uint32_t kStateRopeFalling = 0x200000;
  static constexpr uint32_t kStateOnParachute = 0x800000;
  static constexpr uint32_t kStateUsingLightningStrike = 0x1000000;
  // The countdown's frames as (u, v, width, height) in 1/256 of the texture.

  static WeaponMan* c_pTheInstance;

  WeaponMan();
  ~WeaponMan() override;

  // ---- Task operations -------------------------------------------------
  int32_t LogicUpdate(uint32_t now) override;
  void ProcessInput(uint32_t time, uint32_t a, uint32_t b) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 221.
  uint32_t GetDataSize() override;

  // ---- Weapon records ------------------------------------------------------
  // The record of id 0 to 37.
  WeaponData* GetWeaponData(int32_t id);

  // ---- Rounds ------------------------------------------------------------
  Round* GetCurrentActiveRound();
  void SetCurrentActiveRound(Round* pRound);
  // The golf ball and golf mine, with their path-dot flags brought up to
  // date; GetRuvaRound: the one of them in use, or null.
  Round* GetRuvaBallRound();
  Round* GetRuvaMineRound();
  Round* GetRuvaRound();
  // Entry i of pool p (both within their sizes), or null.
  TaskObject* GetPoolObject(uint32_t pool, uint32_t i);
  // The single round serving the weapon id, or null.
  Round* GetSingleRound(int32_t weapon);
  // The round of the weapon id at the index (pooled ids) or its single
  // round; null for ids without a round.
  Round* GetRoundOfWeapon(int32_t weapon, int32_t index);

  // The round to simulate for the weapon id (the golf rounds with their
  // path-dot rules, a single round, the first free entry of a strike or
  // fragment pool; ids without such a round keep the previous one), and the
  // id as the simulated weapon.
  void SetSimulatedWeapon(int32_t id);
  Round* GetSimulatedRound() const { return m_pSimulatedRound; }
  // One 16 ms step of the record's simulated shot (the first call picks,
  // marks and launches the round as the held weapon would, with the club
  // meter's best good power when bBestPower); true when the shot has
  // finished. Without a club in hand a shot that needs one ends at once.
  bool SimulateWeapon(SimulationData* pData, bool bBestPower);
  // Stop a simulation early: deactivated as aborted by the manager, left
  // as it is, or aborted by the round itself.
  void EndSimulation();
  void CompleteSimulation();
  void AbortSimulation();
  int32_t GetSimulatedWeapon() const { return m_iSimulatedWeapon; }
  // What a simulated shot writes in the manager, which the aim preview
  // takes before its shot and puts back after it (see IWeapons).
  using SimulationFields = IWeapons::SimulationFields;
  SimulationFields GetSimulationFields() const;
  void PutSimulationFields(const SimulationFields& fields);

  // ---- Selection and firing ------------------------------------------------
  // The held weapon or club (created with the manager), or null.
  Weapon* GetWeapon() const { return m_pHeldWeapon.Get(); }
  void SelectWeapon(uint32_t id);
  void DeselectWeapon();
  bool CurrentPlobCanSelect(uint32_t id, bool bIgnoreDelay);
  // The current creature's team (the team of ICreatures' place of the
  // current creature); 0 without one.
  static uint32_t GetCurrentPlobTeam();
  // The current creature says the sound (ICreatures' sound of the creature
  // of the current id); nothing without a current creature.
  static void PlayCurrentPlobSound(uint32_t sound);
  bool CurrentPlobCanFire(uint32_t id);
  void ReduceAmmo(uint32_t id);
  bool GetWeaponHasFired();
  bool IsWeaponStillFiring();
  uint32_t GetWeaponFeedback();
  float GetCurrentPower();
  float GetCurrentAimAngle();
  void SetWeaponFired(bool bFired) { m_bFired = bFired ? 1 : 0; }
  bool IsWeaponFired() const { return m_bFired != 0; }

  // ---- Target, fuse and magnet -------------------------------------------
  void SetTargetPosition(const XVector3& position);
  void GetTargetPosition(XVector3& position) const { position = m_vTargetPosition; }
  bool IsTargetPositionValid() const { return m_bTargetValid != 0; }
  // 1 when the strikes fly from right to left.
  uint32_t GetStrikeDirection() const { return m_uStrikeDirection; }
  void InvalidateTarget() { m_bTargetValid = 0; }
  // The strikes' direction flips (the target cursor's Triangle).
  void ToggleStrikeDirection() { m_uStrikeDirection = m_uStrikeDirection ? 0u : 1u; }
  uint32_t GetFuseTime() const { return m_uFuseTime; }
  void SetFuseTime(uint32_t seconds) { m_uFuseTime = seconds; }
  uint32_t GetMagnetMode() const { return m_uMagnetMode; }
  // The fuse time (grenades and bombs) or the magnet mode (electromagnet)
  // of the current weapon steps on; false for other weapons.
  bool CycleFuseTimeOrMagnetMode();
  void ResetMagnetAndAirstrikeSettings();

  // ---- Clubs -------------------------------------------------------------
  uint32_t GetCurrentClub() const { return m_Clubs.GetCurrentClub(); }
  // Club 0 to 4 (4: none).
  void SetCurrentClub(uint32_t club, bool bAnnounce);
  // The clubs and golf tunables; their text keys.
  RuvaClubs& GetClubs() { return m_Clubs; }
  void LoadRuvaTweaksDefault() { m_Clubs.LoadRuvaTweaksDefault(); }
  void ApplyRuvaTeamModifiers(uint32_t slot) { m_Clubs.ApplyRuvaTeamModifiers(slot); }
  static const char* GetClubTextID(uint32_t club) { return RuvaClubs::GetClubTextID(club); }
  static const char* GetRuvaUtilityTextID(uint32_t kind) { return RuvaClubs::GetRuvaUtilityTextID(kind); }
  bool IsDriverOffTeeSwitchedOff() const { return m_bDriverOffTeeOff != 0; }

  // ---- Fuse countdown -----------------------------------------------------
  void SetNumberSpritesValue(uint32_t value) { m_Countdown.SetValue(value); }
  void SetNumberSpritesPosition(const XVector3& position) { m_Countdown.SetPosition(position); }
  void ShowNumberSprites() { m_Countdown.Show(); }
  void HideNumberSprites() { m_Countdown.Hide(); }
  bool AreNumberSpritesShown() const { return m_Countdown.IsShown(); }
  uint32_t GetNumberSpritesValue() const { return m_Countdown.GetValue(); }
  XSpriteSetInstance* GetNumberSprites() const { return m_Countdown.GetSprites(); }
  // Places, numbers and colours the two sprites from the shown flag, value
  // and position.
  void UpdateNumberSprites() { m_Countdown.Update(); }
  // Where the tens and units sprites of a value go around a HUD point,
  // their frames and their colour.
  static HudNumber::Layout LayoutCountdown(uint32_t value, float hx, float hy) {
    return HudNumber::LayoutDigits(value, hx, hy, kCountdownDigitSpacing);
  }

  // ---- Effects and turns ---------------------------------------------------
  // The first idle impact effect plays the named effect at the position;
  // its index, or -1 when all seven are busy.
  int32_t CreateImpactEffect(const XString& name, const XVector3& position);
  BaseParticleEffect* GetImpactEffect(uint32_t i) const;
  void TurnStarted();
  void TurnEnded();

  // ---- Battle objects ---------------------------------------------------------
  // The pools in creation order.
  enum PoolIndex : uint32_t {
    kPoolCluster = 0,
    kPoolBanana,
    kPoolMines,
    kPoolTotems,
    kPoolAirStrikes,
    kPoolGasStrikes,
    kPoolFerrets,
    kPoolNapalmStrikes,
    kPoolElectromagnets,
    kPoolSentryGuns,
    kPoolWeaponTargets,
    kPoolFlames,
    kPoolArmageddon,
  };
  // The game options the battle objects read, copied at initialisation.
  using OptionCopies = IWeapons::BattleOptions;
  const OptionCopies& GetOptions() const { return m_Options; }

  // The first free entry of a fragment, strike, ferret or totem pool; null
  // when all are in use (the caller fires nothing).
  Round* GetClusterRound() { return FirstFreeRound(kPoolCluster); }
  Round* GetBananaRound() { return FirstFreeRound(kPoolBanana); }
  Round* GetAirStrikeRound() { return FirstFreeRound(kPoolAirStrikes); }
  Round* GetGasStrikeRound() { return FirstFreeRound(kPoolGasStrikes); }
  Round* GetNapalmStrikeRound() { return FirstFreeRound(kPoolNapalmStrikes); }
  Round* GetFerretRound() { return FirstFreeRound(kPoolFerrets); }
  Round* GetTotemRound() { return FirstFreeRound(kPoolTotems); }
  // Entry i (kept in range by the caller; null outside it).
  Round* GetTotemRound(uint8_t i);
  Round* GetMineRound(uint32_t i);
  CollidableEntity* GetSentryGun(uint32_t i);
  // The first mine (electromagnet) not in use, activated; when all are in
  // use the one reset first is ended with shot result 18 and returned
  // without being activated. Null when the pool holds none.
  Round* GetMineRound();
  Round* GetElectromagnetRound();
  // The first sentry gun not active, activated; else the one reset first,
  // deactivated.
  CollidableEntity* GetSentryGun();
  uint32_t GetNumActiveMines();
  uint32_t GetNumActiveWeaponTargets();
  void RemoveAllTargets();
  bool IsSuperSheepActive();

  // Placements. The position is raised by 0.5 + the object's collision
  // radius and keeps that change.
  void PlaceMine(XVector3& pos, uint32_t dud, bool bFlag);
  void PlaceElectromagnet(XVector3& pos, bool bAttract, uint32_t health);
  void PlaceSentryGun(XVector3& pos, uint32_t facing, int32_t group, uint32_t health);
  void PlaceTarget(XVector3& pos);
  // count flames fanned out evenly between -60 and +60 degrees of the
  // vertical.
  void SpawnFlames(uint32_t count, const XVector3& pos, const XVector3& velocity, int32_t kind);
  // The landscape's own placements, then the scheme's random mines and, in
  // games that are not single-player, random electromagnets, sentry guns
  // and fires.
  void PlaceLandscapeWeapons(uint32_t mines);

  // Wake the pool's objects whose collision circles reach within the
  // radius of the point.
  void ProdNearbyMines(const XVector3& p, float r);
  void ProdNearbySentryGuns(const XVector3& p, float r);
  void ProdNearbyElectromagnets(const XVector3& p, float r);
  void ProdNearbyTotems(const XVector3& p, float r);
  void ProdNearbyWeaponTargets(const XVector3& p, float r);
  // Whether the body is one of the mine pool's battle mines.
  bool IsPoolMine(const CollidableEntity* pBody) const;
  // The x of each flame of the pool that is in use, in pool order, at most
  // max; their count.
  uint32_t GetFlamesInUse(float* pX, uint32_t max) const;

  // The summed pull and push of the electromagnets in use (and of the
  // backdrop's magnet) on the point.
  void GetCombinedElectromagneticForceAtPoint(const XVector3& p, XVector3& out);

  // The meteor shower of weapon 35.
  void StartArmageddon(uint32_t now);
  void UpdateArmageddon(uint32_t now);
  void EndArmageddon();
  uint32_t GetMeteorsLeft() const { return m_uMeteorsLeft; }
  uint32_t GetNextMeteorTime() const { return m_uNextMeteorTime; }
  int32_t GetArmageddonActivity() const { return m_iArmageddonActivity; }

  // The weapons that may be fired from the jet pack, the rope and the
  // parachute.
  static bool CanFireOnJetPack(uint32_t id);
  static bool CanFireOnNinjaRope(uint32_t id);
  static bool CanFireOnParachute(uint32_t id);

 protected:
  // The pool entries and the single rounds as created (null where the
  // class is not built); rounds are hung under the manager.
  TaskObject* m_Pools[kNumPools][kMaxPoolSize] = {};
  TaskObject* m_Singles[kNumSingles] = {};
  // Puts the object into single-round place i, replacing what was there;
  // the manager takes a reference.
  void PlaceSingle(uint32_t i, TaskObject* pObject);
  // Puts the object into entry i of pool p, replacing what was there; the
  // manager takes a reference.
  void PlacePoolObject(uint32_t pool, uint32_t i, TaskObject* pObject);

 private:
  TaskObject* MakeObject(const char* pClassName);
  void ReleaseObjects();
  Round* GolfRound(int32_t weapon);
  void SetPathDots(Round* pRound, bool bOn);
  // The simulated round's best-power flag cleared; no round simulated.
  void ReleaseSimulatedRound();
  // V of a simulated launch that is not a strike; needs a club in hand.
  float SimulatedLaunchSpeed(const SimulationData& data, bool bBestPower);
  // Battle objects: a pool entry as a round or a body (null when the place
  // is empty or of another kind), the first free round of a pool, and the
  // raise of a placement.
  Round* PoolRound(uint32_t pool, uint32_t i) const;
  CollidableEntity* PoolBody(uint32_t pool, uint32_t i) const;
  Round* FirstFreeRound(uint32_t pool) const;
  Round* TakeOrReuseRound(uint32_t pool, bool bMines);
  static void Lift(CollidableEntity* pObject, XVector3& pos);
  void ProdPool(uint32_t pool, const XVector3& p, float r, bool bMines);
  void PlaceFromRecords();

  // Snapshot fields.
  uint32_t m_uLogicTime = 0;
  uint32_t m_uFuseTime = 0;
  uint32_t m_uSecondSetting = 0;
  uint32_t m_uMagnetMode = 1;
  XVector3 m_vTargetPosition = {-1.0f, -1.0f, -1.0f};
  uint32_t m_BurstRecords[kNumBurstRecords] = {};
  int32_t m_iActiveWeapon = -1;
  int32_t m_iActiveIndex = -1;
  // The fuse countdown over the weapon, digits 4 either side of its point.
  HudNumber m_Countdown{kCountdownDigitSpacing};
  uint8_t m_bTargetValid = 0;
  uint32_t m_uStrikeDirection = 0;
  int32_t m_iSimulatedWeapon = -1;
  uint8_t m_bFired = 0;
  uint32_t m_uMeteorsLeft = 0;
  uint32_t m_uNextMeteorTime = 0;
  int32_t m_iArmageddonActivity = -1;
  uint8_t m_bDriverOffTeeOff = 0;

  // Further state.
  // The clubs, their aim angles and zoom levels, the club in hand (in the
  // snapshot) and the golf tunables.
  RuvaClubs m_Clubs;
  ZymPtr<Weapon> m_pHeldWeapon;
  ZymPtr<BaseParticleEffect> m_pImpactEffects[kNumImpactEffects];
  WeaponData m_WeaponData[kNumWeaponRecords];
  Round* m_pSimulatedRound = nullptr;
  XVector3 m_vBackgroundMagnetPoint = {0.0f, 0.0f, 0.0f};
  OptionCopies m_Options;
  uint32_t m_uSavedZoomLevel = 0;
  ZymPtr<BaseSound> m_pFlameSound;
  ZymPtr<BaseSound> m_pArmageddonSound;
};
