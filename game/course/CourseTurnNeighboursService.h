// CourseTurnNeighboursService: the turn logic's neighbours with the course
// hazards' part served by the running hazards manager (HazardsMan): the
// turn hooks, the achievement hits, the skill-shot groups with their
// opening show, the target win tests and the spectators' reactions.
// Without a hazards manager each answers as the unregistered interface
// does. The interactive objects' part (whether one runs, the input they
// read) is served by the running object manager (InteractiveObjMan) in the
// same way, and the crates' part by the running crate manager (CrateMan). Everything else is the intro camera's, the
// HUD's or the turn area's own answer. The program's composition registers Instance() in g_TurnNeighbours.
#pragma once

#include "hud/IntroTurnNeighboursService.h"

class CourseTurnNeighboursService : public IntroTurnNeighboursService {
 public:
  // The program's one service.
  static CourseTurnNeighboursService& Instance();

  void HazardsTurnStarted() override;
  void HazardsTurnEnded() override;
  void ResetHazardHits() override;
  // The show sequence of a new skill-shot group runs (states 1 to 4).
  bool AreSkillShotTargetsOpening() override;
  void HideSkillShotTargets() override;
  // The first update of a skill-shot game, and each post-turn's.
  void UpdateSkillShotTargets() override;
  void SkillShotTurnEnded() override;
  bool AreAllTargetHazardsDestroyed(bool bSkillShot) override;
  // Whether the current skill-shot group has a member standing.
  bool AreSkillShotTargetsLeft() override;
  // Applause or disappointment of the spectators.
  void SpectatorsReact(bool bApplaud) override;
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
};
