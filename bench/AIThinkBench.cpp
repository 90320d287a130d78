// The computer player's thinking step at its full work budget
// (AIMan::CheckTimeout: kTimeoutLimit x kWorkPerLimitUnit units a step):
// the budget spent on simulated body steps (a ball flying and bouncing over
// a 2560 x 1280 level of hills and caves, relaunched whenever it rests or
// leaves the level; each shot and standing-position trial advances one
// body like it a unit), and spent on the jet pack's A* node expansions over
// the same level. One iteration is one thinking step; it must stay well
// under the 16 ms logic step.
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "ai/AIMan.h"
#include "ai/AStarMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
#include "shell/PlobsVAZMain.h"

namespace {

constexpr int32_t kWidth = 2560;
constexpr int32_t kHeight = 1280;
constexpr uint32_t kStepBudget = AIMan::kTimeoutLimit * AIMan::kWorkPerLimitUnit;

struct World {
  LandscapeMan* pLand = nullptr;
  CollisionMan* pMan = nullptr;
};

void Disc(BaseLandscape& land, int32_t cx, int32_t cy, int32_t r, XColor4ub colour) {
  for (int32_t y = cy - r; y <= cy + r; ++y)
    for (int32_t x = cx - r; x <= cx + r; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) land.SetPixel(x, y, colour);
}

World& TheWorld() {
  static World* s_pWorld = nullptr;
  if (s_pWorld) return *s_pWorld;
  ZymStartup();
  ZymInitialize(0);
  ZymClassManager::InitAllClasses();
  ZymSetDebugOutEnableMask(0);
  s_pWorld = new World;
  s_pWorld->pLand = ZymCreate<LandscapeMan>();
  s_pWorld->pLand->AddRef();
  BaseLandscape& land = s_pWorld->pLand->GetLandscape();
  land.SetBaseWorldUnitsPerPixel(0.24f);
  land.CreateBlankLandscape(kWidth, kHeight, false, XColor4ub{0, 0, 0, 0});
  const XColor4ub rock = {90, 60, 30, 255};
  std::mt19937 random(7);
  for (int32_t x = 0; x < kWidth; ++x) {
    const int32_t top = 900 + (int32_t)(80.0 * std::sin(x / 150.0));
    for (int32_t y = top; y < kHeight; ++y) land.SetPixel(x, y, rock);
  }
  for (int i = 0; i < 60; ++i)
    Disc(land, (int32_t)(random() % kWidth), 500 + (int32_t)(random() % 400), 10 + (int32_t)(random() % 40), rock);
  land.UpdateCollisionMap();
  for (bool bEdited = true; bEdited;) {
    bEdited = false;
    for (uint32_t i = 0; i < land.GetChunkCount(); ++i)
      if (land.GetChunkState(i) == BaseLandscape::kChunkEdited) bEdited = true;
    if (bEdited) land.UpdateCollisionMap();
  }
  s_pWorld->pMan = ZymCreate<CollisionMan>();
  s_pWorld->pMan->AddRef();
  s_pWorld->pMan->Initialize();
  return *s_pWorld;
}

void Launch(CollidableEntity& ball, uint32_t shot) {
  ball.SetAtRest(true);
  ball.SetPosition(30.0f + (float)(shot % 7) * 40.0f, 260.0f, true);
  ball.SetVelocity(XVector3{150.0f + (float)(shot % 5) * 40.0f, 120.0f + (float)(shot % 3) * 50.0f, 0.0f}, false);
}

void BM_ThinkStepOfSimulatedSteps(benchmark::State& state) {
  TheWorld();
  ZymPtr<CollidableEntity> ball(ZymCreate<CollidableEntity>());
  ball->Initialize();
  ball->m_uPhysicsFlags |= CollidableEntity::kBall | CollidableEntity::kSurfaceTypes;
  ball->m_fRestitution = 0.6f;
  CollisionVolume v;
  v.m_fHalfWidth = v.m_fHalfHeight = 0.5f;
  ball->AddCollisionVolume(v);
  ball->SetCollisionClass(CollisionMan::kClassRound);
  ball->EnableCollisions(0x3FF9FFB);
  const float right = TheWorld().pLand->GetLandscape().GetWorldWidth();
  uint32_t t = 1000, shots = 0;
  Launch(*ball, shots++);
  for (auto _ : state) {
    for (uint32_t unit = 0; unit < kStepBudget; ++unit) {
      ball->LogicUpdate(t);
      t += 16;
      if (ball->IsAtRest() || ball->GetPosition().x > right || ball->GetPosition().x < 0.0f) Launch(*ball, shots++);
    }
  }
  state.SetItemsProcessed(state.iterations() * kStepBudget);
  state.counters["units"] = kStepBudget;
  ball->CleanUp();
}
BENCHMARK(BM_ThinkStepOfSimulatedSteps)->Unit(benchmark::kMillisecond);

void BM_ThinkStepOfNodeExpansions(benchmark::State& state) {
  World& world = TheWorld();
  const BaseLandscape& land = world.pLand->GetLandscape();
  AStarMan* pPlanner = AStarMan::GetInstance();
  pPlanner->SetLandscape(&land);
  // From the left of the sky above the hills to a cave on the right: long
  // searches, started again when one ends.
  const float fromX = land.PixelToWorldX(100), fromY = land.PixelToWorldY(300);
  const float toX = land.PixelToWorldX(2300), toY = land.PixelToWorldY(700);
  pPlanner->StartSearch(fromX, fromY, toX, toY);
  uint32_t searches = 1;
  for (auto _ : state) {
    for (uint32_t unit = 0; unit < kStepBudget; ++unit) {
      bool bFound = false;
      if (pPlanner->UpdateSearch(bFound)) {
        pPlanner->StartSearch(fromX, fromY, toX, toY);
        ++searches;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kStepBudget);
  state.counters["searches"] = searches;
  pPlanner->AbortPlan();
  pPlanner->SetLandscape(nullptr);
}
BENCHMARK(BM_ThinkStepOfNodeExpansions)->Unit(benchmark::kMillisecond);

}  // namespace
