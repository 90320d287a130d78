// Shared by the battle round tests: the creature world (flat ground, the
// creature manager with dummy creatures; the meteor and dynamite meshes
// with their clips) with a real weapon manager whose
// pools and single places hold the battle rounds, a logic random stream,
// the activity manager, and fakes of the world the rounds ask (which
// record the explosions) and of the water level.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "game/backdrop/RunningWater.h"
#include "game/base/ScopedGameInterface.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "game/golf/GolfTestSupport.h"
#include "golf/ProjectileRound.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "tasks/ActivityMan.h"

namespace battletest {

// The rounds' fake world that also counts the explosion sounds.
class BattleWorld : public golftest::FakeGolfWorld {
 public:
  uint32_t m_uExplosionSounds = 0;
  void PlayExplosionSound() override { ++m_uExplosionSounds; }
};

class BattleRoundFixture : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override {
    SetUpWorld({{"Base", 1.0f}}, true);
    // The flight meshes whose clips the rounds play: the meteor's spin
    // (looked up when the weapon manager makes the meteors) and the
    // dynamite's burning fuse.
    LoadMesh("Meteor", {{"Still", 1.0f}, {"meteors", 1.0f}});
    LoadMesh("Dynamite", {{"DynaFuse", 0.5f}});
    Trackable::ResetIDs();
    m_uSavedShadow = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(1);
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pMan = ZymCreate<WeaponMan>();
    vistest::Logged([&] { m_pMan->Initialize(); });
  }
  void TearDown() override {
    vistest::Logged([&] { m_pMan->CleanUp(); });
    m_pMan = nullptr;
    m_pActivities = nullptr;
    m_Teams.clear();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedShadow;
    CreatureWorldFixture::TearDown();
  }

  // The first round of the weapon's pool or its single round.
  ProjectileRound* RoundOf(int32_t weapon, int32_t index = 0) {
    Round* p = m_pMan->GetRoundOfWeapon(weapon, index);
    return p && p->GetClass()->IsA(&ProjectileRound::c_class) ? static_cast<ProjectileRound*>(p) : nullptr;
  }
  // Launched at the point, held there (no gravity, at rest).
  void LaunchStill(Round& r, XVector3 at, bool bSub = false, uint32_t time = 0) {
    vistest::Logged([&] { r.ResetRound(time, at, false, bSub); });
    r.m_fGravityFactor = 0.0f;
    r.SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
    r.SetAtRest(true);
  }
  // Logic steps of 16 ms from the time to the end time (included).
  static void Run(Round& r, uint32_t from, uint32_t to) {
    for (uint32_t t = from; t <= to; t += 16) r.LogicUpdate(t);
  }
  // Game slots for teams of the sides, in order; the first is in play.
  void MakeTeams(const std::vector<uint8_t>& sides) {
    for (uint8_t side : sides) {
      ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
      pTeam->SetAffiliation(side);
      ASSERT_TRUE(m_pData->AppendGameSlot(pTeam.Get(), 0, "T"));
      m_Teams.push_back(pTeam);
    }
    CommonGameData::SetCurrentTeam(0);
  }
  // How many rounds of the pool are in flight.
  uint32_t InFlight(uint32_t pool) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < WeaponMan::kPools[pool].m_uCount; ++i) {
      TaskObject* p = m_pMan->GetPoolObject(pool, i);
      if (p && static_cast<Round*>(p)->IsInFlight()) ++n;
    }
    return n;
  }

  BattleWorld m_World;
  golftest::UseFakeWorld m_UseWorld{m_World};
  backdroptest::RunningWater m_Water;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<WeaponMan> m_pMan;
  std::vector<ZymPtr<TeamData>> m_Teams;
  uint32_t m_uSavedShadow = 0;
};

}  // namespace battletest
