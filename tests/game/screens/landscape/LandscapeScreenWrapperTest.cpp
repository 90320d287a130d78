// The landscape preview task: seeds reduced below a thousand million; a
// theme chosen on the set-up screen applied once, 17 updates after the last
// press; a generated seed carrying the mask in its low three bits; the
// start flag offline by landscape type and the game logic's question; and,
// on a peer that is not the host, the host's newest set-up and race
// messages applied while those of other senders and out-of-range fields are
// dropped; a networked rope race loads the landscape fixed by the host.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "XBase/Vezed.h"
#include "backdrop/WaterMan.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "game/screens/SessionStandIn.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "screens/SetUpScreensService.h"
#include "screens/foyer/SinglePlayerScreen.h"
#include "screens/landscape/CustomLandscape.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "screens/landscape/NewLandscapeScreen.h"
#include "screens/setup/GameSetUp.h"
#include "tasks/TaskObject.h"

namespace previewtest {

using standin::Peer;
using standin::Session;

constexpr uint64_t kHost = 5;
constexpr uint64_t kGuest = 6;
constexpr uint64_t kStranger = 7;

class PreviewTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    vistest::VisualsFixture::SetUp();
    if (HasFatalFailure()) return;
    standin::g_uNow = 5000;
    m_pData = std::make_unique<CommonGameData>();
    ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(pScheme.Get());
    ZymPtr<LandRefData> pLand = ZymCreate<LandRefData>();
    CommonGameData::SetLandRefData(pLand.Get());
    CommonGameData::SetTheme(0);
    CustomLandscape::Reset();
  }
  void TearDown() override {
    if (m_pWrapper) m_pWrapper->CleanUp();
    m_pWrapper = nullptr;
    m_pScreen = nullptr;
    LandscapeScreenWrapper::g_bHostSwapFanny = false;
    m_pSession.reset();
    m_pData.reset();
    vistest::VisualsFixture::TearDown();
  }
  // A networked match of two peers, this one acting.
  Peer& Networked(bool bHost) {
    m_pSession = std::make_unique<Session>();
    Peer& host = m_pSession->Add(kHost);
    Peer& guest = m_pSession->Add(kGuest);
    m_pSession->m_uHost = kHost;
    Peer& self = bHost ? host : guest;
    m_pSession->ActAs(self);
    return self;
  }
  void Start(LandRefType type) {
    CommonGameData::SetLandscapeType(type);
    m_pWrapper = ZymCreate<LandscapeScreenWrapper>();
    m_pWrapper->Initialize();
    m_pScreen = ZymCreate<NewLandscapeScreen>();
  }
  void Update(uint32_t n = 1) {
    for (uint32_t i = 0; i < n; ++i) {
      vistest::Logged([&] { m_pWrapper->LogicUpdate(standin::g_uNow); });
      standin::g_uNow += 16;
    }
  }
  size_t SetUpsSent() const { return m_pSession->SentBy(kHost, CustomLandscape::kMsgSetUp).size(); }

  std::unique_ptr<CommonGameData> m_pData;
  std::unique_ptr<Session> m_pSession;
  ZymPtr<LandscapeScreenWrapper> m_pWrapper;
  ZymPtr<NewLandscapeScreen> m_pScreen;
};

TEST(SetUpScreensMarks, AQuickGameAndEveryGameStartMarkTheirScreens) {
  SinglePlayerScreen::c_bQuickGameEntered = false;
  GameSetUp::c_bReturnedAfterGame = false;
  SetUpScreensService& service = SetUpScreensService::Instance();
  service.SetReturnedAfterGame();
  EXPECT_FALSE(SinglePlayerScreen::c_bQuickGameEntered);
  EXPECT_TRUE(GameSetUp::c_bReturnedAfterGame);
  service.MarkQuickGameEntered();
  EXPECT_TRUE(SinglePlayerScreen::c_bQuickGameEntered);
  SinglePlayerScreen::c_bQuickGameEntered = false;
  GameSetUp::c_bReturnedAfterGame = false;
}

TEST(PreviewSeeds, SeedsAboveAThousandMillionLessOneAreReducedModuloIt) {
  const struct {
    uint32_t in, out;
  } cases[] = {{999999999u, 999999999u}, {1000000000u, 1u}, {1999999998u, 0u}, {0u, 0u}, {4294967295u, 294967299u}};
  for (const auto& c : cases) EXPECT_EQ(LandscapeScreenWrapper::ReduceSeed(c.in), c.out) << c.in;
}

TEST_F(PreviewTest, ThreeThemePressesWithin272MsLoadTheLastThemeOnce17UpdatesAfterIt) {
  Networked(true);
  Start(kLandRefType_ElectRand);
  Update();
  ASSERT_TRUE(m_pWrapper->IsEnabled());
  ASSERT_TRUE(m_pWrapper->GetShowScreen());
  const size_t before = SetUpsSent();
  // Presses on updates 0, 5 and 10: themes 1, 2, 3.
  for (int press = 0; press < 3; ++press) {
    vistest::Logged([&] { m_pScreen->IncrementTheme(); });
    Update(press < 2 ? 5 : 1);
  }
  EXPECT_EQ(m_pWrapper->GetWantedTheme(), 3u);
  // The last press's update was the first of 17.
  Update(15);
  EXPECT_EQ(SetUpsSent(), before);
  EXPECT_NE(m_pWrapper->GetAppliedTheme(), 3u);
  Update(1);
  EXPECT_EQ(m_pWrapper->GetAppliedTheme(), 3u);
  Update(30);
  const std::vector<standin::Sent> sent = m_pSession->SentBy(kHost, CustomLandscape::kMsgSetUp);
  ASSERT_EQ(sent.size(), before + 1);
  CustomLandscape::SetUp setUp;
  ASSERT_TRUE(CustomLandscape::ReadSetUp(sent.back().m_Bytes, setUp));
  EXPECT_EQ(setUp.m_uTheme, 3u);
  EXPECT_EQ(CommonGameData::GetTheme(), 3u);
}

TEST_F(PreviewTest, AGeneratedSeedCarriesTheMaskInItsLowThreeBits) {
  Start(kLandRefType_ElectRand);
  Update();
  for (uint32_t t : {1u, 999999999u, 1999999998u, 12345u, 4000000000u}) {
    standin::g_uNow = t;
    Session clock;  // the stand-in's clock for ZymGetSystemTime
    for (uint8_t mask = 0; mask < LandscapeScreenWrapper::kNumMasks; ++mask) {
      m_pWrapper->SetMask(mask);
      vistest::Logged([&] { m_pScreen->GenerateLandscape(); });
      EXPECT_EQ(m_pWrapper->GetSeed() & 7u, mask) << t;
      EXPECT_LE(m_pWrapper->GetSeed(), LandscapeScreenWrapper::kMaxSeed);
      EXPECT_EQ(CommonGameData::GetLandscapeSeed(), m_pWrapper->GetSeed());
    }
  }
}

TEST_F(PreviewTest, OfflineTheSetUpScreenIsShownForTypes0And5AndStartRaisesTheStartFlag) {
  const struct {
    LandRefType type;
    bool bShow;
  } cases[] = {{kLandRefType_ElectRand, true},
               {kLandRefType_QuickRand, false},
               {kLandRefType_FixedRand, false},
               {kLandRefType_MaskChooseTheme, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    Start(c.type);
    Update(2);
    EXPECT_EQ(m_pWrapper->GetShowScreen(), c.bShow);
    EXPECT_EQ(m_pWrapper->GetStartFlag(), !c.bShow);
    ZymPtr<TaskObject> pOther = ZymCreate<TaskObject>();
    EXPECT_EQ(SetUpScreensService::Instance().IsLandscapeSetUpDone(m_pWrapper.Get()), !c.bShow);
    EXPECT_FALSE(SetUpScreensService::Instance().IsLandscapeSetUpDone(pOther.Get()));
    // Start on the set-up screen clears show screen: the flag rises.
    vistest::Logged([&] { m_pScreen->StartGame(); });
    Update();
    EXPECT_TRUE(m_pWrapper->GetStartFlag());
    EXPECT_TRUE(SetUpScreensService::Instance().IsLandscapeSetUpDone(m_pWrapper.Get()));
    m_pWrapper->CleanUp();
  }
}

TEST_F(PreviewTest, APeerAppliesOnlyTheHostsNewestSetUpAndDropsOthers) {
  Peer& self = Networked(false);
  self.m_bInPlay = true;
  Start(kLandRefType_ElectRand);
  Update();
  EXPECT_FALSE(m_pWrapper->GetShowScreen());
  EXPECT_FALSE(m_pWrapper->GetStartFlag());
  auto setUp = [](uint32_t seed, uint8_t theme, uint8_t objects, uint8_t mines = 5, uint8_t water = 25) {
    CustomLandscape::SetUp s;
    s.m_uSeed = seed;
    s.m_uTheme = theme;
    s.m_uGameType = 0;
    s.m_uLandscapeType = 0;
    s.m_uNumObjects = objects;
    s.m_uNumMines = mines;
    s.m_uNumBarrels = uint8_t(mines + 1);
    s.m_uWaterLevel = water;
    return CustomLandscape::WriteSetUp(s);
  };
  // The host's mines, barrels and water level reach this peer's scheme (a
  // copy: the scheme it had stays as it was) and water.
  ZymPtr<WaterMan> pWater(ZymCreate<WaterMan>());
  ASSERT_TRUE(pWater);
  const ZymPtr<SchemeData> pBefore(CommonGameData::GetScheme());
  ASSERT_TRUE(pBefore);
  const uint8_t minesBefore = pBefore->GetNumMines();
  self.Deliver(kHost, setUp(1000, 4, 1));
  self.Deliver(kHost, setUp(2008, 8, 5, 8, 40));
  // The water above the highest level offered is refused.
  self.Deliver(kHost, setUp(5000, 3, 2, 3, CustomLandscape::kMaxWaterLevel + 1));
  // A stranger's set-up and a host's set-up with a theme out of range come
  // after: neither may win.
  self.Deliver(kStranger, setUp(3000, 2, 0));
  std::vector<uint8_t> bad = setUp(4000, 1, 0);
  bad[5] = 40;
  self.Deliver(kHost, bad);
  Update();
  EXPECT_TRUE(m_pWrapper->GotSetUp());
  EXPECT_EQ(m_pWrapper->GetSeed(), 2008u);
  EXPECT_EQ(m_pWrapper->GetWantedTheme(), 8u);
  EXPECT_EQ(m_pWrapper->GetAppliedTheme(), 8u);
  EXPECT_EQ(CommonGameData::GetLandRefNumPlacedObjects(), 5u);
  ASSERT_TRUE(CommonGameData::GetScheme());
  EXPECT_NE(CommonGameData::GetScheme(), pBefore.Get());
  EXPECT_EQ(CommonGameData::GetScheme()->GetNumMines(), 8u);
  EXPECT_EQ(CommonGameData::GetScheme()->GetNumBarrels(), 9u);
  EXPECT_EQ(pBefore->GetNumMines(), minesBefore);
  EXPECT_EQ(pWater->GetWaterLevel(), 40.0f);
  EXPECT_EQ(m_pWrapper->GetMask(), 0u);
  EXPECT_EQ(self.Queued(CustomLandscape::kMsgSetUp), 0u);
  // In play the peer starts once the round has begun.
  EXPECT_FALSE(m_pWrapper->GetStartFlag());
  self.m_bInRound = true;
  Update();
  EXPECT_TRUE(m_pWrapper->GetStartFlag());

  // Races: the host's newest course is loaded; a course above 9 or a
  // stranger's message is dropped.
  self.Deliver(kHost, CustomLandscape::WriteRace({3, 10}));
  self.Deliver(kHost, CustomLandscape::WriteRace({7, 11}));
  self.Deliver(kStranger, CustomLandscape::WriteRace({1, 2}));
  self.Deliver(kHost, std::vector<uint8_t>{CustomLandscape::kMsgRace, 12, 2});
  Update();
  EXPECT_EQ(m_pWrapper->GetRopeRace(), 7u);
  EXPECT_EQ(m_pWrapper->GetWantedTheme(), 11u);
}

TEST_F(PreviewTest, OnlyALandscapeTallerThanWideSweepsTheCameraBetweenItsBounds) {
  Start(kLandRefType_ElectRand);
  ZymPtr<LandscapeMan> pLand = ZymCreate<LandscapeMan>();
  const struct {
    int32_t width, height;
    bool bSweeps;
  } cases[] = {{2560, 1280, false}, {512, 1024, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    vistest::Logged([&] {
      pLand->GetLandscape().CreateBlankLandscape(uint32_t(c.width), uint32_t(c.height), true, XColor4ub{0, 0, 0, 0});
    });
    LandscapeScreenWrapper::ResetSweep();
    std::vector<int32_t> ys;
    for (uint32_t t = 0; t < 20000; t += 16) {
      m_pWrapper->UpdateVerticalCamera(t);
      if (ys.empty() || ys.back() != LandscapeScreenWrapper::GetSweepY())
        ys.push_back(LandscapeScreenWrapper::GetSweepY());
    }
    if (!c.bSweeps) {
      EXPECT_EQ(ys, std::vector<int32_t>{0});
      continue;
    }
    // From half the image height, 10 at a time, turning at 570 going up and
    // at 143 going down.
    ASSERT_GT(ys.size(), 100u);
    EXPECT_EQ(ys[0], 522);
    int32_t top = 0, bottom = 100000, turns = 0;
    for (size_t i = 0; i < ys.size(); ++i) {
      top = std::max(top, ys[i]);
      bottom = std::min(bottom, ys[i]);
      if (i > 0) {
        EXPECT_EQ(std::abs(ys[i] - ys[i - 1]), 10) << i;
      }
      if (i > 1 && (ys[i] - ys[i - 1]) != (ys[i - 1] - ys[i - 2])) ++turns;
    }
    EXPECT_EQ(top, 572);
    EXPECT_EQ(bottom, 142);
    EXPECT_GE(turns, 3);
  }
}

TEST_F(PreviewTest, ANetworkedRopeRaceLoadsTheFixedLandscapeOfTheOrder) {
  for (uint8_t level : {uint8_t(2), uint8_t(7)}) {
    SCOPED_TRACE(int(level));
    Networked(false);
    CommonGameData::SetGameType(2);
    g_uRopeRaceFannyLevel = level;
    Start(kLandRefType_ElectRand);
    Update();
    EXPECT_EQ(m_pWrapper->GetRopeRace(), NewLandscapeScreen::g_uRopeRaceFannyOrder[level]);
    m_pWrapper->CleanUp();
    m_pWrapper = nullptr;
  }
  g_uRopeRaceFannyLevel = LandscapeScreenWrapper::kNoRace;
}

}  // namespace previewtest
