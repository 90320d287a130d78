// The front end's backdrops: the golf menus' backdrop depth by screen
// shape, its six queued transitions (a queued clip drops those behind it, a
// seventh is dropped, the playing clip empties the queue), focus clips that
// wait for an empty queue and give way at once to a transition, the hidden
// logo; and the splash logo's "In" then "Idle" with the dark overlay
// removed when it hides.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Xrm/XMeshInstance.h"
#include "backdrop/BlurMan.h"
#include "backdrop/FrontendBackground.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "game/backdrop/BackdropTestSupport.h"
#include "shell/api/ApplicationFallback.h"
#include "visuals/BaseMesh.h"

using namespace backdroptest;

namespace {

TEST(RuvaBackdropDepth, WiderScreensPlaceTheBackdropDeeper) {
  struct Case {
    float aspect;
    float z;
  } cases[] = {{1.25f, -81.0f}, {4.0f / 3.0f, -92.0f}, {1.3f, -92.0f},          {1.3833333f, -166.0f},
               {1.6f, -166.0f}, {1.65f, -182.0f},      {16.0f / 9.0f, -182.0f}, {1.2999f, -81.0f}};
  for (const Case& c : cases) EXPECT_EQ(c.z, RuvaBackgroundMan::BackdropDepth(c.aspect)) << c.aspect;
}

class RuvaBackgroundManTest : public BackdropFixture {
 protected:
  void SetUp() override {
    BackdropFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadMesh("Logo", {{"In", 1.0f}, {"Idle", 4.0f}}, 18);
    LoadMesh("Lobby", {{"A", 0.05f},
                       {"B", 0.05f},
                       {"C", 0.05f},
                       {"D", 0.05f},
                       {"E", 0.05f},
                       {"F", 0.05f},
                       {"G", 0.05f},
                       {"Focus", 1.0f},
                       {"Focus2", 1.0f}});
    m_pMan = ZymCreate<RuvaBackgroundMan>();
    AddTask(m_pMan);
    m_pMan->SetBackgroundMesh(XString("Lobby"));
  }
  int32_t Clip(const char* p) { return m_pMan->GetBackground()->GetAnimID(p); }
  std::vector<int32_t> Queue() {
    std::vector<int32_t> q;
    for (uint32_t i = 0; i < RuvaBackgroundMan::kQueueSize && m_pMan->GetQueued(i) != -1; ++i)
      q.push_back(m_pMan->GetQueued(i));
    return q;
  }
  RuvaBackgroundMan* m_pMan = nullptr;
};

TEST_F(RuvaBackgroundManTest, TheLogoIsHiddenAndTheBackdropLoadsOnceByName) {
  ASSERT_TRUE(m_pMan->GetLogo() && m_pMan->GetLogo()->m_pMesh);
  EXPECT_FALSE(m_pMan->GetLogo()->m_pMesh->GetVisibility());
  EXPECT_EQ(m_pMan->GetLogo()->GetAnimID("Idle"), m_pMan->GetLogo()->GetCurrentAnim());
  EXPECT_FLOAT_EQ(9.5f, m_pMan->GetLogo()->m_pMesh->GetScale().x);
  m_pMan->ShowLogo();
  EXPECT_TRUE(m_pMan->GetLogo()->m_pMesh->GetVisibility());
  m_pMan->HideLogo();
  EXPECT_FALSE(m_pMan->GetLogo()->m_pMesh->GetVisibility());

  EXPECT_STREQ("Lobby", m_pMan->GetBackgroundName().c_str());
  ASSERT_TRUE(m_pMan->GetBackground()->m_pMesh);
  m_pMan->PositionBackgroundMeshForAspect(4.0f / 3.0f);
  const XVector3 at = m_pMan->GetBackground()->m_pMesh->GetPosition();
  EXPECT_EQ(0.0f, at.x);
  EXPECT_EQ(27.0f, at.y);
  EXPECT_EQ(-92.0f, at.z);

  // The same name again changes nothing: the queue stays.
  m_pMan->PlayTransitionAnim(XString("A"));
  XMeshInstance* pBefore = m_pMan->GetBackground()->m_pMesh.Get();
  m_pMan->SetBackgroundMesh(XString("Lobby"));
  EXPECT_EQ(pBefore, m_pMan->GetBackground()->m_pMesh.Get());
  EXPECT_EQ(std::vector<int32_t>{Clip("A")}, Queue());
  // Another name destroys it; an unknown one leaves no backdrop.
  vistest::Logged([&] { m_pMan->SetBackgroundMesh(XString("NoSuchBackdrop")); });
  EXPECT_EQ(nullptr, m_pMan->GetBackground()->m_pMesh.Get());
  EXPECT_TRUE(Queue().empty());
  m_pMan->PlayTransitionAnim(XString("A"));
  EXPECT_TRUE(Queue().empty());
}

TEST_F(RuvaBackgroundManTest, SixTransitionsQueueAndRequestsTrimTheQueue) {
  for (const char* p : {"A", "B", "C", "D", "E", "F", "G"}) m_pMan->PlayTransitionAnim(XString(p));
  // The seventh is dropped.
  EXPECT_EQ((std::vector<int32_t>{Clip("A"), Clip("B"), Clip("C"), Clip("D"), Clip("E"), Clip("F")}), Queue());
  // The last one again: nothing changes.
  m_pMan->PlayTransitionAnim(XString("F"));
  EXPECT_EQ(6u, Queue().size());
  // B again: what follows it goes.
  m_pMan->PlayTransitionAnim(XString("B"));
  EXPECT_EQ((std::vector<int32_t>{Clip("A"), Clip("B")}), Queue());
  // Empty names and unknown clips are ignored.
  m_pMan->PlayTransitionAnim(XString(""));
  m_pMan->PlayTransitionAnim(XString("Nope"));
  EXPECT_EQ(2u, Queue().size());

  // A focus request waits; a transition request drops it.
  m_pMan->PlayFocusAnim(XString("Focus"));
  EXPECT_EQ(Clip("Focus"), m_pMan->GetPendingFocus());
  m_pMan->PlayTransitionAnim(XString("C"));
  EXPECT_EQ(-1, m_pMan->GetPendingFocus());

  // One step starts A and shifts the queue; B waits for A's end.
  Step();
  EXPECT_EQ(Clip("A"), m_pMan->GetBackground()->GetCurrentAnim());
  EXPECT_EQ((std::vector<int32_t>{Clip("B"), Clip("C")}), Queue());
  // Requesting the playing clip empties the queue.
  m_pMan->PlayFocusAnim(XString("Focus"));
  m_pMan->PlayTransitionAnim(XString("A"));
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(-1, m_pMan->GetPendingFocus());
}

TEST_F(RuvaBackgroundManTest, FocusClipsWaitForTheQueueAndGiveWayToTransitions) {
  m_pMan->PlayTransitionAnim(XString("A"));
  m_pMan->PlayTransitionAnim(XString("B"));
  Step();
  m_pMan->PlayFocusAnim(XString("Focus"));
  // A plays to its end (0.05 s), then B, then the focus clip loops.
  std::vector<int32_t> played;
  for (int i = 0; i < 20; ++i) {
    Step();
    const int32_t clip = m_pMan->GetBackground()->GetCurrentAnim();
    if (clip != -1 && (played.empty() || played.back() != clip)) played.push_back(clip);
  }
  EXPECT_EQ((std::vector<int32_t>{Clip("A"), Clip("B"), Clip("Focus")}), played);
  EXPECT_TRUE(m_pMan->IsFocusPlaying());
  EXPECT_TRUE(m_pMan->GetBackground()->GetAnimFlags() & BaseMesh::kAnimLoop);

  // The playing focus clip is not asked for again; a transition replaces it
  // at the next step.
  m_pMan->PlayFocusAnim(XString("Focus"));
  EXPECT_EQ(-1, m_pMan->GetPendingFocus());
  m_pMan->PlayTransitionAnim(XString("C"));
  Step();
  EXPECT_EQ(Clip("C"), m_pMan->GetBackground()->GetCurrentAnim());
  EXPECT_FALSE(m_pMan->IsFocusPlaying());
}

// The application's HUD camera requests.
class HudCamApp : public ApplicationFallback {
 public:
  void HideHudCam(bool bHide) override { m_Calls.push_back(bHide); }
  std::vector<bool> m_Calls;
};

class FrontendBackgroundTest : public BackdropFixture {
 protected:
  void SetUp() override {
    BackdropFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadMesh("Logo", {{"In", 0.05f}, {"Idle", 4.0f}}, 18);
    m_pBlur = ZymCreate<BlurMan>();
    m_pSplash = ZymCreate<FrontendBackground>();
    AddTask(m_pSplash);
  }
  void Frame() {
    Step();
    m_pTaskMan->m_uGraphicClock = m_uTime;
    m_pSplash->GraphicUpdate(m_uTime);
    if (XMeshInstance* p = Mesh()) p->Update(0.016f);
  }
  XMeshInstance* Mesh() { return static_cast<XMeshInstance*>(m_pSplash->GetSplash()); }
  ZymPtr<BlurMan> m_pBlur;
  FrontendBackground* m_pSplash = nullptr;
};

TEST_F(FrontendBackgroundTest, TheSplashPlaysInThenIdleAndHidesWithTheDarkOverlay) {
  ASSERT_NE(nullptr, Mesh());
  EXPECT_FALSE(Mesh()->GetVisibility());
  EXPECT_EQ(m_pSplash, FrontendBackground::c_pTheInstance);

  m_pSplash->ShowSplashScreen();
  EXPECT_TRUE(Mesh()->GetVisibility());
  // The stage's left and centre are one place: the offset alone.
  EXPECT_EQ(240.0f, Mesh()->GetPosition().x);
  EXPECT_EQ(130.0f, Mesh()->GetPosition().y);
  EXPECT_EQ(0.0f, Mesh()->GetPosition().z);
  EXPECT_EQ(26.0f, Mesh()->GetScale().x);
  EXPECT_EQ(1.0f, Mesh()->GetScale().z);
  const uint32_t in = m_pSplash->GetClipHandle();
  EXPECT_FALSE(Mesh()->QueryAnimComplete(in));

  // The first frame after the show only marks itself.
  Frame();
  EXPECT_TRUE(m_pSplash->IsFirstFrameDone());
  EXPECT_FALSE(m_pSplash->IsIdleStarted());
  for (int i = 0; i < 10 && !m_pSplash->IsIdleStarted(); ++i) Frame();
  EXPECT_TRUE(m_pSplash->IsIdleStarted());
  EXPECT_NE(in, m_pSplash->GetClipHandle());

  // Showing the visible logo does nothing; the splash screen restarts "In".
  m_pSplash->ShowLogo();
  EXPECT_TRUE(m_pSplash->IsIdleStarted());
  m_pSplash->ShowSplashScreen();
  EXPECT_FALSE(m_pSplash->IsIdleStarted());
  EXPECT_FALSE(m_pSplash->IsFirstFrameDone());

  m_pBlur->CreateBlurEffect(1, XColor4ub{0, 0, 0, 128}, XColor4ub{0, 0, 0, 0}, 1, 39);
  ASSERT_TRUE(m_pBlur->GetSlot(1)->m_pEffect);
  m_pSplash->HideLogo();
  EXPECT_FALSE(Mesh()->GetVisibility());
  EXPECT_FALSE(m_pBlur->GetSlot(1)->m_pEffect);
  // Hidden, ShowLogo shows it again.
  m_pSplash->ShowLogo();
  EXPECT_TRUE(Mesh()->GetVisibility());
}

TEST_F(FrontendBackgroundTest, EveryStepShowsTheHudCamera) {
  HudCamApp app;
  ScopedGameInterface<IApplication> useApp(g_App, &app);
  Step();
  Step();
  EXPECT_EQ((std::vector<bool>{false, false}), app.m_Calls);
}

}  // namespace
