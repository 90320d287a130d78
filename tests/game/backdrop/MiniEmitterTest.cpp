// Mini emitters: the lists and their limit, emission with the frame time
// capped, the 256-particle limit, wrap-around and the side limits at depth
// 0, particles rising from the liquid's surface line until they fade, the
// emitters standing still without a water manager, and the theme's
// emitters that the background creates (none at graphics level 0 or in the
// front end).
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "XApp/SSRandom.h"
#include "Xrm/XSpriteSetInstance.h"
#include "backdrop/MiniEmitter.h"
#include "backdrop/MiniEmitterMan.h"
#include "backdrop/RevaruBackground.h"
#include "backdrop/ThemeEmitterRecord.h"
#include "backdrop/WaterMan.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "flow/api/GameFlowFallback.h"
#include "game/backdrop/BackdropTestSupport.h"
#include "landscape/ThemeMan.h"
#include "tasks/TaskMan.h"

using namespace backdroptest;

namespace {

// The game flow in its front-end state.
class FrontEndFlow : public GameFlowFallback {
 public:
  // The answer is fixed, state 3 with a true result, whatever the caller passes in. It holds while
  // the object is installed through ScopedGameInterface, and a background built in that time gets
  // no emitters.
  bool GetState(uint32_t& state) override {
    state = 3;
    return true;
  }
};

class MiniEmitterTest : public BackdropFixture {
 protected:
  void SetUp() override {
    BackdropFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadMesh("Splash_England", {{"Go", 0.5f}}, 9);
    LoadSpriteSet("Leaves");
    // The wind speed is static and outlives a test, so it is cleared here to keep one test's wind
    // out of the next.
    MiniEmitter::fCurrentWindSpeed = 0.0f;
  }
  // Kept out of SetUp so that a test decides when the water manager exists; Step moves and emits
  // particles only while there is one.
  void MakeWater() {
    m_pWater = ZymCreate<WaterMan>();
    AddTask(m_pWater);
  }
  // An emitter of the sprite set "Leaves", initialised at graphic time 0.
  std::unique_ptr<MiniEmitter> MakeEmitter(float interval) {
    // The emitter belongs to the returned pointer and not to the task tree, so it survives a
    // KillAll. With the clock at 0 during Initialize, the first Step's time is also its elapsed
    // time.
    auto p = std::make_unique<MiniEmitter>(1);
    p->m_SpriteSetName = XString("Leaves");
    p->m_fEmissionInterval = interval;
    m_pTaskMan->m_uGraphicClock = 0;
    p->Initialize();
    return p;
  }
  // A camera whose parallax factors are 0 at depth 0.
  static constexpr XVector3 kCamera{320.0f, 240.0f, 400.0f};

  WaterMan* m_pWater = nullptr;
};

TEST_F(MiniEmitterTest, EmittersGoToTheListOfTheirTypeAndANinthIsRefused) {
  ZymPtr<MiniEmitterMan> pMan(ZymCreate<MiniEmitterMan>());
  AddTask(pMan.Get());
  EXPECT_EQ(pMan.Get(), MiniEmitterMan::c_pTheInstance);
  struct Case {
    unsigned char type;
    uint32_t list;
  } cases[] = {{1, 1}, {4, 2}, {12, 0}, {0, 0}};
  // A new emitter goes to the end of its list. Types 12 and 0 share list 0, so the second of them
  // is found at index 1.
  for (const Case& c : cases) {
    MiniEmitter* pFirst = pMan->CreateEmitter(c.type);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(c.type, pFirst->m_uScene);
    EXPECT_EQ(pFirst, pMan->GetEmitter(c.list, pMan->GetCount(c.list) - 1)) << (int)c.type;
  }
  // The table above already put one emitter in list 1, so the loop starts at the current count and
  // adds seven to reach eight.
  for (uint32_t i = pMan->GetCount(1); i < MiniEmitterMan::kMaxPerList; ++i) ASSERT_NE(nullptr, pMan->CreateEmitter(1));
  std::string log = vistest::Logged([&] { EXPECT_EQ(nullptr, pMan->CreateEmitter(1)); });
  EXPECT_NE(std::string::npos, log.find("ninth")) << log;
  EXPECT_EQ(8u, pMan->GetCount(1));
  // The other lists still take theirs.
  EXPECT_NE(nullptr, pMan->CreateEmitter(4));
  EXPECT_EQ(2u, pMan->GetCount(2));

  pMan->CleanUp();
  for (uint32_t list = 0; list < MiniEmitterMan::kNumLists; ++list) EXPECT_EQ(0u, pMan->GetCount(list));
}

TEST_F(MiniEmitterTest, AnEmitterStartsWithItsSpritesHiddenAndAMissingSetIsLogged) {
  auto p = MakeEmitter(0.1f);
  XSpriteSetInstance* pSet = p->GetSpriteSet();
  ASSERT_NE(nullptr, pSet);
  EXPECT_EQ(256u, pSet->GetNumSprites());
  const uint8_t* pVisible = pSet->EditSpriteVisibilities();
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(0, pVisible[i]) << i;
  EXPECT_EQ(0u, p->GetNumParticles());

  MiniEmitter missing(4);
  missing.m_SpriteSetName = XString("NoSuchLeaves");
  std::string log = vistest::Logged([&] { missing.Initialize(); });
  EXPECT_EQ(nullptr, missing.GetSpriteSet());
  EXPECT_NE(std::string::npos, log.find("NoSuchLeaves")) << log;
  // It still moves its particles.
  MakeWater();
  missing.m_fEmissionInterval = 0.1f;
  // 0.15 s against an interval of 0.1 gives one particle and leaves 0.05, so emission does not
  // depend on the sprite set being found.
  missing.Step(150, kCamera);
  EXPECT_EQ(1u, missing.GetNumParticles());
}

TEST_F(MiniEmitterTest, AStalledFrameEmitsAtMostWhatTwoTenthsOfASecondAllow) {
  MakeWater();
  auto p = MakeEmitter(0.5f);
  // Traced: 0.45 plus the capped 0.2 is 0.65, which passes the 0.5 interval once and leaves 0.15.
  // Without the cap, five seconds would emit ten.
  p->m_fEmissionTime = 0.45f;
  // Five seconds late: the step counts 0.2 s.
  p->Step(5000, kCamera);
  EXPECT_EQ(1u, p->GetNumParticles());
  EXPECT_NEAR(0.15f, p->m_fEmissionTime, 1e-6f);
  // The stored time is the real clock, not the capped one, so the 4.8 s cut off are lost and are
  // not made up by later steps.
  EXPECT_FLOAT_EQ(5.0f, p->GetLastTime());
  // A clock going back counts nothing.
  p->Step(4000, kCamera);
  EXPECT_EQ(1u, p->GetNumParticles());
  EXPECT_NEAR(0.15f, p->m_fEmissionTime, 1e-6f);
}

TEST_F(MiniEmitterTest, NoMoreThan256LiveAndTheSurplusIsDropped) {
  MakeWater();
  auto p = MakeEmitter(0.0001f);
  p->m_fStartY = 500.0f;
  p->m_fMaxY = 1000.0f;
  // 0.2 s at an interval of 0.0001 makes about 2000 emissions due, far beyond the 256 sprites. If
  // the surplus stayed in the emission time, later steps would go on emitting it.
  p->Step(200, kCamera);
  EXPECT_EQ(256u, p->GetNumParticles());
  // Dropped, not delayed.
  EXPECT_LE(p->m_fEmissionTime, 0.0001f);
  const uint8_t* pVisible = p->GetSpriteSet()->EditSpriteVisibilities();
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(1, pVisible[i]) << i;
}

TEST_F(MiniEmitterTest, SidesAtDepthZeroWrapOrEndTheParticle) {
  MakeWater();
  struct Case {
    const char* what;
    float x;
    float vx;
    float wind;
    bool bAlive;
    float xAfter;
  } cases[] = {
      // Moving left past -200: moved to 1880, where it dies at once.
      {"left wrap", -199.95f, -10.0f, 0.0f, false, 0.0f},
      // Drifting with the wind only: no wrap, it dies below -200.
      {"wind only", -199.0f, 0.0f, -2.0f, false, 0.0f},
      {"inside", -150.0f, -10.0f, 0.0f, true, -150.1f},
      // Right of 1040 it dies although the wrap limit is 1880.
      {"right", 1039.99f, 10.0f, 0.0f, false, 0.0f},
  };
  // Each case uses a fresh emitter: one step emits a particle, whose position and velocity are
  // then overwritten, and a second step of 0.01 s moves it. At that step, 10 units a second is 0.1
  // units, so -199.95 passes -200, 1039.99 passes 1040 and -150 becomes -150.1.
  for (const Case& c : cases) {
    auto p = MakeEmitter(0.01f);
    p->m_fStartY = 500.0f;
    p->m_fMaxY = 1000.0f;
    p->m_fWindFactor = 1.0f;
    p->Step(15, kCamera);
    ASSERT_EQ(1u, p->GetNumParticles()) << c.what;
    // Emission stops here; a further particle in the second step would spoil the count of 0 or 1.
    p->m_fEmissionInterval = 100.0f;
    MiniEmitter::Particle& particle = p->EditParticle(0);
    particle.m_fX = c.x;
    particle.m_fZ = 0.0f;
    particle.m_fVelX = c.vx;
    particle.m_fVelY = 0.0f;
    // Dividing by 0.998 makes up for the factor the step applies to the wind, so the particle
    // feels the table's value. The wind-only case starts at -199 and has to drift more than one
    // unit within this single step to end.
    MiniEmitter::fCurrentWindSpeed = c.wind / 0.998f;
    p->Step(25, kCamera);
    EXPECT_EQ(c.bAlive ? 1u : 0u, p->GetNumParticles()) << c.what;
    if (c.bAlive) {
      EXPECT_NEAR(c.xAfter, p->GetParticle(0).m_fX, 1e-4f) << c.what;
    }
    // The next case's first step would otherwise run with this wind.
    MiniEmitter::fCurrentWindSpeed = 0.0f;
  }
}

TEST_F(MiniEmitterTest, EmbersRiseFromTheSurfaceLineUntilTheyFade) {
  MakeWater();
  auto p = MakeEmitter(100.0f);
  p->m_fStartY = -600.0f;
  p->m_fStartSpeed = 24.0f;
  p->m_fMaxY = 100000.0f;
  p->m_fColourRate = 0.003f;
  p->m_fFadeRate = 0.003f;
  // Equal limits pin the random depth to -100, so the surface height below can be computed
  // exactly.
  p->m_fMinZ = -100.0f;
  p->m_fMaxZ = -100.0f;
  // The emission time already equals the interval, so the first step emits one particle. The next
  // is due only 100 s later, well after the loop below has ended.
  p->m_fEmissionTime = 100.0f;
  p->Step(16, kCamera);
  ASSERT_EQ(1u, p->GetNumParticles());
  const float L = WaterMan::GetCurrentLevel() + 32.0f;
  // The line depends on depth through the camera. With a level of 20, L is 52 and the height at
  // depth -100 is 50 - 188 / 400 * 100 = 3, far from the m_fStartY of -600.
  const float surface = (L - 2.0f) + (kCamera.y - L) / kCamera.z * -100.0f;
  // Spawned on the line, then one step up at 24 units a second.
  EXPECT_NEAR(surface + 0.016f * 24.0f, p->GetParticle(0).m_fY, 1e-3f);
  EXPECT_FLOAT_EQ(24.0f, p->GetParticle(0).m_fVelY);

  // Full fade after 1 / (0.003 x 24) = 13.9 s.
  uint32_t t = 16;
  while (p->GetNumParticles() == 1 && t < 20000) p->Step(t += 100, kCamera);
  EXPECT_NEAR(13900.0f, (float)t, 150.0f);
}

TEST_F(MiniEmitterTest, WithoutAWaterManagerNothingMovesOrDraws) {
  MakeWater();
  auto p = MakeEmitter(0.05f);
  p->m_fStartY = 500.0f;
  p->m_fMaxY = 1000.0f;
  // 0.1 s covers the 0.05 interval twice, yet one particle is expected: a remainder no larger than
  // the interval does not emit.
  p->Step(100, kCamera);
  ASSERT_EQ(1u, p->GetNumParticles());
  const MiniEmitter::Particle before = p->GetParticle(0);
  // This destroys the water manager, so m_pWater must not be used afterwards; the emitter is held
  // by p and lives on.
  m_pTaskMan->KillAll();
  ASSERT_EQ(nullptr, WaterMan::c_pTheInstance);
  p->Step(300, kCamera);
  p->GraphicUpdate(400);
  EXPECT_EQ(1u, p->GetNumParticles());
  EXPECT_EQ(before.m_fY, p->GetParticle(0).m_fY);
  // The last time stays at 0.1 s as well: neither the Step at 300 nor the GraphicUpdate at 400 is
  // counted.
  EXPECT_FLOAT_EQ(0.1f, p->GetLastTime());
  EXPECT_EQ(1, p->GetSpriteSet()->EditSpriteVisibilities()[0]);
}

// Adds what a whole background needs for the England theme. Sprite sets, course folder and mesh
// are in place before MakeBackground runs, because the background creates its emitters while it is
// being set up.
class ThemeEmittersTest : public MiniEmitterTest {
 protected:
  void SetUp() override {
    MiniEmitterTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* p : {"EngWind001", "EngWind002", "EngWind003", "EngWind004"}) LoadSpriteSet(p);
    m_pData->GetCourseInfo(CommonGameData::GetCurrentCourse())->m_CourseFolder = XString("England");
    LoadMesh("England", {{"Idle", 8.0f}}, 0);
  }
  RevaruBackground* MakeBackground() {
    RevaruBackground* pBackground = ZymCreate<RevaruBackground>();
    AddTask(pBackground);
    return pBackground;
  }
};

TEST_F(ThemeEmittersTest, TheBackgroundMakesTheThemesEmittersFromItsTable) {
  RevaruBackground* pBackground = MakeBackground();
  MiniEmitterMan* pMan = pBackground->GetMiniEmitterMan();
  ASSERT_NE(nullptr, pMan);
  EXPECT_EQ(pMan, MiniEmitterMan::c_pTheInstance);
  // England: two type 1 in front and one behind, one type 12 in front.
  ASSERT_EQ(1u, pMan->GetCount(0));
  ASSERT_EQ(3u, pMan->GetCount(1));
  EXPECT_EQ(0u, pMan->GetCount(2));
  // Emitters keep their table order within a list, so index 0 is a front one and index 2 the one
  // behind. Their depth ranges meet at -200.
  const MiniEmitter* pFront = pMan->GetEmitter(1, 0);
  EXPECT_STREQ("EngWind001", pFront->m_SpriteSetName.c_str());
  EXPECT_FLOAT_EQ(-200.0f, pFront->m_fMinZ);
  EXPECT_FLOAT_EQ(2.0f, pFront->m_fMaxZ);
  EXPECT_FLOAT_EQ(-200.0f, pFront->m_fMinX);
  EXPECT_FLOAT_EQ(840.0f, pFront->m_fMaxX);
  EXPECT_FLOAT_EQ(1850.0f, pFront->m_fStartY);
  EXPECT_FLOAT_EQ(600.0f, pFront->m_fMaxY);
  EXPECT_FLOAT_EQ(-24.0f, pFront->m_fStartSpeed);
  EXPECT_FLOAT_EQ(3.6f, pFront->m_fEmissionInterval);
  EXPECT_FLOAT_EQ(10.0f, pFront->m_fStartSize);
  EXPECT_FLOAT_EQ(-8.0f, pFront->m_fMinSpin);
  EXPECT_FLOAT_EQ(8.0f, pFront->m_fMaxSpin);
  EXPECT_FLOAT_EQ(0.8f, pFront->m_fWindFactor);
  // The table's 80 degrees arrive in the emitter as radians, about 1.396.
  EXPECT_FLOAT_EQ(80.0f * (float)M_PI / 180.0f, pFront->m_fSpread);
  EXPECT_EQ(55, pFront->m_EndColour.g);
  EXPECT_TRUE(pFront->IsInitialized());
  EXPECT_NE(nullptr, pFront->GetSpriteSet());
  const MiniEmitter* pBack = pMan->GetEmitter(1, 2);
  EXPECT_STREQ("EngWind004", pBack->m_SpriteSetName.c_str());
  EXPECT_FLOAT_EQ(-400.0f, pBack->m_fMinZ);
  EXPECT_FLOAT_EQ(-200.0f, pBack->m_fMaxZ);
  EXPECT_FLOAT_EQ(15.0f, pBack->m_fStartSize);
  EXPECT_STREQ("EngWind003", pMan->GetEmitter(0, 0)->m_SpriteSetName.c_str());
  EXPECT_EQ(12u, pMan->GetEmitter(0, 0)->m_uScene);
}

TEST_F(ThemeEmittersTest, NoEmittersAtGraphicsLevelZeroInTheFrontEndOrOnArmageddon) {
  g_eGraphicalPerformance = 0;
  RevaruBackground* pLow = MakeBackground();
  ASSERT_NE(nullptr, pLow->GetMiniEmitterMan());
  for (uint32_t list = 0; list < 3; ++list) EXPECT_EQ(0u, pLow->GetMiniEmitterMan()->GetCount(list));
  // Back to 1 before the next case, or its empty lists would prove nothing about the front end.
  g_eGraphicalPerformance = 1;

  FrontEndFlow flow;
  {
    // The flow is declared outside this block so that it outlives the registration, which ends at
    // the closing brace; the Armageddon case then runs without the front-end state.
    ScopedGameInterface<IGameFlow> useFlow(g_Flow, &flow);
    RevaruBackground* pFront = MakeBackground();
    for (uint32_t list = 0; list < 3; ++list) EXPECT_EQ(0u, pFront->GetMiniEmitterMan()->GetCount(list));
  }

  CommonGameData::SetTheme(kThemeArmageddon);
  RevaruBackground* pNone = MakeBackground();
  for (uint32_t list = 0; list < 3; ++list) EXPECT_EQ(0u, pNone->GetMiniEmitterMan()->GetCount(list));
  // The theme is global state and is put back for whatever runs next.
  CommonGameData::SetTheme(kThemeEngland);
}

// Checks the static tables alone, without a fixture. A list that overflowed would lose emitters at
// run time, since CreateEmitter returns null once a list holds eight.
TEST(ThemeEmitterTables, NoThemeNeedsMoreThanSixOrOverfillsAList) {
  for (uint32_t theme = 0; theme < kNumThemes; ++theme) {
    const uint32_t n = g_NumEmittersInDefaultThemes[theme];
    EXPECT_LE(n, 6u) << theme;
    uint32_t perList[3] = {};
    for (uint32_t i = 0; i < n; ++i) {
      const ThemeEmitterRecord& r = g_pDefaultThemeEmitters[theme][i];
      EXPECT_NE('\0', r.m_SpriteSet[0]) << theme;
      // A zero in the last place checked guarantees that the name ends, leaving at most 31
      // characters.
      EXPECT_EQ('\0', r.m_SpriteSet[31]) << theme;
      ++perList[MiniEmitterMan::ListOf(r.m_uType)];
    }
    // Six emitters in total cannot overfill a list of eight; the count per list still guards the
    // tables if either limit changes.
    for (uint32_t count : perList) EXPECT_LE(count, MiniEmitterMan::kMaxPerList) << theme;
  }
}

}  // namespace
