// The scorecard after a golf hole: its buttons by game type, the challenge
// offer and the exit choices on their way to the front end's return
// screens; the career tally's steps, skip and trophies; the challenge
// tally's count-up, new bests and lines; the standings of a hot-seat match.
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/FEBind.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/TextMan.h"
#include "game/base/ScopedGameInterface.h"
#include "game/frontend/TextTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "golf/ScoreCardMan.h"
#include "online/api/NetworkFallback.h"
#include "profile/UserProfileMan.h"
#include "scorecard/ScorecardScreen.h"
#include "scorecard/ScorecardService.h"
#include "scorecard/api/ScorecardFallback.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/RuvaTrophyMan.h"
#include "turns/TurnLogic.h"
#include "turns/api/GameLogicFallback.h"
#include "visuals/BaseMesh.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/PlayerGridItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextButtonGridItem.h"
#include "widgets/TextMenuItem.h"
#include "widgets/api/MenusFallback.h"

namespace {

using Strings = std::vector<std::string>;

std::string Str(const XString& s) { return s.c_str() ? s.c_str() : ""; }

// The menus with the scorecard's layout read from the data folder, as the
// widgets' parser reads it from the packed text data, and the network with
// a count of the match lock.
class LayoutHooks : public MenusFallback, public NetworkFallback {
 public:
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override {
    if (file != ScorecardScreen::kLayoutFileIndex) return false;
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/FrontEnd/RuvaChallenges.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()),
                                          pScreen ? pScreen->GetRootWindow() : nullptr, pScreen, "RuvaChallenges");
  }
  void EnterMatchLock() override { ++m_iLocks; }
  void LeaveMatchLock() override { --m_iLocks; }
  int32_t m_iLocks = 0;
};

// A picture resource of the name over an 8 x 8 white image.
ZymPtr<XBitmapDescriptor> Picture(const char* pName) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(8);
  pImage->SetHeight(8);
  pImage->Initialize();
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  pMap->SetEnable(true);
  pMap->SetTexture(pImage.Get());
  pFont->GetTextureStages().Append(pMap.Get());
  ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(1);
  p->SetStoredSceneIndex(24);
  p->SetSpriteShader(pFont.Get());
  p->SetImageSize(8, 8);
  p->SetFrameGrid(1, 1, 8, 8, 1);
  return p;
}

class ScorecardTest : public wintest::WindowFixture {
 protected:
  void SetUp() override {
    m_pPoolSettings = kScorecardPools;
    wintest::WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XTextDescriptor> pFont = texttest::MonospacedFont();
    LoadBundle("bundles:/Font.bdl", {{"Font", pFont.Get()}});
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    ZymPtr<XSpriteSetDescriptor> pStatus = vistest::SpriteSheet("StatusIcons", 22);
    ZymPtr<XSpriteSetDescriptor> pIcons = vistest::SpriteSheet("HoleIcons", 23);
    std::vector<ZymPtr<XBitmapDescriptor>> pictures;
    std::vector<std::pair<std::string, IXSerializable*>> items = {
        {"FE_menus", pFrames.Get()}, {"StatusIcons", pStatus.Get()}, {"HoleIcons", pIcons.Get()}};
    for (const char* pName : {"TitlePlaceHolder", "TrophyPlaceHolder", "HoleNamePlaceHolder", "ParResultPlaceHolder",
                              "UnlockPlaceHolder", "NextHolePlaceHolder", "Tick"}) {
      pictures.push_back(Picture(pName));
      items.push_back({pName, pictures.back().Get()});
    }
    LoadBundle("bundles:/Scorecard.bdl", items);
    LoadMesh("Gloom", {{"In", 0.5f}});
    LoadMesh("flimzo", {{"Breathe", 1.0f},
                        {"Clap", 1.0f},
                        {"ThumbsUp", 1.0f},
                        {"SadShakeHead", 1.0f},
                        {"Win2", 1.0f},
                        {"Win5", 1.0f},
                        {"Dance", 1.0f},
                        {"Tantrum2", 1.0f}});
    LoadTexts({{"FEText.ReplayMatch", "Replay Match"},
               {"FEText.Retry", "Retry"},
               {"Text.NextHole", "Next Hole"},
               {"Text.LeaveCourse", "Leave Course"},
               {"FEText.BestScore", "Best"},
               {"FEText.BestTime", "Time"},
               {"FEText.NumShots", "Shots"},
               {"FEText.NumChipIns", "Chip-ins"},
               {"FEText.TimeTaken", "Taken"},
               {"FEText.TimeSurvived", "Survived"},
               {"FEText.HolesFrom1", "Hole %hole% of %numberofholes%"},
               {"FEText.HolesFrom2", "After %hole% of %numberofholes%"},
               {"FEText.NextHoleLocked", "In %PAR% opens hole %HOLE%."},
               {"FEText.NextCourseLocked", "In %PAR% opens the next course."}});
    m_UseHooks.emplace(g_Menus, &m_Hooks);
    m_UseLocks.emplace(g_Network, &m_Hooks);
    // The game always has a profile (the credits counter reads it).
    UserProfileMan::Init();
    m_pData = std::make_unique<CommonGameData>();
    SetGame(ScorecardScreen::kGolf_Career, 1, 4);
  }
  void TearDown() override {
    m_pScreen = nullptr;
    wintest::WindowFixture::TearDown();
    EXPECT_EQ(nullptr, ScorecardScreen::c_pTheInstance);
    m_UseLocks.reset();
    m_UseHooks.reset();
    m_pData.reset();
    ScoreCardMan::c_pTheInstance->CreateCustomGameScoreCard(0);
    if (UserProfileMan::GetCurrent()) UserProfileMan::Kill();
  }

  CommonGameData::GameData& Game() { return m_pData->GetGameData(); }
  RuvaCourseCatalogue::CourseInfo& Course() { return *m_pData->GetCourseInfo(Game().m_nCurrentCourse); }
  void SetGame(uint32_t type, uint32_t course, uint32_t hole) {
    Game().m_nRuvaGameType = type;
    Game().m_nCurrentCourse = course;
    Game().m_nCurrentHole = hole;
  }

  // Pushes the scorecard with the recorder's callbacks (the next hole's
  // only when asked for) and keeps it.
  void Push(bool bNextHole) {
    ScorecardScreen::ScreenStackPush(
        bNextHole ? FE::Bind(&wintest::Recorder::OnId, &m_Recorder) : ZymPtr<FrontEndCallback>(),
        FE::Bind(&wintest::Recorder::OnId, &m_Recorder));
    m_pScreen = ScorecardScreen::c_pTheInstance;
    ASSERT_NE(nullptr, m_pScreen.Get());
  }
  // Takes the scorecard off the stack; it is gone at once.
  void Pop() {
    m_pScreen = nullptr;
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
    EXPECT_EQ(nullptr, ScorecardScreen::c_pTheInstance);
    // The scorecard held the match lock for its life.
    EXPECT_EQ(0, m_Hooks.m_iLocks);
    m_Recorder.m_Runs.clear();
  }
  // The identifiers and texts of the button grid's cells.
  Strings Buttons() const {
    Strings out;
    GridList* pGrid = m_pScreen->GetGridList();
    for (uint32_t i = 0; pGrid && i < pGrid->GetItemCount(); ++i) {
      auto* pItem = dynamic_cast<TextButtonGridItem*>(pGrid->GetItem(i));
      out.push_back(Str(pGrid->GetItem(i)->GetIdentifier()) + "=" + (pItem ? Str(pItem->GetText()) : "?"));
    }
    return out;
  }
  // Logic updates every 16 ms until the time.
  void RunUntil(uint32_t until) {
    while (m_uTime < until) Step();
  }
  void Step() {
    m_uTime += 16;
    m_pTaskMan->m_uStepClock = m_uTime;
    m_pScreen->LogicUpdate(m_uTime);
    if (BaseMesh* p = m_pScreen->GetCreature()) p->LogicUpdate(m_uTime);
  }
  // The career tally's steps in the order they came, with the time each
  // began, until the summary.
  std::vector<std::pair<uint32_t, uint32_t>> RunCareer(uint32_t limit = 60000) {
    std::vector<std::pair<uint32_t, uint32_t>> steps;
    while (m_uTime < limit && m_pScreen->GetTallyStep() != ScorecardScreen::kCareerStep_Final) {
      if (steps.empty() || steps.back().first != m_pScreen->GetTallyStep())
        steps.push_back({m_pScreen->GetTallyStep(), m_uTime});
      Step();
    }
    return steps;
  }
  static std::vector<uint32_t> StepsOf(const std::vector<std::pair<uint32_t, uint32_t>>& steps) {
    std::vector<uint32_t> out;
    for (const auto& s : steps) out.push_back(s.first);
    return out;
  }
  static std::string Shown(LimitedSizeText* p) { return p ? texttest::Shown(p->GetTextInstance()) : "<none>"; }
  static bool Visible(LimitedSizeText* p) { return p && p->GetTextInstance() && p->GetTextInstance()->GetVisibility(); }

  static constexpr ZymConfigVar kScorecardPools[] = {{"GRM.MaxMeshes", "16"},  {"GRM.MaxSpriteSets", "16"},
                                                     {"GRM.MaxText", "420"},   {"GRM.MaxNulls", "700"},
                                                     {"GRM.MaxBitmaps", "32"}, {nullptr, nullptr}};

  LayoutHooks m_Hooks;
  std::optional<ScopedGameInterface<IMenus>> m_UseHooks;
  std::optional<ScopedGameInterface<INetwork>> m_UseLocks;
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<ScorecardScreen> m_pScreen;
  uint32_t m_uTime = 0;
};

// ---- Buttons, exit choices and the offer -----------------------------------

TEST_F(ScorecardTest, ButtonsFollowTheGameTypeAndWhetherANextHoleIsOffered) {
  struct Case {
    const char* pName;
    uint32_t type;
    bool bNextHole;
    Strings buttons;
    float gridX;
  } cases[] = {
      {"standard match before its last hole",
       ScorecardScreen::kGolf_Standard,
       true,
       {"NextHole=Next Hole", "LeaveCourse=Leave Course"},
       101.0f},
      {"standard match over",
       ScorecardScreen::kGolf_Standard,
       false,
       {"ReplayMatch=Replay Match", "LeaveCourse=Leave Course"},
       101.0f},
      {"career hole",
       ScorecardScreen::kGolf_Career,
       true,
       {"NextHole=Next Hole", "ReplayMatch=Retry", "LeaveCourse=Leave Course"},
       108.0f},
      {"challenge without a way on",
       ScorecardScreen::kGolf_TimeAttack,
       false,
       {"ReplayMatch=Retry", "LeaveCourse=Leave Course"},
       108.0f},
      {"campaign", ScorecardScreen::kGolf_Campaign, false, {"ReplayMatch=Retry", "LeaveCourse=Leave Course"}, 108.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    SetGame(c.type, 0, 0);
    Push(c.bNextHole);
    EXPECT_EQ(c.buttons, Buttons());
    ASSERT_NE(nullptr, m_pScreen->GetGridList());
    EXPECT_FLOAT_EQ(c.gridX, m_pScreen->GetGridList()->RelativePosition().x);
    EXPECT_EQ(1, m_Hooks.m_iLocks);
    Pop();
  }
}

TEST_F(ScorecardTest, TheFirstUpdateReportsNoTimeAndLaterOnesTheTimeBetween) {
  Push(true);
  m_pScreen->LogicUpdate(5000);
  EXPECT_EQ(0.0f, m_pScreen->GetUpdateSeconds());
  m_pScreen->LogicUpdate(5032);
  EXPECT_FLOAT_EQ(0.032f, m_pScreen->GetUpdateSeconds());
}

TEST_F(ScorecardTest, ACareerHoleOffersItsChallengeAndTheAnswersLeadOn) {
  // Challenge 2 is empty, 5 is offered on another hole, 7 on this one.
  CommonGameData& data = *m_pData;
  *data.GetRuvaChallengeInfo(5) = {0, 9, XString("Other"), 1, XString("N"), 1, 2};
  *data.GetRuvaChallengeInfo(7) = {1, 4, XString("Chip it in"), 3, XString("N"), 2, 6};
  for (const char* pAnswer : {"Decline", "Accept"}) {
    SCOPED_TRACE(pAnswer);
    data.ClearNextChallenge();
    Push(true);
    m_pScreen->OnNext();
    EXPECT_EQ(ScorecardScreen::kPage_Challenge, m_pScreen->GetPage());
    EXPECT_EQ(7, m_pScreen->GetNextChallenge());
    auto* pBox = dynamic_cast<ListBox*>(m_pScreen->GetRootWindow()->FindChild("RuvaChallenges"));
    ASSERT_NE(nullptr, pBox);
    EXPECT_TRUE(pBox->IsVisible());
    ASSERT_NE(nullptr, pBox->pMenu());
    EXPECT_EQ(3u, pBox->pMenu()->GetCursor());
    // The first move down reaches the acceptance.
    pBox->pMenu()->MoveIt(1);
    EXPECT_EQ("Accept", Str(pBox->pMenu()->GetItem(pBox->pMenu()->GetCursor())->GetIdentifier()));
    BaseWindow* pItem = pBox->pMenu()->FindChild(pAnswer);
    ASSERT_NE(nullptr, pItem);
    pItem->OnCross();
    Drain();
    const bool bAccept = std::string(pAnswer) == "Accept";
    EXPECT_EQ(bAccept ? ScorecardScreen::kExit_AcceptChallenge : ScorecardScreen::kExit_NextHole,
              m_pScreen->GetExitChoice());
    EXPECT_EQ(bAccept ? 7 : -1, data.GetNextChallenge());
    EXPECT_EQ(Strings{"id OnNextHole"}, m_Recorder.m_Runs);
    Pop();
  }
}

TEST_F(ScorecardTest, WithoutAnOfferedChallengeTheNextHoleFollowsAtOnce) {
  Push(true);
  m_pScreen->OnNext();
  EXPECT_EQ(ScorecardScreen::kPage_Tally, m_pScreen->GetPage());
  EXPECT_EQ(-1, m_pScreen->GetNextChallenge());
  EXPECT_EQ(ScorecardScreen::kExit_NextHole, m_pScreen->GetExitChoice());
  Drain();
  EXPECT_EQ(Strings{"id OnNextHole"}, m_Recorder.m_Runs);
}

TEST_F(ScorecardTest, ExitChoicesReachTheirReturnScreensThroughTheTurnLogic) {
  struct Case {
    const char* pName;
    uint32_t type;
    void (ScorecardScreen::*handler)();
    int32_t choice;
    uint32_t screen;
    const char* pQueued;
  } cases[] = {
      {"next hole", ScorecardScreen::kGolf_Career, &ScorecardScreen::OnDeclineChallenge, 1, 15, "id OnNextHole"},
      {"leave the course", ScorecardScreen::kGolf_Career, &ScorecardScreen::OnLeaveCourse, 2, 0, "id OnLeaveCourse"},
      {"accept", ScorecardScreen::kGolf_Career, &ScorecardScreen::OnAcceptChallenge, 3, 18, "id OnNextHole"},
      {"on after a challenge", ScorecardScreen::kGolf_ChipIn, &ScorecardScreen::OnNextHolePostChallenge, 4, 19,
       "id OnNextHole"},
      {"replay the match", ScorecardScreen::kGolf_Standard, &ScorecardScreen::OnReplayStandard, 5, 23, nullptr},
      {"retry the career hole", ScorecardScreen::kGolf_Career, &ScorecardScreen::OnRetry, 6, 24, nullptr},
      {"retry a challenge", ScorecardScreen::kGolf_SkillShot, &ScorecardScreen::OnRetry, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    SetGame(c.type, 0, 0);
    Push(true);
    (m_pScreen.Get()->*c.handler)();
    Drain();
    EXPECT_EQ(c.choice, m_pScreen->GetExitChoice());
    EXPECT_EQ(uint32_t(c.choice), ScorecardService::Instance().GetScorecardChoice());
    EXPECT_EQ(c.pQueued ? Strings{c.pQueued} : Strings{}, m_Recorder.m_Runs);
    uint32_t screen = 99;
    bool bFreeze = false;
    EXPECT_EQ(c.choice != 0, TurnLogic::GetChoiceReturn(uint32_t(c.choice), screen, bFreeze));
    EXPECT_EQ(c.screen, screen);
    Pop();
  }
}

TEST_F(ScorecardTest, TheServicePushesTheScorecardWithTheTurnLogicsCallbacks) {
  static int s_iNext = 0;
  static int s_iLeave = 0;
  s_iNext = s_iLeave = 0;
  ScorecardService& service = ScorecardService::Instance();
  EXPECT_FALSE(service.HasScorecardScreen());
  // Without a scorecard (and unregistered) there is no course to leave.
  EXPECT_FALSE(service.LeaveCourse());
  EXPECT_FALSE(ScorecardFallback().LeaveCourse());
  service.PushScorecardScreen(nullptr, [] { ++s_iLeave; });
  ASSERT_TRUE(service.HasScorecardScreen());
  m_pScreen = ScorecardScreen::c_pTheInstance;
  // No next hole: no button for it, and nothing to queue.
  EXPECT_EQ(nullptr, m_pScreen->GetNextHoleCallback().Get());
  // The network driver leaves the course through the service, as the
  // scorecard's button does.
  EXPECT_TRUE(service.LeaveCourse());
  Drain();
  EXPECT_EQ(1, s_iLeave);
  EXPECT_EQ(0, s_iNext);
  EXPECT_EQ(2u, service.GetScorecardChoice());
}

// ---- Career tally ------------------------------------------------------------

TEST_F(ScorecardTest, TheCareerTallyTakesTheCrateStepsOnlyOnAHoleWithCrates) {
  for (bool bCrates : {false, true}) {
    SCOPED_TRACE(bCrates ? "crates" : "no crates");
    Course().m_NumHazards[4] = bCrates ? 1 : 0;
    Course().m_Hazards[4][0].m_HazardType = RuvaCourseCatalogue::kHazardType_Pickup;
    Course().m_Hazards[4][0].m_HazardSubType = 3;
    Push(true);
    const std::vector<uint32_t> steps = StepsOf(RunCareer());
    const std::vector<uint32_t> expected =
        bCrates ? std::vector<uint32_t>{0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 27}
                : std::vector<uint32_t>{0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 20, 21, 22, 23, 24, 25, 27};
    EXPECT_EQ(expected, steps);
    EXPECT_EQ(ScorecardScreen::kCareerStep_Final, m_pScreen->GetTallyStep());
    Pop();
  }
}

TEST_F(ScorecardTest, SkippingTheCareerTallyShowsTheSummaryAtOnce) {
  Push(true);
  // Into the skill points' count-up.
  while (m_pScreen->GetTallyStep() != 22 && m_uTime < 30000) Step();
  ASSERT_EQ(22u, m_pScreen->GetTallyStep());
  EXPECT_TRUE(Visible(m_pScreen->GetSkipPrompt()));
  EXPECT_FALSE(m_pScreen->GetGridList()->IsEnabled());
  m_pScreen->GetRootWindow()->OnCross();
  Drain();
  EXPECT_EQ(ScorecardScreen::kCareerStep_Final, m_pScreen->GetTallyStep());
  EXPECT_FALSE(Visible(m_pScreen->GetSkipPrompt()));
  EXPECT_FALSE(Visible(m_pScreen->GetStatValue()));
  for (uint32_t i = 0; i < ScorecardScreen::kNumStatLines; ++i) EXPECT_TRUE(Visible(m_pScreen->GetStatLine(i))) << i;
  // Par 0 in 0 strokes is met: its tick shows; no coins were to be had.
  ASSERT_NE(nullptr, m_pScreen->GetTick(0));
  EXPECT_TRUE(m_pScreen->GetTick(0)->GetVisibility());
  EXPECT_TRUE(m_pScreen->GetGridList()->IsEnabled());
  // The skip is gone: Cross on the root window queues nothing more.
  m_pScreen->GetRootWindow()->OnCross();
  EXPECT_TRUE(Queue().IsEmpty());
  // Later updates change nothing.
  const uint32_t frames[4] = {0, 2, 3, 4};
  RunUntil(m_uTime + 3000);
  EXPECT_EQ(ScorecardScreen::kCareerStep_Final, m_pScreen->GetTallyStep());
  XSpriteSetInstance* pIcons = m_pScreen->GetTallyIcons();
  ASSERT_NE(nullptr, pIcons);
  // The hole has no crates: the crate icon keeps its blank frame.
  for (uint32_t i = 0; i < 4; ++i)
    EXPECT_EQ(i == 2 ? ScorecardScreen::kBlankIconFrame : frames[i], pIcons->EditSpriteFrames()[i]) << i;
}

TEST_F(ScorecardTest, TrophiesShowFourSecondsEachWithAPauseBetweenInIndexOrder) {
  RuvaTrophyMan* pTrophies = RuvaTrophyMan::c_pTheInstance;
  ASSERT_NE(nullptr, pTrophies);
  pTrophies->ResetRecentlyAwarded();
  pTrophies->AwardTrophy(6);
  pTrophies->AwardTrophy(4);
  ASSERT_EQ(2u, pTrophies->GetNumRecentlyAwarded());
  Push(true);
  // Each change of step with its time, and the title shown on each trophy.
  std::vector<std::pair<uint32_t, uint32_t>> shows;
  Strings titles;
  while (m_pScreen->GetTallyStep() != ScorecardScreen::kCareerStep_Final && m_uTime < 60000) {
    const uint32_t before = m_pScreen->GetTallyStep();
    Step();
    const uint32_t now = m_pScreen->GetTallyStep();
    if (now == before || (now != 25 && now != 26)) continue;
    shows.push_back({now, m_uTime});
    if (now == 26) titles.push_back(Shown(m_pScreen->GetTrophyTitle()));
  }
  pTrophies->ResetRecentlyAwarded();
  // 25 (wait), 26 showing trophy 4, 25, 26 showing trophy 6, 25, then 27.
  ASSERT_EQ(5u, shows.size());
  EXPECT_EQ((Strings{"FEText.SkillShotTrophy", "FEText.SurvivorTrophy"}), titles);
  EXPECT_EQ(4000u, shows[2].second - shows[1].second);
  EXPECT_NEAR(750, int(shows[3].second - shows[2].second), 16);
  EXPECT_EQ(4000u, shows[4].second - shows[3].second);
  EXPECT_EQ(ScorecardScreen::kCareerStep_Final, m_pScreen->GetTallyStep());
  // Trophy 0 to 3 complete a course; none was awarded, so no announcement.
  EXPECT_EQ(nullptr, m_pScreen->GetCourseCompleteText());
}

TEST_F(ScorecardTest, TheLastHoleOfTheLastCourseAnnouncesNoNextHole) {
  // After course 3's hole 17 the next would be a fifth course, which the
  // catalogue does not hold: nothing is looked up and nothing announced.
  SetGame(ScorecardScreen::kGolf_Career, 3, 17);
  Push(false);
  EXPECT_EQ(nullptr, m_pScreen->GetNextHoleBitmap());
  EXPECT_EQ(nullptr, m_pScreen->GetNextHoleText());
  RunCareer();
  EXPECT_EQ(ScorecardScreen::kCareerStep_Final, m_pScreen->GetTallyStep());
}

// The hole progress as the hole choice reads it: whether a hole is finished
// within its par, which opens the hole after it.
class ProgressLogic : public GameLogicFallback {
 public:
  bool IsUnlocked(uint32_t type, uint32_t, uint32_t) override { return type == 0 && m_bWithinPar; }
  bool IsHoleFinishedPending(uint32_t, uint32_t, bool, bool& bPending) override {
    bPending = false;
    return m_bWithinPar;
  }
  bool m_bWithinPar = false;
};

TEST_F(ScorecardTest, AHoleThatLeavesTheNextLockedSaysUnderThePanelWhatOpensIt) {
  ProgressLogic logic;
  ScopedGameInterface<IGameLogic> useLogic(g_InGame, &logic);
  struct Case {
    uint32_t hole;
    bool bWithinPar;
    const char* pNote;
  } cases[] = {
      // Over par: the next hole stays locked; the line names this hole's
      // par and the next hole, counted from 1.
      {4, false, "In 4 opens hole 6."},
      // The course's last hole leaves the next course's first locked.
      {17, false, "In 5 opens the next course."},
      // A hole finished within its par (now or before) has opened the
      // next: nothing to say.
      {4, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hole);
    SCOPED_TRACE(c.bWithinPar);
    logic.m_bWithinPar = c.bWithinPar;
    SetGame(ScorecardScreen::kGolf_Career, 1, c.hole);
    Course().m_Par[4] = 4;
    Course().m_Par[17] = 5;
    Push(c.bWithinPar);
    LimitedSizeText* pNote = m_pScreen->GetNextHoleLockedText();
    if (!c.pNote) {
      EXPECT_EQ(nullptr, pNote);
      Pop();
      continue;
    }
    ASSERT_NE(nullptr, pNote);
    EXPECT_EQ(c.pNote, Shown(pNote));
    // Hidden while the par is counted, shown from the announcements on and
    // still there in the summary beside the buttons.
    EXPECT_FALSE(Visible(pNote));
    while (m_pScreen->GetTallyStep() < 8 && m_uTime < 30000) Step();
    EXPECT_TRUE(Visible(pNote));
    RunCareer();
    EXPECT_EQ(ScorecardScreen::kCareerStep_Final, m_pScreen->GetTallyStep());
    EXPECT_TRUE(Visible(pNote));
    Pop();
  }
}

// ---- Challenge tally -----------------------------------------------------------

TEST_F(ScorecardTest, AZeroChallengeScoreEndsTheCountAtOnceAndShowsZeroCentred) {
  SetGame(ScorecardScreen::kGolf_SkillShot, 1, 4);
  Push(true);
  while (m_pScreen->GetChallengeStep() < 2 && m_uTime < 5000) Step();
  ASSERT_EQ(2u, m_pScreen->GetChallengeStep());
  // The count's first update, once its 200 ms wait is over, ends it.
  RunUntil(m_uTime + 200);
  ASSERT_EQ(3u, m_pScreen->GetChallengeStep());
  EXPECT_EQ("0", Shown(m_pScreen->GetChallengeScoreText()));
  // One character of width 15 beside the icon: the pair sits centred.
  LimitedSizeText* pText = m_pScreen->GetChallengeScoreText();
  const float w = pText->GetWidth();
  EXPECT_FLOAT_EQ(-(w + 53.0f) * 0.5f + 53.0f, pText->GetTextInstance()->GetPosition().x);
}

TEST_F(ScorecardTest, TheChallengeLinesFollowTheType) {
  struct Case {
    uint32_t type;
    const char* pCountLine;
    const char* pTimeLine;
  } cases[] = {
      {ScorecardScreen::kGolf_SkillShot, "Shots: 0", "Taken: "},
      {ScorecardScreen::kGolf_ChipIn, "Chip-ins: 0", "Survived: "},
      {ScorecardScreen::kGolf_Targets, "Chip-ins: 0", "Taken: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetGame(c.type, 1, 4);
    Push(true);
    EXPECT_EQ(c.pCountLine, Shown(m_pScreen->GetChallengeLine(2)));
    EXPECT_EQ(0u, Shown(m_pScreen->GetChallengeLine(3)).rfind(c.pTimeLine, 0)) << Shown(m_pScreen->GetChallengeLine(3));
    Pop();
  }
}

// The game logic's answers the challenge score is made of.
class ChallengeLogic : public GameLogicFallback {
 public:
  uint32_t GetTeamHolePoints() override { return m_uPoints; }
  int32_t GetCurrentTimer() override { return 0; }
  uint32_t m_uPoints = 0;
};

TEST_F(ScorecardTest, ANewBestScoreAndANewBestTimePulseOneAfterTheOther) {
  ChallengeLogic logic;
  ScopedGameInterface<IGameLogic> useLogic(g_InGame, &logic);
  struct Case {
    uint32_t points;
    bool bBestScore;
  } cases[] = {{1234, true}, {0, false}};
  uint32_t course = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    logic.m_uPoints = c.points;
    // A course of its own each time: its first result is a new best time,
    // and a new best score when above 0.
    SetGame(ScorecardScreen::kGolf_SkillShot, course++, 4);
    Course().m_ScoreThreshold[4] = 1000;
    Push(true);
    EXPECT_EQ(c.points, m_pScreen->GetChallengeScore());
    EXPECT_EQ(c.bBestScore, m_pScreen->IsNewBestScore());
    EXPECT_TRUE(m_pScreen->IsNewBestTime());
    EXPECT_EQ(c.points >= 1000, m_pScreen->IsChallengePassed());
    uint32_t begin[10] = {};
    while (m_pScreen->GetChallengeStep() < 6 && m_uTime < 30000) {
      const uint32_t before = m_pScreen->GetChallengeStep();
      Step();
      if (m_pScreen->GetChallengeStep() != before) begin[m_pScreen->GetChallengeStep()] = m_uTime;
    }
    ASSERT_EQ(6u, m_pScreen->GetChallengeStep());
    // The count-up takes 1.5 s whatever the score (none for 0).
    EXPECT_NEAR(c.points ? 200 + 1500 : 200, int(begin[3] - begin[2]), 20);
    // Line 0 pulses after the 2 s of the verdict for about 2 pi / 10 s,
    // then, after half a second, line 1 for as long.
    EXPECT_NEAR(c.bBestScore ? 2000 + 630 : 0, int(begin[5] - begin[4]), 20);
    EXPECT_NEAR(500 + 630, int(begin[6] - begin[5]), 20);
    EXPECT_EQ(c.bBestScore, Shown(m_pScreen->GetChallengeLine(0)).rfind("Best: 1", 0) == 0)
        << Shown(m_pScreen->GetChallengeLine(0));
    EXPECT_EQ(0u, Shown(m_pScreen->GetChallengeLine(1)).rfind("Time: ", 0));
    // The verdict: ticked when the target was reached.
    ASSERT_NE(nullptr, m_pScreen->GetChallengeTick());
    EXPECT_EQ(c.points >= 1000, m_pScreen->GetChallengeTick()->GetVisibility());
    Pop();
  }
}

// ---- Standings -------------------------------------------------------------------

class StandingsTest : public ScorecardTest {
 protected:
  // Three players on the match card over holes 0 to 2 of course 1 (pars 3,
  // 4 and 5), written up to the current hole; a stroke count of 0 is no
  // count.
  void SetUpMatch(uint32_t current, bool bGolfers) {
    SetGame(ScorecardScreen::kGolf_Standard, 1, current);
    Game().m_nFirstHole = 0;
    Game().m_nLastHole = 2;
    Course().m_Par[0] = 3;
    Course().m_Par[1] = 4;
    Course().m_Par[2] = 5;
    ScoreCardMan& cards = *ScoreCardMan::c_pTheInstance;
    cards.CreateCustomGameScoreCard(3);
    const char* names[3] = {"Ann", "Bob", "Cid"};
    const uint32_t strokes[3][2] = {{4, 4}, {3, 6}, {0, 5}};
    for (uint32_t p = 0; p < 3; ++p) {
      cards.SetPlayerName(ScoreCardMan::kScoreCard_CurrentGame, p, XString(names[p]));
      for (uint32_t h = 0; h <= current; ++h)
        cards.SetStrokes(ScoreCardMan::kScoreCard_CurrentGame, p, h, strokes[p][h]);
    }
    m_uRosterStart = UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current);
    // Cid and Ann are golfers of the roster, in that order; Bob is not.
    if (bGolfers)
      for (const char* pName : {"Cid", "Ann"}) {
        ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
        ZymPtr<StringName> pTitle = ZymCreate<StringName>();
        pTitle->SetName(XString(pName));
        pTeam->SetTitle(pTitle.Get());
        pTeam->SetGolfer(true);
        pTeam->SetIdent(900 + uint32_t(pName[0]));
        ASSERT_NE(nullptr, UserProfileMan::InsertTeam(pTeam.Get())) << pName;
      }
  }
  // The portrait cells of the players' grid: a golfer's with its roster
  // position and pose, a blank one by its name.
  Strings Cells() const {
    Strings out;
    GridList* pGrid = m_pScreen->GetPlayersGrid();
    for (uint32_t i = 0; pGrid && i < pGrid->GetItemCount(); ++i) {
      auto* pCell = dynamic_cast<PlayerGridItem*>(pGrid->GetItem(i));
      std::string cell = Str(pGrid->GetItem(i)->GetIdentifier());
      if (!pCell) cell += " ?";
      if (pCell && cell == "Golfer")
        cell += " " + std::to_string(pCell->GetTeamIndex()) + " " + std::to_string(pCell->GetMood());
      out.push_back(cell);
    }
    return out;
  }
  Strings Column(bool bTotal) const {
    Strings out;
    for (uint32_t r = 0; r < ScorecardScreen::kMaxStandings; ++r)
      out.push_back(Shown(m_pScreen->GetHoleTotalText(r, bTotal)));
    return out;
  }
  uint32_t m_uRosterStart = 0;
};

TEST_F(StandingsTest, RowsSortByTotalKeepingCardOrderAndTiedLeadersBothPulse) {
  SetUpMatch(1, true);
  Push(true);
  EXPECT_EQ(3u, m_pScreen->GetPlayerCount());
  // Ann +1 (0 on the hole), Cid +1 (hole 0 uncounted, +1 on the hole), Bob
  // +2 (+2 on the hole).
  EXPECT_EQ((Strings{"0", "+1", "+2", "<none>"}), Column(false));
  EXPECT_EQ((Strings{"+1", "+1", "+2", "<none>"}), Column(true));
  EXPECT_TRUE(m_pScreen->IsLeader(0));
  EXPECT_TRUE(m_pScreen->IsLeader(1));
  EXPECT_FALSE(m_pScreen->IsLeader(2));
  EXPECT_FALSE(m_pScreen->IsLeader(3));
  // Portraits: Ann and Cid by roster position, posed as leaders of a match
  // that goes on; Bob is no golfer and gets a blank one; the empty row too.
  EXPECT_EQ(m_uRosterStart + 1, m_pScreen->GetPortraitGolfer(0));
  EXPECT_EQ(m_uRosterStart, m_pScreen->GetPortraitGolfer(1));
  EXPECT_EQ(99u, m_pScreen->GetPortraitGolfer(2));
  EXPECT_EQ(99u, m_pScreen->GetPortraitGolfer(3));
  EXPECT_EQ((std::vector<uint32_t>{1, 1, 3}),
            (std::vector<uint32_t>{m_pScreen->GetPortraitStatus(0), m_pScreen->GetPortraitStatus(1),
                                   m_pScreen->GetPortraitStatus(2)}));
  const std::string ann = std::to_string(m_uRosterStart + 1);
  const std::string cid = std::to_string(m_uRosterStart);
  EXPECT_EQ((Strings{"Golfer " + ann + " 1", "Golfer " + cid + " 1", "BlankGolfer", "BlankGolfer"}), Cells());
  // Every cell is a large one: its golfer's name stands beside the
  // portrait, in the Golfers column and the team's colour.
  GridList* pGrid = m_pScreen->GetPlayersGrid();
  ASSERT_NE(nullptr, pGrid);
  for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i) {
    auto* pCell = dynamic_cast<PlayerGridItem*>(pGrid->GetItem(i));
    EXPECT_TRUE(pCell && pCell->IsLarge()) << i;
  }
  EXPECT_EQ("After 2 of 3", Shown(m_pScreen->GetHolesLine()));
  // The pulse: leaders' texts follow the step clock, the others keep size 15.
  m_uTime = 110 * 2;
  Step();
  const float expected = 15.0f + 1.5f * std::cos(float(m_uTime) / 110.0f);
  for (uint32_t r = 0; r < 3; ++r)
    for (bool bTotal : {false, true})
      EXPECT_FLOAT_EQ(r < 2 ? expected : 15.0f, m_pScreen->GetHoleTotalText(r, bTotal)->GetScale()) << r << bTotal;
}

TEST_F(StandingsTest, ARowWithoutAGolferOfItsNameShowsTheProfilesTeamOfThatName) {
  // A local match plays the profile's battle and computer teams too: Bob is
  // a computer team, and a battle team shares Cid's name ahead of the golfer
  // Cid in the roster.
  const uint32_t start = UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current);
  for (const char* pName : {"Cid", "Bob"}) {
    ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
    ZymPtr<StringName> pTitle = ZymCreate<StringName>();
    pTitle->SetName(XString(pName));
    pTeam->SetTitle(pTitle.Get());
    pTeam->SetControl(1);
    pTeam->SetIdent(800 + uint32_t(pName[0]));
    ASSERT_NE(nullptr, UserProfileMan::InsertTeam(pTeam.Get())) << pName;
  }
  SetUpMatch(1, true);
  Push(true);
  // Ann and Cid are found as golfers, Cid past the battle team of its name;
  // Bob's row shows Bob's own cell, named, posed as the rest; the empty row
  // stays blank.
  EXPECT_EQ((std::vector<uint32_t>{m_uRosterStart + 1, m_uRosterStart, start + 1, 99}),
            (std::vector<uint32_t>{m_pScreen->GetPortraitGolfer(0), m_pScreen->GetPortraitGolfer(1),
                                   m_pScreen->GetPortraitGolfer(2), m_pScreen->GetPortraitGolfer(3)}));
  EXPECT_EQ(
      (Strings{"Golfer " + std::to_string(m_uRosterStart + 1) + " 1", "Golfer " + std::to_string(m_uRosterStart) + " 1",
               "Golfer " + std::to_string(start + 1) + " 3", "BlankGolfer"}),
      Cells());
  Strings names;
  GridList* pGrid = m_pScreen->GetPlayersGrid();
  for (uint32_t i = 0; pGrid && i < pGrid->GetItemCount(); ++i)
    if (auto* pCell = dynamic_cast<PlayerGridItem*>(pGrid->GetItem(i))) names.push_back(Str(pCell->GetName()));
  EXPECT_EQ((Strings{"Ann", "Cid", "Bob", " "}), names);
}

TEST_F(StandingsTest, AfterTheFirstHoleAndAtTheEndOfTheMatch) {
  SetUpMatch(0, false);
  Push(false);
  EXPECT_EQ("Hole 1 of 3", Shown(m_pScreen->GetHolesLine()));
  // After hole 0 Bob (par) and Cid (no count) share the lead ahead of Ann
  // (+1); the match is over: the leaders are posed as winners, Ann as the
  // rest; nobody is in the roster.
  EXPECT_EQ((Strings{"0", "0", "+1", "<none>"}), Column(false));
  EXPECT_EQ((Strings{"0", "0", "+1", "<none>"}), Column(true));
  EXPECT_EQ(2u, m_pScreen->GetPortraitStatus(0));
  EXPECT_EQ(2u, m_pScreen->GetPortraitStatus(1));
  EXPECT_EQ(3u, m_pScreen->GetPortraitStatus(2));
  for (uint32_t r = 0; r < ScorecardScreen::kMaxStandings; ++r) EXPECT_EQ(99u, m_pScreen->GetPortraitGolfer(r));
  EXPECT_EQ(Strings(4, "BlankGolfer"), Cells());
  // No tally to wait for: the buttons take input at once.
  EXPECT_TRUE(m_pScreen->GetGridList()->IsEnabled());
}

}  // namespace
