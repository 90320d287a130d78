// HazardsService: the hole's hazards' answers to the areas below them
// (IHazards), served by the running hazards manager (HazardsMan): the
// pickups collected in this game, the magnets' pull, the spectators'
// reactions, the safety of a shot's end and the hazards' steps of a
// simulated flight; by the running
// crate manager (CrateMan): the crates woken near a point; and by the
// creatures' gravestones (Gravestone::ProdNearby); and for the turn logic
// the hazards' turn hooks, achievement hits, skill-shot groups with their
// opening show, the target win tests (HazardsMan), the interactive objects
// (InteractiveObjMan) and the crates (CrateMan), with the crates a dropped
// crate keeps clear of. Without a manager there are no pickups, no pull
// and nothing to wake or keep clear of. The program's composition
// registers Instance() in g_Hazards.
#pragma once

#include "course/api/HazardsFallback.h"

class HazardsService final : public HazardsFallback {
 public:
  // The program's one service.
  static HazardsService& Instance();

  bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) override;
  bool GetMagneticForce(const XVector3& point, XVector3& force) override;
  void ProdNearbyCrates(const XVector3& point, float radius) override;
  // CrateMan::GetDropObstacles; 0 without a crate manager.
  uint32_t GetDropObstacleCrates(bool bAllCrates, float* pX, uint32_t max) override;
  void ProdNearbyGravestones(const XVector3& point, float radius) override;
  bool HasHazardMan() override;
  // HazardsMan::CheckForChange; false without a hazards manager.
  bool HaveHazardsChanged() override;
  void TriggerCivilianApplause() override;
  void TriggerCivilianDisappointment() override;
  bool IsSafeHere(const XVector3& point) override;
  // The magnets' steps of a simulated flight.
  void SimulateHazards(uint32_t time) override;
  // The interactive objects' steps of a simulated flight, served by the
  // running object manager (InteractiveObjMan).
  void SimulateInteractiveObjects(uint32_t time) override;

  void HazardsTurnStarted() override;
  void HazardsTurnEnded() override;
  void ResetHazardHits() override;
  // The show sequence of a new skill-shot group runs (states 1 to 4).
  bool AreSkillShotTargetsOpening() override;
  void HideSkillShotTargets() override;
  // The first update of a skill-shot game, and each post-turn's.
  void UpdateSkillShotTargets() override;
  bool AreAllTargetHazardsDestroyed(bool bSkillShot) override;
  // Whether the current skill-shot group has a member standing.
  bool AreSkillShotTargetsLeft() override;
  // An object other than a teleport is active.
  bool IsInteractiveObjectRunning() override;
  // The object manager's pad reads the player's input.
  void ForwardInputToInteractiveObjects(uint32_t time, uint32_t mask, uint32_t player) override;
  bool HasCrateMan() override;
  // One crate of the kind dropped by parachute at a random column.
  bool AddNewCrate(uint32_t kind) override;
  // The game data's placement of the scheduled crate drop (nothing for a
  // drop index out of range).
  void PlaceCrateDrop(uint32_t drop) override;
  bool AreCratesLeft() override;
  bool AddCrateAt(uint32_t kind, float x, float y) override;
  uint32_t GetLiveCrateCount(uint32_t kind) override;
  bool CanPlobWalkHere(const XVector3& point) override;
  void SortOutPickups() override;
};
