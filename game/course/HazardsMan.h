// HazardsMan: the owner of every hazard of the golf hole being played. The
// golf game start makes it under the in-game root; its Initialize reads the
// hole's hazard records from the course catalogue and builds one hazard per
// record into fixed pools by type, places it and copies the record's zone
// into it. During play it is the one door to the hazards: the turn hooks,
// the safety tests, the combined magnet force for physics, the magnets'
// steps during a simulated shot, the power switches' power, the skill-shot
// groups with the camera show of each new group, the change test of the
// aiming preview, the hole's pickups settled into the profile, and the
// hazard achievements.
//
// Record types and pools (in the manager's pool order): sheep 1 (15),
// spectators 0 (12), magnets 2 (12), mines 3 (15), pickups 4 (40), old
// women 5 (12), destructibles 7 (15), targets 6 (30), mole transporters 8
// (2); the show list (5) and the gravestones (12, one per spectator).
//
// Snapshot record (61 bytes, little-endian): the ten pool counts, the
// round-cleared byte and three zero bytes, show index, show count, show
// state, show due time, then the task's byte. The hazards record
// themselves as the manager's children.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "data/RuvaCourseCatalogue.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(HazardsMan);

class CivilianPlob;
class Hazard;
class MagnetHazard;
class MineHazard;
class MoleTransporterHazard;
class PickupHazard;
class PickupDataHole;
class TargetHazard;

class HazardsMan : public BaseManager {
  ZYM_CLASS_EX(HazardsMan, XEntityClass);

 public:
  // Record types.
  enum eHazardType : uint32_t {
    kType_Civilian = 0,
    kType_Sheep = 1,
    kType_Magnet = 2,
    kType_Mine = 3,
    kType_Pickup = 4,
    kType_OldWoman = 5,
    kType_Target = 6,
    kType_Destructible = 7,
    kType_MoleTransporter = 8,
    kType_Last = kType_MoleTransporter
  };
  // The counts' slots, in record order.
  enum eCount : uint32_t {
    kCount_Civilians = 0,
    kCount_Sheep,
    kCount_Magnets,
    kCount_Mines,
    kCount_Pickups,
    kCount_OldWomen,
    kCount_Destructibles,
    kCount_Targets,
    kCount_MoleTransporters,
    kCount_Gravestones,
    kNumCounts
  };
  // Pool sizes.
  static constexpr uint32_t kMaxSheep = 15;
  static constexpr uint32_t kMaxCivilians = 12;
  static constexpr uint32_t kMaxMagnets = 12;
  static constexpr uint32_t kMaxMines = 15;
  static constexpr uint32_t kMaxPickups = 40;
  static constexpr uint32_t kMaxOldWomen = 12;
  static constexpr uint32_t kMaxDestructibles = 15;
  static constexpr uint32_t kMaxTargets = 30;
  static constexpr uint32_t kMaxMoleTransporters = 2;
  static constexpr uint32_t kMaxShown = 5;
  static constexpr uint32_t kMaxGravestones = 12;
  // Show sequence states.
  enum eShowState : uint32_t {
    kShow_Idle = 0,
    kShow_Appear = 1,
    kShow_AppearAgain = 2,
    kShow_Hold = 3,
    kShow_End = 4,
    kShow_Last = kShow_End
  };
  // How long each shown hazard is held, and the pause after the last.
  static constexpr uint32_t kuShowSpawnedHazardTime = 500;
  // The snapshot record.
  static constexpr uint32_t kDataSize = 61;
  // Pickups get a profile id from this when the profile's is 0: place +
  // course * 800 + hole * 40 + 1000.
  static constexpr uint32_t kPickupIdBase = 1000;
  static constexpr uint32_t kPickupIdPerCourse = 800;
  static constexpr uint32_t kPickupIdPerHole = 40;
  // The catalogue's rewritten magnet strength, and the multiplayer period
  // of a magnet without a timer.
  static constexpr float kMagnetStrength = 500.0f;
  static constexpr uint32_t kMultiplayerMagnetTimer = 5000;
  // Achievements (the Steam layer's numbering) and the hits counted over a
  // pool above which one is awarded.
  static constexpr uint32_t kAchPoorFluffy = 21;
  static constexpr uint32_t kAchBatsYourLot = 24;
  static constexpr uint32_t kAchFairGame = 25;
  static constexpr uint32_t kAchBarrelDoNicely = 26;
  static constexpr uint32_t kAchMineAllMine = 27;
  static constexpr uint32_t kAchievementHits = 2;
  // Spectators out of play for "FAIR_GAME".
  static constexpr uint32_t kAchFairGameSpectators = 4;
  // Ground searches of the set-up, in landscape rows.
  static constexpr uint32_t kGroundSearchRows = 400;
  static constexpr uint32_t kMoleGroundSearchRows = 200;

  static HazardsMan* c_pTheInstance;

  HazardsMan();
  ~HazardsMan() override;

  // ---- Task operations -------------------------------------------------
  // Builds the hole's hazards.
  void Initialize() override;
  // Frees sound bank 0.
  void CleanUp() override;
  // The show sequence, then the achievements; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override { return 6; }
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Each count within its pool, the round-cleared byte 0 or 1 with zero
  // padding, the show state known, the show count within the show list and
  // the index within the count; anything else fails the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Turns -------------------------------------------------------------
  void TurnStarted();
  void TurnEnded();
  // Clears the hit-this-shot flags of the sheep, mines and targets.
  void ResetAchievementHits();

  // ---- Safety ------------------------------------------------------------
  // Whether no hazard's danger zone holds the point.
  bool IsSafeHere(XVector3 point);
  // Whether no hazard forbids a creature walking to the point.
  bool CanPlobWalkHere(XVector3 point);

  // ---- Magnets -----------------------------------------------------------
  // The sum of every magnet's force at the point; zero without magnets.
  void GetCombinedMagneticForceAtPoint(const XVector3& point, XVector3& force);
  // Steps the magnets (only) for a simulated shot at the time.
  void SimulateHazards(uint32_t time);
  void PowerOnHazards();
  void PowerOffHazards();

  // ---- The aiming preview ------------------------------------------------
  // Whether a magnet, sheep, target, mole transporter or old woman changed
  // (the first one found is cleared; the others keep their flags).
  bool CheckForChange();

  // ---- Spectators --------------------------------------------------------
  void TriggerCivilianApplause();
  void TriggerCivilianDisappointment();
  // Puts up gravestone n at the position.
  void CreateGravestone(uint32_t n, XVector3 position);

  // ---- Skill-shot groups -------------------------------------------------
  // Advances the groups and starts the show of the next; true when the
  // current group was cleared (not on the first call).
  bool UpdateSkillShotTargets();
  void HideAllSkillShotTargets();
  bool CheckAliveSkillShotTargets();
  bool TargetHazardsAllDestroyed(bool bSkillShotOnly);
  uint32_t GetShowState() const { return m_uShowState; }
  bool IsRoundCleared() const { return m_bRoundCleared; }

  // ---- Pickups -----------------------------------------------------------
  // Coins collected in this play plus ghost coins; gifts collected (now or
  // earlier).
  void GetCurrentPickups(uint32_t& coins, uint32_t& gifts);
  // Settles the hole's pickups into the profile's records.
  void SortOutPickups();

  // ---- Achievements ------------------------------------------------------
  void CheckForAchievementUnlocks();

  // ---- Pools -------------------------------------------------------------
  uint32_t GetCount(eCount which) const { return which < kNumCounts ? m_Counts[which] : 0; }
  Hazard* GetSheep(uint32_t i) const;
  Hazard* GetCivilian(uint32_t i) const;
  MagnetHazard* GetMagnet(uint32_t i) const;
  MineHazard* GetMine(uint32_t i) const;
  PickupHazard* GetPickup(uint32_t i) const;
  Hazard* GetOldWoman(uint32_t i) const;
  Hazard* GetDestructible(uint32_t i) const;
  Hazard* GetTarget(uint32_t i) const;
  Hazard* GetMoleTransporter(uint32_t i) const;
  Hazard* GetShown(uint32_t i) const;
  TaskObject* GetGravestone(uint32_t i) const;
  uint32_t GetShowIndex() const { return m_uShowIndex; }
  uint32_t GetShowCount() const { return m_uShowCount; }
  uint32_t GetShowDueTime() const { return m_uShowDueTime; }

 private:
  // One record of the hole: builds, places and sets up its hazard.
  void BuildHazard(uint32_t course, uint32_t hole, uint32_t index, PickupDataHole* pPicks, bool bMultiplayer);
  // Hands the transporter its record's count of the hole's mole points,
  // next in the hole's list, and its order of visits.
  void GiveMolePoints(uint32_t course, uint32_t hole, uint32_t index, MoleTransporterHazard& mole,
                      const RuvaCourseCatalogue::HazardInfo& record);
  // Counts a sheep or target record into its skill-shot group; false when
  // the group already has as many as the show list holds.
  bool TakeSkillShotPlace(uint32_t group);
  // A new spectator faces the tee and gets the next gravestone of the pool
  // (while the pool has room).
  void SetUpCivilian(CivilianPlob* pCivilian, bool bTeeOnRight);
  // Every hazard of every pool, spectators first and mole transporters
  // last; the callback's false ends the walk with false.
  template <typename F>
  bool ForEachHazard(F&& f) const;
  void RunShowSequence(uint32_t time);
  // What the sheep and target classes answer about a member of a
  // skill-shot group: a sheep alive, a target standing (not disabled and
  // with lives left), a target disabled.
  static bool IsSheepAlive(const Hazard* pSheep);
  static bool IsTargetStanding(const Hazard* pTarget);
  static bool IsTargetDisabled(const Hazard* pTarget);
  // The hazard as a target, or null for any other kind.
  static TargetHazard* AsTarget(Hazard* pHazard);

  uint32_t m_Counts[kNumCounts] = {};
  bool m_bRoundCleared = false;
  uint32_t m_uShowIndex = 0;
  uint32_t m_uShowCount = 0;
  uint32_t m_uShowState = kShow_Idle;
  uint32_t m_uShowDueTime = 0;

  ZymPtr<Hazard> m_Sheep[kMaxSheep];
  ZymPtr<Hazard> m_Civilians[kMaxCivilians];
  ZymPtr<Hazard> m_Magnets[kMaxMagnets];
  ZymPtr<Hazard> m_Mines[kMaxMines];
  ZymPtr<Hazard> m_Pickups[kMaxPickups];
  ZymPtr<Hazard> m_OldWomen[kMaxOldWomen];
  ZymPtr<Hazard> m_Destructibles[kMaxDestructibles];
  ZymPtr<Hazard> m_Targets[kMaxTargets];
  ZymPtr<Hazard> m_MoleTransporters[kMaxMoleTransporters];
  ZymPtr<Hazard> m_Shown[kMaxShown];
  ZymPtr<TaskObject> m_Gravestones[kMaxGravestones];
  // The set-up's count of sheep and targets per skill-shot group.
  struct GroupMembers {
    uint32_t m_uGroup;
    uint32_t m_uCount;
  };
  GroupMembers m_GroupMembers[RuvaCourseCatalogue::kMaxHazards] = {};
  uint32_t m_uGroupsSeen = 0;
  // The hole's mole points handed out so far.
  uint32_t m_uMolePointsTaken = 0;
};
