// CivilianPlob: the spectator hazard, a small creature standing beside the
// fairway. It idles through a repertoire of clips, follows the ball with its
// eyes, trims the grass or rakes the sand it stands on, applauds or groans
// when the hazards manager asks, and reacts when the golf ball or an
// explosion hits it: one ball reaction per turn. A hit spectator recovers,
// or in single-player games dies: a plunger comes down, it explodes and its
// gravestone goes up. A spectator only ever moves up and down, and has no
// danger zone.
//
// Snapshot record (229 bytes, little-endian): current clip index, now,
// state start, state, gravestone number; the blasted-by-explosion byte, the
// out-of-play byte and two zero bytes; reactions left; then the hazard
// block and the body's record.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/Hazard.h"

ZYM_DECLARE_CLASS(CivilianPlob);

class BaseMesh;

class CivilianPlob : public Hazard {
  ZYM_CLASS_EX(CivilianPlob, XEntityClass);

 public:
  enum CivilianPlobStates_t : uint32_t {
    kIdle = 1,
    kBlasted = 2,
    kRecovering = 4,
    kDrowning = 8,
    kDying = 16,
    kApplauding = 32,
    kDisappointed = 64
  };
  // The clip table of the spectator's mesh, by index.
  enum eAnim : uint32_t {
    kAnim_LookAround = 0,
    kAnim_Breathe,
    kAnim_Blastflight,
    kAnim_Fall1,
    kAnim_Drown,
    kAnim_Die,
    kAnim_Recover,
    kAnim_RecoverBack,
    kAnim_Attention,
    kAnim_Scared,
    kAnim_Scared2,
    kAnim_Rake,
    kAnim_Scissors,
    kAnim_RainCheck,
    kAnim_EatDirt,
    kAnim_EatGrass,
    kAnim_CleanBrows,
    kAnim_Moustache,
    kAnim_LookPlayer,
    kAnim_Sneeze,
    kAnim_Sleep,
    kAnim_Cough,
    kAnim_Juggle,
    kAnim_Bored,
    kAnim_Doh,
    kAnim_Tantrum,
    kAnim_Tantrum2,
    kAnim_Cry,
    kAnim_Noooo,
    kAnim_DoubleTake,
    kAnim_Cheer,
    kAnim_NodPlayer,
    kAnim_ThumbsUp,
    kAnim_Clap,
    kNumAnims
  };
  static constexpr uint32_t kNoAnim = 0xFFFFFFFFu;
  static constexpr uint32_t kOwnDataSize = 28;
  static constexpr uint32_t kDataSize = kOwnDataSize + Hazard::kDataSize;
  // The collision volume: 2.2 each side and 4.5 above and below a point
  // 4.5 above the position; class 0x20000, meeting the land, the ball and
  // the golf mine.
  static constexpr float kHalfWidth = 2.2f;
  static constexpr float kHalfHeight = 4.5f;
  static constexpr uint32_t kCollisionClass = 0x20000;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr uint32_t kMaskOn = 0x85;
  static constexpr uint32_t kMaskLand = 1;
  static constexpr float kMass = 5.0f;
  static constexpr float kRestitution = 0.75f;
  static constexpr float kFriction = 1.0f;
  static constexpr float kScale = 2.625f;
  // A ball hit: from above past this share of its speed, or slower than
  // 100 (squared speed below 10000), only nudges.
  static constexpr float kHeadHit = 0.7f;
  static constexpr float kSlowHitSq = 10000.0f;
  // The blast of a fast ball, and the bounce it leaves.
  static constexpr float kBallBlastUp = 150.75f;
  static constexpr float kBlastedRestitution = 0.1f;
  static constexpr float kBlastedFriction = 0.8f;
  // No applause or groan while a live round is this near.
  static constexpr float kRequestGuard = 20.0f;
  // The eyes: a golf mine this near (squared) scares; a round this near
  // (squared) is watched.
  static constexpr float kScaredSq = 400.0f;
  static constexpr float kWatchSq = 10000.0f;
  // State times, ms, and the depth at which a drowning spectator is gone.
  static constexpr uint32_t kReactTime = 4000;
  static constexpr uint32_t kDrownTime = 4000;
  static constexpr uint32_t kDeathTime = 2000;
  static constexpr float kDrownedY = -150.0f;
  static constexpr float kDrownDrag = 0.1f;
  static constexpr float kSplashBelow = 8.0f;
  // Sounds: game bank "Scream_1", "Plob_Hit_Land", "Plob_Recover",
  // "Plunger"; golf-game bank "Plob_Impact"; misc bank "Splish", "Splash".
  static constexpr uint32_t kSoundScream = 74;
  static constexpr uint32_t kSoundHitLand = 33;
  static constexpr uint32_t kSoundRecover = 34;
  static constexpr uint32_t kSoundPlunger = 68;
  static constexpr uint32_t kSoundImpact = 165;
  static constexpr uint32_t kSoundSplish = 59;
  static constexpr uint32_t kSoundSplash = 58;
  // Speech (of the first speech bank): the pains and the farewells.
  static constexpr uint32_t kSpeechBank = 0;
  static constexpr uint32_t kPainSpeech[6] = {33, 34, 35, 39, 40, 41};
  static constexpr uint32_t kFarewellSpeech[2] = {4, 31};
  // The match statistics' tallies of notable and lesser moments.
  static constexpr uint32_t kStatMajorEvents = 28;
  static constexpr uint32_t kStatMinorEvents = 29;
  // The weapon id of the golf mine.
  static constexpr int32_t kGolfMineWeapon = 12;
  // The course hats by the course folder's name.
  static constexpr uint32_t kNumHats = 4;

  CivilianPlob();
  ~CivilianPlob() override;

  // ---- Task operations -------------------------------------------------
  // Remembers x and z, the hazard's step, puts them back; then the state.
  // Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The hazard's; the prop follows the spectator.
  int32_t GraphicUpdate(uint32_t time) override;
  // The hazard's start, the mesh "flimzo" with its clips and hat, the
  // effect "Explosion", the prop and plunger meshes, the volume and the
  // body; idle, facing right.
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A state not in the list, a clip index beyond the table, a gravestone
  // number beyond the pool, flag bytes other than 0 or 1, padding other
  // than 0 or more than one reaction left fail the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // The mesh restores itself and, when it shows, gets its hat again.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  // Ball hits and landings (see the file comment).
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;

  // ---- Hazard hooks ------------------------------------------------------
  // One reaction for the new turn.
  void TurnStarted() override;

  // ---- The spectator -------------------------------------------------------
  // A new state. Applause and disappointment requests are refused while
  // blasted, recovering, drowning or dying, and while a live round is within
  // 20 units; a changed state stops the clip and restarts the state clock.
  void SetState(CivilianPlobStates_t state);
  // Throws the spectator with the impulse (nothing while drowning or
  // dying); a blast by the ball leaves it meeting only the land.
  void BlastCivilian(const XVector3& impulse, bool bByExplosion);
  // Plays the clip of the table (with the rake or scissors prop for those
  // two).
  void PlayAnim(uint32_t index, bool bLoop);
  // The hat of a course folder: "England" 0, "Graveyard" 1, "PirateCave" 2,
  // "Funfair" 3, matched exactly; anything else 0.
  static uint32_t HatForCourseFolder(const char* pFolder);
  // The "LookAround" pose time for a round at (dx, dy) from the spectator.
  static float LookAroundTime(float dx, float dy, eFacingDirection facing);

  CivilianPlobStates_t GetState() const { return m_eState; }
  uint32_t GetCurrentAnim() const { return m_uCurrentAnim; }
  uint32_t GetStateStart() const { return m_uStateStart; }
  uint32_t GetReactionsLeft() const { return m_uReactionsLeft; }
  bool IsOutOfPlay() const { return m_bOutOfPlay != 0; }
  bool IsBlastedByExplosion() const { return m_bBlastedByExplosion != 0; }
  void SetGravestoneNumber(int32_t number) { m_iGravestone = number; }
  int32_t GetGravestoneNumber() const { return m_iGravestone; }
  int32_t GetAnimId(uint32_t index) const { return index < kNumAnims ? m_AnimIds[index] : -1; }
  BaseMesh* GetPropMesh() const { return m_pPropMesh.Get(); }
  BaseMesh* GetPlungerMesh() const { return m_pPlungerMesh.Get(); }

 private:
  void LoadAnims();
  void SetHat();
  void UpdateState_Idle();
  void UpdateState_Dying();
  void StartRecoverSequence(uint32_t anim);
  void StartDrownSequence();
  void StartDeathSequence();
  // Shows the prop mesh by name playing its clip once.
  void CreateUtility(const char* pName, const char* pAnim);
  void RemoveUtility();
  bool IsClipPlaying() const;
  bool IsPlaying(uint32_t index) const;
  void StopClip();
  void ZeroTurn();
  // A live (not simulated) active round of the weapon manager, or null.
  static Round* LiveActiveRound();

  // ---- Fields (snapshot order) ---------------------------------------------
  uint32_t m_uCurrentAnim = kNoAnim;
  uint32_t m_uNow = 0;
  uint32_t m_uStateStart = 0;
  CivilianPlobStates_t m_eState = kIdle;
  int32_t m_iGravestone = -1;
  uint8_t m_bBlastedByExplosion = 0;
  uint8_t m_bOutOfPlay = 0;
  uint32_t m_uReactionsLeft = 0;

  ZymPtr<BaseMesh> m_pPropMesh;
  ZymPtr<BaseMesh> m_pPlungerMesh;
  int32_t m_AnimIds[kNumAnims];
};
