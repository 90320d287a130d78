// A configurable stand-in for what golf scoring and the shot events ask of
// the areas above them: the current creature (ICreatures), the teams' turn
// counts (IGameLogic), the forfeits counted (ITurns), the rounds, the club
// and the flag (IWeapons), the surfaces and the pixel scale (ICollisions).
// One ScoringWorld holds what they answer and records the sounds played and
// the forfeits counted; a fake per interface answers from it (a test may
// derive its own fakes from them), and ScoringWorldFake registers all five
// for its lifetime. The hole's par comes from the common game data, which
// SetHolePar writes.
#pragma once

#include <cstdint>
#include <vector>

#include "creatures/api/CreaturesFallback.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "golf/api/WeaponsFallback.h"
#include "physics/api/CollisionsFallback.h"
#include "turns/api/GameLogicFallback.h"
#include "turns/api/TurnsFallback.h"

struct ScoringWorld {
  using RoundState = IWeapons::RoundState;

  // The current course's current hole gets the par in the running common
  // game data's course catalogue.
  static void SetHolePar(uint32_t par) {
    CommonGameData* pData = CommonGameData::c_pTheInstance;
    pData->GetCourseInfo(CommonGameData::GetCurrentCourse())->m_Par[CommonGameData::GetCurrentHole()] = par;
  }

  bool m_bHasPlob = false;
  uint32_t m_uTeam = 0;
  XVector3 m_PlobPosition{0.0f, 0.0f, 0.0f};
  std::vector<uint32_t> m_Sounds;
  uint32_t m_Turns[4] = {0, 0, 0, 0};
  uint32_t m_uForfeits = 0;
  bool m_bHasFlag = false;
  XVector3 m_FlagPosition{0.0f, 0.0f, 0.0f};
  bool m_bBallInHole = false;
  bool m_bHasRound[3] = {false, false, false};
  RoundState m_Round[3];
  uint32_t m_uClub = 0;
  bool m_bHasSurfaces = false;
  float m_fSurfaceSplit = 0.0f;
  uint32_t m_uSurfaceLeft = 0;
  uint32_t m_uSurfaceRight = 0;
  float m_fPixelScale = 1.0f;
};

// The current creature (id 0 while there is one), which plays the sounds
// it is asked to.
class ScoringCreaturesFake : public CreaturesFallback {
 public:
  explicit ScoringCreaturesFake(ScoringWorld& world) : m_World(world) {}
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override {
    if (!m_World.m_bHasPlob) return false;
    position = m_World.m_PlobPosition;
    team = m_World.m_uTeam;
    return true;
  }
  int32_t GetCurrentPlobId() override { return m_World.m_bHasPlob ? 0 : -1; }
  void PlayPlobSound(uint32_t id, uint32_t sound) override {
    if (id == 0) m_World.m_Sounds.push_back(sound);
  }

 private:
  ScoringWorld& m_World;
};

// The teams' turn counts.
class ScoringGameLogicFake : public GameLogicFallback {
 public:
  explicit ScoringGameLogicFake(ScoringWorld& world) : m_World(world) {}
  uint32_t GetNumTurns(uint32_t team) override { return team < 4 ? m_World.m_Turns[team] : 0; }

 private:
  ScoringWorld& m_World;
};

// Counts the forfeits.
class ScoringTurnsFake : public TurnsFallback {
 public:
  explicit ScoringTurnsFake(ScoringWorld& world) : m_World(world) {}
  void IncNumShotsEndedAsForfeitOfCurrentTeam() override { ++m_World.m_uForfeits; }

 private:
  ScoringWorld& m_World;
};

// The club in hand, the rounds and the flag.
class ScoringWeaponsFake : public WeaponsFallback {
 public:
  explicit ScoringWeaponsFake(ScoringWorld& world) : m_World(world) {}
  uint32_t GetCurrentClub() override { return m_World.m_uClub; }
  bool GetShotRound(eShotRound which, RoundState& state) override {
    if (!m_World.m_bHasRound[which]) return false;
    state = m_World.m_Round[which];
    return true;
  }
  bool GetFlagPosition(XVector3& position) override {
    if (!m_World.m_bHasFlag) return false;
    position = m_World.m_FlagPosition;
    return true;
  }
  bool IsFlagBallInHole() override { return m_World.m_bBallInHole; }
  void SetFlagBallInHole(bool inHole) override { m_World.m_bBallInHole = inHole; }

 private:
  ScoringWorld& m_World;
};

// Surface kind by the point's x: below m_fSurfaceSplit the first kind,
// from it the second; none when m_bHasSurfaces is false.
class ScoringCollisionsFake : public CollisionsFallback {
 public:
  explicit ScoringCollisionsFake(ScoringWorld& world) : m_World(world) {}
  bool GetSurfaceKindAt(const XVector3& point, uint32_t& kind) override {
    if (!m_World.m_bHasSurfaces) return false;
    kind = point.x < m_World.m_fSurfaceSplit ? m_World.m_uSurfaceLeft : m_World.m_uSurfaceRight;
    return true;
  }
  float GetLandscapePixelScaleX() override { return m_World.m_fPixelScale; }

 private:
  ScoringWorld& m_World;
};

// The five fakes over one world, registered for the fake's lifetime.
class ScoringWorldFake : public ScoringWorld {
 private:
  ScoringCreaturesFake m_Creatures{*this};
  ScoringGameLogicFake m_GameLogic{*this};
  ScoringTurnsFake m_TurnsFake{*this};
  ScoringWeaponsFake m_Weapons{*this};
  ScoringCollisionsFake m_Collisions{*this};
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &m_Creatures};
  ScopedGameInterface<IGameLogic> m_UseGameLogic{g_InGame, &m_GameLogic};
  ScopedGameInterface<ITurns> m_UseTurns{g_Turns, &m_TurnsFake};
  ScopedGameInterface<IWeapons> m_UseWeapons{g_Weapons, &m_Weapons};
  ScopedGameInterface<ICollisions> m_UseCollisions{g_Collisions, &m_Collisions};
};
