// The physics' hot paths: a golf ball flying and bouncing over a 2560 x 1280
// level of hills and caves (one 16 ms step per iteration, relaunched from
// the tee whenever it rests or leaves the level), with a plain loop of the
// same integration without collision tests beside it as the baseline; and
// a sphere query over a full table of 392 volumes, with a plain loop over
// the same circles beside it.
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
#include "shell/PlobsVAZMain.h"

namespace {

// Times ball steps and sphere queries against one shared world, and next to them plain loops doing
// the comparable arithmetic. TheWorld starts the engine and builds the land and the collision
// manager on first use; TheTable builds on that and fills the manager with bodies, keeping copies
// of their circles for the plain scan. Both are kept for the whole run. TheTable initialises the
// shared manager again, so it must not be called while a ball is in flight.
constexpr int32_t kWidth = 2560;
constexpr int32_t kHeight = 1280;

// Plain pointers, each backed by a reference taken with AddRef in TheWorld and held to the end of
// the program.
struct World {
  LandscapeMan* pLand = nullptr;
  CollisionMan* pMan = nullptr;
};

// Fills a circle by testing each pixel of its bounding square. Both ends are included, so a radius
// of 10 spans 21 pixels.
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
  // A fixed seed repeats the same sequence of numbers in every run, which keeps results
  // comparable.
  std::mt19937 random(7);
  for (int32_t x = 0; x < kWidth; ++x) {
    // The surface row waves around 900, staying between 820 and 980; rock fills from there to the
    // last row.
    const int32_t top = 900 + (int32_t)(80.0 * std::sin(x / 150.0));
    for (int32_t y = top; y < kHeight; ++y) land.SetPixel(x, y, rock);
  }
  // Centres lie in rows 500 to 899 with radii of 10 to 49, so some discs stand clear of the hills
  // and others merge with them.
  for (int i = 0; i < 60; ++i)
    Disc(land, (int32_t)(random() % kWidth), 500 + (int32_t)(random() % 400), 10 + (int32_t)(random() % 40), rock);
  // Comes after all the drawing, so that the collision map takes in the hills and the discs.
  for (int i = 0; i < 8; ++i) land.UpdateCollisionMap();
  s_pWorld->pMan = ZymCreate<CollisionMan>();
  s_pWorld->pMan->AddRef();
  s_pWorld->pMan->Initialize();
  return *s_pWorld;
}

// Varies the shot by three coprime cycles, so 105 launches pass before one repeats. Shot 8 starts
// at x = 70 (8 % 7 = 1) with a velocity of 270 across (8 % 5 = 3) and 220 up (8 % 3 = 2).
void Launch(CollidableEntity& ball, uint32_t shot) {
  ball.SetAtRest(true);
  ball.SetPosition(30.0f + (float)(shot % 7) * 40.0f, 260.0f, true);
  ball.SetVelocity(XVector3{150.0f + (float)(shot % 5) * 40.0f, 120.0f + (float)(shot % 3) * 50.0f, 0.0f}, false);
}

void BM_BallFlightAndBounces(benchmark::State& state) {
  // Must come before the ball is created, as it starts the engine and initialises the classes.
  TheWorld();
  ZymPtr<CollidableEntity> ball(ZymCreate<CollidableEntity>());
  ball->Initialize();
  ball->m_uPhysicsFlags |= CollidableEntity::kBall | CollidableEntity::kSurfaceTypes;
  ball->m_fRestitution = 0.6f;
  ball->m_fWindFactor = 1.0f;
  CollisionVolume v;
  v.m_fHalfWidth = v.m_fHalfHeight = 0.5f;
  ball->AddCollisionVolume(v);
  ball->SetCollisionClass(CollisionMan::kClassRound);
  ball->EnableCollisions(0x3FF9FFB);
  const float right = TheWorld().pLand->GetLandscape().GetWorldWidth();
  uint32_t t = 1000, shots = 0, bounces = 0;
  Launch(*ball, shots++);
  for (auto _ : state) {
    ball->LogicUpdate(t);
    t += 16;
    // t has already moved on, so t - 16 is the time of the step just made. After the first step,
    // at 1000, t is 1016 and a hit stamped 1000 counts. One step adds at most one bounce.
    if (ball->m_uLastLandHitTime == t - 16) ++bounces;
    // The relaunch is part of the timed iteration. Height is not tested: a ball above the level
    // falls back under gravity.
    if (ball->IsAtRest() || ball->GetPosition().x > right || ball->GetPosition().x < 0.0f) Launch(*ball, shots++);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["shots"] = shots;
  state.counters["bounces"] = bounces;
  ball->CleanUp();
}
BENCHMARK(BM_BallFlightAndBounces);

// Baseline: the same gravity and drag integration of a point, no tests.
void BM_PlainIntegration(benchmark::State& state) {
  // The same start as shot 0 of Launch.
  float px = 30.0f, py = 260.0f, vx = 150.0f, vy = 120.0f;
  for (auto _ : state) {
    const float s = vx * vx + vy * vy;
    // Drag grows with the square of the speed: k is proportional to speed and is multiplied by
    // velocity below. At the start the speed is about 192, k about -0.0192, and vx loses about
    // 0.046 in the step. k is taken before either component changes, so both use the same speed.
    const float k = -0.0001f * std::sqrt(s);
    vx += (k * vx) * 0.016f;
    vy += (-200.0f + k * vy) * 0.016f;
    px += vx * 0.016f;
    py += vy * 0.016f;
    // Stands in for a bounce and keeps the numbers bounded in height; vx is not restored and goes
    // on decaying.
    if (py < 0.0f) {
      py = 260.0f;
      vy = 120.0f;
    }
    // px depends on both velocities through the speed, and vy on py through the reset, so keeping
    // px alive keeps the whole calculation.
    benchmark::DoNotOptimize(px);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainIntegration);

// The three vectors run in parallel: index k is the same body in each. The references in bodies
// keep the entities alive while the manager is queried.
struct FullTable {
  std::vector<ZymPtr<CollidableEntity>> bodies;
  std::vector<XVector3> centres;
  std::vector<float> radii;
};

FullTable& TheTable() {
  static FullTable* s_pTable = nullptr;
  if (s_pTable) return *s_pTable;
  TheWorld();
  s_pTable = new FullTable;
  std::mt19937 random(3);
  CollisionMan& man = *TheWorld().pMan;
  // A fresh table: the ball's runs used owner indices.
  man.Initialize();
  // Each body takes an owner as well as a volume, so the loop ends when either count reaches the
  // limit.
  while (man.GetNumVolumes() < CollisionMan::kMaxVolumes && man.GetNumOwners() < CollisionMan::kMaxVolumes) {
    ZymPtr<CollidableEntity> p(ZymCreate<CollidableEntity>());
    p->Initialize();
    p->SetPosition((float)(random() % 600), (float)(random() % 300), false);
    CollisionVolume v;
    v.m_fHalfWidth = v.m_fHalfHeight = 1.0f + (float)(random() % 4);
    v.m_vCentre = p->GetPosition();
    // A refused body leaves before anything is appended, which keeps the vectors in step with the
    // table.
    if (p->AddCollisionVolume(v) < 0) break;
    s_pTable->centres.push_back(v.m_vCentre);
    // Read back from the entity, so the plain scan tests the radius the collision code uses.
    s_pTable->radii.push_back(p->GetCollisionVolume()->m_fRadius);
    s_pTable->bodies.push_back(p);
  }
  return *s_pTable;
}

void BM_SphereCheckFullTable(benchmark::State& state) {
  TheTable();
  CollisionMan& man = *TheWorld().pMan;
  uint32_t i = 0, found = 0;
  for (auto _ : state) {
    uint32_t count;
    // Walks the query over the 600 x 300 area holding the bodies: i = 17 gives (29, 221). The
    // centres repeat after 600 queries.
    const XVector3 centre = {(float)(i * 37 % 600), (float)(i * 13 % 300), 0.0f};
    benchmark::DoNotOptimize(man.SphereCheck(centre, 20.0f, nullptr, count, 0));
    found += count;
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["volumes"] = man.GetNumVolumes();
  // Reported as the average number of hits per query.
  state.counters["found"] = benchmark::Counter((double)found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SphereCheckFullTable);

// Baseline: the circle test over the same circles in plain arrays.
void BM_PlainCircleScan(benchmark::State& state) {
  const FullTable& table = TheTable();
  uint32_t i = 0;
  for (auto _ : state) {
    // The same sequence of centres as BM_SphereCheckFullTable, so both do the same queries.
    const float cx = (float)(i * 37 % 600), cy = (float)(i * 13 % 300);
    uint32_t count = 0;
    for (size_t k = 0; k < table.centres.size(); ++k) {
      const float dx = cx - table.centres[k].x, dy = cy - table.centres[k].y, r = 20.0f + table.radii[k];
      // Touching counts as a hit: a circle of radius 2 is found up to a distance of 22. Adding the
      // comparison's result avoids a branch per circle.
      count += r * r >= dx * dx + dy * dy;
    }
    benchmark::DoNotOptimize(count);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainCircleScan);

}  // namespace
