// Shared by the tests of the homing missile, the holy hand grenade, the
// kamikaze, the dragon ball, the flames and the target cursor: a small
// battle world (the creature world's 512 x 256 landscape of 0.24 units a
// pixel with earth from row 200 down on its left half only, so that the
// right half is open air above nothing), the activity registry, the weapon
// manager with its pools and single rounds made from the built classes,
// the turn logic, fakes of the weapon and landscape neighbours and the
// battle objects' own service; and snapshot helpers.
#pragma once

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "XApp/TaskManager.h"
#include "battle/BattleObjectsService.h"
#include "core/GameOptions.h"
#include "game/backdrop/RunningWater.h"
#include "game/base/ScopedGameInterface.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "game/golf/GolfTestSupport.h"
#include "golf/WeaponMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/TurnLogic.h"

namespace battleworld {

class BattleWorld : public creaturetest::CreatureWorldFixture {
 public:
  // Earth covers columns 0 to kGroundColumns - 1 from kGroundRow down.
  static constexpr int32_t kGroundColumns = 256;

 protected:
  void SetUp() override { SetUpBattle({}); }
  // The world, with a mesh of the clips named "flimzo" for the creatures.
  void SetUpBattle(const std::vector<vistest::Clip>& clips) {
    SetUpWorld(clips, false);
    // The tunables at their built-in values.
    vistest::Logged([] { GameOptions::Reset(); });
    m_uSavedLogicPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    BaseLandscape& land = m_pLand->GetLandscape();
    for (int32_t row = kGroundRow; row < 256; ++row)
      for (int32_t x = 0; x < kGroundColumns; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pTurn = ZymCreate<TurnLogic>();
    m_pWeapons = ZymCreate<WeaponMan>();
    vistest::Logged([&] { m_pWeapons->Initialize(); });
  }
  void TearDown() override {
    vistest::Logged([&] { m_pWeapons->CleanUp(); });
    m_pWeapons = nullptr;
    m_pTurn = nullptr;
    m_pActivities = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedLogicPhase;
    CreatureWorldFixture::TearDown();
  }
  // The left half's ground top, in world units.
  float GroundTop() const { return m_fGroundY; }
  // A point in the open air of the right half.
  XVector3 InTheAir() const { return XVector3{100.0f, 40.0f, 0.0f}; }
  // Live activities of at least the level.
  uint32_t Activities(uint32_t level) {
    uint32_t count = 0;
    m_pActivities->GetTrackableObjects(level, count);
    return count;
  }

  golftest::FakeGolfWorld m_World;
  backdroptest::RunningWater m_Water;
  golftest::UseFakeWorld m_UseWorld{m_World};
  ScopedGameInterface<IBattleObjects> m_UseObjects{g_BattleObjects, &BattleObjectsService::Instance()};
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<TurnLogic> m_pTurn;
  ZymPtr<WeaponMan> m_pWeapons;
  uint32_t m_uSavedLogicPhase = 0;
};

// A body of one collision class with a box volume of half-size 1, standing
// still where it is put (no gravity).
class Block : public CollidableEntity {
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
  std::vector<XVector3> m_Impulses;
  void ApplyImpulse(const XVector3& impulse) override {
    m_Impulses.push_back(impulse);
    CollidableEntity::ApplyImpulse(impulse);
  }
};

// A task's snapshot record, and a restore of one (false when refused).
inline std::vector<uint8_t> Snapshot(TaskObject& task) {
  std::vector<uint8_t> bytes(task.GetDataSize() + 16, 0);
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  bytes.resize(task.SnapshotTo(out));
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

}  // namespace battleworld
