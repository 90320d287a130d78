// WeaponNeighboursService: what the creatures, the teams, the turn logic,
// the shot events, golf scoring, the statistics, the game camera and the
// flag tell the rounds and the weapon manager: the creature manager's
// current creature with its size, team, state, weapon, utility and aim,
// whether a creature speaks and which one is nearest to a point, the first
// computer creature's pending damage, the team logic's ammunition, turn
// counts, forfeits and delays for the current creature's team, the turn
// logic's main state and weapons panel, the landings, notifications and
// turn statistics a shot makes, the camera's zoom level and the flag
// manager's flag, and the explosion manager. The creatures' own sounds,
// spin, shot offset, hands and deaths near a point, and the teams'
// alliances and worship, are not reached from here: for them the service
// answers as the fallback does. The program's composition registers
// Instance() in g_WeaponNeighbours.
#pragma once

#include "golf/WeaponNeighboursFallback.h"

class WeaponNeighboursService : public WeaponNeighboursFallback {
 public:
  static WeaponNeighboursService& Instance();

  // PlobMan's current creature; null without a manager or a current one.
  CollidableEntity* GetCurrentPlob() override;
  // The creature's collision radius; 0 for a body that is no creature.
  float GetPlobCollisionRadius(CollidableEntity* pPlob) override;
  // The current creature's m_uTeam, m_eState, m_uWeapon and m_uUtility (-1
  // for none); 0, 0, -1 and -1 without a current creature.
  uint32_t GetCurrentPlobTeam() override;
  uint32_t GetCurrentPlobState() override;
  int32_t GetCurrentPlobWeapon() override;
  int32_t GetCurrentPlobUtility() override;
  // Plob::GetCurrentActiveRuvaUtility (7 without a current creature) and
  // Plob::SetRuvaUtilityActivity on the running current creature.
  uint32_t GetCurrentActiveRuvaUtility() override;
  void SetCurrentRuvaUtilityActivity(bool bOn, bool bQuick) override;
  // The current creature's m_fAimAngleTarget; 0 without one.
  float GetCurrentPlobAimAngleTarget() override;
  // Sets the current creature's m_fAimAngle; nothing without one.
  void SetCurrentPlobAimAngle(float degrees) override;
  // The current creature's kPlobScale times m_fScale, m_uFlags, whether it
  // is invisible and not shown, whether a human controls it and its main
  // mesh; 1, 0, false, false and null without a current creature.
  float GetCurrentPlobScale() override;
  uint32_t GetCurrentPlobFlags() override;
  bool IsCurrentPlobHidden() override;
  bool IsCurrentPlobHuman() override;
  BaseMesh* GetCurrentPlobMesh() override;
  // The manager's creatures in table order: the pending damage of the first
  // one the computer controls.
  bool GetFirstAIPlobPendingDamage(int32_t& damage) override;
  // The running flag manager's flag position; false without a flag.
  bool GetFlagPosition(XVector3& position) override;

  // EventsManager::RoundLandedOn, RuvaScoringMan::PushNotification without
  // a position and StatsMan::AddTurnStat by 1, each when its manager runs.
  void RoundLandedOn(uint32_t team, uint32_t surface, uint32_t lie) override;
  void PushScoringNotification(uint32_t notification) override;
  void AddTurnStat(uint32_t counter) override;
  // The camera manager's camera's SetZoomLevelIndex.
  void SetCameraZoomLevel(uint32_t level) override;
  // PlobMan::IsPlobSpeechPlaying and GetNearestPlob; false and null without
  // a creature manager.
  bool IsPlobSpeechPlaying() override;
  CollidableEntity* GetNearestPlob(const XVector3& point) override;
  // Plob::PlayRandomSound from the creature's own bank, not forced; nothing
  // for a body that is no creature of the manager.
  void PlayPlobRandomSound(CollidableEntity* pPlob, const uint32_t* pSounds, uint32_t count) override;
  // Whether the body is one of the creature manager's creatures (its
  // phantom included) of a computer team, with its phantom flag.
  bool IsComputerPlob(CollidableEntity* pBody, bool& bPhantom) override;
};
