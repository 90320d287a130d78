// Shared by the tests of the magnet, mine and pickup hazards: the engine
// on the entity-visuals fixture, the logic phase with a seeded logic stream, the collision manager, the
// match statistics and golf scoring, the turn logic in a chosen state, and
// the weapon manager's golf ball in flight at a chosen point, recording the
// impulses it is given; helpers for records and checked restores.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "data/CommonGameData.h"
#include "game/golf/GolfTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/Trackable.h"
#include "turns/TurnLogic.h"

namespace coursekinds {

class KindsWeaponMan : public WeaponMan {
 public:
  static constexpr uint32_t kRuvaBallPlace = 22;
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

// The golf ball, recording its impulses and movement registrations.
class KindsBall : public golftest::TestRound {
 public:
  std::vector<XVector3> m_Impulses;
  uint32_t m_uMovements = 0;
  void ApplyImpulse(const XVector3& impulse) override {
    m_Impulses.push_back(impulse);
    golftest::TestRound::ApplyImpulse(impulse);
  }
  void CreateMovementActivity() override { ++m_uMovements; }
};

template <class Base>
class KindsFixtureOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    vistest::StartEngine();
    Trackable::ResetIDs();
    m_uKindsSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(7);
    m_pData = std::make_unique<CommonGameData>();
    m_pData->GetGameData().m_nLogicType = CommonGameData::kLogicType_Golf;
    m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pStats = ZymCreate<StatsMan>();
    m_pStats->Initialize();
    m_pScoring = ZymCreate<RuvaScoringMan>();
    golftest::Quiet([&] { m_pScoring->Initialize(); });
    m_pTurns = ZymCreate<TurnLogic>();
    m_pTurns->m_eMainState = TurnLogic::EndingTurn;
    m_pWeapons = ZymCreate<KindsWeaponMan>();
    golftest::Quiet([&] { m_pWeapons->Initialize(); });
    m_pBall = ZymCreate<KindsBall>();
    m_pBall->Initialize();
    m_pBall->m_pWeaponData = m_pWeapons->GetWeaponData(kWeaponId_RuvaBall);
    m_pWeapons->Place(KindsWeaponMan::kRuvaBallPlace, m_pBall.Get());
  }
  void TearDown() override {
    m_pBall->CleanUp();
    m_pBall = nullptr;
    m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    m_pTurns = nullptr;
    m_pScoring = nullptr;
    m_pStats = nullptr;
    m_pActivities = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uKindsSavedPhase;
    Base::TearDown();
  }
  // The ball in flight at the point, neither simulated nor held.
  void BallAt(const XVector3& at) {
    m_pBall->m_uRoundFlags &= ~(Round::kSimulation | Round::kInCourseObject);
    XVector3 start = at;
    golftest::Quiet([&] { m_pBall->ResetRound(0, start, false, false); });
    m_pBall->SetPosition(at, true);
    m_pBall->m_Impulses.clear();
  }
  // The ball out of play.
  void NoBall() { m_pBall->m_uRoundFlags &= ~Round::kInFlight; }
  std::vector<RuvaScoringMan::sNotification> Notifications() {
    std::vector<RuvaScoringMan::sNotification> out;
    RuvaScoringMan::sNotification n;
    while (m_pScoring->PopNotification(n)) out.push_back(n);
    return out;
  }
  template <class T>
  static std::vector<uint8_t> Record(T& task) {
    std::vector<uint8_t> bytes(task.GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(task.SnapshotTo(out), bytes.size());
    return bytes;
  }
  // The two passes of a restore; false (and nothing applied) when the
  // checking pass fails.
  template <class T>
  static bool Restore(T& task, const std::vector<uint8_t>& bytes) {
    SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
    bool bOk = false;
    golftest::Quiet([&] { bOk = task.RestoreFrom(check) == bytes.size() && !check.IsFailed(); });
    if (!bOk) return false;
    SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
    task.RestoreFrom(apply);
    return true;
  }
  static uint32_t WordAt(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<StatsMan> m_pStats;
  ZymPtr<RuvaScoringMan> m_pScoring;
  ZymPtr<TurnLogic> m_pTurns;
  ZymPtr<KindsWeaponMan> m_pWeapons;
  ZymPtr<KindsBall> m_pBall;
  uint32_t m_uKindsSavedPhase = 0;
};

// On the entity-visuals fixture: a resource manager and a task manager for
// each test (the weapon manager's start makes HUD instances), and meshes
// loaded with LoadMesh are real.
using KindsFixture = KindsFixtureOn<vistest::VisualsFixture>;

}  // namespace coursekinds
