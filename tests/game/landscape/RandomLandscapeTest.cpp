// The random landscape generator: families and templates chosen by the
// seed, the jittered closed outlines, their drawing and fill, the stage
// machine (pause, mask-only runs, level-file landscapes, the stored seed),
// fixed mask and image CRCs for a table of seeds, and the landscape's
// service, with and without a generator.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "LandscapeTestSupport.h"
#include "TestDataPaths.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "core/GameOptions.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "flow/api/GameFlowFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"
#include "landscape/api/LandscapeServiceFallback.h"
#include "visuals/TexturePack.h"

using landtest::ImageBytes;
using landtest::Logged;

namespace {

class PausedFlow : public GameFlowFallback {
 public:
  bool IsPaused() override { return m_bPaused; }
  bool m_bPaused = false;
};

class RandomLandscapeTest : public testing::Test {
 protected:
  void SetUp() override {
    landtest::StartEngine();
    // The tile table draws from the logic stream, as in a logic update.
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    GameOptions::Reset();
    m_pData = std::make_unique<CommonGameData>();
    ZymPtr<LandRefData> pRef(ZymCreate<LandRefData>());
    CommonGameData::SetLandRefData(pRef.Get());
    CommonGameData::SetTheme(kThemeEngland);
    m_pMan = ZymCreate<LandscapeMan>();
    Logged([&] { m_pMan->Initialize(); });
    m_pGen = ZymCreate<RandomLandscape>();
    m_pGen->Initialize();
  }
  void TearDown() override {
    if (m_pGen) m_pGen->CleanUp();
    m_pGen = nullptr;
    Logged([&] { m_pMan->CleanUp(); });
    m_pMan = nullptr;
    m_pData.reset();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  }
  // Runs the stages until the generator rests; the number of steps.
  // Runs the stages until the generator rests, keeping the template mask
  // as it stands when the blend starts (the run's end releases the blocks'
  // layout); the stages passed.
  std::vector<uint32_t> RunToEnd() {
    std::vector<uint32_t> stages;
    m_log += Logged([&] {
      for (uint32_t steps = 0; m_pGen->GetStage() != RandomLandscape::kStageFinished && steps < 100000; ++steps) {
        if (stages.empty() || stages.back() != m_pGen->GetStage()) {
          stages.push_back(m_pGen->GetStage());
          if (m_pGen->GetStage() == RandomLandscape::kStageBlend) m_template = TemplateBytes();
        }
        m_pGen->LogicUpdate(0);
      }
    });
    return stages;
  }
  std::vector<uint8_t> TemplateBytes() const {
    std::vector<uint8_t> bytes;
    for (uint32_t y = 0; y < m_pGen->GetMaskHeight(); ++y)
      for (uint32_t x = 0; x < m_pGen->GetMaskWidth(); ++x)
        bytes.push_back(m_pGen->GetTemplateMask((int32_t)x, (int32_t)y));
    return bytes;
  }
  uint32_t TemplateCrc() const { return (uint32_t)crc32(0, m_template.data(), (uInt)m_template.size()); }
  uint32_t MaskCrc() const {
    const std::vector<uint32_t> words = landtest::MaskWords(m_pMan->GetLandscape());
    return (uint32_t)crc32(0, reinterpret_cast<const Bytef*>(words.data()), (uInt)(words.size() * 4));
  }
  uint32_t ImageCrc() const {
    const std::vector<uint8_t> bytes = ImageBytes(m_pMan->GetLandscape());
    return (uint32_t)crc32(0, bytes.data(), (uInt)bytes.size());
  }
  // The first seed at or after `from` whose first draw of the generator's
  // stream meets the test.
  template <typename F>
  static uint32_t SeedWhoseDraw(uint32_t from, uint32_t drawIndex, F test) {
    for (uint32_t seed = from;; ++seed) {
      XRandom r;
      r.CreateState(seed);
      uint32_t v = 0;
      for (uint32_t i = 0; i <= drawIndex; ++i) v = r.GetRandU();
      if (test(seed, v)) return seed;
    }
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<LandscapeMan> m_pMan;
  ZymPtr<RandomLandscape> m_pGen;
  std::string m_log;
  std::vector<uint8_t> m_template;
  uint32_t m_uSavedPhase = 0;
};

TEST_F(RandomLandscapeTest, TheSeedsLowBitsPickTheFamily) {
  struct Case {
    uint32_t seed;
    uint32_t family;
    bool bCavern;
  } cases[] = {{0x100, 1, false}, {0x101, 2, false}, {0x102, 3, true}, {0x103, 4, true},
               {0x104, 5, false}, {0x105, 6, true},  {0x106, 6, true}, {0x107, 6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    m_log = Logged([&] { m_pGen->GenerateLandscape(c.seed, true, true); });
    EXPECT_EQ(c.family, m_pGen->GetFamily());
    // The game camera's zoom-in taps close in on every family but the tall
    // cavern.
    EXPECT_EQ(c.family != 6, RandomLandscape::AllowsZoomTaps());
    EXPECT_EQ(RandomLandscape::kStageFill, m_pGen->GetStage()) << "the whole mask is made in the first step";
    EXPECT_EQ(c.bCavern, (m_pGen->GetTemplateFlags() & RandomLandscape::kTemplateInvert) != 0);
    EXPECT_EQ(2560, m_pMan->GetLandscape().GetImageWidth());
    EXPECT_EQ(1280, m_pMan->GetLandscape().GetImageHeight());
  }
}

TEST_F(RandomLandscapeTest, PackFoldersAndShadowsFollowTheTheme) {
  struct Case {
    uint32_t theme;
    const char* pFolder;
    uint8_t shadow;
  } cases[] = {
      {kThemeManhattan, "common:/Landscape/Manhattan/", 64}, {kThemeSpace, "common:/Landscape/Space/", 64},
      {kThemeEngland, "common:/Landscape/England/", 0},      {kThemeFunFair, "common:/Landscape/FunFair/", 0},
      {kThemeGraveyard, "common:/Landscape/Graveyard/", 0},  {kThemePirateCave, "common:/Landscape/PirateCave/", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    CommonGameData::SetTheme(c.theme);
    m_log = Logged([&] { m_pGen->GenerateLandscape(0x51, true, false); });
    EXPECT_STREQ(c.pFolder, m_pGen->GetPackFolder().c_str());
    EXPECT_EQ(c.theme, m_pGen->GetLoadedTheme());
    EXPECT_EQ(c.shadow, m_pGen->GetShadowColour().r);
    EXPECT_EQ(0, m_pGen->GetShadowColour().a);
  }
}

TEST_F(RandomLandscapeTest, TheVariantIsTheSecondDrawAndTheCavernFiveHasBridgesOnAFloor) {
  // Draws: one unused in SetupMask, then the variant.
  const uint32_t seed = SeedWhoseDraw(0x1002, 1, [](uint32_t s, uint32_t v) { return (s & 7) == 2 && v % 17 == 4; });
  m_log = Logged([&] { m_pGen->GenerateLandscape(seed, true, true); });
  EXPECT_EQ(3u, m_pGen->GetFamily());
  EXPECT_EQ(4, m_pGen->GetTemplateVariant());
  EXPECT_EQ(RandomLandscape::kTemplateBridges | RandomLandscape::kTemplateInvert, m_pGen->GetTemplateFlags());
  EXPECT_EQ(130u, m_pGen->GetBridgeFloor());
  ASSERT_EQ(1u, m_pGen->GetShapeCount());
  ASSERT_EQ(13u, m_pGen->GetShapePointCount(0));
  EXPECT_EQ(303u, m_pGen->GetTemplatePointX(0));
  EXPECT_EQ(976u, m_pGen->GetTemplatePointX(12));

  const uint32_t other = SeedWhoseDraw(0x2002, 1, [](uint32_t s, uint32_t v) { return (s & 7) == 2 && v % 17 != 4; });
  m_log = Logged([&] { m_pGen->GenerateLandscape(other, true, true); });
  EXPECT_EQ(RandomLandscape::kTemplateInvert, m_pGen->GetTemplateFlags());
  EXPECT_EQ(0u, m_pGen->GetBridgeFloor()) << "every other template has no floor";
}

TEST_F(RandomLandscapeTest, AFortsGameAlwaysUsesTheFortsLayoutAndTheSwapBitFollowsItsDraw) {
  ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
  CommonGameData::SetScheme(pScheme.Get());
  CommonGameData::SetGameType(4);
  for (uint32_t seed : {0x10u, 0x15u, 0x33u}) {
    SCOPED_TRACE(seed);
    m_log = Logged([&] { m_pGen->GenerateLandscape(seed, false, false); });
    EXPECT_EQ(RandomLandscape::kFlagFortsGame, m_pGen->GetFlags() & RandomLandscape::kFlagFortsGame);
    ASSERT_EQ(2u, m_pGen->GetShapeCount());
    EXPECT_EQ(8u, m_pGen->GetShapePointCount(0));
    EXPECT_EQ(7u, m_pGen->GetShapePointCount(1));
    EXPECT_EQ(750u, m_pGen->GetTemplatePointX(8));
    EXPECT_EQ(80, m_pGen->GetJitter(1, 1));
    // The fort side is the one draw after the top edges.
    m_log += Logged([&] {
      while (m_pGen->GetStage() != RandomLandscape::kStageTopEdges) m_pGen->LogicUpdate(0);
    });
    XRandom before = m_pGen->GetRandom();
    m_log += Logged([&] {
      while (m_pGen->GetStage() == RandomLandscape::kStageTopEdges) {
        before = m_pGen->GetRandom();
        m_pGen->LogicUpdate(0);
      }
    });
    const bool bSwapped = (before.GetRandU() & 64) == 0;
    EXPECT_EQ(RandomLandscape::kStageBlend, m_pGen->GetStage());
    EXPECT_EQ(bSwapped, (m_pGen->GetFlags() & RandomLandscape::kFlagFortsSwapped) != 0);
    // What the creature manager reads to put the teams on their sides.
    EXPECT_EQ(bSwapped, (RandomLandscape::GetRunningFlags() & RandomLandscape::kFlagFortsSwapped) != 0);
  }
  // Without a generator nothing is swapped and no tap closes in.
  m_pGen->CleanUp();
  m_pGen = nullptr;
  EXPECT_EQ(0u, RandomLandscape::GetRunningFlags());
  EXPECT_FALSE(RandomLandscape::AllowsZoomTaps());
}

TEST_F(RandomLandscapeTest, TheStoredSeedKeepsTheLandscapeUnlessForced) {
  m_log = Logged([&] { m_pGen->GenerateLandscape(0x4242, false, true); });
  RunToEnd();
  const uint32_t crc = MaskCrc();
  m_log = Logged([&] { m_pGen->GenerateLandscape(0x4242, false, true); });
  EXPECT_EQ(RandomLandscape::kStageFinished, m_pGen->GetStage()) << "same seed, not forced: nothing happens";
  m_log = Logged([&] { m_pGen->GenerateLandscape(0x4242, true, true); });
  EXPECT_EQ(RandomLandscape::kStageFill, m_pGen->GetStage());
  RunToEnd();
  EXPECT_EQ(crc, MaskCrc()) << "one seed, one landscape";
  m_log = Logged([&] { m_pGen->GenerateLandscape(0x4243, false, true); });
  RunToEnd();
  EXPECT_NE(crc, MaskCrc());
}

TEST_F(RandomLandscapeTest, AMaskOnlyRunFillsTheMaskAndEndsWithoutSnapshotOrDressing) {
  m_log = Logged([&] { m_pGen->GenerateLandscape(0x7701, true, true); });
  EXPECT_EQ((std::vector<uint32_t>{2, 8}), RunToEnd());
  EXPECT_EQ(nullptr, m_pGen->GetSnapshotBuffer());
  // The land of the landscape is the template's, but for the outline that
  // the blend softens.
  landtest::Settle(m_pMan->GetLandscape());
  const PCLandscape& land = m_pMan->GetLandscape();
  uint32_t mismatches = 0, landPixels = 0;
  for (int32_t row = 0; row < 1280; row += 7)
    for (int32_t x = 0; x < 2560; x += 5) {
      const bool bLand = land.GetLandAt(x, row) != 0;
      landPixels += bLand;
      mismatches += bLand != (m_template[(size_t)(1279 - row) * 2560 + (size_t)x] == 255);
    }
  EXPECT_LT(mismatches, landPixels / 50);
  EXPECT_GT(landPixels, 1000u);
}

TEST_F(RandomLandscapeTest, ThePauseHoldsTheStageAndCursor) {
  PausedFlow flow;
  ScopedGameInterface<IGameFlow> use(g_Flow, &flow);
  m_log = Logged([&] { m_pGen->GenerateLandscape(0x99, true, true); });
  m_pGen->LogicUpdate(0);
  const uint32_t cursor = m_pGen->GetCursor();
  flow.m_bPaused = true;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(16, m_pGen->LogicUpdate(0));
  EXPECT_EQ(cursor, m_pGen->GetCursor());
  EXPECT_EQ(RandomLandscape::kStageFill, m_pGen->GetStage());
  flow.m_bPaused = false;
  m_pGen->LogicUpdate(0);
  EXPECT_EQ(cursor + 8, m_pGen->GetCursor());
}

TEST_F(RandomLandscapeTest, LevelFileLandscapesAreAlwaysFinishedAndNeverPreviewed) {
  for (LandRefType type : {kLandRefType_ImageFull, kLandRefType_ZippedQap}) {
    CommonGameData::SetLandscapeType(type);
    EXPECT_TRUE(m_pGen->HasFinished());
    m_log = Logged([&] { m_pGen->PreviewLandscape(); });
    EXPECT_EQ(RandomLandscape::kStageIdle, m_pGen->GetStage());
  }
  CommonGameData::SetLandscapeType(kLandRefType_ElectRand);
  EXPECT_FALSE(m_pGen->HasFinished());
}

// The areas above the landscape run the generator only through the
// landscape's service: each call is the generator's own, and without one
// the service answers as the fallback does. The landscape the AI reads
// through it is the landscape manager's, the one the generator dresses.
TEST_F(RandomLandscapeTest, TheAreasAboveRunTheGeneratorThroughTheService) {
  LandscapeService& s = LandscapeService::Instance();
  PCLandscape& land = m_pMan->GetLandscape();
  EXPECT_EQ(&land, s.GetLandscape());
  EXPECT_EQ(PCLandscape::c_pTheInstance, s.GetLandscape());
  ASSERT_TRUE(s.HasRandomLandscape());
  EXPECT_TRUE(s.IsRandomLandscapePending()) << "nothing is made yet";
  m_log = Logged([&] { s.GenerateRandomLandscape(0x51, true, false); });
  EXPECT_EQ(0x51u, m_pGen->GetSeed());
  EXPECT_EQ(RandomLandscape::kStageFill, m_pGen->GetStage());
  EXPECT_TRUE(s.IsRandomLandscapePending());
  RunToEnd();
  EXPECT_FALSE(s.IsRandomLandscapePending());
  ASSERT_NE(nullptr, m_pGen->GetSnapshotBuffer());
  // Craters, then the generator's snapshot of the mask (taken when the fill
  // is done) restored.
  landtest::Settle(land);
  const uint8_t* pShot = m_pGen->GetSnapshotBuffer();
  auto packed = [&] {
    std::vector<uint8_t> bytes(m_pGen->GetSnapshotSize());
    bytes.resize(land.PackMask(bytes.data(), (uint32_t)bytes.size()));
    return bytes;
  };
  auto isShot = [&](const std::vector<uint8_t>& bytes) {
    return !bytes.empty() && std::equal(bytes.begin(), bytes.end(), pShot);
  };
  for (float y : {0.25f, 0.5f, 0.75f})
    for (int i = 0; i < 16; ++i)
      land.Explosion(land.GetWorldWidth() * ((float)i + 0.5f) / 16.0f, land.GetWorldHeight() * y, 30.0f, 0);
  landtest::Settle(land);
  ASSERT_FALSE(isShot(packed()));
  m_log = Logged([&] { s.RestoreRandomLandscape(); });
  EXPECT_TRUE(isShot(packed()));
  // The texture packs loaded again are the theme's now set.
  CommonGameData::SetTheme(kThemeSpace);
  m_log = Logged([&] { s.ReloadRandomLandscapeTextures(); });
  EXPECT_STREQ("common:/Landscape/Space/", m_pGen->GetPackFolder().c_str());
  EXPECT_EQ((uint32_t)kThemeSpace, m_pGen->GetLoadedTheme());
  // A preview dresses the landscape's own mask from the fill stage on.
  m_log = Logged([&] { s.PreviewRandomLandscape(); });
  EXPECT_EQ(RandomLandscape::kStageFill, m_pGen->GetStage());
  EXPECT_TRUE(s.IsRandomLandscapePending());
  m_log = Logged([&] { s.CleanUpRandomLandscape(); });
  EXPECT_EQ(nullptr, m_pGen->GetSnapshotBuffer());
  EXPECT_EQ(RandomLandscape::kNoLoadedTheme, m_pGen->GetLoadedTheme());

  m_pGen = nullptr;
  ASSERT_EQ(nullptr, RandomLandscape::c_pTheInstance);
  const std::vector<uint32_t> mask = landtest::MaskWords(land);
  LandscapeServiceFallback fallback;
  for (ILandscapeService* p : {static_cast<ILandscapeService*>(&s), static_cast<ILandscapeService*>(&fallback)}) {
    EXPECT_FALSE(p->HasRandomLandscape());
    EXPECT_FALSE(p->IsRandomLandscapePending());
    m_log = Logged([&] {
      p->GenerateRandomLandscape(0x52, true, false);
      p->PreviewRandomLandscape();
      p->RestoreRandomLandscape();
      p->ReloadRandomLandscapeTextures();
      p->CleanUpRandomLandscape();
    });
    EXPECT_EQ("", m_log);
  }
  EXPECT_EQ(mask, landtest::MaskWords(land)) << "nothing was made without a generator";
}

// ---- Outlines ---------------------------------------------------------------

class OutlineTest : public RandomLandscapeTest {
 protected:
  void Build(const uint16_t (*pPoints)[2], uint32_t count, uint32_t jitter, uint8_t flags, uint32_t seed = 1) {
    m_pGen->GetRandom().CreateState(seed);
    m_pGen->SetTemplateForTest(pPoints, count, jitter, flags);
    m_pGen->PrepareMasks();
    m_pGen->SetLineVectors(0);
    m_pGen->SetKnots(0);
    m_pGen->SetControlPoints();
  }
};

TEST_F(OutlineTest, KnotsFollowTheSegmentsAndBordersStayStraight) {
  // An island whose base lies on the bottom row, with a short top edge.
  const uint16_t pts[4][2] = {{100, 0}, {100, 300}, {130, 300}, {700, 0}};
  Build(pts, 4, 500, 0);
  // Lengths 600, 60, ~1300 and 1200: 8, 1, 17 and 16 knots.
  EXPECT_EQ(8u, m_pGen->GetSegment(0).knots);
  EXPECT_EQ(1u, m_pGen->GetSegment(1).knots) << "a segment shorter than 80 gets one knot";
  EXPECT_EQ(16u, m_pGen->GetSegment(3).knots);
  const uint16_t total = m_pGen->GetTotalKnots();
  EXPECT_EQ(8u + 1u + m_pGen->GetSegment(2).knots + 16u, total);
  // The single knot of the short segment is its start point, unmoved.
  EXPECT_FLOAT_EQ(200.0f, m_pGen->GetKnot(8).x);
  EXPECT_FLOAT_EQ(600.0f, m_pGen->GetKnot(8).y);
  // Knots of the base (segment 3, on row 0) are never jittered.
  const uint32_t base = total - 16;
  for (uint32_t k = base; k + 1 < total; ++k) EXPECT_FLOAT_EQ(0.0f, m_pGen->GetKnot(k).y) << k;
  // The outline is closed: the last Bezier segment ends on knot 0.
  const uint16_t cps = m_pGen->GetControlPointCount();
  ASSERT_EQ(4u * total - 4u, cps);
  EXPECT_FLOAT_EQ(m_pGen->GetKnot(0).x, m_pGen->GetControlPoint(cps - 1).x);
  EXPECT_FLOAT_EQ(m_pGen->GetKnot(0).y, m_pGen->GetControlPoint(cps - 1).y);
  EXPECT_FLOAT_EQ(m_pGen->GetKnot(0).x, m_pGen->GetControlPoint(0).x);
  // Jittered knots stay within half the jitter of the polygon.
  for (uint32_t k = 1; k < 8; ++k) {
    EXPECT_LE(std::abs(m_pGen->GetKnot(k).x - 200.0f), 250.0f) << k;
  }
}

TEST_F(OutlineTest, DrawingClosesTheOutlineAndTheFillTakesTheInside) {
  const uint16_t pts[4][2] = {{400, 400}, {900, 400}, {900, 100}, {400, 100}};
  Build(pts, 4, 0, RandomLandscape::kTemplateBridges);
  EXPECT_TRUE(m_pGen->RemoveCurveCollisions());
  m_pGen->DrawMask(0);
  // With no jitter the outline is the rectangle, filled.
  EXPECT_EQ(255, m_pGen->GetTemplateMask(1300, 500));
  EXPECT_EQ(255, m_pGen->GetTemplateMask(1300, 202));
  EXPECT_EQ(255, m_pGen->GetTemplateMask(1798, 500));
  EXPECT_EQ(0, m_pGen->GetTemplateMask(790, 500));
  EXPECT_EQ(0, m_pGen->GetTemplateMask(1300, 810));
  EXPECT_EQ(0, m_pGen->GetTemplateMask(1810, 500));
  const uint32_t seedX = m_pGen->GetFillSeedX(), seedY = m_pGen->GetFillSeedY();
  EXPECT_GT(seedX, 800u);
  EXPECT_LT(seedX, 1800u);
  EXPECT_GT(seedY, 200u);
  EXPECT_LT(seedY, 800u);
  // The drawn outline is recorded for the bridges: at least a point per
  // pixel (rounding makes the straight runs step between two rows).
  EXPECT_GE(m_pGen->GetBridgePointCount(), 2 * (1000 + 600) - 16);
  EXPECT_EQ(255, m_pGen->GetTemplateMask(m_pGen->GetBridgePoint(0).x, m_pGen->GetBridgePoint(0).y));
}

TEST_F(OutlineTest, CrossedKnotPathsAreUntangledOrReported) {
  // A bow tie: its two diagonals cross.
  const uint16_t pts[4][2] = {{200, 100}, {800, 500}, {800, 100}, {200, 500}};
  Build(pts, 4, 0, 0);
  bool bClean = false;
  for (int i = 0; i < 64 && !bClean; ++i) {
    bClean = m_pGen->RemoveCurveCollisions();
    if (!bClean) {
      m_pGen->SetKnots(0);
      m_pGen->SetControlPoints();
    }
  }
  // Without jitter the knots are placed the same way every time: the
  // crossing cannot be undone by nudging alone and is reported.
  EXPECT_FALSE(bClean);
  // A simple square reports none.
  const uint16_t square[4][2] = {{200, 100}, {800, 100}, {800, 500}, {200, 500}};
  Build(square, 4, 0, 0);
  EXPECT_TRUE(m_pGen->RemoveCurveCollisions());
}

TEST_F(RandomLandscapeTest, TwoShapesUniteAndCavernsInvert) {
  // Three-bar cavern: two bars of air, everything else land.
  const uint32_t seed = 0x503;
  m_log = Logged([&] { m_pGen->GenerateLandscape(seed, true, false); });
  ASSERT_EQ(4u, m_pGen->GetFamily());
  ASSERT_EQ(2u, m_pGen->GetShapeCount());
  uint32_t checked = 0;
  for (int32_t y = 0; y < 1280; y += 3)
    for (int32_t x = 0; x < 2560; x += 11) {
      const bool bAir = m_pGen->GetShapeMask(0, x, y) == 255 || m_pGen->GetShapeMask(1, x, y) == 255;
      ASSERT_EQ(bAir ? 0 : 255, m_pGen->GetTemplateMask(x, y)) << x << "," << y;
      checked += bAir;
    }
  EXPECT_GT(checked, 1000u) << "both bars hold air";
  EXPECT_TRUE(m_pMan->GetLandscape().IsCavern());
}

// ---- Texturing, objects and forts -------------------------------------------

// A pack entry of one colour (5-bit red, green, blue) and one opacity.
struct PackEntry {
  uint32_t width, height, anchorX, anchorY;
  uint16_t colour;
  uint8_t opacity;
  // Colours and opacities that change from pixel to pixel.
  bool bPattern = false;
};

std::vector<uint8_t> PackBytes(const std::vector<PackEntry>& entries) {
  std::vector<uint8_t> b;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
  };
  put32((uint32_t)entries.size());
  put32(0);
  for (const PackEntry& e : entries) {
    put32(e.width);
    put32(e.height);
    put32(e.anchorX);
    put32(e.anchorY);
    for (uint32_t i = 0; i < e.width * e.height; ++i) {
      const uint16_t c = e.bPattern ? (uint16_t)((e.colour + i * 7) & 0x7FFF) : e.colour;
      b.push_back((uint8_t)c);
      b.push_back((uint8_t)(c >> 8));
    }
    for (uint32_t i = 0; i < e.width * e.height; ++i)
      b.push_back(e.bPattern ? (uint8_t)(e.opacity + i * 3) : e.opacity);
  }
  return b;
}

constexpr uint16_t Rgb5(uint32_t r, uint32_t g, uint32_t b) { return (uint16_t)((r << 10) | (g << 5) | b); }

class DressingTest : public RandomLandscapeTest {
 protected:
  void Load(uint32_t set, const std::vector<PackEntry>& entries) {
    const std::vector<uint8_t> bytes = PackBytes(entries);
    ASSERT_TRUE(m_pGen->GetTextureSet(set).Read(bytes.data(), bytes.size(), TexturePack::eOpacity::kLand, "test"));
  }
  // Tiles of three colours, a fringe of a fourth.
  void LoadBase(uint8_t fringeOpacity = 255) {
    Load(0, {{32, 32, 0, 0, Rgb5(31, 0, 0), 255},
             {32, 32, 0, 0, Rgb5(0, 31, 0), 255},
             {32, 32, 0, 0, Rgb5(0, 0, 31), 255},
             {64, 16, 0, 0, Rgb5(10, 20, 30), fringeOpacity}});
  }
  void StepUntilStage(uint32_t stage) {
    m_log += Logged([&] {
      for (int i = 0; i < 100000 && m_pGen->GetStage() != stage; ++i) m_pGen->LogicUpdate(0);
    });
  }
  // A generated mask (family from the seed), dressed with the given sets.
  void Generate(uint32_t seed) {
    m_log = Logged([&] { m_pGen->GenerateLandscape(seed, true, false); });
  }
  XColor4ub Pixel(int32_t x, int32_t row) const { return m_pMan->GetLandscape().GetPixelColor(x, row); }
};

TEST_F(DressingTest, TheFillTakesTileTexelsWhereTheMaskHasLand) {
  Generate(0x2000);
  LoadBase();
  StepUntilStage(RandomLandscape::kStageSideEdges);
  ASSERT_NE(nullptr, m_pGen->GetSnapshotBuffer()) << "the fill ends with the mask snapshot";
  EXPECT_EQ(m_pMan->GetLandscape().GetChunkCount() * 64, m_pGen->GetSnapshotSize());
  const XColor4ub tileColours[3] = {{248, 0, 0, 255}, {0, 248, 0, 255}, {0, 0, 248, 255}};
  uint32_t land = 0;
  for (int32_t row = 0; row < 1280; row += 13)
    for (int32_t x = 0; x < 2560; x += 17) {
      const XColor4ub p = Pixel(x, row);
      if (m_pMan->GetLandscape().GetLandAt(x, row)) {
        ++land;
        const uint32_t tile = RandomLandscape::g_uRandTile[((x / 32) * (row / 32)) & 255];
        ASSERT_EQ(tileColours[tile].r, p.r) << x << "," << row;
        ASSERT_EQ(tileColours[tile].g, p.g);
        ASSERT_EQ(tileColours[tile].b, p.b);
      } else {
        ASSERT_EQ(0, p.a) << x << "," << row;
      }
    }
  EXPECT_GT(land, 100u);
}

TEST_F(DressingTest, TooFewBaseEntriesLeaveTheLandUntexturedWithAnError) {
  Generate(0x2000);
  Load(0, {{32, 32, 0, 0, Rgb5(31, 0, 0), 255}, {32, 32, 0, 0, Rgb5(0, 31, 0), 255}});
  StepUntilStage(RandomLandscape::kStageFinished);
  EXPECT_NE(std::string::npos, m_log.find("no usable fill tiles")) << m_log;
  EXPECT_NE(std::string::npos, m_log.find("no fringe")) << m_log;
  landtest::Settle(m_pMan->GetLandscape());
  EXPECT_GT(m_pMan->GetLandscape().GetLandscapeDensity(), 0.1f) << "the ground is still laid";
}

TEST_F(DressingTest, SideEdgesShadeTowardsTheShadowColour) {
  Generate(0x2000);
  LoadBase();
  StepUntilStage(RandomLandscape::kStageSideEdges);
  // Find a row with an air-to-land change well inside the image.
  const PCLandscape& land = m_pMan->GetLandscape();
  int32_t row = -1, x0 = -1;
  for (int32_t r = 400; r < 1200 && row < 0; r += 10)
    for (int32_t x = 30; x < 2500; ++x)
      if (!land.GetLandAt(x - 1, r) && land.GetLandAt(x, r) && land.GetLandAt(x + 8, r) && land.GetLandAt(x + 16, r) &&
          land.GetLandAt(x + 24, r) && land.GetLandAt(x + 30, r)) {
        row = r;
        x0 = x;
        break;
      }
  ASSERT_GE(row, 0);
  const XColor4ub before = Pixel(x0, row);
  const XColor4ub inner = Pixel(x0 + 11, row);
  StepUntilStage(RandomLandscape::kStageBottomEdges);
  const XColor4ub shadow = m_pGen->GetShadowColour();
  // Weight 0.1 at the edge pixel.
  EXPECT_EQ((uint8_t)std::floor((float)shadow.r * 0.9f + (float)before.r * 0.1f), Pixel(x0, row).r);
  EXPECT_EQ(255, Pixel(x0, row).a);
  EXPECT_EQ(inner.r, Pixel(x0 + 11, row).r) << "the ramp is ten pixels";
}

TEST_F(DressingTest, FringesStraddleTopSurfacesUnlessDisabled) {
  for (bool bDisabled : {false, true}) {
    SCOPED_TRACE(bDisabled);
    CommonGameData::GetLandRefData()->SetDisableFringes(bDisabled ? 1 : 0);
    CommonGameData::SetLandRefNumPlacedObjects(0);
    Generate(0x2000);
    LoadBase();
    StepUntilStage(RandomLandscape::kStageBottomEdges);
    const PCLandscape& land = m_pMan->GetLandscape();
    // A column with a top surface well inside the image.
    int32_t column = -1, top = -1;
    for (int32_t x = 200; x < 2400 && column < 0; x += 50)
      for (int32_t r = 20; r < 1200; ++r)
        if (land.GetLandAt(x, r)) {
          if (!land.GetLandAt(x, r - 1) && land.GetLandAt(x, r + 10)) {
            column = x;
            top = r;
          }
          break;
        }
    ASSERT_GE(column, 0);
    const XColor4ub above = Pixel(column, top - 4);
    StepUntilStage(RandomLandscape::kStageBridges);
    StepUntilStage(RandomLandscape::kStageBlend);
    const XColor4ub fringe{80, 160, 240, 255};
    if (bDisabled) {
      EXPECT_EQ(above.a, Pixel(column, top - 4).a);
    } else {
      // Rows top - 8 ... top + 7 carry the fringe.
      EXPECT_EQ(fringe.r, Pixel(column, top - 4).r);
      EXPECT_EQ(fringe.b, Pixel(column, top - 4).b);
      EXPECT_EQ(255, Pixel(column, top - 4).a);
      EXPECT_EQ(fringe.g, Pixel(column, top + 5).g);
    }
  }
}

TEST_F(DressingTest, ObjectsTakeTheSeedsParityAndTheirCountIsCapped) {
  struct Case {
    uint32_t seed;
    uint32_t entries;
    uint8_t requested;
    uint32_t steps;
    bool bSkipped;
  } cases[] = {
      {0x2000, 4, 3, 3, false},    // even seed
      {0x2001, 4, 25, 10, false},  // odd seed, more than ten asked for
      {0x2001, 1, 5, 0, true},     // odd seed, no odd object
      {0x2000, 0, 5, 0, true},     // no objects at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    CommonGameData::SetLandRefNumPlacedObjects(c.requested);
    Generate(c.seed);
    LoadBase();
    m_pGen->GetTextureSet(1).Free();
    std::vector<PackEntry> objects;
    for (uint32_t i = 0; i < c.entries; ++i) objects.push_back({32, 32, 16, 31, Rgb5(i * 7, 31, 5), 255});
    if (c.entries) Load(1, objects);
    StepUntilStage(RandomLandscape::kStageObjects);
    uint32_t steps = 0;
    m_log += Logged([&] {
      while (m_pGen->GetStage() == RandomLandscape::kStageObjects) {
        m_pGen->LogicUpdate(0);
        ++steps;
      }
    });
    EXPECT_EQ(RandomLandscape::kStageBlend, m_pGen->GetStage());
    if (c.bSkipped) {
      EXPECT_EQ(1u, steps);
      EXPECT_NE(std::string::npos, m_log.find("no object for this seed")) << m_log;
      EXPECT_EQ(0u, m_pGen->GetPlacedObjectCount());
      continue;
    }
    EXPECT_EQ(c.steps, steps);
    EXPECT_LE(m_pGen->GetPlacedObjectCount(), c.steps);
    EXPECT_GT(m_pGen->GetPlacedObjectCount(), 0u);
    // Every object that shows (one dropped on a point inside the land is
    // pasted only into the air, so it may not) shows an entry of the seed's
    // parity.
    uint32_t shown = 0;
    for (uint32_t i = 0; i < m_pGen->GetPlacedObjectCount(); ++i) {
      const RandomLandscape::PlacedObject& o = m_pGen->GetPlacedObject(i);
      for (int32_t j = 0; j < 32 * 32; ++j) {
        const XColor4ub p = Pixel(o.x + j % 32, o.y + j / 32);
        if (p.a != 254 || p.g != 248 || p.b != 40) continue;
        EXPECT_EQ(c.seed & 1, (uint32_t)(p.r / 8 / 7) & 1) << i;
        ++shown;
        break;
      }
    }
    EXPECT_GT(shown, 0u);
  }
}

TEST_F(DressingTest, FortsGoToTheirSidesAndTheSwapBitFollows) {
  ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
  CommonGameData::SetScheme(pScheme.Get());
  CommonGameData::SetGameType(1);
  uint32_t swaps = 0;
  for (uint32_t seed = 0x30; seed < 0x38; ++seed) {
    SCOPED_TRACE(seed);
    Generate(seed);
    LoadBase();
    Load(2, {{16, 16, 0, 0, Rgb5(31, 31, 0), 255}});
    Load(3, {{16, 16, 0, 0, Rgb5(0, 31, 31), 255}});
    StepUntilStage(RandomLandscape::kStageBlend);
    const bool bSwapped = (m_pGen->GetFlags() & RandomLandscape::kFlagFortsSwapped) != 0;
    swaps += bSwapped;
    const XColor4ub left = Pixel(248 + 8, 243 + 8);
    const XColor4ub right = Pixel(1536 + 8, 243 + 8);
    // The first team's fort (yellow) stands left unless swapped.
    EXPECT_EQ(bSwapped ? 0 : 248, left.r);
    EXPECT_EQ(bSwapped ? 248 : 0, left.b);
    EXPECT_EQ(bSwapped ? 248 : 0, right.r);
    EXPECT_EQ(bSwapped ? 0 : 248, right.b);
  }
  EXPECT_GT(swaps, 0u);
  EXPECT_LT(swaps, 8u);
}

TEST_F(DressingTest, APreviewDressesALoadedMaskTheSameWayEachTime) {
  CommonGameData::SetLandscapeSeed(0x3333);
  std::vector<uint32_t> crcs;
  for (int run = 0; run < 2; ++run) {
    // A mask made and kept, as a mask level or a saved blob gives it.
    m_log = Logged([&] { m_pGen->GenerateLandscape(0x3333, true, true); });
    RunToEnd();
    landtest::Settle(m_pMan->GetLandscape());
    m_log = Logged([&] { m_pGen->PreviewLandscape(); });
    EXPECT_EQ(RandomLandscape::kStageFill, m_pGen->GetStage());
    EXPECT_EQ(0u, m_pGen->GetFlags() & RandomLandscape::kFlagWorkingMaskSource) << "the landscape's own mask is read";
    LoadBase();
    XApp::SSRCreateLogicalState(77);
    m_pGen->FillTileTable();
    RunToEnd();
    crcs.push_back(ImageCrc());
  }
  EXPECT_EQ(crcs[0], crcs[1]);
}

TEST_F(DressingTest, TheGolfThemesPlaceholderPacksDressALandscape) {
  for (const char* pTheme : {"England", "FunFair", "Graveyard", "PirateCave"}) {
    SCOPED_TRACE(pTheme);
    Generate(0x2000);
    const std::string folder = std::string(ZYM_INSTALLED_COMMON_DIR "/Landscape/") + pTheme + "/";
    ASSERT_TRUE(m_pGen->GetTextureSet(0).LoadFile((folder + "Base.Oru").c_str(), TexturePack::eOpacity::kLand));
    ASSERT_TRUE(m_pGen->GetTextureSet(1).LoadFile((folder + "Objects01.Oru").c_str(), TexturePack::eOpacity::kLand));
    ASSERT_TRUE(m_pGen->GetTextureSet(4).LoadFile((folder + "Bridge.Oru").c_str(), TexturePack::eOpacity::kLand));
    EXPECT_GE(m_pGen->GetTextureSet(1).GetEntryCount(), 2u) << "objects of both parities";
    StepUntilStage(RandomLandscape::kStageFinished);
    EXPECT_EQ(std::string::npos, m_log.find("RandomLandscape:")) << m_log;
    EXPECT_GT(m_pGen->GetPlacedObjectCount(), 0u);
  }
}

// ---- Fixed results ------------------------------------------------------------

TEST_F(DressingTest, ATableOfSeedsGivesFixedMasksAndImages) {
  // One seed of every family, with patterned packs and a fixed logic
  // stream for the tile table.
  struct Case {
    uint32_t seed;
    uint32_t templateCrc;
    uint32_t maskCrc;
    uint32_t imageCrc;
  } cases[] = {
      {0x00000001, 0x66A219A8, 0x9F385DFA, 0x4B95F727}, {0x0000BEEF, 0xAEA49E1A, 0x1369643C, 0x444A0D19},
      {0x12345672, 0x474BEA37, 0x2435EC22, 0x4022FF9E}, {0x0F0F0F0B, 0xA7E780A0, 0x1EBCA4A4, 0xF39ECD09},
      {0xCAFE0004, 0x891BABEF, 0x574039F1, 0xF0F80BC1}, {0x76543210, 0x1493EC03, 0x27DBA5A1, 0xC4080F26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    XApp::SSRCreateLogicalState(c.seed ^ 0x5A5A);
    Generate(c.seed);
    Load(0, {{32, 32, 0, 0, Rgb5(20, 10, 5), 255, true},
             {32, 32, 0, 0, Rgb5(5, 20, 10), 255, true},
             {32, 32, 0, 0, Rgb5(10, 5, 20), 255, true},
             {64, 16, 0, 0, Rgb5(3, 25, 3), 0, true}});
    Load(1, {{24, 24, 12, 22, Rgb5(25, 5, 5), 40, true},
             {16, 32, 8, 30, Rgb5(5, 25, 5), 40, true},
             {32, 16, 16, 14, Rgb5(5, 5, 25), 40, true}});
    Load(4, {{128, 16, 0, 0, Rgb5(18, 12, 6), 20, true}});
    RunToEnd();
    EXPECT_EQ(c.templateCrc, TemplateCrc());
    EXPECT_EQ(c.maskCrc, MaskCrc());
    EXPECT_EQ(c.imageCrc, ImageCrc());
  }
}

}  // namespace
