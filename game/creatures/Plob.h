// Plob: the playable creature, a physics body with its animated mesh
// ("flimzo"), the held-item mesh, four aiming arrows, a dummy ball, three
// particle effects and nine sounds. Its behaviour is a one-bit-per-state
// machine: ChangePlobState is the one way a state changes, UpdateState and
// HandleInput dispatch by state, LogicUpdate runs the step's order.
//
// Snapshot block (841 bytes, little-endian): the creature block of 704
// bytes (the statistics, the state fields, the other value fields in one
// fixed order, the pad, the footing fields, the lightning fields, the
// weapon and stroke fields, the slide and death fields, the flight and
// utility fields, the looks fields, the thought icon, the last think time,
// the input test's clock, the girder, drill and torch fields, the rope,
// jet-pack and parachute fields, the creature that last hurt this one,
// what the last aim preview was made for, the fuse setting, then zeros up
// to 704: room kept for the fields of the later creature parts), the
// body's 136 bytes, then TaskObject's byte.
// Handles, the speech bank and the name are never saved.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "input/GamePad.h"
#include "physics/CollidableEntity.h"

class BaseMesh;
class BaseParticleEffect;
class BaseSound;
class XMeshInstance;
struct PlobSimData;

ZYM_DECLARE_CLASS(Plob);

class Plob : public CollidableEntity {
  ZYM_CLASS_EX(Plob, XEntityClass);

 public:
  enum ePlobState : uint32_t {
    Idle = 0x1,
    Walking = 0x2,
    Turning = 0x4,
    Targeting = 0x8,
    Jumping = 0x10,
    Falling = 0x20,
    Blasted = 0x40,
    Sliding = 0x80,
    FirePunching = 0x100,
    BlowTorching = 0x200,
    Recovering = 0x400,
    Teleporting = 0x800,
    Drowning = 0x1000,
    SkippingGo = 0x2000,
    DoingKamikaze = 0x4000,
    FiringWeapon = 0x8000,
    Dying = 0x10000,
    Surrendering = 0x20000,
    OnJetPack = 0x40000,
    OnNinjaRope = 0x80000,
    UsingGirder = 0x100000,
    RopeFalling = 0x200000,
    UsingDrill = 0x400000,
    OnParachute = 0x800000,
    UsingLightningStrike = 0x1000000,
    EmergencyTeleport = 0x2000000,
    RuvaPowerBar = 0x4000000,
    Gesturing = 0x8000000,
    InShot = 0x10000000,
  };
  // m_uFlags bits shared by the creature's parts.
  static constexpr uint32_t kFlagActive = 0x1;
  static constexpr uint32_t kFlagOnGround = 0x2;
  static constexpr uint32_t kFlagFireHeld = 0x4;
  static constexpr uint32_t kFlagPhantom = 0x8;
  static constexpr uint32_t kFlagTrail = 0x20;
  static constexpr uint32_t kFlagVisible = 0x40;
  static constexpr uint32_t kFlagTurnOver = 0x80;
  // Set whenever the player walks the creature; the turn logic takes and
  // clears it.
  static constexpr uint32_t kFlagWalked = 0x100;
  static constexpr uint32_t kFlagFirePressed = 0x200;
  static constexpr uint32_t kFlagFallAnim = 0x200000;
  static constexpr uint32_t kFlagContention = 0x400000;
  static constexpr uint32_t kFlagLongFall = 0x800000;
  static constexpr uint32_t kFlagsKeptByInitialize = 0x3E210300;
  // m_uFlags2 bits.
  static constexpr uint32_t kFlag2Poisoned = 0x1;
  static constexpr uint32_t kFlag2Invisible = 0x2;
  // The jump's mark, cleared on every landing: a bounce keeps only
  // "BackFlipHorizontalCoef" of its x while it is up.
  static constexpr uint32_t kFlag2Jumped = 0x4;
  static constexpr uint32_t kFlag2WalkLeft = 0x20;
  static constexpr uint32_t kFlag2WalkRight = 0x40;
  // A golfer put its club away to turn or walk and takes it up again once it
  // stands.
  static constexpr uint32_t kFlag2ClubPutAway = 0x80;
  // The pad bits the creature reads.
  static constexpr uint32_t kPadRight = 0x10;
  static constexpr uint32_t kPadLeft = 0x40;
  static constexpr uint32_t kPadFire = 0x800;
  static constexpr uint32_t kBlockSize = 704;
  static constexpr uint32_t kDataSize = 841;
  static constexpr uint32_t kNumStats = 31;
  static constexpr uint32_t kNumSounds = 9;
  // The power bar's loop among the creature's own sounds.
  static constexpr uint32_t kPowerBarSound = 8;
  static constexpr uint32_t kNumWalkAnims = 13;
  static constexpr uint32_t kNumIdleAnims = 34;
  static constexpr uint32_t kNumTailNodes = 4;
  static constexpr float kPlobScale = 1.75f;
  // The creature's collision mask, less what its own EnableCollisions drops.
  static constexpr uint32_t kMask = 0x3FF9FFE;
  static constexpr uint32_t kMaskDropped = 0xC6;
  // Utility ids whose fire works while falling: the rope and the parachute.
  static constexpr uint32_t kUtilityRope = 38;
  static constexpr uint32_t kUtilityParachute = 45;

  // Animation and paper-node indices, looked up on the creature mesh at
  // every Initialize (-1 when the mesh lacks them).
  static int32_t m_uBaseAnimIdx;
  static int32_t m_uWalkAnimIdx[kNumWalkAnims];
  static int32_t m_uTurnAnimIdx;
  static int32_t m_uRecoverAnimIdx;
  static int32_t m_uDieAnimIdx;
  static int32_t m_IdleAnimIdx[kNumIdleAnims];
  static const char* const kIdleAnimNames[kNumIdleAnims];
  static const char* const kWalkAnimNames[kNumWalkAnims];
  static constexpr const char* kTailNodeNames[kNumTailNodes] = {"tail2", "tail2_ol", "tail3", "tail3_ol"};
  // Every other named clip of the creature, in one table (name, index).
  static constexpr uint32_t kNumOtherAnims = 27;
  static const char* const kOtherAnimNames[kNumOtherAnims];
  static int32_t m_OtherAnimIdx[kNumOtherAnims];
  // The weapon and utility clips of the current creature, -1 until a weapon
  // or utility is chosen (SetWeapon, SetUtility). Four entries per club
  // where a clip differs by club.
  static constexpr uint32_t kNumClubs = 4;
  static int32_t m_uDrawWeaponAnimIdx;
  static int32_t m_uAimWeaponAnimIdx[kNumClubs];
  static int32_t m_uFireWeaponAnimIdx[kNumClubs];
  static int32_t m_uHoldWeaponAnimIdx;
  static int32_t m_uDrawUtilityAnimIdx;
  static int32_t m_uHoldUtilityAnimIdx;
  static int32_t m_uUtilityDrawAnimIdx;
  static int32_t m_uUtilityHoldAnimIdx;
  static int32_t m_uUtilityAimNinjaropeAnimIdx;
  static int32_t m_uUtilityTurnJetpackAnimIdx;
  static int32_t m_uUtilityJetpackBurnerAnimIdx;
  static int32_t m_uUtilityFireDrillAnimIdx;
  static int32_t m_uUtilityOpenParachuteAnimIdx;
  static int32_t m_uUtilityCloseParachuteAnimIdx;
  static int32_t m_uUtilityCoastParachuteAnimIdx;
  static int32_t m_JetpackSmokeNodeId;
  static void ResetStaticAnimIDs();
  // The turn logic's pre-turn state.
  static constexpr uint32_t kTurnStatePreTurn = 3;
  // The automatic walk's speed factor for the distance to the walk target:
  // 2 below 20, 5 beyond 170, rising by 0.02 a unit between.
  static float AutoWalkFactor(float distance);

  Plob();
  ~Plob() override;

  // ---- Task operations -------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  // Reads the pad for this step (none for a computer creature while its
  // rope planner is busy). While walking automatically the walk's own pad
  // bit is set and the speed follows the distance to the walk target; a
  // running tutorial masks the pad.
  void ProcessInput(uint32_t a, uint32_t pad, uint32_t frame) override;
  int32_t GetUpdateType() override { return 6; }
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A state word without exactly one known state bit, or a facing other
  // than 0 and 1, fails the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Body hooks --------------------------------------------------------
  // A creature takes harm as states: impulses and damage change nothing.
  // Damage above 0 taken while another creature's own action runs (its
  // turn in play, its weapon in use or at work, its retreat) remembers
  // that creature as the one that last hurt this one.
  void ApplyImpulse(const XVector3&) override {}
  void AddPendingDamage(int32_t amount, bool, bool) override;
  // The creature manager's index of the creature that last hurt this one;
  // -1 when none has. Kept in the snapshot.
  int32_t m_iLastHurtBy = -1;
  void ApplyPendingDamage() override {}
  // Never sets the creature, round, phantom or mine bits.
  void EnableCollisions(uint32_t mask) override;

  // ---- State machine -----------------------------------------------------
  // Changes the state (see the .cpp for the order); the previous state.
  uint32_t ChangePlobState(uint32_t state);
  void UpdateState(uint32_t time);
  // Nothing unless this is the manager's current creature.
  void HandleInput();
  bool HandleInput_FireButton();
  void SetActive(bool bActive);
  void SetAsCurrentPlob(bool bCurrent);
  void TidyUpPlob();
  // The turn is over for the creature: the stroke, a skip or a surrender
  // back to Idle, an activity "plob timed out" unless it has one (not for a
  // phantom), flag 0x80, the spin and power cleared.
  void EndTurn();

  // ---- Queries and setters ---------------------------------------------
  // Unless forced, false and nothing when already facing that way.
  bool SetFacing(uint32_t facing, bool bForce);
  void SetPhantomPlob(bool bPhantom);
  void SetSceneIndex(uint8_t scene);
  // The creature's volume; null without one or when the collision manager
  // does not hold its index (a damaged restore).
  CollisionVolume* FindPlobVolume() const;
  float GetCollisionRadius() const { return m_fCollisionRadius; }
  float GetCollisionWidth() const { return 2.0f; }
  // Whether the creature's team is a computer team.
  bool IsAI() const;
  // Whether the game is a battle game (any game logic but golf's).
  static bool IsBattleGame();
  // The team name the commentary puts in place of its team placeholder:
  // creatures carry none, so always empty.
  XString GetTeamName() const { return XString(); }
  bool IsActive() const { return (m_uFlags & kFlagActive) != 0; }
  bool IsPhantom() const { return (m_uFlags & kFlagPhantom) != 0; }
  BaseMesh* GetMesh() const { return m_pMesh.Get(); }
  BaseMesh* GetHeldMesh() const { return m_pHeldMesh.Get(); }
  BaseMesh* GetDummyRoundMesh() const { return m_pDummyRoundMesh.Get(); }
  // Arrow mesh i: 0 and 2 the ball-flight arrows (large, small), 1 and 3
  // the swing arrows; null beyond them.
  BaseMesh* GetArrowMesh(uint32_t i) const { return i < 4 ? m_pArrowMeshes[i].Get() : nullptr; }
  // The creature's own sound i (kNumSounds of them); null beyond them.
  BaseSound* GetSound(uint32_t i) const { return i < kNumSounds ? m_pSounds[i].Get() : nullptr; }

  // ---- Footing: ground contact, walking, turning and falling ------------
  // The ground test: probes the land and the bodies under the feet, puts
  // the creature on the highest of them (unless bTestOnly) and bends its
  // tail; with bValidate a new position inside land is taken back. Whether
  // ground was found. A creature below y = 0 is put at 0 and on the ground.
  bool CheckForPlobOnGround(bool bForce, bool bLowProbe, bool bKeepDepth, bool bValidate, bool bTestOnly);
  // Whether the three rays down to the feet meet neither land nor a body.
  bool ValidateGroundRays();
  // Bends the tail to the ground heights under, behind and further behind
  // the creature and measures the slope.
  void ConformTailToLandscape(float mean, float behind, float furtherBehind);
  // The walk buttons (and an aim behind the creature) start a walk or a
  // turn; whether they were handled.
  bool HandleInput_WalkButtons();
  bool HandleInput_Walking();
  void UpdateState_Walking();
  void UpdateState_Turning();
  // A golfer standing with no walk button held takes up again the club it
  // put away to turn or walk.
  void TakeClubUpAgain();
  // With ground below: at rest on it, the fall's top forgotten. Without:
  // falling under full gravity with the weapon put away.
  void RestOnGroundOrFall();
  void UpdateState_Idle();
  // Falling and RopeFalling.
  void UpdateState_FT_Common();
  void UpdateState_Recovering();
  // One step along the ground at the walking speed (Walking, Sliding,
  // BlowTorching); walls steeper than the walkable slope stop it.
  void MovePlob();
  // Chooses the walking clip by slope ("WalkShallow" near water) and its
  // pace.
  void WalkPlob();
  // Judges the fall that just ended: above "MinFallDamageHeight" the turn
  // is over and a pain sound plays.
  void ApplyFallDamage();
  // After a hard landing: the recovery clip and state.
  void ChoosePlobRecovery(const XVector3& impactVelocity);
  // Leaves a playing fall or walk clip and stops the mesh's animation.
  void StopPlobAnim();
  // Waking a resting creature wakes the creatures around it.
  void SetAtRest(bool bRest) override;
  // The integration, then the fall-speed sum while falling.
  void UpdatePhysics(uint32_t time) override;
  // The classes the ground probes pass through.
  uint32_t GetGroundExclusions() const;
  // ---- Team effects --------------------------------------------------------
  // The held-item clip "FireSurrender", looked up on the surrender flag
  // (-1 until a creature surrenders).
  static int32_t m_uUtilityFireSurrenderAnimIdx;
  // The creature gives up with its team: flag 0x2000, the white flag
  // ("SurrenderHeld") in the hands, both meshes looping "FireSurrender".
  void Surrender();
  // Sets the invisible bit, only while the creature has hit points left.
  void TriggerInvisibility();
  // The magnet effect's emitters stop; a creature that was invisible plays
  // the game bank's sound 14 and becomes visible.
  void LoseInvisibility();

  // ---- Lightning strike, teleports, invisibility and poison ------------
  // (PlobTeleport.cpp) Step machines on m_uStateStep, each step waiting
  // for m_uTimer against m_uTime.
  static constexpr uint32_t kUtilityTeleport = 41;
  static constexpr uint32_t kUtilityLightningStrike = 46;
  static constexpr uint32_t kUtilityEmergencyTeleport = 48;
  static constexpr uint32_t kUtilityInvisibility = 49;
  // The end-turn request of m_uFlags: the turn logic ends the turn soon.
  static constexpr uint32_t kFlagEndTurnRequest = 0x80000000u;
  // m_uFlags: a creature of a dummy team, which takes no turns.
  static constexpr uint32_t kFlagDummy = 0x8000000u;
  // m_uDrowned of a creature whose drowning has ended.
  static constexpr uint32_t kDeathDrowned = 2;
  // m_uFlags2: it drowned an enemy this turn.
  static constexpr uint32_t kFlag2DrownedEnemy = 0x10;
  // The mask a teleport's arrival switches collisions on with.
  static constexpr uint32_t kTeleportMask = 0x3FF9FFF;
  // The waits after teleport steps 1 to 7, in ms.
  static constexpr uint32_t kTeleportWaits[7] = {500, 500, 500, 250, 500, 500, 1000};
  // The lightning's waits after steps 1 to 4, in ms.
  static constexpr uint32_t kLightningWaits[4] = {4000, 600, 2000, 4000};
  // The bolt finds the object nearest the strike point within this
  // squared distance.
  static constexpr float kLightningReachSq = 400.0f;
  // The survival respawn's random placements before the creature is put
  // down by force; the same on every peer.
  static constexpr uint32_t kRespawnAttempts = 16;

  // Lightning strike: waits for the target (step 1), then the storm, the
  // bolt, the zap and the clearing sky (steps 2 to 5).
  void UpdateState_UsingLightningStrike();
  // A strike cut short: the backdrop's lightning sky off, the strike's
  // activities ended, step 0.
  void EndLightningStrike();
  // What the bolt does to the object, by its collision class.
  void LightningStrikeZapObject(CollidableEntity* pObject);
  // The strike a target would give (bLeft: from the left-leaning
  // direction): the target moves to where the bolt lands; the object it
  // would hit, or null. Changes nothing else.
  CollidableEntity* SimulateLightningStrike(XVector3& target, bool bLeft);
  bool IsLightningStrikeInProgress() const { return m_eState == UsingLightningStrike && m_uStateStep > 1; }
  // Teleport: waits for the target (step 1), then out, across and in.
  void UpdateState_Teleporting();
  // The same sequence to m_vTargetPos, set by the creature manager,
  // without a target, sounds or ammunition.
  void UpdateState_EmergencyTeleport();
  // Enters EmergencyTeleport at step 1: visible, no timer, no gravity, no
  // speed.
  void StartEmergencyTeleport();
  bool IsTeleportInProgress() const {
    return (m_eState == Teleporting || m_eState == EmergencyTeleport) && m_uStateStep > 1;
  }
  // The survival game brings the creature back with the hit points at a
  // random place, arriving by teleport (from step 5), under a new name.
  void SurvivalTeleportRespawn(int32_t hitPoints);
  // Fire held with Invisibility: the team turns invisible; whether it was
  // taken.
  bool HandleInput_FireButton_Utility_Invisibility();
  // Poisons the creature (nothing for the phantom); the commentary only on
  // the first dose.
  void PoisonPlob();
  // ---- Weapons and utilities ---------------------------------------------
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  // A remembered preview facing that no creature has, and an aim no
  // creature takes: either makes the next logic step preview again.
  static constexpr uint32_t kNoPreviewFacing = 2;
  static constexpr float kNoPreviewAim = -8744.0f;
  // m_uFlags: the player wants the weapon out; the weapon pose is on (drawn
  // and shown); the club's fire clip has been started; the rope is fired.
  static constexpr uint32_t kFlagWeaponOut = 0x400;
  static constexpr uint32_t kFlagWeaponPose = 0x800;
  static constexpr uint32_t kFlagFireAnim = 0x1000;
  static constexpr uint32_t kFlagRopeFired = 0x4000;
  static constexpr uint32_t kWeaponBazooka = 0;
  static constexpr uint32_t kWeaponRuvaBall = 13;
  static constexpr uint32_t kWeaponKamikaze = 17;
  static constexpr uint32_t kLastWeapon = 37;
  static constexpr uint32_t kLastUtility = 49;
  static constexpr uint32_t kUtilityGirder = 39;
  static constexpr uint32_t kUtilityJetPack = 40;
  static constexpr uint32_t kUtilitySkipGo = 42;
  static constexpr uint32_t kUtilitySurrender = 43;
  static constexpr uint32_t kUtilityDrill = 44;
  static constexpr uint32_t kUtilityBridgeKit = 47;
  // One byte per weapon id: firing it ends the creature's invisibility.
  static const uint8_t g_LoseInvisibility[kLastUtility + 1];
  // The Kamikaze's aim: the nearest multiple of 45 degrees.
  static float SnapKamikazeAim(float degrees);

  // A utility the creature holds: its held mesh, the scene layer it is made
  // in, the held mesh's draw and hold clips and the creature's own (null:
  // none).
  struct UtilityLook {
    uint32_t m_uId;
    const char* m_pMesh;
    unsigned char m_uLayer;
    const char* m_pHeldDraw;
    const char* m_pHeldHold;
    const char* m_pMainDraw;
    const char* m_pMainHold;
  };
  static constexpr uint32_t kNumUtilityLooks = 11;
  // Every utility with a held mesh, by id.
  static const UtilityLook kUtilityLooks[kNumUtilityLooks];
  // The look of a utility id; null for one without a held mesh.
  static const UtilityLook* FindUtilityLook(uint32_t id);

  // The player's choice of a weapon or utility; false for none or one the
  // creature may not fire.
  bool SelectWeaponUtility(uint32_t id);
  // The weapon manager's held weapon reset to the utility in use, else to
  // the weapon; nothing when the creature has neither or nothing is held.
  void ResetHeldWeapon();
  // Sets the weapon and its clips; on a running rope, jet pack or parachute
  // only the pending weapon.
  void SetWeapon(uint32_t id);
  // Sets the utility (or none) and its held mesh and clips.
  void SetUtility(uint32_t id);
  // Ends the running utility unless the new choice may be used with it;
  // whether it was ended.
  bool CancelCurrentUtility(uint32_t id);
  // The pending weapon when it may be fired, else the first usable of a
  // fixed list; nothing changes when none may be fired.
  void SelectBestAlternativeWeapon();
  void DrawWeapon();
  void HideWeapon();
  void GetWeaponOut() { m_uFlags |= kFlagWeaponOut; }
  void PutWeaponAway();
  // Places and aims the held weapon and hands it the power-bar level.
  void UpdateWeapon();
  bool HandleInput_FireButton_Weapon();
  bool HandleInput_FireButton_Utility();
  uint32_t GetWeaponUtilityID() const { return m_uUtility != kNone ? m_uUtility : m_uWeapon; }
  uint32_t GetSelectedWeaponUtility() const { return m_uSelected; }
  bool IsUsingUtility() const;
  // The fuse, in seconds, the player last chose for the grenade, the
  // cluster bomb or the banana bomb while this creature held it (kept with
  // the weapon manager's fuse time); 0 before any choice.
  uint32_t GetFuseSetting() const { return m_uFuseSetting; }
  void SetFuseSetting(uint32_t seconds) { m_uFuseSetting = seconds; }

  // ---- Golf stroke --------------------------------------------------------
  // Stroke phases (m_uStateStep in RuvaPowerBar).
  static constexpr uint32_t kStrokeReset = 3;
  static constexpr uint32_t kStrokeStrike = 4;
  static constexpr uint32_t kStrokeSwing = 8;
  static constexpr uint32_t kStrokePowerBar = 9;
  // HUD components the stroke switches: the aiming reticle and the
  // ball-control element.
  static constexpr uint32_t kHudReticle = 3;
  static constexpr uint32_t kHudBallControl = 12;
  static constexpr float kShotOffset = 2.5f;
  static constexpr float kAimStep = 1.5f;

  void StartRuvaStroke();
  void UpdateState_RuvaPowerBar(uint32_t time);
  // Abandons the stroke (only while in RuvaPowerBar) back to Idle.
  void LeaveRuvaStroke();
  // Waits for the held weapon to finish, then InShot.
  void UpdateState_FiringWeapon();
  // Aim by buttons and mouse; always false.
  bool HandleInput_AimButtons();
  // The HUD's on-screen ball control held with the mouse: off in a
  // networked match, where no relayed pad carries it to the other peers.
  bool IsBallControlHeld() const;
  void GetAimOrigin(XVector3& out) const;
  float GetShotOffset() const { return kShotOffset; }
  // The spin figure times the current club meter's output for the frozen
  // power level.
  float GetSpinPower() const;
  void StartAutoWalkingToBall();
  bool IsPlobNearBall() const;
  bool StartPreviewShot(uint32_t shotType, bool bClearOnly);
  // The logic step's preview refresh: during a replay the turn's dots are
  // cleared; otherwise, unless the swing has left the power bar, a change
  // of the weapon, the facing, the aim, the power or the position since
  // the last preview starts a new one (StartPreviewShot). That decision
  // reads only the creature's logic fields. The hazards' notes (taken from
  // the dots drawn) and a restore only make the same preview fly again for
  // its dots (RedrawShotPreview), which changes no logic record.
  void UpdateShotPreview();
  // Flies the current aim's preview again for its dots, in the turn and
  // under the same conditions as a new preview, without telling the camera
  // of a new aim or touching the remembered preview; whether it flew.
  bool RedrawShotPreview();
  // Forgets what the last preview was made for, so that the next logic
  // step previews again.
  void ForgetShotPreview();
  void SetDummyRuvaRoundVisibility(bool bVisible, bool bRefresh);
  // The animations of the two ball-flight arrows stop (the turn's end and
  // a replay's restore).
  void StopFlightArrowAnims();
  // The turn logic's word that the game is over: the power bar's sound
  // stops.
  void TurnLogicGameHasEnded();
  // Loads the team's ball picture into the placeholder bitmap and puts it
  // on every texture map of the ball at the creature's feet.
  void SkinDummyRuvaRound();

  // ---- Blasts and slides ---------------------------------------------------
  // (PlobBlast.cpp) Thrown by an explosion, a blow or a quake: every
  // collision class but the landscape-only donkey on, off the ground under
  // full gravity, the weapon away, bouncing with the creature restitution;
  // with bRegisterActivity a "Blasted plob" activity (not for a phantom).
  // The caller sets the velocity; nothing for an inactive creature.
  void BlastPlob(const XVector3& push, bool bRegisterActivity);
  void UpdateState_Blasted();
  // Starts a slide at the speed (or, already sliding, only changes its
  // speed once 5 steps have passed since the last bounce).
  void StartSliding(float speed);
  void UpdateState_Sliding();
  // Pushes the active creatures ahead within the range into slides of
  // their own; without bIgnoreAngle a creature almost straight above is
  // spared.
  void MakeNearbyPlobsSlide(float speed, float range, bool bIgnoreAngle);
  // Marks this creature and every creature overlapping it (flag 0x400000,
  // creature collisions off); whether any overlaps.
  bool CheckForPlobContention();
  // A slide bounced off a slope or a wall: a bounce within 10 steps of
  // the last one, after the slide's tenth step, counts; others restart the
  // count.
  void CountSlideBounce();
  // The slide speed of a creature whose speed is below the threshold ends
  // the slide; the steps after which a slide ends in any case.
  static constexpr uint32_t kMaxSlideSteps = 150;
  static constexpr uint32_t kFlagSlidePrevStep = 0x10;

  // ---- Ball in flight, aftertouch and golf utilities (PlobInShot.cpp,
  // PlobRuvaUtility.cpp) ----------------------------------------------------
  // The golf utility kinds (m_eRuvaUtility).
  enum kRuvaUtility : uint32_t {
    Watch = 0,
    BlastShot = 1,
    Parachute = 2,
    ReverseGravity = 3,
    HeavyBall = 4,
    RubberBall = 5,
    NoRuvaUtility = 7,
  };
  static constexpr uint32_t kNumRuvaUtilities = 6;
  // m_uStateStep in InShot: the utility was switched off (or never on), and
  // the utility runs.
  static constexpr uint32_t kUtilityStepOff = 5;
  static constexpr uint32_t kUtilityStepRunning = 6;
  // m_uRuvaUtilityStatus.
  static constexpr uint32_t kUtilityStatusNone = 0;
  static constexpr uint32_t kUtilityStatusSwitchedOn = 1;
  static constexpr uint32_t kUtilityStatusRunning = 2;
  static constexpr uint32_t kUtilityStatusEnding = 3;
  // Aftertouch input counts only while the ball's squared speed is above
  // this.
  static constexpr float kAftertouchMinSpeedSq = 150.0f;
  static constexpr float kAftertouchStep = 0.1f;
  static constexpr float kAftertouchDecay = 0.999f;
  // The pad's mouse-button bit: held, it drags the aftertouch.
  static constexpr uint32_t kPadMouseButton = 0x10000;

  // The creature's update in InShot: settled on the ground (or falling when
  // the ground went), the turn's hold released, the golf utility's phase.
  void UpdateState_InShot(uint32_t time);
  // The utility switch and the aftertouch of the current creature; always
  // true. Nothing during a replay.
  bool HandleInput_InShot();
  // One aftertouch step on the active round.
  void HandleInput_UsingTheForce();
  // Undoes what the flight changed; run whenever the state leaves InShot.
  void CleanUpInShotState();

  // Fills the whole game's allowances from the golf tunables.
  void SetupRuvaUtilityTimers();
  void ResetRuvaUtilityStatus() { m_uRuvaUtilityStatus = kUtilityStatusNone; }
  // The team's utility, or none when it is locked for the player; stored in
  // the game data too. The utility set.
  uint32_t SetCurrentRuvaUtility(uint32_t utility);
  uint32_t GetCurrentRuvaUtility() const { return m_eRuvaUtility; }
  // Milliseconds (shots for the blast shot) left of the current or the
  // given utility; 0 for none or an unknown kind.
  uint32_t GetRuvaUtilityTimeRemaining() const { return GetRuvaUtilityTimeRemaining(m_eRuvaUtility); }
  uint32_t GetRuvaUtilityTimeRemaining(uint32_t utility) const {
    return utility < kNumRuvaUtilities ? m_uRuvaUtilityLeft[utility] : 0;
  }
  bool IsRuvaUtilityActive(uint32_t utility) const {
    return m_eRuvaUtility == utility &&
           (m_uRuvaUtilityStatus == kUtilityStatusSwitchedOn || m_uRuvaUtilityStatus == kUtilityStatusRunning);
  }
  bool IsUsingRuvaUtility() const { return m_eState == InShot && m_uStateStep == kUtilityStepRunning; }
  // The utility that acts on the physics; moves a fresh switch-on to
  // running and an ending utility to none (both answer none).
  uint32_t GetCurrentActiveRuvaUtility();
  // Switches the utility on or off with its effects on the active round;
  // bQuick is passed on to the parachute's closing.
  void SetRuvaUtilityActivity(bool bOn, bool bQuick);
  // Spends the running utility's allowance.
  void UpdateRuvaUtilityState(uint32_t time);

  // ---- Collisions and crates ----------------------------------------------
  // (PlobCollision.cpp) The phantom and the crates collected are passed
  // through; a landing from a long fall or a blasted flight recovers,
  // bounces on or slides; other landings stop on ground at most 70 degrees
  // steep; the rope and the parachute react.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // Collects a crate unless it is taken or destroyed; with bApplyNow a
  // health crate's healing is applied at once.
  void CollectCrate(CollidableEntity* pCrate, bool bApplyNow);
  // The walking creature collects the present crates its volume meets
  // along the move.
  void CollectCratesInWay(const XVector3& move);

  // ---- Death, drowning, surrender and exit ---------------------------------
  // (PlobDeath.cpp) The die clip and the plunger for 2000 ms, then the
  // explosion and the gravestone, and the creature leaves play.
  void StartPlobDeathSequence();
  void UpdateState_Dying();
  // The creature at or below the water: it sinks for 4000 ms (or until
  // y <= 0) and leaves play; the first seven steps of a teleport, a
  // Kamikaze, a death and a drowning are left alone.
  void DrownPlob();
  void UpdateState_Drowning();
  // Fire held with the surrender utility: the team surrenders.
  void UpdateState_Surrendering();
  // A surrender without the animations (a turn the team gives up).
  void ForceSurrender();
  // Fire held with the skip-go utility: the turn is over.
  void UpdateState_SkippingGo();
  // 0 none, 1 newly marked (with the commentary), 2 marked, 3 about to be
  // cleared.
  void SetMarkedForDeath(uint32_t mark);
  uint32_t GetMarkedForDeath() const { return m_uMarkedForDeath; }
  // The creature left through an exit point.
  void ReachedExitPoint();
  // Below the world: Idle and inactive (not in a tutorial).
  void FallenTooLow() override;

  // ---- Looks, idles and speech ------------------------------------------
  // (PlobLooks.cpp) m_uIdleState values.
  static constexpr int16_t kIdleNone = 0;
  static constexpr int16_t kIdleMarked = 1;
  static constexpr int16_t kIdleVictoryDance = 6;
  // m_uFlags2: the creature is drawn lowered (no land at the walking fall
  // test); a computer team's cheer is due at the next idle reset.
  static constexpr uint32_t kFlag2Lowered = 0x8;
  static constexpr uint32_t kFlag2CheerDue = 0x10;
  // The idle clips the reset chooses from (indices of m_IdleAnimIdx).
  static constexpr uint32_t kIdleBreathe = 25;
  static constexpr uint32_t kIdleLowHealth = 26;
  static constexpr uint32_t kIdleCheer = 29;
  // Below this many hit points a creature shows its low health.
  static constexpr int32_t kLowHealth = 25;
  // The footstep: sound 1 of the game bank.
  static constexpr uint32_t kFootstepSound = 1;
  // The gesture's speech.
  static constexpr uint32_t kSpeechGesture = 18;
  // The speech bank value for none.
  static constexpr uint32_t kNoSpeechBank = 0xFFFFFFFFu;
  // Places the meshes on the body and plays the footsteps; returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // Restarts the idle clip: a computer team's due cheer, else breathing or
  // the low-health clip by the rules of the current creature and the rest.
  void IdleAnimReset();
  // Starts the idle clip (looping as asked) unless the mesh already plays
  // it; bMark sets the idle state to kIdleMarked.
  void IdleAnimPlay(uint32_t index, bool bMark, bool bTimed, bool bLoop);
  // At the end of a hole the winners' creatures dance; whether the dance
  // started.
  bool IdleAnimTestGameOver();
  // The game-over test of the Idle and InShot updates, when it is due: for
  // the current creature while the turn waits for reactions, for the others
  // outside golf, unless the aiming reticle is on.
  void UpdateGameOverIdle();
  // The skin shader of the team's skin by the profile's skin mode.
  void UpdateSkinColour();
  // The nodes "Hand1" and "Hand2" of the instance take the creature's skin
  // colour (nothing for null).
  void ColourHands(XMeshInstance* pInstance);
  // Loads the bank (nothing when it is loaded already); kNoSpeechBank
  // frees the loaded one.
  void SetSpeechBank(uint32_t bank);

  // ---- What the areas above set on a creature: the team logic and the
  // lessons its team, name and dummy mark, the computer player and the
  // lessons its aim, the turn logic its walk's target, its golf utility and
  // the marks it takes at a turn's end ---------------------------------------
  void SetTeam(uint32_t team) { m_uTeam = team; }
  void SetPlobName(const XString& name) { m_sPlobName = name; }
  void SetDummy(bool bDummy) { m_uFlags = bDummy ? (m_uFlags | kFlagDummy) : (m_uFlags & ~kFlagDummy); }
  void SetAimAngle(float angle) { m_fAimAngle = angle; }
  void SetAimAngleTarget(float angle) { m_fAimAngleTarget = angle; }
  void SetTargetPos(const XVector3& target) { m_vTargetPos = target; }
  // The team's stored utility taken as it is: no unlock check, nothing
  // stored back into the game data (the turn's start).
  void TakeTeamRuvaUtility(uint32_t utility) { m_eRuvaUtility = utility; }
  void ClearWalked() { m_uFlags &= ~kFlagWalked; }
  void ClearEndTurnRequest() { m_uFlags &= ~kFlagEndTurnRequest; }
  void MarkDrownedEnemy() { m_uFlags2 |= kFlag2DrownedEnemy; }

  // Says the sound from the bank (kNoSpeechBank: the creature's own).
  // Nothing for a phantom, while the phantom trial runs, or without a bank.
  void PlaySound(uint32_t sound, uint32_t bank, bool bForce);
  // The creature's own bank, forced.
  void PlaySoundEvent(uint32_t sound);
  // One of the sounds drawn from the logic stream, always drawn (whether
  // or not the speech can be heard), then said as PlaySound.
  void PlayRandomSound(const uint32_t* pSounds, uint32_t count, uint32_t bank, bool bForce);
  // m_sPlobName becomes the name generator's next name.
  void GiveRandomName();
  int16_t GetIdleState() const { return m_uIdleState; }
  int32_t GetIdleActivityId() const { return m_iIdleActivityId; }
  float GetLastWalkAnimTime() const { return m_fLastWalkAnimTime; }

  // Thought bubbles and the computer player's input tests.
  static constexpr uint32_t kFlagBubbleShown = 0x80000;
  static constexpr uint32_t kFlagThinking = 0x100000;
  static constexpr uint32_t kNumThoughtIcons = 16;
  static const char* const ThoughtAnimName[kNumThoughtIcons];
  static const XVector3 kThoughtBubbleOffsetVec;
  static const XVector3 kThoughtIconOffsetVec;
  // Test types of StartPlobInputTest: walk left, walk right, jumps.
  static constexpr uint32_t kTestWalkLeft = 0;
  static constexpr uint32_t kTestWalkRight = 1;
  static constexpr uint32_t kPadJump = 0x1000;
  // An input test longer than this ends a blast test.
  static constexpr uint32_t kBlastTestLimit = 2000;
  // Shows the bubble with the icon (at most once per 200 ms).
  void HaveAThink(uint32_t icon);
  // Keeps the bubble over the creature and thinks again after 5 s.
  void PostUpdate_Thinks(uint32_t time);
  void StopThinking();
  // Puts the copy at the record's start and makes the first step of the
  // test type; 1 when a creature blocks the start (nothing moves), else 0.
  uint32_t StartPlobInputTest(uint32_t type, struct PlobSimData* pSim);
  void UpdatePlobInputTest();
  void StopPlobInputTest(uint32_t type);
  void EndPlobInputTest(uint32_t type);
  // The walk to the ball at m_vTargetPos.
  void StartRuvaPlobInputTest(struct PlobSimData* pSim);
  void UpdateRuvaPlobInputTest();
  void EndRuvaPlobInputTest();
  void StartPlobRopeTest(const XVector3& start);
  void UpdatePlobRopeTest();
  // The blast trial: the copy stands still where the source creature
  // stands and is thrown with the push; each step moves it on one logic
  // step and gives its position, true once it has settled (Idle), is
  // drowning, or the private clock has passed kBlastTestLimit.
  void StartPlobBlastTest(const Plob* pSource, const XVector3& push);
  bool UpdatePlobBlastTest(XVector3& out);
  // The running test's record is marked: the copy fell too far.
  void MarkSimulationFallen();
  PlobSimData* GetSimData() const { return m_pSimData; }
  uint32_t GetTestClock() const { return m_uTestClock; }
  uint32_t GetThoughtIcon() const { return m_uThoughtIcon; }
  uint32_t m_uThoughtIcon = 0;
  uint32_t m_uLastThinkTime = 0;
  uint32_t m_uTestClock = 0;
  PlobSimData* m_pSimData = nullptr;

  // ---- Girder, drill and close combat --------------------------------------
  // (PlobGirder.cpp, PlobDrill.cpp, PlobCloseCombat.cpp) The girder and the
  // bridge kit placed with a cursor, the pneumatic drill, and the blow
  // torch, fire punch and kamikaze sequences that their rounds start.
  // m_uFlags: the jump button's rotate latch; the girder may be placed at
  // the cursor.
  static constexpr uint32_t kFlagGirderRotateLatch = 0x20000;
  static constexpr uint32_t kFlagGirderPlaceable = 0x1000000;
  // Pieces of one girder and of a bridge kit.
  static constexpr uint32_t kGirderPieces = 1;
  static constexpr uint32_t kBridgeKitPieces = 5;
  static constexpr uint32_t kNumGirderRotations = 8;
  // The cursor's move per update and its start above the creature.
  static constexpr float kGirderCursorStep = 1.12f;
  static constexpr float kGirderCursorRise = 10.0f;
  // The girder sprite is drawn this far up and right of the cursor.
  static constexpr float kGirderSpriteOffset = 0.25f;
  // The place sound (bank 16).
  static constexpr uint32_t kGirderPlaceSound = 39;
  // The pad's up and down bits.
  static constexpr uint32_t kPadUp = 0x8;
  static constexpr uint32_t kPadDown = 0x20;
  // Answers of the placement test: free; placeable where the test moved
  // the point to; blocked by land; blocked by a body.
  static constexpr uint32_t kGirderFree = 0;
  static constexpr uint32_t kGirderMoved = 1;
  static constexpr uint32_t kGirderLand = 2;
  static constexpr uint32_t kGirderObject = 3;
  // The drill's steps (m_uStateStep in UsingDrill): ready, drilling.
  static constexpr uint32_t kDrillReady = 1;
  static constexpr uint32_t kDrillDrilling = 2;
  // A drilled object's pending damage is raised to at most this.
  static constexpr int32_t kDrillDamageCap = 15;
  static constexpr float kDrillRestitution = 0.1f;
  // The blow torch: its length in ms, ramp step, walk clip speed and the
  // torch round's radius.
  static constexpr uint32_t kBlowTorchTime = 4000;
  static constexpr float kTorchRampStep = 0.1f;
  static constexpr float kBlowTorchAnimSpeed = 1.15f;
  static constexpr float kBlowTorchRadius = 4.0f;
  // The blow torch's collision mask (objects off).
  static constexpr uint32_t kBlowTorchMask = 0x3FF9FFF;
  // A roof stops the torch and the punch this far (times the creature's
  // scale) below the landscape's top.
  static constexpr float kRoofMargin = 5.26f;
  // The fire punch: its length in ms, its rise and the fist above the
  // creature; the speech it says.
  static constexpr uint32_t kFirePunchTime = 400;
  static constexpr float kFirePunchRise = 100.0f;
  static constexpr float kFistHeight = 4.0f;
  static constexpr uint32_t kSpeechFirePunch = 13;
  static constexpr uint32_t kWeaponFirePunch = 9;
  // Bodies moving at least this fast are not pushed by the punch.
  static constexpr float kPunchPushSpeedLimit = 50.0f;

  // Pieces: kGirderPieces or kBridgeKitPieces.
  void StartPlacingGirder(uint32_t pieces);
  void HandleInput_UsingGirder();
  void UpdateState_UsingGirder();
  // The placement test of a girder centred on (x, y) turned by the
  // rotation: kGirderFree, kGirderMoved with the point to try in outX and
  // outY (the girder's centre kept inside the landscape), kGirderLand or
  // kGirderObject.
  uint32_t CanPlaceGirder(float x, float y, uint32_t rotation, float& outX, float& outY) const;
  // Draws the girder into the land (LandscapeGirder::Place).
  static void PlaceGirderTexture(float x, float y, uint32_t rotation);
  // Runs the placement test at the cursor (moving it when the test says
  // so) and sets or clears kFlagGirderPlaceable.
  void TestGirderPlacement();
  // The fire button with the drill; whether it was taken.
  bool HandleInput_FireButton_Utility_PneumaticDrill();
  void BeginDrillingSequence();
  void UpdateState_UsingDrill();
  void StopUsingPneumaticDrill();
  bool IsDrilling() const { return m_eState == UsingDrill && m_uStateStep == kDrillDrilling; }
  // Started by the blow-torch round; ended by its update or the fire button.
  void StartBlowTorchSequence();
  void UpdateState_BlowTorching();
  void EndBlowTorchSequence();
  // Started by the fire-punch round.
  void StartFirePunchSequence();
  void UpdateState_FirePunching();
  void EndFirePunchSequence();
  // Started and ended by the kamikaze round.
  void StartKamikazeSequence();
  void UpdateState_DoingKamikaze();
  void EndKamikazeSequence();

  XVector3 m_vGirderPos = {0.0f, 0.0f, 0.0f};
  uint32_t m_uGirderRotation = 0;
  uint32_t m_uGirderPieces = 0;
  uint32_t m_uDrillCounter = 0;
  float m_fTorchRamp = 0.0f;
  // These fields in the creature block (after the input test's clock);
  // their byte count. The reader refuses a rotation above 7, more pieces
  // than a bridge kit or a ramp outside 0 to 1.
  uint32_t SnapshotGirder(SnapshotWriter& out);
  struct GirderFields {
    XVector3 m_vGirderPos;
    uint32_t m_uGirderRotation, m_uGirderPieces, m_uDrillCounter;
    float m_fTorchRamp;
  };
  uint32_t ReadGirder(SnapshotReader& in, GirderFields& f);
  void ApplyGirder(const GirderFields& f);

  // ---- Rope, jet pack and parachute ----------------------------------------
  // (PlobRope.cpp, PlobJetPack.cpp, PlobParachute.cpp) m_uFlags bits: the
  // creature hit something while on the rope; the rope's hit mark; the rope
  // ammunition is still to be charged for this use; the jump button's last
  // state; the parachute is closing; no automatic parachute opening.
  static constexpr uint32_t kFlagRopeCollided = 0x8000;
  static constexpr uint32_t kFlagRopeHitMark = 0x10000;
  static constexpr uint32_t kFlagJumpHeld = 0x40000;
  static constexpr uint32_t kFlagRopeAmmoDue = 0x2000000;
  static constexpr uint32_t kFlagParachuteClosing = 0x4000000;
  static constexpr uint32_t kFlagParachuteManual = 0x40000000;
  // The creature hangs this far below the rope's end.
  static constexpr float kRopeHang = 2.5f;
  // One 16 ms physics step covers a distance at this speed.
  static constexpr float kRopeStepSpeed = 62.499996f;
  // Rope attachments per use: 5, 3 or unlimited by the scheme's patch
  // tweak 50 (0, 1, 2 or more).
  static constexpr uint32_t kRopePatchTweak = 50;
  static constexpr int32_t kRopeShotsUnlimited = 999;
  // The jet pack: 255 fuel is unlimited; the thrust steps and limits.
  static constexpr int32_t kJetFuelUnlimited = 255;
  static constexpr float kJetThrustStepX = 0.32f;
  static constexpr float kJetThrustMaxX = 8.0f;
  static constexpr float kJetThrustStartY = 9.6f;
  static constexpr float kJetThrustStepY = 1.6f;
  static constexpr float kJetThrustMinY = 8.0f;
  static constexpr float kJetThrustMaxY = 12.0f;
  static constexpr float kJetGravity = 0.6f;
  static constexpr float kJetRestitution = 0.25f;
  // A player's thrust pushes the creature: each unit of thrust is this
  // acceleration (units a second squared), so that the least upward thrust
  // (9.6) lifts it against the jet pack's gravity (0.6 x 200); it speeds
  // the creature up to the computer player's flight speed on each axis.
  static constexpr float kJetThrustAcceleration = 20.0f;
  static constexpr float kJetTopSpeed = 30.0f;
  // The fuel display shows at or below this much fuel.
  static constexpr int32_t kJetFuelShown = 99;
  // The parachute: gravity and wind factors, the speed kept at opening, the
  // drift's wind scale and the horizontal speed allowed around it.
  static constexpr float kParachuteGravity = 0.1f;
  static constexpr float kParachuteWindFactor = 0.1f;
  static constexpr float kParachuteOpenSpeed = 0.25f;
  static constexpr float kParachuteWindDrift = 15.0f;
  static constexpr float kParachuteSpeedRange = 12.0f;
  // HUD component switched off when a utility runs out.
  static constexpr uint32_t kHudUtility = 4;
  // The pad's next-weapon bit (pressed word).
  static constexpr uint32_t kPadNextWeapon = 0x100000;
  // The weapons panel's entries.
  static constexpr uint32_t kPanelEntries = 50;

  // Fires the rope (from the creature's aim, or again while falling from
  // it in the rope's last direction).
  void StartUsingNinjaRope();
  // Before physics on the rope: one swing step, and the velocity that takes
  // the creature to its hanging point in one step.
  void PreUpdate_NinjaRope();
  void UpdateState_OnNinjaRope();
  // After physics while the rope is fired: it follows the creature while
  // flying and takes it on when it attaches.
  void PostUpdate_NinjaRope();
  void HandleInput_OnNinjaRope();
  // Lets go: the rope cancelled, the creature falling from it.
  void StopUsingNinjaRope();
  // The creature manager's rope retracted at once.
  static void CancelNinjaRope();
  // Starts the jet pack; false (nothing changes) without fuel.
  bool StartUsingJetPack();
  void HandleInput_OnJetPack();
  // The thrust's push on the velocity for one logic step (a player's
  // creature; the computer player sets its velocity itself).
  void ApplyJetThrust();
  void UpdateState_OnJetPack();
  void StopUsingJetPack();
  // The computer player's jet-pack flight along its planner's path, chunk
  // by chunk at 30 a step on each axis; an empty path lands it.
  void UpdateAIJetpack();
  // The on-screen wobble offset of the jet pack at the task time.
  void GetJetpackWobble(float& x, float& y) const;
  static void JetpackWobbleAt(float t, float a, float& x, float& y);
  // Smooth one-dimensional value noise, -1 to 1.
  static float WobbleNoise(float u);
  void StartUsingParachute();
  void HandleInput_OnParachute();
  void UpdateState_OnParachute();
  // Closes the parachute at once (bImmediate) or with its animation.
  void StopUsingParachute(bool bImmediate);
  bool HandleInput_FireButton_Utility_Parachute();
  // A long fall with the parachute chosen opens it; whether it opened.
  bool OpenParachute();
  int32_t GetRopeShotsLeft() const { return m_iRopeShotsLeft; }
  int32_t GetJetFuel() const { return m_iJetFuel; }
  // The scheme's jet-pack fuel: 255 (unlimited) for 0.
  static int32_t SchemeJetFuel();
  // The rope, jet pack and parachute fields (saved last in the creature
  // block, see SnapshotFlight).
  int32_t m_iRopeShotsLeft = 0;
  float m_fJetThrustX = 0.0f;
  float m_fJetThrustY = 0.0f;
  int32_t m_iJetFuel = kJetFuelUnlimited;
  float m_fJetWobble = 1.0f;

 private:
  // The jump button on the rope, jet pack or parachute acts once per change
  // of its state; whether it changed, and its state.
  bool JumpButtonChanged(bool& bDown);
  // The held weapon fires from the movement utility (kind: rope, jet pack
  // or parachute), ending invisibility when its id does.
  void FireFromMovementUtility(uint32_t utility, bool bDown);
  // The drill selected and started from the rope, jet pack or parachute.
  void StartDrillFromMovementUtility();
  // After a restore: the jet pack (scene 7) or the parachute (scene 255)
  // made again in the hands when it has no instance; the rope's held item
  // still and hidden.
  void RestoreFlightHeldMesh();
  // The next panel entry usable on the jet pack becomes the manager's
  // pending selection.
  void SelectNextJetpackWeapon();
  uint32_t SnapshotFlight(SnapshotWriter& out);
  struct FlightFields {
    int32_t m_iRopeShotsLeft;
    float m_fJetThrustX, m_fJetThrustY;
    int32_t m_iJetFuel;
    float m_fJetWobble;
  };
  // Read into the copy; rope shots beyond 0..999, fuel beyond 0..255 or a
  // thrust or wobble out of its range fails the reader.
  uint32_t ReadFlight(SnapshotReader& in, FlightFields& f);
  void ApplyFlight(const FlightFields& f);

 public:
  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_Stats[kNumStats] = {};
  uint32_t m_ePrevState = Idle;
  uint32_t m_eState = Falling;
  uint32_t m_uStateStep = 0;
  uint32_t m_eFacing = 0;
  float m_fWalkSpeed = 0.0f;
  float m_fCollisionRadius = 0.0f;
  float m_fAimAngle = 45.0f;
  uint32_t m_uTime = 0;
  uint32_t m_uTimer = 0;
  int32_t m_iActivityId = -1;
  uint32_t m_uTeam = 0;
  uint32_t m_uWeapon = 0;
  uint32_t m_uUtility = 0xFFFFFFFFu;
  uint32_t m_uSelected = 0;
  float m_fFallTopY = 0.0f;
  int32_t m_iDamageToShow = 0;
  uint8_t m_bDamageOption1 = 0;
  uint8_t m_bDamageOption2 = 0;
  uint8_t m_bGestureRequest = 0;
  uint8_t m_bVisible = 0;
  uint32_t m_uFlags = 0;
  uint32_t m_uFlags2 = 0;
  float m_fScale = 1.0f;
  uint32_t m_uLastInputTime = 0;
  uint32_t m_eRuvaUtility = 7;
  float m_fWalkSpeedScale = 0.0f;
  uint32_t m_uTurnTime = 0;
  uint32_t m_uJetPackTurnTime = 0;
  uint32_t m_uRecoverTime = 0;
  float m_fGroundSlope = 0.0f;
  float m_fGroundSlopeSmoothed = 0.0f;
  uint32_t m_uOutsideX = 0;
  uint32_t m_uAboveTop = 0;
  GamePad m_Pad;

  // Footing fields (saved after the pad, see SnapshotFooting).
  XVector3 m_vTargetPos = {0.0f, 0.0f, 0.0f};
  int32_t m_iWalkAnim = -1;
  uint8_t m_bTurnHalfway = 0;
  float m_fTailConformFactor = 1.0f;
  float m_fAimAngleTarget = 45.0f;
  uint32_t m_uFallSpeedSum = 0;

  // Lightning fields (saved after the footing, see SnapshotLightning).
  XVector3 m_vStrikePos = {0.0f, 0.0f, 0.0f};
  XVector3 m_vCloudPos = {0.0f, 0.0f, 0.0f};
  float m_fBoltWidth = 0.0f;
  int32_t m_iCloudActivityId = -1;
  // Weapon and stroke fields (saved after the footing fields, see
  // SnapshotStroke).
  uint32_t m_uPendingWeapon = kNone;
  float m_fRopeAimTime = 1.0f;
  float m_fAimAngleShown = 45.0f;
  float m_fFingerPowerLevel = 0.0f;
  float m_fPowerBarLevel = 0.0f;
  float m_fPowerBarDirection = 1.0f;
  float m_fPowerBarSpeed = 0.0f;
  float m_fPowerBarAccel = 1.0f;
  uint8_t m_bTapTapControl = 0;
  float m_fSpin = 0.0f;
  float m_fAftertouch = 0.0f;
  uint32_t m_uAftertouchTime = 0;
  // What the last aim preview was made for: the creature's own weapon,
  // facing, aim, power and position, all logic. A change of them starts a
  // new aim (the camera is told), so they are saved at the end of the
  // creature block (see SnapshotShotPreview): a restored peer and one that
  // did not restore decide alike.
  struct ShotPreviewCache {
    uint32_t m_uWeapon = kNone;
    uint32_t m_uFacing = kNoPreviewFacing;
    float m_fAim = kNoPreviewAim;
    float m_fPower = 0.0f;
    XVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
  };
  ShotPreviewCache m_ShotPreview;
  // The fuse chosen last (GetFuseSetting), saved after the preview.
  uint32_t m_uFuseSetting = 0;
  // The drawn path may be out of date although the aim is not (a restore
  // put back another game): the next logic step flies the same preview
  // again for its dots. A picture's note, never saved.
  uint8_t m_bShotPreviewStale = 0;

  // Blast, slide and death fields (saved after the stroke fields, see
  // SnapshotSlides).
  XVector3 m_vSlideLastPos = {0.0f, 0.0f, 0.0f};
  uint32_t m_uSlideSteps = 0;
  uint32_t m_uSlideStepsSinceBounce = 0;
  uint32_t m_uSlideBounces = 0;
  uint32_t m_uSlideFaceCountdown = 0;
  uint8_t m_bSlideHit = 0;
  uint32_t m_uMarkedForDeath = 0;
  // How the creature left play: kDeathDrowned once its drowning has ended;
  // 0 again when it is tidied up.
  uint32_t m_uDrowned = 0;

  // Flight and utility fields (saved after the stroke fields, see
  // SnapshotInShot).
  float m_fAftertouchDecay = kAftertouchDecay;
  float m_fMouseDragPrev = 0.0f;
  int16_t m_iMouseXPrev = 0;
  uint32_t m_uRuvaUtilityLeft[kNumRuvaUtilities] = {};
  uint32_t m_uRuvaUtilityStatus = kUtilityStatusNone;
  uint32_t m_uRuvaUtilityStartTime = 0;

  // Looks fields (saved after the stroke fields, see SnapshotLooks).
  int16_t m_uIdleState = kIdleNone;
  int32_t m_iIdleActivityId = -1;

  // ---- Not saved ---------------------------------------------------------
  float m_fLastWalkAnimTime = 1.0f;
  uint32_t m_uSpeechBank = 0xFFFFFFFFu;
  XString m_sPlobName;
  // What the camera follows of the storm cloud.
  Trackable m_CloudTrackable;

 private:
  // A mesh task under the creature, initialised from the resource name.
  ZymPtr<BaseMesh> MakeMesh(const char* pName);
  // Looks up the clip and node indices on the creature mesh.
  void LookUpAnims();
  // The creature's own gravestone, a child task, when the game builds the
  // class.
  void MakeGravestone();
  // Wakes the resting creatures the body reaches (not in Idle or
  // Surrendering).
  void ProdNeighbours();
  // Wakes the resting creatures within twice the body's radius, sparing the
  // current one while its turn is played.
  void ProdPlobsAround();
  // While airborne: how far the creature is beyond the landscape's sides
  // and above its top, in whole units (written only when outside).
  void MeasureOutside();
  // Leaves a playing fall animation (flag 0x200000 cleared, the mesh's
  // clip stopped).
  void LeaveFallAnim();

  // The footing fields into the creature block; their byte count.
  uint32_t SnapshotFooting(SnapshotWriter& out);
  // Read into the copy; a bad half-way flag fails the reader.
  struct FootingFields {
    XVector3 m_vTargetPos;
    int32_t m_iWalkAnim;
    uint8_t m_bTurnHalfway;
    float m_fTailConformFactor, m_fAimAngleTarget;
    uint32_t m_uFallSpeedSum;
  };
  uint32_t ReadFooting(SnapshotReader& in, FootingFields& f);
  void ApplyFooting(const FootingFields& f);
  // The lightning fields into the creature block; their byte count.
  uint32_t SnapshotLightning(SnapshotWriter& out);
  struct LightningFields {
    XVector3 m_vStrikePos, m_vCloudPos;
    float m_fBoltWidth;
    int32_t m_iCloudActivityId;
  };
  uint32_t ReadLightning(SnapshotReader& in, LightningFields& f);
  void ApplyLightning(const LightningFields& f);
  // One step of the teleport sequences (bEmergency: EmergencyTeleport).
  void UpdateTeleport(bool bEmergency);
  // The ray from the sky to the target along the strike direction: the
  // target moves to the first land or body on it.
  static void CastLightningRay(XVector3& target, bool bLeft);
  // The owner of the live collision volume nearest the point within the
  // bolt's reach; null when none.
  static CollidableEntity* FindLightningVictim(const XVector3& point);
  // Ends an activity of the creature when one is live.
  static void EndActivity(int32_t& id);
  // Poison cured, skin colour brought up to date.
  void CurePoison();
  // Lightning and teleports: collisions on, both meshes on their hold
  // clips when they play nothing.
  void KeepUtilityPose();
  // While the main mesh plays nothing it loops the utility's hold clip,
  // and the held mesh, while it plays nothing, its own.
  void PlayUtilityHoldAnims();
  // Both utility hold clips become none.
  static void ClearUtilityHoldAnims();
  // The weapon and stroke fields into the creature block; their byte count.
  uint32_t SnapshotStroke(SnapshotWriter& out);
  struct StrokeFields {
    uint32_t m_uPendingWeapon;
    float m_fRopeAimTime, m_fAimAngleShown, m_fFingerPowerLevel, m_fPowerBarLevel, m_fPowerBarDirection,
        m_fPowerBarSpeed, m_fPowerBarAccel;
    uint8_t m_bTapTapControl;
    float m_fSpin, m_fAftertouch;
    uint32_t m_uAftertouchTime;
  };
  // Read into the copy; a pending id beyond the utilities or a bad
  // tap-tap flag fails the reader.
  uint32_t ReadStroke(SnapshotReader& in, StrokeFields& f);
  void ApplyStroke(const StrokeFields& f);
  // What the last aim preview was made for, into the creature block; its
  // byte count.
  uint32_t SnapshotShotPreview(SnapshotWriter& out);
  // Read into the copy; a weapon beyond the utilities, a facing beyond the
  // no-facing mark or a value that is not finite fails the reader.
  uint32_t ReadShotPreview(SnapshotReader& in, ShotPreviewCache& c);
  // The flight and utility fields into the creature block; their byte
  // count.
  uint32_t SnapshotInShot(SnapshotWriter& out);
  struct InShotFields {
    float m_fAftertouchDecay, m_fMouseDragPrev;
    int16_t m_iMouseXPrev;
    uint32_t m_uRuvaUtilityLeft[kNumRuvaUtilities];
    uint32_t m_uRuvaUtilityStatus, m_uRuvaUtilityStartTime;
  };
  // Read into the copy; a mouse x beyond 16 bits or an unknown utility
  // status fails the reader.
  uint32_t ReadInShot(SnapshotReader& in, InShotFields& f);
  void ApplyInShot(const InShotFields& f);
  // The weapon manager's active round, or null.
  static class Round* ActiveRound();
  // The round's physics factors back to normal.
  static void SetNormalFactors(class Round* pRound);

  // The looks fields into the creature block; their byte count.
  uint32_t SnapshotLooks(SnapshotWriter& out);
  struct LooksFields {
    int16_t m_uIdleState;
    int32_t m_iIdleActivityId;
  };
  // Read into the copy; an idle state other than 0, 1 and 6 fails the
  // reader.
  uint32_t ReadLooks(SnapshotReader& in, LooksFields& f);
  void ApplyLooks(const LooksFields& f);
  // Whether the creature may speak now.
  bool MaySpeak() const;
  // The held weapon of the weapon manager, or null.
  static class Weapon* HeldWeapon();
  // The current club's meter, or null without a club in hand.
  static class ClubMeterInfo* CurrentClubMeter();
  // Settles a creature still marked as playing a fall clip and stops its
  // animation (the weapon pose's own clips included).
  void SettleAndStopAnim();
  // Whether the main mesh plays one of the given clips.
  bool MainMeshPlays(std::initializer_list<int32_t> anims) const;
  void DestroyHeldMesh();
  void StopPowerUpSound();
  // The stroke's release at the bar's level.
  void ReleaseRuvaStroke();
  // Sets the four tail nodes' offsets and rotations (slots 1 to 4).
  void SetTailNodes(float y3, float r2, float r3);
  // Shows or hides the hat node "Hat1" through its modifier slot.
  void ShowHat(bool bShow);

  // Blasts, slides and death: the fields into the creature block (their
  // byte count); read into the copy (a slide-hit flag above 1, a death
  // mark above 3 or a drowned mark other than 0 and 2 fails the reader).
  uint32_t SnapshotSlides(SnapshotWriter& out);
  struct SlideFields {
    XVector3 m_vSlideLastPos;
    uint32_t m_uSlideSteps, m_uSlideStepsSinceBounce, m_uSlideBounces, m_uSlideFaceCountdown;
    uint8_t m_bSlideHit;
    uint32_t m_uMarkedForDeath, m_uDrowned;
  };
  uint32_t ReadSlides(SnapshotReader& in, SlideFields& f);
  void ApplySlides(const SlideFields& f);
  // Faces the slide direction (right above 0.00001, left below -0.00001).
  void FaceSlideDirection();
  // The landing part of the collision answer (the landscape, moving down).
  void LandOnLandscape(const XVector3& velocity, const XVector3& normal);
  // The crates and the weapon manager's mines in use whose boxes touch
  // this crate's and stand higher are woken, so that they fall when it goes.
  void WakeBodiesAbove(CollidableEntity* pCrate);
  // A pain sound of the creature's speech bank, drawn before the speech
  // rules are tested.
  void SayPainSound();

  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<BaseMesh> m_pHeldMesh;
  ZymPtr<BaseMesh> m_pArrowMeshes[4];
  ZymPtr<BaseMesh> m_pDummyRoundMesh;
  ZymPtr<BaseParticleEffect> m_pBlastedTrail;
  ZymPtr<BaseParticleEffect> m_pMagnetEffect;
  ZymPtr<BaseParticleEffect> m_pTeleportEffect;
  ZymPtr<BaseSound> m_pSounds[kNumSounds];
};
