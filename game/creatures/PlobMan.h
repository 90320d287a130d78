// PlobMan: the creature manager, the singleton that owns the creatures of a
// match. This part holds what every creature and the physics read from it:
// the 32 creature tweaks of "Plob.txt" with their defaults and the vectors
// and slope tangents derived from them; the creature speech sound with its
// 400 ms spacing; the two-digit number display ("HUD3D") shown above a
// creature; the skin colour table; the victory dance ids; the current index
// and count; and the manager's own snapshot.
//
// Snapshot block (157 bytes, little-endian): current index, count, the
// placement-pending flag, the reserved byte, the number display's shown
// flag, one pad byte, its value and position, the pending weapon or
// utility, the last speech time, the manager's pad (56 bytes: eleven words,
// six axes, mouse x and y, mouse dx and dy), the 16 stored pending damages,
// then TaskObject's byte.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "XSound/SoundInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "input/GamePad.h"
#include "landscape/LandscapeGirder.h"
#include "tasks/BaseManager.h"
#include "visuals/HudNumber.h"

ZYM_DECLARE_CLASS(PlobMan);

class BaseMesh;
class CollidableEntity;
class Plob;
struct PlobSimData;

class PlobMan : public BaseManager {
  ZYM_CLASS_EX(PlobMan, XEntityClass);

 public:
  static constexpr uint32_t kMaxPlobs = 16;
  static constexpr uint32_t kRecordSize = 156;
  static constexpr uint32_t kNumTweaks = 32;
  static constexpr uint32_t kNumVictoryDances = 8;
  static constexpr uint32_t kNumSkinColours = 11;
  static constexpr unsigned char kNumberScene = 18;
  static constexpr float kNumberDigitSpacing = 3.0f;
  // The file index of "Plob.txt" in the text-file table.
  static constexpr int32_t kTweakFileId = 2;
  // The least spacing of two creature speeches in ms.
  static constexpr uint32_t kSpeechSpacing = 400;
  // How long the logic takes a speech to last, in ms of the game clock.
  static constexpr uint32_t kSpeechLength = 1000;
  static const char* const kVictoryDanceNames[kNumVictoryDances];
  static const XColor4ub kPlobSkinColours[kNumSkinColours];
  static const XColor4ub kPoisonedColour;
  // The number sprites' frames as (x, y, width, height) in texels of a
  // 512-texel texture; frames 1 to 10 are the digits 0 to 9.

  // The creature tweaks in field order; each key and default is listed in
  // the .cpp beside its token.
  struct Tweaks {
    float m_fPlobScale, m_fWalkSpeed, m_fJumpX, m_fJumpY, m_fBackflipX, m_fBackflipY;
    float m_fMinFallDamageHeight, m_fMaxFallDamageHeight, m_fMaxFallDamageAmount;
    // Degrees in the file, the tangent after the parse.
    float m_fMaxWalkableSlope;
    float m_fSlideDeceleration, m_fUphillSlideDeceleration;
    // Degrees in the file, the tangent after the parse.
    float m_fMaxSlideableSlope;
    float m_fPlobRestitution, m_fPlobJumpingRestitution;
    float m_fSlideBlastedRange, m_fSlideBlastedSpeedCoef, m_fSlideSlidingRange, m_fSlideSlidingSpeedCoef;
    float m_fSlideFallingRange, m_fSlideFallingSpeedCoef, m_fSlideTarzanSpeedCoef, m_fSlideHitPlobCoef;
    float m_fSlideVertAngleImmunity, m_fBackFlipHorizontalCoef, m_fFallingBounceCoef, m_fPlobCushionMineCoef;
    float m_fFallTestX, m_fFallTestY, m_fBlastToSlideAngle, m_fGraveMass, m_fGraveRestitution;
    XVector3 m_vJump;
    XVector3 m_vBackflip;
  };

  static PlobMan* c_pTheInstance;
  // The creature of the manager's table (or its phantom) that is the body;
  // null when it is none of them or there is no manager.
  static Plob* FindPlob(const CollidableEntity* pBody);

  PlobMan();
  ~PlobMan() override;

  // ---- Task operations -------------------------------------------------
  // Reads the tweaks, clears the pad and the state, creates one creature
  // per team member of the game slots (at the origin, at rest, 254 hit
  // points, "Plob %d", its slot as team), takes the creature records' hit
  // points, sets placement pending, builds the number display and the death
  // plunger and reads the victory dance ids.
  void Initialize() override;
  // The first call places the creatures; every call refreshes the number
  // display; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Fills the manager's pad from the mapped input player, then passes the
  // input on to the current creature.
  void ProcessInput(uint32_t a, uint32_t b, uint32_t c) override;
  // Stops and drops the speech sound.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Snapshots come from peers: a count above 16 or a current index outside
  // the count fails the reader (logged); values are stored only on the
  // applying pass of a reader that has not failed.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void PostRestoreSnapshot() override {}
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  // 157.
  uint32_t GetDataSize() override;

  // ---- Tweaks ------------------------------------------------------------
  // Every tweak to its default, the tokens registered and "Plob.txt"
  // parsed (when a parser exists), then the derived values.
  void SetupCommonPlobTweaks();
  // Registers the 32 tokens on the parser (for tests and tools that parse a
  // text of their own), then DeriveTweaks after the parse.
  void RegisterTweakTokens(class ParserMan* pParser);
  void SetDefaultTweaks();
  // The jump and back-flip vectors; both slopes from degrees to tangents.
  void DeriveTweaks();
  const Tweaks& GetTweaks() const { return m_Tweaks; }

  // ---- Speech ------------------------------------------------------------
  // Unless forced, nothing within 400 ms of the last speech (the last time
  // stays). Otherwise, for a known bank and an index other than -1, the
  // sound replaces the held one (the old keeps playing) and is played in
  // the game-effects category; the last time becomes now even when no
  // sound was made.
  void PlayPlobSpeech(uint32_t bank, uint32_t index, bool bForce);
  // Whether a speech said by the logic is still under way: within
  // kSpeechLength of the last speech on the game clock. The logic never
  // asks the sound device, so runs with and without sound agree.
  bool IsPlobSpeechPlaying();
  // Only while a speech is under way (IsPlobSpeechPlaying): the held sound
  // stopped and dropped, last time 0.
  void StopPlobSpeech();
  uint32_t GetLastSpeechTime() const { return m_uLastSpeechTime; }
  // The bank and the sound of the last speech that was said (-1 before
  // any); kept beside its time, outside the snapshot.
  uint32_t GetLastSpeechBank() const { return m_uLastSpeechBank; }
  uint32_t GetLastSpeechSound() const { return m_uLastSpeechSound; }

  // ---- Number display ----------------------------------------------------
  void SetNumberSpritesValue(uint32_t value) { m_Number.SetValue(value); }
  void SetNumberSpritesPosition(const XVector3& position) { m_Number.SetPosition(position); }
  void ShowNumberSprites() { m_Number.Show(); }
  void HideNumberSprites() { m_Number.Hide(); }
  bool IsNumberSpritesShown() const { return m_Number.IsShown(); }
  // The sprite set "HUD3D" in scene 18: two hidden white digits on frame 1,
  // the 12 frames; the display hidden, value and position zeroed.
  void InitialiseNumberSprites() { m_Number.Create("PlobMan", kNumberScene); }
  // The girder cursor: sprite set "Girder" in its own scene, one hidden
  // white 15.5 x 15.5 sprite on frame 0, eight frames of 1.0 x 0.125 (frame
  // k at (0, 0.875 - 0.125 k), frame 7 at the origin).
  // It also reads the girder's picture (LandscapeGirder::kPictureFile)
  // for the land.
  void SetupGirder();
  XSpriteSetInstance* GetGirderSprite() const { return m_pGirderSprite.Get(); }
  // The placed girder as the land sees it.
  LandscapeGirder& GetGirder() { return m_Girder; }
  XSpriteSetInstance* GetNumberSprites() const { return m_Number.GetSprites(); }
  // Puts the display on its sprites (nothing without the sprite set).
  void UpdateNumberSprites() { m_Number.Update(); }
  // The sprites of a value at the HUD point (hx, hy): two digits 6 apart
  // above 9, one centred digit otherwise; light red up to 49, green above.
  static HudNumber::Layout LayoutNumber(uint32_t value, float hx, float hy) {
    return HudNumber::LayoutDigits(value, hx, hy, kNumberDigitSpacing);
  }

  // ---- Skins and dances --------------------------------------------------
  // kPoisonedColour when poisoned; the table's colour for 0 to 10; null
  // above.
  static const XColor4ub* GetPlobSkinColour(uint32_t index, bool bPoisoned);
  uint32_t GetNumVictoryDances() const { return kNumVictoryDances; }
  // -1 for i of 8 or more and for a dance the creature mesh lacks.
  int32_t GetVictoryDanceAnimId(uint32_t i) const;

  // ---- The creatures ------------------------------------------------------
  // The phantom while it is not suspended and stands in for the current
  // creature; otherwise the current creature (null when none).
  Plob* GetCurrentPlob() const;
  // The running manager's current creature; null without a manager.
  static Plob* GetRunningCurrentPlob() { return c_pTheInstance ? c_pTheInstance->GetCurrentPlob() : nullptr; }
  // The running current creature's team (m_uTeam); 0 without one.
  static uint32_t GetRunningCurrentTeam();
  // The current creature's weapon or utility (Plob::GetWeaponUtilityID);
  // -1 without a current creature.
  int32_t GetCurrentWeaponUtilityID() const;
  Plob* GetRealPlob() const;
  bool IsCurrentPlob(const Plob* pPlob) const;
  // Ignored for an index not below the count; the old current creature goes
  // to scene 8, the new one to scene 9.
  void SetCurrentPlob(uint32_t index);
  // No bounds test beyond the table's 16.
  Plob* GetPlob(uint32_t id) const { return id < kMaxPlobs ? m_Plobs[id] : nullptr; }
  int32_t GetPlobIndex(const Plob* pPlob) const;
  // The active creatures other than pExclude within the radius, in id
  // order, in the manager's list (overwritten by each call); null and a
  // count of 0 when there are none.
  Plob** GetPlobsInRange(const XVector3& point, float radius, uint32_t& count, const Plob* pExclude);
  // Golf: each creature, the computer's as well, on the ground under the
  // hole's tee column, facing as the hole says, passing through the other
  // creatures. Then the creature records' hit points.
  void SetupPlacement();
  // The game's placement records at creation: a creature record's hit
  // points (unless -1) and its name key's text go to the creatures in
  // order; an exit-point record goes to the exit points in single-player
  // games and scheme game type 2. Positions are not applied here.
  void ApplyPlacementRecords();
  // Every creature made active; outside the side games (scheme game type 1
  // and 4) each first gets a random standing spot clear of the mine
  // records (5 tries, then ForcePlobPlacement).
  void PlaceRandomly();
  // Scheme game type 1 and 4: each creature on its side's band of the
  // landscape, the sides swapped by the random landscape's flag bit 3.
  void PlaceOnSides();
  // The second walk of the placement records at the first update: hit
  // points and, unless the record lets the creature drop, positions; in
  // team games the records are read in blocks of four per slot.
  void ApplyPlacementPositions();
  // Whether a mine record lies within the clearance of the point.
  static bool IsNearMineRecord(const XVector3& point, float clearance);
  // Placement record kinds and parameter slots the manager reads.
  static constexpr uint32_t kPlacementPlob = 0;
  static constexpr uint32_t kPlacementMine = 3;
  static constexpr uint32_t kPlacementExitPoint = 9;
  static constexpr uint32_t kParamHitPoints = 0;
  static constexpr uint32_t kParamDrop = 2;
  static constexpr uint32_t kParamTeam = 3;
  static constexpr uint32_t kNumSlots = 4;
  static constexpr uint32_t kRandomStartAttempts = 5;
  // A random spot clear of water and bodies, with a circle of land dug
  // above it; after kMaxForceAttempts draws the last one is taken.
  void ForcePlobPlacement(uint32_t index);
  static constexpr uint32_t kMaxForceAttempts = 64;
  // The active creature nearest the point (the first on a tie), or null.
  Plob* GetNearestPlob(const XVector3& point) const;
  // Wakes the resting active creatures (neither falling nor blasted) whose
  // volume reaches the point; pExclude and, with bSkipCurrent, the current
  // creature are spared.
  void ProdNearbyPlobs(const XVector3& point, float radius, const Plob* pExclude, bool bSkipCurrent);
  // The lowest active creature with no hit points that is neither dying nor
  // drowning; -1 when none.
  int32_t GetFirstNewlyKilledPlobIndex() const;
  // For the turn logic: 1 with no current creature, 0 for a phantom;
  // otherwise 0 while active with the turn not over, else 3 (bit 0x2000)
  // or 1, plus 4 when the top flag bit is set.
  uint32_t GetPlobFeedback() const;

  // ---- Turn effects ------------------------------------------------------
  // What poison passes to a poisoned creature: min(poison, hp - pending -
  // 1), none (0) when that is not above 0.
  static int32_t PoisonAmount(int32_t hitPoints, int32_t pending, int32_t poison);
  // What a totem passes: for a negative slot score a heal of -min(2, 250 -
  // hp) unless hp is 0 or 250 - hp is not above 0; for a positive score
  // min(2, hp - pending - 1) when that is above 0; else 0.
  static int32_t TotemAmount(int32_t score, int32_t hitPoints, int32_t pending);
  // Each creature below the count applies its pending damage.
  void ApplyPendingDamage();
  // Every poisoned creature gets its poison amount (AddPendingDamage).
  void AppendPoisonDamage();
  // Unless the scheme's creature health is 255: every active creature with
  // hit points left is set to 1.
  void ActivateSuddenDeath();
  // A totem's effect per creature: each active totem lowers the score of
  // its own allied group's slots and raises every other slot's; creatures
  // of a slot below 0 are healed, above 0 hurt (TotemAmount).
  void ApplyTotemEffects();
  // Each game slot's totem score: one down for every active totem of the
  // slot's own allied group, one up for every other active totem.
  static void GetTotemScores(int32_t score[kNumSlots]);
  // Death marks move on once per turn: new (1) to marked (2), about to be
  // cleared (3) to none (0).
  void ProcessMarkedForDeath();
  // The invisibility sound, then every active living creature of the team
  // turns invisible.
  void TriggerInvisibility(uint32_t team);
  // Every active living creature of the team is sent to a random standing
  // spot (radius 10, else 4; skipped when neither is found) by the
  // emergency teleport; each stands on its spot while the later ones
  // search, then all go back to where they were.
  void EmergencyTeleport(uint32_t team);
  // Hats and skins of every creature, per slot in order.
  void SetPlobAddons();
  // The skin of the creature's slot by the profile's skin mode: the team's
  // skin (mode 0), the allied group's (mode 1), else 0; 0 for null.
  uint32_t GetPlobSkinIndex(const Plob* pPlob) const;
  // The skin of a game slot by the same rule.
  static uint32_t GetSlotSkinIndex(uint32_t slot);
  static constexpr uint8_t kAlliedGroupSkins[4] = {10, 7, 2, 4};
  // Plob::ResetStaticAnimIDs, when a game restarts.
  void ResetPlobAnims();
  // A practice-range creature at the next index: null when 16 exist.
  Plob* CreateDummyPlob();
  // Every creature from index 1 up made inactive, killed as a task and
  // dropped; the count becomes 1.
  void RemoveDummyPlobs();
  // The death plunger at the creature, 1.5 times its scale, when bShow;
  // otherwise the plunger's instance goes.
  void PlaceDeathMesh(Plob* pPlob, bool bShow);
  BaseMesh* GetDeathMesh() const { return m_pDeathPlunger.Get(); }
  BaseMesh* GetSpeechBubble() const { return m_pSpeechBubble.Get(); }
  BaseMesh* GetThoughtBubble() const { return m_pThoughtBubble.Get(); }
  // The hidden test creature of the computer player's trials, and the
  // creature it currently copies (null until the first trial).
  Plob* GetPhantom() const { return m_pPhantom; }
  Plob* GetPhantomBase() const { return m_pPhantomBase; }

  // ---- Phantom creature trials -------------------------------------------
  // The phantom becomes a copy of the creature (team, hit points, spin,
  // teleport target; collisions with rounds and mines only when bCollide)
  // and is left prepared but suspended, the creature active.
  void StartPhantomPlobTest(Plob* pBase, bool bCollide);
  // Swap in (the base suspended, the phantom running) and out again.
  void ActivatePhantomPlob();
  void SuspendPhantomPlob();
  // The phantom inactive, not current and suspended, its base active.
  void EndPhantomPlobTest();
  // The computer player's walking and jumping trials on its creature; the
  // start answers 1 when a creature blocks the start.
  uint32_t StartPlobInputTest(uint32_t mode, PlobSimData* pSim);
  void UpdatePlobInputTest();
  void StopPlobInputTest(uint32_t mode);
  void EndPlobInputTest(uint32_t mode);
  // The walk to the ball: the phantom stays in from start to end.
  void StartRuvaPlobInputTest(PlobSimData* pSim);
  void UpdateRuvaPlobInputTest();
  void EndRuvaPlobInputTest();
  // The blast trial: the phantom, a copy of the creature, is thrown from
  // where the creature stands with the push; each update steps it once
  // and gives its position, and answers true (the phantom idle again) once
  // it has settled, drowns or has flown too long. Without a phantom there
  // is nothing to step and the update answers true.
  void StartPlobBlastTest(Plob* pPlob, const XVector3& push);
  bool UpdatePlobBlastTest(XVector3& out);
  // Rope in (the real rope suspended, the phantom rope running) and out.
  void ActivatePhantomRope();
  void SuspendPhantomRope();
  // The rope trial: the phantom, a copy of the computer player's creature
  // that meets rounds and mines, starts at the point with the phantom rope
  // idle on its own clock; each update steps the phantom and then its rope
  // once; the end leaves the real rope in and the phantom idle.
  void StartPlobRopeTest(const XVector3& point);
  void UpdatePlobRopeTest();
  void EndPlobRopeTest();

  // ---- Creature table state ----------------------------------------------
  int32_t GetCurrentIndex() const { return m_iCurrent; }
  uint32_t GetNumPlobs() const { return m_uNumPlobs; }
  bool IsPlacementPending() const { return m_bPlacementPending != 0; }
  void SetPendingWeaponUtility(int32_t id) { m_iPendingWeaponUtility = id; }
  int32_t GetPendingWeaponUtility() const { return m_iPendingWeaponUtility; }
  // The current creature takes its weapon out and selects the pending
  // weapon or utility (which draws a weapon); whether it took it. False
  // without a current creature.
  bool ApplyPendingWeaponUtility();
  const GamePad& GetPad() const { return m_Pad; }
  // 0: nothing ever stores pending damage per creature.
  int32_t GetStoredPlobPendingDamage(uint32_t index) const {
    return index < kMaxPlobs ? m_StoredPendingDamage[index] : 0;
  }
  void ResetStoredPlobPendingDamage();

 private:
  // A creature of the table at the index (holding its own reference),
  // initialised and hung under the manager.
  Plob* MakePlob(uint32_t index);
  // A mesh task under the manager named after the resource; with bShow
  // instanced in its own scene playing "Base".
  ZymPtr<BaseMesh> MakeMesh(const char* pName, bool bShow);
  // The hidden phantom creature.
  void MakePhantom();
  // The phantom's base out of and back into play, its collision record
  // back in the place it left.
  void SuspendPhantomBase();
  void ActivatePhantomBase();
  // The animation ids of the victory dances on a "flimzo" instance.
  void ReadVictoryDances();

  int32_t m_iCurrent = -1;
  uint32_t m_uNumPlobs = 0;
  uint8_t m_bPlacementPending = 0;
  uint8_t m_uReserved = 0;
  // The damage numbers, digits 3 either side of their point.
  HudNumber m_Number{kNumberDigitSpacing};
  int32_t m_iPendingWeaponUtility = -1;
  uint32_t m_uLastSpeechTime = 0;
  uint32_t m_uLastSpeechBank = 0xFFFFFFFFu;
  uint32_t m_uLastSpeechSound = 0xFFFFFFFFu;
  GamePad m_Pad;
  int32_t m_StoredPendingDamage[kMaxPlobs] = {};
  Tweaks m_Tweaks = {};
  Plob* m_Plobs[kMaxPlobs] = {};
  Plob* m_InRange[kMaxPlobs] = {};
  ZymPtr<SoundInstance> m_pSpeech;
  Plob* m_pPhantom = nullptr;
  Plob* m_pPhantomBase = nullptr;
  // The base's collision record index while it is suspended (-1: none).
  int32_t m_iPhantomBaseVolume = -1;
  ZymPtr<BaseMesh> m_pSpeechBubble;
  ZymPtr<BaseMesh> m_pThoughtBubble;
  ZymPtr<BaseMesh> m_pDeathPlunger;
  ZymPtr<XSpriteSetInstance> m_pGirderSprite;
  LandscapeGirder m_Girder;
  int32_t m_VictoryDances[kNumVictoryDances] = {-1, -1, -1, -1, -1, -1, -1, -1};

  // ---- The ropes -------------------------------------------------------------
 public:
  // The phantom test rope while it is not suspended, else the real rope;
  // null while the rope class is not built. Reached through g_NinjaRope.
  TaskObject* GetNinjaRope() const;
  TaskObject* GetRealRope() const { return m_pRope; }
  TaskObject* GetPhantomRope() const { return m_pPhantomRope; }

 private:
  // The real rope, then the phantom rope (marked before its initialisation,
  // then suspended), both by class name and hung under the manager.
  void MakeRopes();
  void ReleaseRopes();
  TaskObject* m_pRope = nullptr;
  TaskObject* m_pPhantomRope = nullptr;
};
