// Shared by the tests of the computer player's planners: a 1024 x 384
// landscape of 0.24 units a pixel with a wall at the far left, a plateau,
// a small step up, a gap down to the bottom wider than a jump and the
// plateau again beyond it; three creatures of two teams (creature 0 the
// computer's, on team 0; creatures 1 and 2 on team 1), the collision,
// activity, statistics, weapon and creature managers, and the team logic
// with the two teams as enemies. A small body class stands in for flames,
// barrels and mines.
#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "XApp/TaskManager.h"
#include "core/GameOptions.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/backdrop/RunningWater.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsMan.h"
#include "tasks/ActivityMan.h"
#include "turns/TeamLogic.h"

namespace plannerworld {

// The landscape's columns and rows (row 0 at the top).
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 384;
constexpr float kUnit = 0.24f;
constexpr int32_t kWallEnd = 24;     // columns 0..23: land to the top
constexpr int32_t kGroundRow = 160;  // the plateau's top
constexpr int32_t kStepStart = 300;  // columns 300..399: 4 rows higher
constexpr int32_t kStepRow = 156;
constexpr int32_t kGapStart = 400;  // columns 400..549: no land at all
constexpr int32_t kGapEnd = 550;

inline float ColumnX(int32_t column) { return (float)column * kUnit; }

// A still body of one collision class with a box of half-size 1.
class Marker : public CollidableEntity {
 public:
  void Place(uint32_t cls, const XVector3& at) {
    Initialize();
    CollisionVolume volume;
    volume.m_fHalfWidth = 1.0f;
    volume.m_fHalfHeight = 1.0f;
    volume.m_uClass = cls;
    volume.m_vCentre = at;
    if (AddCollisionVolume(volume) >= 0) SetCollisionVolumeActive(true);
    SetCollisionClass(cls);
    m_fGravityFactor = 0.0f;
    SetPosition(at, true);
    SetAtRest(true);
  }
};

class PlannerWorld : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    vistest::Logged([] { GameOptions::Reset(); });
    m_uSavedLogicPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    m_pData = std::make_unique<CommonGameData>();
    m_pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(m_pScheme.Get());
    m_pTeam = ZymCreate<TeamData>();
    m_pTeam->SetNumPlobs(3);
    ASSERT_TRUE(m_pData->AppendGameSlot(m_pTeam.Get(), 0, "T"));
    CommonGameData::SetGameType(5);
    m_pData->CompleteFrontendToGameData();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(kUnit);
    vistest::Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(kWidth, kHeight, false, XColor4ub{0, 0, 0, 0})); });
    const XColor4ub earth = {90, 60, 30, 255};
    for (int32_t x = 0; x < kWidth; ++x) {
      if (x >= kGapStart && x < kGapEnd) continue;
      const int32_t top = x < kWallEnd ? 0 : (x >= kStepStart && x < kGapStart ? kStepRow : kGroundRow);
      for (int32_t row = top; row < kHeight; ++row) land.SetPixel(x, row, earth);
    }
    for (uint32_t i = 0; i < 12; ++i) land.UpdateCollisionMap();
    m_fGroundY = land.PixelToWorldY(kGroundRow);
    m_fStepY = land.PixelToWorldY(kStepRow);
    m_pStats = ZymCreate<StatsMan>();
    m_pStats->Initialize();
    m_pWeapons = ZymCreate<WeaponMan>();
    vistest::Logged([&] { m_pWeapons->Initialize(); });
    m_pPlobs = ZymCreate<PlobMan>();
    vistest::Logged([&] { m_pPlobs->Initialize(); });
    ASSERT_EQ(m_pPlobs->GetNumPlobs(), 3u);
    m_pTeams = ZymCreate<TeamLogic>();
    m_pTeams->m_uNumTeams = 2;
    m_pTeams->m_Teams[0].m_uAlliedGroup = 0;
    m_pTeams->m_Teams[0].m_bComputer = 1;
    m_pTeams->m_Teams[1].m_uAlliedGroup = 1;
    // One creature of 100 against two.
    m_pTeams->m_Teams[0].m_uStrength = m_pTeams->m_Teams[0].m_uInitialStrength = 100;
    m_pTeams->m_Teams[0].m_uEnemyStrength = 200;
    m_pTeams->m_Teams[1].m_uStrength = m_pTeams->m_Teams[1].m_uInitialStrength = 200;
    m_pTeams->m_Teams[1].m_uEnemyStrength = 100;
    // Weapons are launched with a club record in hand, as in a game.
    vistest::Logged([&] { m_pWeapons->SetCurrentClub(0, false); });
    for (uint32_t i = 0; i < 3; ++i) {
      Plob* p = m_pPlobs->GetPlob(i);
      p->m_uTeam = i == 0 ? 0 : 1;
      p->m_iHitPoints = 100;
      p->SetActive(true);
    }
    // The enemies stand far off on the right plateau unless a test moves
    // them.
    Put(1, ColumnX(900));
    Put(2, ColumnX(960));
    Put(0, ColumnX(120));
    vistest::Logged([&] { m_pPlobs->SetCurrentPlob(0); });
  }
  void TearDown() override {
    m_pTeams = nullptr;
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    m_pStats = nullptr;
    m_pLand = nullptr;
    m_pCollisions = nullptr;
    m_pActivities = nullptr;
    m_pData.reset();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedLogicPhase;
    VisualsFixture::TearDown();
  }
  // Creature i standing on the land at x, idle.
  void Put(uint32_t i, float x) {
    Plob* p = m_pPlobs->GetPlob(i);
    const bool bStep = x >= ColumnX(kStepStart) && x < ColumnX(kGapStart);
    p->SetPosition(XVector3{x, (bStep ? m_fStepY : m_fGroundY) + 1.001f * kUnit, 0.0f}, true);
    p->ChangePlobState(Plob::Idle);
  }
  Plob* Self() const { return m_pPlobs->GetPlob(0); }

  // No water manager runs: the planner's world is dry.
  backdroptest::RunningWater m_Water;
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<TeamData> m_pTeam;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<StatsMan> m_pStats;
  ZymPtr<WeaponMan> m_pWeapons;
  ZymPtr<PlobMan> m_pPlobs;
  ZymPtr<TeamLogic> m_pTeams;
  float m_fGroundY = 0.0f;
  float m_fStepY = 0.0f;
  uint32_t m_uSavedLogicPhase = 0;
};

}  // namespace plannerworld
