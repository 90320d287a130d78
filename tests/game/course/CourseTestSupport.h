// Shared by the course tests: a small golf world (the game data on course
// 3 hole 4, the collision manager, the activity registry, a 512 x 256
// landscape of half-unit pixels with flat ground from row 200 down on its
// left half and nothing on its right, the weapon manager with its golf
// ball, and the turn logic in a chosen state), a hazard subclass with a box
// volume, and snapshot helpers.
#pragma once

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XApp/TaskManager.h"
#include "course/Hazard.h"
#include "data/CommonGameData.h"
#include "game/golf/GolfTestSupport.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/TurnLogic.h"

namespace coursetest {

// A hazard as the kinds build one: a box volume of the given half-size.
class BoxHazard : public Hazard {
 public:
  void Initialize() override {
    Hazard::Initialize();
    CollisionVolume volume;
    volume.m_fHalfWidth = 2.0f;
    volume.m_fHalfHeight = 2.0f;
    volume.m_uClass = 0x80000;
    if (AddCollisionVolume(volume) >= 0) SetCollisionVolumeActive(true);
    m_fGravityFactor = 0.0f;
  }
};

class CourseWeaponMan : public WeaponMan {
 public:
  static constexpr uint32_t kRuvaBallPlace = 22;
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

class CourseWorld : public testing::Test {
 public:
  static constexpr uint32_t kCourse = 2;
  static constexpr uint32_t kHole = 3;
  static constexpr float kUnit = 0.5f;
  static constexpr int32_t kWidth = 512;
  static constexpr int32_t kHeight = 256;
  static constexpr int32_t kGroundRow = 200;
  // Ground covers columns 0 to kGroundColumns - 1.
  static constexpr int32_t kGroundColumns = 256;

 protected:
  void SetUp() override {
    golftest::StartEngine();
    // The logic random stream answers in the logic step only.
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    Trackable::ResetIDs();
    m_pData = std::make_unique<CommonGameData>();
    m_pData->GetGameData().m_nCurrentCourse = kCourse;
    m_pData->GetGameData().m_nCurrentHole = kHole;
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(kUnit);
    golftest::Quiet([&] { ASSERT_TRUE(land.CreateBlankLandscape(kWidth, kHeight, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = kGroundRow; row < kHeight; ++row)
      for (int32_t x = 0; x < kGroundColumns; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
    m_pWeapons = ZymCreate<CourseWeaponMan>();
    golftest::Quiet([&] { m_pWeapons->Initialize(); });
    m_pBall = ZymCreate<golftest::TestRound>();
    golftest::Quiet([&] { m_pBall->Initialize(); });
    m_pBall->m_pWeaponData = m_pWeapons->GetWeaponData(kWeaponId_RuvaBall);
    m_pWeapons->Place(CourseWeaponMan::kRuvaBallPlace, m_pBall.Get());
    m_pTurn = ZymCreate<TurnLogic>();
    m_pTurn->m_eMainState = TurnLogic::EndingTurn;
  }
  void TearDown() override {
    m_pTurn = nullptr;
    m_pBall->CleanUp();
    m_pBall = nullptr;
    m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    m_pLand = nullptr;
    m_pCollisions = nullptr;
    m_pActivities = nullptr;
    m_pData.reset();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  }
  // The ball in flight at the point (simulated when asked).
  void BallAt(const XVector3& at, bool bSimulation = false) {
    golftest::Quiet([&] {
      XVector3 start = at;
      m_pBall->ResetRound(0, start, false, false);
    });
    if (bSimulation)
      m_pBall->m_uRoundFlags |= Round::kSimulation;
    else
      m_pBall->m_uRoundFlags &= ~Round::kSimulation;
    m_pBall->SetPosition(at, true);
  }
  // The world y of the top of the ground, and of a pixel row.
  float GroundY() const { return (float)(kHeight - kGroundRow) * kUnit; }

  uint32_t m_uSavedPhase = 0;
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<CourseWeaponMan> m_pWeapons;
  ZymPtr<golftest::TestRound> m_pBall;
  ZymPtr<TurnLogic> m_pTurn;
};

// A task's snapshot record, and a restore of one (false when refused).
inline std::vector<uint8_t> Snapshot(TaskObject& task) {
  std::vector<uint8_t> bytes(task.GetDataSize() + 16, 0);
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  const uint32_t n = task.SnapshotTo(out);
  bytes.resize(n);
  return bytes;
}
inline bool Restore(TaskObject& task, const std::vector<uint8_t>& bytes) {
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    task.RestoreFrom(in);
    if (in.IsFailed()) return false;
  }
  return true;
}
inline uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
inline float FloatAt(const std::vector<uint8_t>& b, size_t at) {
  float v = 0.0f;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
inline void PutU32At(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
inline void PutFloatAt(std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }

}  // namespace coursetest
