// The front-end manager: when pushes and pops build their screens (at once,
// or with the pan of the next update), when popped descriptors are freed,
// when queued callbacks run, the stack's limits, a forced transition during
// a pan, the rebuild after a game, the camera shake, the input block,
// which windows may take the mouse and the pointer's frames.
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontendManWorld.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XS/XCamera.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "Xrm/XSpriteSetInstance.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "engine/XBase/LogTestSupport.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/CallbackQueue.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"
#include "game/base/ScopedGameInterface.h"
#include "input/RawInputTranslator.h"
#include "profile/UserProfileWiz.h"

namespace fetest {
namespace {

using Log = std::vector<std::string>;

class FrontendManTest : public FrontendManWorld {};

// Where the build happens depends on the stack: going from none to one descriptor, or back to one,
// only requests a transition that a later update turns into a pan, while a push onto a filled
// stack builds during the call. The growing log is compared whole, so the order of builds and
// frees is pinned as well as their number.
TEST_F(FrontendManTest, OutsideAGameTheFirstScreenComesWithAPanAndLaterOnesAtOnce) {
  Push("A");
  EXPECT_EQ(Log{}, g_Log) << "the first screen is not built during its push";
  EXPECT_EQ(FrontendMan::kTransition_Requested, m_pManager->GetTransitionState());
  Step();
  EXPECT_EQ(Log{"build A"}, g_Log);
  EXPECT_EQ("A", Current());
  EXPECT_EQ(FrontendMan::kTransition_Running, m_pManager->GetTransitionState());
  EXPECT_TRUE(m_pManager->IsPanActive());
  Step();
  EXPECT_FALSE(m_pManager->IsChanging()) << "the pan ends on the update after it started";

  Push("B");
  EXPECT_EQ((Log{"build A", "build B"}), g_Log);
  EXPECT_EQ("B", Current());
  EXPECT_EQ(1u, LiveScreens()) << "the screen of A is killed";
  EXPECT_FALSE(m_pManager->IsChanging());

  // Back to one descriptor: the root screen is rebuilt by the next update's
  // pan; the popped descriptor is freed when that pan ends.
  m_pManager->ScreenStackPop();
  // The pop has only requested the transition, so the popped descriptor's screen stays current
  // until the next update.
  EXPECT_EQ("B", Current());
  Step();
  EXPECT_EQ((Log{"build A", "build B", "build A"}), g_Log);
  EXPECT_EQ(2u, LiveScreens()) << "the screen left keeps living during the pan";
  Step();
  EXPECT_EQ((Log{"build A", "build B", "build A", "~B"}), g_Log);
  EXPECT_EQ(1u, LiveScreens());

  // Popping the last keeps its screen until the next push's pan.
  m_pManager->ScreenStackPop();
  // An empty stack gives the pan nothing to go to, so the request stays pending however many
  // updates pass.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ("A", Current());
  EXPECT_EQ(1u, LiveScreens());
  EXPECT_EQ(FrontendMan::kTransition_Requested, m_pManager->GetTransitionState());
  EXPECT_EQ((Log{"build A", "build B", "build A", "~B"}), g_Log);
  Push("C");
  Step();
  EXPECT_EQ("C", Current());
  Step();
  // A was popped before C was pushed, yet it is freed only here, when the pan that replaced its
  // screen ends.
  EXPECT_EQ((Log{"build A", "build B", "build A", "~B", "build C", "~A"}), g_Log);
  EXPECT_EQ(1u, LiveScreens());
  EXPECT_FALSE(m_pManager->IsChanging());
}

// In a game no transition is left for an update, so the test never calls Step.
TEST_F(FrontendManTest, InAGameEveryPushAndPopBuildsDuringTheCall) {
  m_pManager->InGame();
  Push("A");
  Push("B");
  EXPECT_EQ((Log{"build A", "build B"}), g_Log);
  m_pManager->ScreenStackPop();
  // The popped descriptor is freed before the one below builds its screen again, the reverse of
  // the order a pan gives outside a game.
  EXPECT_EQ((Log{"build A", "build B", "~B", "build A"}), g_Log);
  EXPECT_EQ("A", Current());
  m_pManager->ScreenStackPop();
  // Popping the last one builds nothing, and here its screen goes too, whereas outside a game it
  // would stay until the next push.
  EXPECT_EQ((Log{"build A", "build B", "~B", "build A", "~A"}), g_Log);
  EXPECT_EQ("", Current());
  EXPECT_EQ(0u, LiveScreens());
  EXPECT_FALSE(m_pManager->IsChanging());
}

TEST_F(FrontendManTest, ClearingBuildsTheIntermediateScreensInTurn) {
  Push("A");
  // The first update builds A and starts the pan, the second ends it, so the pushes of B and C
  // start from a settled screen.
  Step();
  Step();
  Push("B");
  Push("C");
  g_Log.clear();
  m_pManager->ScreenStackClear();
  // C to B forces B's screen; B to A and A to none wait for a pan that an
  // empty stack never starts.
  EXPECT_EQ((Log{"~C", "build B"}), g_Log);
  EXPECT_EQ(0, m_pManager->GetStackSize());
  // The two waiting are B and A; C was already freed when the forced transition to B finished.
  EXPECT_EQ(2, m_pManager->GetDeletionCount());
  Step();
  // An update changes nothing here: the stack is empty but B's screen, the last one built, is
  // still the current one.
  EXPECT_EQ("B", Current());
}

TEST_F(FrontendManTest, CallbacksWaitForTheTransitionAndATransitionDropsThem) {
  Push("A");
  Step();
  ASSERT_TRUE(m_pManager->IsPanActive());
  Note("during pan")->queueUp("Button", 0);
  Step();
  EXPECT_EQ(std::vector<std::string>{}, m_Ran) << "nothing runs in the update that ends the pan";
  Step();
  EXPECT_EQ(std::vector<std::string>{"during pan"}, m_Ran);

  // Queued before a forced transition: dropped.
  Note("before push")->queueUp("Button", 0);
  // With A already on the stack this push forces its transition during the call, so the queue is
  // emptied before the next update could run it.
  Push("B");
  Step();
  // Queued before a pan: the pan's start drops it.
  m_pManager->ScreenStackPop();
  Note("before pan")->queueUp("Button", 0);
  // The three updates start the pan, end it and then give the queue a normal turn, so a callback
  // that had survived the pan's start would show up in m_Ran.
  Step();
  Step();
  Step();
  EXPECT_EQ(std::vector<std::string>{"during pan"}, m_Ran);
  EXPECT_TRUE(m_pManager->GetCallbackQueue().IsEmpty());
}

TEST_F(FrontendManTest, AForcedTransitionDuringAPanEndsThePan) {
  Push("A");
  Step();
  ASSERT_TRUE(m_pManager->IsPanActive());
  // A second descriptor forces the transition even though the pan to A is still running.
  Push("B");
  EXPECT_FALSE(m_pManager->IsPanActive());
  EXPECT_FALSE(m_pManager->IsChanging());
  EXPECT_EQ("B", Current());
  EXPECT_EQ(1u, LiveScreens()) << "the screen the pan was leaving is gone too";
  // Input and callbacks flow again.
  Note("after")->queueUp("Button", 0);
  // One update is enough: had the pan still been active, this one would only have ended it and the
  // callback would have waited for another.
  Step();
  EXPECT_EQ(std::vector<std::string>{"after"}, m_Ran);
}

// The request is kept rather than dropped while the service is busy, so the screen is built by the
// first update after the busy state is over.
TEST_F(FrontendManTest, ARequestedTransitionWaitsWhileTheProfileServiceIsBusy) {
  {
    ZymPtr<UserProfileWiz> pWizard(ZymCreate<UserProfileWiz>());
    UserProfileWiz::Load();
    ASSERT_TRUE(UserProfileWiz::IsBusy());
    Push("A");
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(Log{}, g_Log);
    EXPECT_EQ(FrontendMan::kTransition_Requested, m_pManager->GetTransitionState());
  }
  // The wizard is released by the end of the block above before the class state is reset, and no
  // second push is needed for the build that follows.
  UserProfileWiz::ResetClassState();
  Step();
  EXPECT_EQ(Log{"build A"}, g_Log);
}

TEST_F(FrontendManTest, ATwentyFirstScreenIsRefusedWithALogLine) {
  m_pManager->InGame();
  // The names run from S0 to S19, so S19 must still be on top after the refusal.
  for (int i = 0; i < FrontendMan::kMaxScreens; ++i) Push(("S" + std::to_string(i)).c_str());
  g_Log.clear();
  {
    StdoutCapture log;
    Push("Extra");
    EXPECT_NE(std::string::npos, log.Take().find("Screen stack full (20 screens): Extra is not pushed"));
  }
  // A refused push still takes the descriptor: the manager frees it, so the caller must not delete
  // it or use it afterwards.
  EXPECT_EQ(Log{"~Extra"}, g_Log);
  EXPECT_EQ(FrontendMan::kMaxScreens, m_pManager->GetStackSize());
  EXPECT_EQ("S19", Current());
}

TEST_F(FrontendManTest, PoppedDescriptorsPastTheDeletionListsTwentyAreFreedAtOnce) {
  // Outside a game, pushes and pops of one descriptor wait for a pan; the
  // popped ones pile up until the list is full.
  for (int i = 0; i < FrontendMan::kMaxScreens; ++i) {
    // Each round goes from no descriptors to one and back without an update, so nothing is built
    // and the popped descriptor moves to the deletion list.
    Push(("P" + std::to_string(i)).c_str());
    m_pManager->ScreenStackPop();
  }
  EXPECT_EQ(FrontendMan::kMaxScreens, m_pManager->GetDeletionCount());
  // All twenty still fit, so none has been freed yet; the next pop is the first without room.
  EXPECT_EQ(Log{}, g_Log);
  Push("Last");
  StdoutCapture log;
  m_pManager->ScreenStackPop();
  EXPECT_NE(std::string::npos, log.Take().find("Screen deletion list full: Last is freed at once"));
  EXPECT_EQ(Log{"~Last"}, g_Log);
}

TEST_F(FrontendManTest, TheManagerNamesEachScreenItBuilds) {
  StdoutCapture log;
  m_pManager->InGame();
  Push("OptionsScreen");
  EXPECT_NE(std::string::npos, log.Take().find("Front end builds screen OptionsScreen"));
}

// Each case sets a return value and compares the pushes recorded by the hooks, then checks what is
// left in the game data. The foyer comes first in all of them, so backing out of the later screens
// ends there.
TEST_F(FrontendManTest, ReturningFromAGamePushesTheReturnScreensInOrder) {
  struct Case {
    uint32_t m_uValue;
    bool m_bTeamsKept;
    std::vector<std::string> m_Pushed;
  };
  const std::string foyer = "RuvaFoyerScreen";
  const Case cases[] = {
      {0, false, {foyer}},
      {1, true, {foyer, "RuvaMultiplayerScreen", "GameSetUp"}},
      {2, false, {foyer}},
      {14, false, {foyer}},
      {15, true, {foyer, "NextHoleScreen(-1, false)"}},
      {16, false, {foyer, "RuvaSinglePlayerScreen", "CampaignScreen"}},
      {17, false, {foyer, "RuvaSinglePlayerScreen", "TournamentScreen"}},
      {18, true, {foyer, "NextHoleScreen(7, false)"}},
      {19, false, {foyer, "NextHoleScreen(-1, true)"}},
      {20, false, {foyer, "RuvaSinglePlayerScreen", "CareerScreen", "SelectHoleScreen"}},
      {21, false, {foyer, "RuvaSinglePlayerScreen", "RuvaChallengeTypeScreen", "RuvaChallengeHoleScreen"}},
      {22, true, {foyer, "MultiHotSeatScreen", "MultiGameTypeScreen"}},
      {23, true, {foyer, "RestartStandardMatch", "NextHoleScreen(-1, false)"}},
      {24, true, {foyer, "ReplayCareerHole", "NextHoleScreen(-1, false)"}},
      {25, false, {foyer}},
  };
  CommonGameData data;
  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  for (const Case& c : cases) {
    // Each case starts with exactly one team slot, so a count of 1 afterwards means the teams were
    // kept and 0 means they were cleared.
    data.ClearGameTeams();
    ASSERT_TRUE(data.AppendGameSlot(pTeam.Get(), 0, XString("Team")));
    data.SetReturnScreen(c.m_uValue);
    data.SetNextChallenge(7);
    m_Hooks.m_Calls.clear();
    m_pManager->ReturnFromGame();
    EXPECT_EQ(c.m_Pushed, m_Hooks.m_Calls) << c.m_uValue;
    EXPECT_EQ(c.m_bTeamsKept ? 1u : 0u, CommonGameData::GetGameSlotCount()) << c.m_uValue;
    // The return value is used up by the call, so a later return does not push the same screens
    // again.
    EXPECT_EQ(0u, data.GetReturnScreen()) << c.m_uValue;
    // Only value 18 consumes the pending challenge: it passes 7 to NextHoleScreen and leaves -1
    // behind, while the others leave the 7 alone.
    EXPECT_EQ(c.m_uValue == 18 ? -1 : 7, data.GetNextChallenge()) << c.m_uValue;
  }
}

// The game's flow in its front-end state, served to the areas below as the
// program serves it.
struct FrontEndFlow {
  FrontEndFlow() { m_pFlow->m_nState = GameFlow::kState_Frontend; }
  ZymPtr<GameFlow> m_pFlow = ZymCreate<GameFlow>();
  // Declared after m_pFlow so that it is destroyed first: the service is withdrawn while the flow
  // object still exists.
  ScopedGameInterface<IGameFlow> m_Use{g_Flow, &GameFlowService::Instance()};
};

// Five updates per unit means 0.2 is taken off each time. 6 and 7 add up to 13, are capped at 10
// and last 50 updates; 2.5 needs 12.5, which rounds up to 13.
TEST_F(FrontendManTest, AShakeLastsFiveUpdatesPerUnitUpToTheCapOfTen) {
  FrontEndFlow flow;
  const struct {
    std::vector<float> m_Applied;
    int m_nUpdates;
  } cases[] = {
      {{10.0f}, 50},
      {{6.0f, 7.0f}, 50},
      {{1.0f}, 5},
      {{2.5f}, 13},
  };
  for (const auto& c : cases) {
    for (float amount : c.m_Applied) m_pManager->ApplyCameraShake(amount);
    int updates = 0;
    // Amounts add up, so each case must run down to zero before the next one starts; the bound of
    // 1000 keeps a shake that never ends from hanging the test.
    while (m_pManager->GetShakeAmount() > 0.0f && updates < 1000) {
      Step();
      ++updates;
    }
    EXPECT_EQ(c.m_nUpdates, updates) << c.m_Applied.size() << " amounts from " << c.m_Applied[0];
  }
  // Outside the front-end state (here without a game flow) the shake stands
  // still.
  flow.m_pFlow = nullptr;
  m_pManager->ApplyCameraShake(3.0f);
  Step();
  EXPECT_EQ(3.0f, m_pManager->GetShakeAmount());
}

TEST_F(FrontendManTest, TheBackgroundCameraBacksAwayToItsRestAndShakesAroundIt) {
  FrontEndFlow flow;
  ZymPtr<XCamera> pCamera(ZymCreate<XCamera>());
  m_pManager->InitCamera(pCamera.Get());
  EXPECT_EQ(59.0f, pCamera->GetPosition().z);
  EXPECT_EQ(58.0f, pCamera->GetLookAt().z);
  // One unit per update toward the rest position, whose height is raised
  // to the stage's lowest, looking at the stage's centre.
  XVector3 last = pCamera->GetPosition();
  for (int i = 0; i < 10; ++i) {
    Step();
    const XVector3 p = pCamera->GetPosition();
    // The step is measured in height and depth only, since these two already account for the whole
    // unit.
    const float dy = p.y - last.y, dz = p.z - last.z;
    EXPECT_NEAR(1.0f, std::sqrt(dy * dy + dz * dz), 1e-4f) << i;
    EXPECT_GT(dz, 0.0f) << i;
    // The look-at point keeps 214 ahead of the camera in z, so it reaches 0, the stage's centre,
    // just when the camera reaches its rest at 214.
    EXPECT_NEAR(p.z - 214.0f, pCamera->GetLookAt().z, 1e-4f) << i;
    last = p;
  }
  EXPECT_EQ(27.0f, m_pManager->GetCameraRestPosition().y);
  // The way in z is 214 - 59 = 155 units, so 410 updates in all leave plenty to spare and the
  // camera must then stop exactly at rest.
  for (int i = 0; i < 400; ++i) Step();
  const XVector3 rest = pCamera->GetPosition();
  EXPECT_EQ(0.0f, rest.x);
  EXPECT_EQ(27.0f, rest.y) << "at rest";
  EXPECT_EQ(214.0f, rest.z);
  // A shake moves it off the rest by at most half the amount each way.
  m_pManager->ApplyCameraShake(10.0f);
  Step();
  const XVector3 q = pCamera->GetPosition();
  // One of the two offsets may happen to be zero, so it is enough that either differs.
  EXPECT_TRUE(q.x != 0.0f || q.y != 27.0f) << "shaken";
  EXPECT_LE(std::fabs(q.x), 5.0f);
  EXPECT_LE(std::fabs(q.y - 27.0f), 5.0f);
  EXPECT_EQ(214.0f, q.z);
}

// Bit 0 of the mask counts in g_iBlock[0] and bit 1 in g_iBlock[1]. The rows share these counters
// and must run in order: mask 3 raises 1 and 1 to 2 and 2. The return value is the step, not the
// count, and comes back even for an empty mask.
TEST_F(FrontendManTest, BlockingCountsPerMaskBit) {
  const struct {
    bool m_bOn;
    uint32_t m_uMask;
    int32_t m_nStep;
    int32_t m_Block0;
    int32_t m_Block1;
  } steps[] = {
      {true, 1, 1, 1, 0}, {true, 2, 1, 1, 1}, {true, 3, 1, 2, 2}, {false, 1, -1, 1, 2}, {false, 0, -1, 1, 2},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(s.m_nStep, FrontendMan::BlockInput(s.m_bOn, s.m_uMask));
    EXPECT_EQ(s.m_Block0, FrontendMan::g_iBlock[0]);
    EXPECT_EQ(s.m_Block1, FrontendMan::g_iBlock[1]);
  }
}

TEST_F(FrontendManTest, OnlyTheCurrentScreensWindowsTakeTheMouse) {
  BaseWindow* pLoose = MakeTop("Loose");
  EXPECT_TRUE(m_pManager->CanAcceptInput(pLoose)) << "a window of no screen, with no screen current";
  m_pManager->InGame();
  Push("A");
  BaseScreen* pScreen = m_pManager->GetActiveScreen();
  ASSERT_NE(pScreen, nullptr);
  // The item sits two levels below the root, so the rule has to find its screen through the
  // parents.
  BaseWindow* pItem = AddTo(AddTo(pScreen->GetRootWindow(), "Menu"), "Item");
  EXPECT_TRUE(m_pManager->CanAcceptInput(pItem));
  EXPECT_FALSE(m_pManager->CanAcceptInput(pLoose));
  m_Hooks.m_bAlert = true;
  EXPECT_FALSE(m_pManager->CanAcceptInput(pItem)) << "not while an alert shows";
  m_Hooks.m_bAlert = false;
  // The loose window stands in as the keyboard: it belongs to no screen and was refused above, but
  // is accepted while it is the open keyboard.
  m_Hooks.m_pKeyboard = pLoose;
  EXPECT_FALSE(m_pManager->CanAcceptInput(pItem)) << "only the keyboard while it is open";
  EXPECT_TRUE(m_pManager->CanAcceptInput(pLoose));
}

TEST_F(FrontendManTest, ThePointerRestsForFifteenSecondsAndWakesOverFiveMovingUpdates) {
  ZymPtr<RawInputTranslator> pTranslator(ZymCreate<RawInputTranslator>());
  pTranslator->CheckForPrimaryMouseChange();
  // The count and the old position are class state that outlives a manager, so the test sets its
  // own start and clears the count again at the end.
  FrontendMan::c_uMouseStationaryCount = 0;
  FrontendMan::c_vOldMousePosition = XVector3{0.0f, 0.0f, 0.0f};
  GamePad& pad = m_pManager->GetFrontEndPad();
  pad.m_nMouseX = 40;
  pad.m_nMouseY = 30;
  Step();
  EXPECT_EQ(0u, FrontendMan::c_uMouseStationaryCount) << "a move";
  Step();
  // The count is in milliseconds and grows by the 16 that Step adds, so 1000 more updates would
  // give 16016 without the cap.
  EXPECT_EQ(16u, FrontendMan::c_uMouseStationaryCount);
  for (int i = 0; i < 1000; ++i) Step();
  EXPECT_EQ(15000u, FrontendMan::c_uMouseStationaryCount) << "capped";
  EXPECT_EQ(0.0f, FrontendMan::GetPointerFade(FrontendMan::c_uMouseStationaryCount));
  std::vector<float> fades;
  for (int i = 0; i < 6; ++i) {
    pad.m_nMouseX = int16_t(pad.m_nMouseX + 1);
    Step();
    fades.push_back(FrontendMan::GetPointerFade(FrontendMan::c_uMouseStationaryCount));
  }
  EXPECT_EQ((std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f}), fades);
  // Each moving update takes 1000 off: 15000 falls to 14000 with fade 0.2, reaches 10000 with fade
  // 1 on the fifth, and the sixth gives 9000.
  EXPECT_EQ(9000u, FrontendMan::c_uMouseStationaryCount);
  FrontendMan::c_uMouseStationaryCount = 0;
}

TEST_F(FrontendManTest, ThePointerFadesBetweenTenAndFifteenSecondsOfRest) {
  const struct {
    uint32_t m_uCount;
    float m_fFade;
  } cases[] = {{0, 1.0f}, {10000, 1.0f}, {12500, 0.5f}, {14000, 0.2f}, {15000, 0.0f}};
  // Past 10000 the fade is what is left to 15000 divided by 5000, so 14000 gives 1000 / 5000 =
  // 0.2.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.m_fFade, FrontendMan::GetPointerFade(c.m_uCount)) << c.m_uCount;
}

TEST_F(FrontendManTest, TheGolfCamerasDragShowsTheGrippingHand) {
  WindowsService& service = WindowsService::Instance();
  // Without the pointer's sprite set the frame goes nowhere.
  ASSERT_EQ(m_pManager->GetPointerSprite(), nullptr);
  service.SetPointerFrame(FrontendMan::kPointerFrameGrip);
  // With it the first sprite takes the frame; a frame the set lacks is
  // refused and the sprite keeps its frame.
  ZymPtr<XSpriteSetDescriptor> pSheet = vistest::SpriteSheet("pointerHand", FrontendMan::kPointerLayer);
  LoadBundle("bundles:/Pointer.bdl", {{"pointerHand", pSheet.Get()}});
  // SetUp already initialized the manager without the bundle, so it is initialized again to pick
  // up the sprite set.
  m_pManager->Initialize();
  XSpriteSetInstance* pSet = m_pManager->GetPointerSprite();
  ASSERT_NE(pSet, nullptr);
  ASSERT_NE(pSet->EditSpriteFrames(), nullptr);
  EXPECT_EQ(pSet->EditSpriteFrames()[0], FrontendMan::kPointerFramePoint);
  service.SetPointerFrame(FrontendMan::kPointerFrameGrip);
  EXPECT_EQ(pSet->EditSpriteFrames()[0], FrontendMan::kPointerFrameGrip);
  // The number of frames is one past the last valid index, the smallest value that has to be
  // refused.
  vistest::Logged([&] { service.SetPointerFrame(FrontendMan::kNumPointerFrames); });
  EXPECT_EQ(pSet->EditSpriteFrames()[0], FrontendMan::kPointerFrameGrip);
  service.SetPointerFrame(FrontendMan::kPointerFramePoint);
  EXPECT_EQ(pSet->EditSpriteFrames()[0], FrontendMan::kPointerFramePoint);
}

TEST_F(FrontendManTest, TheServicesAnswerForTheManagerAndWalkTheWindowTree) {
  FrontEndService& service = FrontEndService::Instance();
  WindowsService& windows = WindowsService::Instance();
  EXPECT_TRUE(service.HasFrontendMan());
  // The manager itself, as the task the theme's ambience sounds hang under.
  EXPECT_EQ(service.GetFrontendManTask(), static_cast<TaskObject*>(m_pManager.Get()));
  m_pManager->InGame();
  Push("A");
  Push("B");
  Push("C");
  // One call takes off both C and B.
  service.ScreenStackPop(2);
  EXPECT_EQ("A", Current());
  EXPECT_TRUE(service.HasActiveScreen());
  BaseWindow* pRoot = windows.GetActiveScreenRoot();
  ASSERT_NE(pRoot, nullptr);
  BaseWindow* pFirst = AddTo(pRoot, "First");
  BaseWindow* pSecond = AddTo(pRoot, "Second");
  AddTo(pFirst, "Inner");
  std::vector<std::string> walk;
  for (BaseWindow* w = windows.GetFirstChild(pRoot); w; w = windows.GetNextSibling(w))
    walk.push_back(w->GetIdentifier().c_str());
  // Inner is missing because the walk visits siblings only and does not go down into First.
  EXPECT_EQ((std::vector<std::string>{"First", "Second"}), walk);
  EXPECT_EQ(pRoot, windows.GetParent(pSecond));
  service.HideActiveScreenWindow();
  EXPECT_FALSE(pSecond->IsVisible());
  service.ClearScreenStack();
  // In a game the clear finishes during the call, so no update is needed before the screen is
  // gone.
  EXPECT_FALSE(service.HasActiveScreen());
  EXPECT_EQ(0, m_pManager->GetStackSize());
}

}  // namespace
}  // namespace fetest
