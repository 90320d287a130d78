// The HUD manager: the show and hide rule of the component mask with its
// replay rule, the state stack, forwarding to the elements, the activity a
// busy element holds, the creature tracker, the snapshot record and the
// score text.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "HudSheetsTestSupport.h"
#include "HudTestSupport.h"
#include "XBase/ZymPtr.h"
#include "base/PlayEvents.h"
#include "camera/PathDots.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "hud/HudMan2.h"
#include "hud/MetaSpriteMan.h"
#include "hud/PlobTracker.h"
#include "shell/api/ApplicationFallback.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

using namespace hudtest;
using namespace vistest;

namespace {

// With 19 components this is 0x7FFFF; taking out bits 5, 6 and 7 below leaves 0x7FF1F, the 16
// filled slots that the tests count.
constexpr uint32_t kAllSlots = (1u << HudMan2::kNumComponents) - 1;
// Every slot the game fills: all but 5, 6 and 7.
constexpr uint32_t kGameSlots = kAllSlots & ~0xE0u;

// A HUD projection of 0..600 by 0..400 (the frustum's Top field is the
// lower edge); world to HUD doubles x and triples y and moves them by
// (10, 20).
class FakeApp : public ApplicationFallback {
 public:
  FakeApp() {
    m_Frustum.Left = 0.0f;
    m_Frustum.Right = 600.0f;
    m_Frustum.Top = 0.0f;
    m_Frustum.Bottom = 400.0f;
  }
  // Hands out the live member, so a test that edits m_Frustum changes what the manager reads next
  // without putting in another application.
  const XFrustum* GetHUDFrustum() override { return &m_Frustum; }
  void WorldToHUD(XVector2f* pPoints, int count, bool) override {
    // The point (1, 1) becomes (12, 23). The offset cancels out between two mapped points, so a
    // scale measured as a difference comes out as 2 and 3, which the tracker test expects.
    for (int i = 0; i < count; ++i) pPoints[i] = XVector2f{pPoints[i].x * 2.0f + 10.0f, pPoints[i].y * 3.0f + 20.0f};
  }
  // Only notes the argument, in call order, so that a test can count the calls as well as check
  // their value.
  void HideHudCam(bool bHide) override { m_HideCalls.push_back(bHide); }

  XFrustum m_Frustum = XFrustum::Default;
  std::vector<bool> m_HideCalls;
};

// Gives each test an initialised manager with recording elements in the game's slots and the fake
// application behind g_App. Calls that reach the elements or the recorded entry points land in
// m_Log in call order, and most tests compare that log as a whole.
class HudMan2Test : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    // The application goes in before Make, because Initialize already works out the safe rectangle
    // from its HUD frustum.
    m_pUseApp = std::make_unique<ScopedGameInterface<IApplication>>(g_App, &m_App);
    Make(kGameSlots);
  }
  void TearDown() override {
    // The manager goes first: its CleanUp gives back an activity it may hold, so the registry must
    // still be there, and the fake application is taken out only after both.
    Kill();
    m_pActivities = nullptr;
    m_pUseApp.reset();
    VisualsFixture::TearDown();
  }

  // A manager whose slots of the mask hold recording elements, initialised.
  void Make(uint32_t slots) {
    // The old manager has to be gone before the statics below change, since they are shared by all
    // managers of this class. They are set before Initialize because that is when the elements are
    // created and start to log.
    Kill();
    TestHudMan::s_uSlotMask = slots;
    TestHudMan::s_pLog = &m_Log;
    m_pHud = ZymCreate<TestHudMan>();
    m_pHud->Initialize();
    // Drops the entries of the building itself, so a test sees only the calls it causes.
    m_Log.clear();
  }
  void Kill() {
    // The check lets a test release the manager itself and still go through TearDown.
    if (m_pHud) m_pHud->CleanUp();
    m_pHud = nullptr;
    // Cleared after CleanUp and not before, because the elements still log their CleanUp calls.
    TestHudMan::s_pLog = nullptr;
  }
  // Called only by the tests about activities; in the others the manager steps without a registry
  // made here.
  void MakeActivities() {
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
  }
  // The slots shown and hidden by one logic step.
  void Step(uint32_t time, uint32_t& shown, uint32_t& hidden) {
    m_Log.clear();
    m_pHud->LogicUpdate(time);
    shown = hidden = 0;
    for (uint32_t s = 0; s < HudMan2::kNumComponents; ++s) {
      // Whole entries are compared, so "1:Show 1" is not mistaken for "11:Show 1". The trailing 1
      // matters too: an immediate hide is logged as "Hide 0" and is not counted here.
      const std::string p = std::to_string(s) + ":";
      for (const std::string& e : m_Log) {
        if (e == p + "Show 1") shown |= 1u << s;
        if (e == p + "Hide 1") hidden |= 1u << s;
      }
    }
  }
  std::vector<uint8_t> Snapshot() {
    // The buffer has exactly the size the manager announces. The checks below then tie three
    // things together: the announced size, the count returned by SnapshotTo, and the writer's own
    // overflow flag.
    std::vector<uint8_t> bytes(m_pHud->GetDataSize(), 0);
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pHud->SnapshotTo(out), bytes.size());
    EXPECT_FALSE(out.IsOverflowed());
    return bytes;
  }
  // Both passes of a restore; false when the check pass failed.
  bool Restore(const std::vector<uint8_t>& bytes) {
    // The last argument chooses the pass: false only checks the record, true applies it. Each pass
    // needs its own reader, as both read from the first byte.
    SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
    m_pHud->RestoreFrom(check);
    // A bad record ends here, before the applying pass. The test of refused snapshots relies on
    // this when it expects the live state unchanged.
    if (check.IsFailed()) return false;
    SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
    m_pHud->RestoreFrom(apply);
    return !apply.IsFailed();
  }

  FakeApp m_App;
  std::unique_ptr<ScopedGameInterface<IApplication>> m_pUseApp;
  // The static TestHudMan::s_pLog points at this member, so Kill must reset that pointer before
  // the fixture is destroyed.
  Log m_Log;
  ZymPtr<TestHudMan> m_pHud;
  ZymPtr<ActivityMan> m_pActivities;
};

TEST_F(HudMan2Test, InitializeBuildsTheHudInItsOrder) {
  // Make cleared the log: build the HUD again to see it.
  m_pHud->CleanUp();
  // The CleanUp entries would otherwise stand in front of those of Initialize.
  m_Log.clear();
  m_pHud->Initialize();
  const Log log = m_Log;
  // Creation and initialisation run in two different orders, and both are pinned: slot 0 is
  // created first but initialised as the eighth, while slot 10 is created fifth and initialised
  // first.
  EXPECT_EQ(Ending(log, ":Created"),
            (Log{"0:Created", "11:Created", "1:Created", "4:Created", "10:Created", "8:Created", "3:Created",
                 "2:Created", "9:Created", "12:Created", "13:Created", "14:Created", "15:Created", "16:Created",
                 "17:Created", "18:Created"}));
  EXPECT_EQ(Ending(log, ":Initialize"),
            (Log{"10:Initialize", "2:Initialize", "3:Initialize", "9:Initialize", "4:Initialize", "8:Initialize",
                 "11:Initialize", "0:Initialize", "1:Initialize", "13:Initialize", "14:Initialize", "15:Initialize",
                 "16:Initialize", "17:Initialize", "18:Initialize", "12:Initialize"}));
  // Tweaks registered by every element before any applies them.
  const Log tweaks = Ending(log, "Tweaks");
  // Sixteen elements with two calls each give 32 entries. The first 16 must all be InitTweaks, so
  // entry 16 is the earliest DoneTweaks, and it belongs to slot 0.
  ASSERT_EQ(tweaks.size(), 32u);
  for (size_t i = 0; i < 16; ++i) EXPECT_NE(tweaks[i].find("InitTweaks"), std::string::npos) << tweaks[i];
  EXPECT_EQ(tweaks[16], "0:DoneTweaks");
  EXPECT_TRUE(m_pHud->IsHudEnabled());
  EXPECT_EQ(m_pHud->GetStateIndex(), 0u);
  EXPECT_EQ(m_pHud->GetCurrentMask(), HudMan2::kInitialMask);
  EXPECT_EQ(m_pHud->GetActivityHandle(), -1);
  EXPECT_EQ(m_pHud->GetPreviousLogicTime(), 0u);
  // The projection shrunk by 6.66 % of its width and 5 % of its height.
  EXPECT_FLOAT_EQ(m_pHud->GetSafeRect().m_fLeft, 600.0f * 0.0666f);
  EXPECT_FLOAT_EQ(m_pHud->GetSafeRect().m_fRight, 600.0f - 600.0f * 0.0666f);
  // The lower edge is the frustum's Top, 0, so the rectangle runs from 0 + 400 * 0.05 = 20 up to
  // 400 - 20 = 380. Swapping the two edges would swap these values.
  EXPECT_FLOAT_EQ(m_pHud->GetSafeRect().m_fBottom, 20.0f);
  EXPECT_FLOAT_EQ(m_pHud->GetSafeRect().m_fTop, 380.0f);
  // The manager owns the aiming path dots.
  EXPECT_EQ(PathDots::c_pTheInstance, m_pHud->GetPathDots());
  ASSERT_TRUE(PathDots::c_pTheInstance);
}

TEST_F(HudMan2Test, TheMetaSpritesLiveFromInitializeToCleanUp) {
  ZymPtr<XSpriteSetDescriptor> pSheet = WhiteSheet("HUD3D");
  LoadBundle("bundles:/HudSheets.bdl", {{"HUD3D", pSheet.Get()}});
  // The manager from SetUp was initialised before the sheet was loaded. A new one is needed,
  // because the resource is registered during Initialize.
  Make(kGameSlots);
  // The pause bars' set of two over the "HUD3D" resource, the batcher's
  // room as the HUD asks.
  ASSERT_TRUE(MetaSpriteMan::GetResource(13));
  EXPECT_FALSE(MetaSpriteMan::GetResource(15));
  EXPECT_EQ(MetaSpriteMan::GetSetCapacity(), 12);
  EXPECT_EQ(MetaSpriteMan::GetSpriteCapacity(), 650);
  EXPECT_EQ(MetaSpriteMan::GetNumSets(), 1);
  ASSERT_TRUE(m_pHud->GetSpriteSets().GetPauseBars());
  // Initialize only marks the batch for a rebuild; the rebuild itself waits for the next logic
  // step, which is why the sprite count is read after it.
  EXPECT_TRUE(MetaSpriteMan::IsRebuildPending());
  // Every logic step pumps.
  m_pHud->LogicUpdate(16);
  EXPECT_FALSE(MetaSpriteMan::IsRebuildPending());
  EXPECT_EQ(MetaSpriteMan::GetResource(13)->GetNumSprites(), 2u);
  // The registry hands out its sets from 0.
  EXPECT_EQ(m_pHud->AllocHUDSprites(3, HudSpriteSets::kHUDSpriteSet_RuvaHud1, 17, true), 0u);
  // The same request again gets a set of its own, index 1, and does not share set 0.
  EXPECT_EQ(m_pHud->AllocHUDSprites(3, HudSpriteSets::kHUDSpriteSet_RuvaHud1, 17, true), 1u);
  EXPECT_EQ(m_pHud->EditHUDSprites(HudSpriteSets::kNoSet), nullptr);
  m_pHud->CleanUp();
  EXPECT_FALSE(MetaSpriteMan::GetResource(13));
  EXPECT_EQ(MetaSpriteMan::GetSetCapacity(), 0);
  EXPECT_EQ(m_pHud->GetSpriteSets().GetNumInUse(), 0u);
  // CleanUp has already run, so the manager is simply released; Kill in TearDown then meets a null
  // pointer and skips it.
  m_pHud = nullptr;
}

TEST_F(HudMan2Test, NoCommentaryInGameType5) {
  struct Case {
    uint8_t gameType;
    bool bCommentary;
  } cases[] = {{5, false}, {0, true}, {4, true}, {6, true}};
  for (const Case& c : cases) {
    std::unique_ptr<CommonGameData> pData = std::make_unique<CommonGameData>();
    ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
    CommonGameData::SetScheme(pScheme.Get());
    // The type must be set before Make, since the choice to leave the commentary element out is
    // made while the HUD is built. The check below makes sure the type was really taken over.
    CommonGameData::SetGameType(c.gameType);
    ASSERT_EQ(CommonGameData::GetGameType(), c.gameType);
    Make(kGameSlots);
    EXPECT_EQ(m_pHud->GetElement(HudMan2::kComponent_Commentary) != nullptr, c.bCommentary) << (int)c.gameType;
    // The commentary bit shows nothing without the element.
    m_pHud->EnableComponent(HudMan2::kComponent_Commentary, true);
    uint32_t shown = 0, hidden = 0;
    Step(16, shown, hidden);
    EXPECT_EQ((shown & 0x100u) != 0, c.bCommentary);
    // The manager must go while this round's game data and scheme still live; both are locals of
    // the loop body, and TearDown would come too late.
    Kill();
  }
}

TEST_F(HudMan2Test, TheMaskRuleTable) {
  // The mask is what gets switched on, shown is the set of slots that must be visible after one
  // step. With every bit on, the replay rule keeps slots 2, 5 and 9, but slot 5 is empty here, so
  // only 0x4 | 0x200 = 0x204 remains.
  struct Case {
    const char* what;
    uint32_t mask;
    bool bEnabled;
    uint32_t shown;
  } cases[] = {
      {"only the commentary at first", HudMan2::kInitialMask, true, 0x100},
      {"every component but the replay prompt", kAllSlots & ~0x200u, true, kGameSlots & ~0x200u},
      {"nothing", 0, true, 0},
      {"a disabled HUD shows nothing", kAllSlots & ~0x200u, false, 0},
      {"the replay prompt keeps 2, 5 and 9", kAllSlots, true, 0x204},
      {"the replay prompt alone", 0x200, true, 0x200},
      {"the replay prompt with golf elements", 0x200 | 0x7F803, true, 0x200},
      {"the replay prompt with the tracker arrows", 0x204 | 0x8, true, 0x204},
      {"empty slots show nothing", 0xE0, true, 0},
      {"the golf elements", 0x7F803, true, 0x7F803},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(kGameSlots);
    for (uint32_t s = 0; s < HudMan2::kNumComponents; ++s)
      if (s != HudMan2::kComponent_Replay) m_pHud->EnableComponent((HudMan2::Component)s, (c.mask & (1u << s)) != 0);
    // The replay bit is set last, after the other bits are in place. The mask check below also
    // proves that switching it does not lose any of them.
    m_pHud->EnableComponent(HudMan2::kComponent_Replay, (c.mask & 0x200) != 0);
    m_pHud->Enable(c.bEnabled);
    // Checked after Enable on purpose: a disabled HUD keeps its mask, and only the outcome of the
    // next step changes.
    EXPECT_EQ(m_pHud->GetCurrentMask(), c.mask);
    uint32_t shown = 0, hidden = 0;
    Step(16, shown, hidden);
    EXPECT_EQ(shown, c.shown);
    // Every element is shown or hidden, and every one steps.
    EXPECT_EQ(shown | hidden, kGameSlots);
    // Together with the check above, this means each filled slot got exactly one of Show and Hide,
    // never both and never neither.
    EXPECT_EQ(shown & hidden, 0u);
    EXPECT_EQ(Ending(m_Log, ":LogicUpdate").size(), 16u);
  }
}

TEST_F(HudMan2Test, ADisabledHudComesBackWithTheSameElements) {
  m_pHud->EnableComponent(HudMan2::kComponent_Wind, true);
  m_pHud->EnableComponent(HudMan2::kComponent_Score, true);
  uint32_t shown = 0, hidden = 0;
  Step(16, shown, hidden);
  const uint32_t before = shown;
  m_pHud->Enable(false);
  Step(32, shown, hidden);
  EXPECT_EQ(shown, 0u);
  m_pHud->Enable(true);
  Step(48, shown, hidden);
  EXPECT_EQ(shown, before);
  // Commentary from the start is 0x100, wind is bit 1 and score is bit 15, together 0x8102.
  // Without this check the comparison above would also pass if nothing had been shown at all.
  EXPECT_EQ(before, 0x100u | 0x2u | 0x8000u);
}

TEST_F(HudMan2Test, SwitchingTheReplayComponentHidesEverythingAtOnce) {
  struct Case {
    bool bFrom, bTo;
    bool bHidesAll;
  } cases[] = {{false, true, true}, {true, false, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bFrom << " to " << c.bTo);
    // Brings the component to the starting value of the row. That may itself hide the elements, so
    // the log is cleared before the switch under test.
    m_pHud->EnableComponent(HudMan2::kComponent_Replay, c.bFrom);
    m_Log.clear();
    m_pHud->EnableComponent(HudMan2::kComponent_Replay, c.bTo);
    EXPECT_EQ(m_pHud->IsEnabled(HudMan2::kComponent_Replay), c.bTo);
    if (!c.bHidesAll) {
      EXPECT_TRUE(m_Log.empty());
      continue;
    }
    // Immediately, from slot 18 down to slot 0, empty slots skipped.
    Log expected;
    // The value is compared before it is decremented, so the body sees 18 first and 0 last, and
    // the unsigned counter does not wrap inside the body.
    for (uint32_t s = HudMan2::kNumComponents; s-- > 0;)
      if (kGameSlots & (1u << s)) expected.push_back(std::to_string(s) + ":Hide 0");
    EXPECT_EQ(m_Log, expected);
  }
}

TEST_F(HudMan2Test, TheStateStackTable) {
  // Each step: an operation, the current state index and mask after it,
  // and whether it was refused with a log line.
  enum Op { kPush, kPop, kOn, kOff };
  // The rows run on one manager and build on each other, so a row cannot be moved or removed
  // alone. A push copies the current mask: 0x102 is copied into state 1 and becomes 0x902, then
  // 0x802, and popping back to state 0 finds 0x102 again.
  struct Step {
    Op op;
    uint32_t component;
    uint32_t index;
    uint32_t mask;
    bool bRefused;
  } steps[] = {
      {kOn, 1, 0, 0x102, false},
      {kPush, 0, 1, 0x102, false},
      {kOn, 11, 1, 0x902, false},
      {kOff, 8, 1, 0x802, false},
      {kPush, 0, 2, 0x802, false},
      {kOn, 14, 2, 0x4802, false},
      {kPush, 0, 3, 0x4802, false},
      {kOff, 1, 3, 0x4800, false},
      // The fourth state is current: a further push is refused.
      {kPush, 0, 3, 0x4800, true},
      {kPop, 0, 2, 0x4802, false},
      {kPop, 0, 1, 0x802, false},
      {kPop, 0, 0, 0x102, false},
      // The first state is current: a further pop is refused.
      {kPop, 0, 0, 0x102, true},
      {kOff, 8, 0, 0x2, false},
      {kPush, 0, 1, 0x2, false},
      {kPop, 0, 0, 0x2, false},
      // Components above 18 are ignored.
      {kOn, 19, 0, 0x2, false},
      {kOn, 31, 0, 0x2, false},
      {kOn, 400, 0, 0x2, false},
      {kOff, 1, 0, 0x0, false},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << n++);
    // The output is caught for one operation at a time, so a refusal is pinned to its own row, and
    // a row that should pass fails if it logs one.
    const std::string logged = Logged([&] {
      switch (s.op) {
        case kPush:
          m_pHud->PushState();
          break;
        case kPop:
          m_pHud->PopState();
          break;
        case kOn:
          m_pHud->EnableComponent((HudMan2::Component)s.component, true);
          break;
        case kOff:
          m_pHud->EnableComponent((HudMan2::Component)s.component, false);
          break;
      }
    });
    EXPECT_EQ(m_pHud->GetStateIndex(), s.index);
    EXPECT_EQ(m_pHud->GetCurrentMask(), s.mask);
    EXPECT_EQ(logged.find("refused") != std::string::npos, s.bRefused) << logged;
  }
  // The queries take the same limit as the switches: beyond slot 18 they answer false or null. The
  // range must be checked before any shift, since shifting a 32-bit mask by 32 or more is
  // undefined in C++.
  EXPECT_FALSE(m_pHud->IsEnabled((HudMan2::Component)19));
  EXPECT_FALSE(m_pHud->IsEnabled((HudMan2::Component)0xFFFFFFFFu));
  EXPECT_EQ(m_pHud->GetElementData(19), nullptr);
  EXPECT_FALSE(m_pHud->IsComponentClicked((HudMan2::Component)25, 1));
  EXPECT_FALSE(m_pHud->IsComponentDown((HudMan2::Component)25, 1));
}

TEST_F(HudMan2Test, EventsInputAndRestoresReachEveryElementInSlotOrder) {
  Log expected;
  // Rebuilds the expected log for one call: one entry per filled slot, in ascending order.
  // Comparing it with the whole of m_Log also catches doubled or extra calls.
  auto every = [&](const std::string& call) {
    expected.clear();
    for (uint32_t s = 0; s < HudMan2::kNumComponents; ++s)
      if (kGameSlots & (1u << s)) expected.push_back(std::to_string(s) + ":" + call);
  };
  for (uint32_t e : {1u, 2u, 3u}) {
    m_Log.clear();
    m_pHud->OnEvent((HudDefs2::Event)e);
    every("OnEvent " + std::to_string(e));
    EXPECT_EQ(m_Log, expected);
  }
  m_Log.clear();
  m_pHud->ProcessInput(77, 0x400, 3);
  // The flags 0x400 are logged in decimal as 1024; the first argument, 77, does not appear in the
  // record.
  every("ProcessInput 1024 3");
  EXPECT_EQ(m_Log, expected);
  m_Log.clear();
  m_pHud->GraphicUpdate(5);
  every("GraphicUpdate");
  EXPECT_EQ(m_Log, expected);
  m_Log.clear();
  m_pHud->PostRestoreSnapshot();
  every("OnSnapshotRestore");
  EXPECT_EQ(m_Log, expected);

  // A new projection gives a new safe rectangle with event 3 only.
  m_App.m_Frustum.Right = 1000.0f;
  m_pHud->OnEvent(HudDefs2::kEvent_PauseLeft);
  EXPECT_FLOAT_EQ(m_pHud->GetSafeRect().m_fRight, 600.0f - 600.0f * 0.0666f);
  m_pHud->OnEvent(HudDefs2::kEvent_CamerasSetUp);
  EXPECT_FLOAT_EQ(m_pHud->GetSafeRect().m_fRight, 1000.0f - 1000.0f * 0.0666f);
}

TEST_F(HudMan2Test, TheMouseIsOfferedToEveryElementEvenAfterOneTookIt) {
  // Slot 3 is an early one, so if the manager stopped at the first taker, the entries from slot 4
  // on would be missing from the log.
  m_pHud->Recorder(3)->m_bTakesMouse = true;
  EXPECT_TRUE(m_pHud->CheckMouseClickOnHud(12.5f, 40.0f, true, false));
  EXPECT_TRUE(m_pHud->IsMouseSwallowedByHUD());
  const Log mouse = Matching(m_Log, "");
  Log expected;
  for (uint32_t s = 0; s < HudMan2::kNumComponents; ++s)
    if (kGameSlots & (1u << s))
      expected.push_back(std::to_string(s) + ":Mouse " + std::to_string(s) + " 12.5 40 1 live");
  EXPECT_EQ(m_Log, expected);

  // Nobody takes it: the flag is cleared again.
  m_pHud->Recorder(3)->m_bTakesMouse = false;
  EXPECT_FALSE(m_pHud->CheckMouseClickOnHud(1.0f, 1.0f, false, false));
  EXPECT_FALSE(m_pHud->IsMouseSwallowedByHUD());
}

TEST_F(HudMan2Test, ACancelResetsTheGolfElementsMouseRecords) {
  // Only four records are disturbed, but the loop below reads all 19, so the empty slots 5, 6 and
  // 7 must have a record in its resting state too: release flag 1 and both areas 0.
  for (uint32_t s : {0u, 12u, 14u, 18u}) {
    HudElementData* p = m_pHud->GetElementData(s);
    p->m_bReleasePending = 0;
    p->m_uPressedArea = 2;
    p->m_uClickedArea = 1;
  }
  EXPECT_FALSE(m_pHud->CheckMouseClickOnHud(0.0f, 0.0f, false, true));
  for (uint32_t s = 0; s < HudMan2::kNumComponents; ++s) {
    const HudElementData* p = m_pHud->GetElementData(s);
    EXPECT_EQ(p->m_bReleasePending, 1) << s;
    EXPECT_EQ(p->m_uPressedArea, 0u) << s;
    EXPECT_EQ(p->m_uClickedArea, 0u) << s;
  }
}

TEST_F(HudMan2Test, ClicksArePolledThroughTheGolfElements) {
  HudElementData* pBag = m_pHud->GetElementData(HudMan2::kComponent_Bag);
  pBag->m_bReleasePending = 0;
  pBag->m_uClickedArea = 2;
  pBag->m_uPressedArea = 1;
  // The record holds a click in area 2 and a press in area 1. Asking for the wrong area answers
  // false and must not use up the click, which is still found below.
  EXPECT_FALSE(m_pHud->IsComponentClicked(HudMan2::kComponent_Bag, 1));
  EXPECT_TRUE(m_pHud->IsComponentDown(HudMan2::kComponent_Bag, 1));
  // One click, consumed by the first query.
  EXPECT_TRUE(m_pHud->IsComponentClicked(HudMan2::kComponent_Bag, 2));
  EXPECT_FALSE(m_pHud->IsComponentClicked(HudMan2::kComponent_Bag, 2));
  // Taking the click puts the release flag back to 1, the same resting value that a cancel leaves.
  EXPECT_EQ(pBag->m_bReleasePending, 1);
  // Not a golf element, and an empty slot: false whatever the record says.
  for (uint32_t s : {3u, 6u}) {
    // A record exists for every slot, whether or not it has an element, so the areas can be filled
    // in here. The answer must come from the kind of slot and not from the record.
    HudElementData* p = m_pHud->GetElementData(s);
    p->m_uClickedArea = p->m_uPressedArea = 1;
    EXPECT_FALSE(m_pHud->IsComponentClicked((HudMan2::Component)s, 1)) << s;
    EXPECT_FALSE(m_pHud->IsComponentDown((HudMan2::Component)s, 1)) << s;
  }
  // No element in the golf slot.
  Make(kGameSlots & ~(1u << 12));
  HudElementData* pBall = m_pHud->GetElementData(12);
  pBall->m_uClickedArea = pBall->m_uPressedArea = 1;
  EXPECT_FALSE(m_pHud->IsComponentClicked(HudMan2::kComponent_BallControl, 1));
  EXPECT_FALSE(m_pHud->IsComponentDown(HudMan2::kComponent_BallControl, 1));
}

TEST_F(HudMan2Test, ActivatingAGolfComponentSwitchesItOn) {
  // The slots 12, 14 and 0 are golf slots and pass the call on. Slots 3 and 8 are filled but are
  // no golf slots, 6 is empty and 19 is out of range; these four must change neither the mask nor
  // the log.
  struct Case {
    uint32_t component;
    bool bReaches;
  } cases[] = {{12, true}, {14, true}, {0, true}, {3, false}, {8, false}, {6, false}, {19, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    Make(kGameSlots);
    m_pHud->SetComponentActive((HudMan2::Component)c.component, true, 2);
    if (c.bReaches) {
      EXPECT_TRUE(m_pHud->IsEnabled((HudMan2::Component)c.component));
      EXPECT_EQ(m_Log, (Log{std::to_string(c.component) + ":SetActive 1 2"}));
    } else {
      EXPECT_EQ(m_pHud->GetCurrentMask(), HudMan2::kInitialMask);
      EXPECT_TRUE(m_Log.empty());
    }
  }
  // Already on: stays on, the element still hears it.
  Make(kGameSlots);
  m_pHud->EnableComponent(HudMan2::kComponent_Bag, true);
  // Deactivating does not clear the mask bit: being active and being switched on are separate, and
  // the element still gets the call.
  m_pHud->SetComponentActive(HudMan2::kComponent_Bag, false, 0);
  EXPECT_TRUE(m_pHud->IsEnabled(HudMan2::kComponent_Bag));
  EXPECT_EQ(m_Log, (Log{"14:SetActive 0 0"}));
}

TEST_F(HudMan2Test, ACreaturesPartIsShownWithoutTouchingTheMask) {
  // Slots 5 and 6 are empty in the game, so the test fills them all to have elements there that
  // can record the call.
  Make(kAllSlots);
  // With a third argument the call goes to the element alone, as Ostendere or Abdodere with that
  // number, and the mask stays at 0x100. Component 40 is beyond the last slot and leaves no entry.
  m_pHud->EnableComponent(HudMan2::kComponent_PlobName, true, 4);
  m_pHud->EnableComponent(HudMan2::kComponent_Unused5, false, 2);
  m_pHud->EnableComponent((HudMan2::Component)40, true, 2);
  EXPECT_EQ(m_Log, (Log{"6:Ostendere 4", "5:Abdodere 2"}));
  EXPECT_EQ(m_pHud->GetCurrentMask(), HudMan2::kInitialMask);
  // The game's slots 5 and 6 are empty: nothing happens.
  Make(kGameSlots);
  m_pHud->EnableComponent(HudMan2::kComponent_PlobName, true, 4);
  EXPECT_TRUE(m_Log.empty());
}

TEST_F(HudMan2Test, TheHelpPanelAndTheElementEntryPoints) {
  // Showing a text also switches the panel's component on, and hiding it switches it off; the
  // caller does not touch the mask itself.
  m_pHud->DisplayInfoText("Help.Key", "Help.tga", 4);
  EXPECT_TRUE(m_pHud->IsEnabled(HudMan2::kComponent_HelpInfo));
  m_pHud->HideInfoText();
  EXPECT_FALSE(m_pHud->IsEnabled(HudMan2::kComponent_HelpInfo));
  m_pHud->ApplyCommentary(7u, true, false);
  m_pHud->ApplyCommentary(XString("Fore!"), false, true);
  m_pHud->SpawnDamageNumber(XVector3{1.0f, 2.0f, 0.0f}, 35, true, false);
  m_pHud->PlobNameChanged(3);
  // Entries with "hud:" come from the manager's own entry points, those with a slot number from
  // elements. The damage entry gives x, y, the amount and the two flags; z is not recorded.
  EXPECT_EQ(m_Log, (Log{"hud:HelpInfo Help.Key Help.tga 4", "hud:Commentary 7 1 0", "hud:Commentary Fore! 0 1",
                        "hud:Damage 1 2 35 1 0", "hud:PlobNameChanged 3"}));
}

TEST_F(HudMan2Test, TheRunningManagerHearsThePlaysEventsUntilItGoes) {
  // Checked first, since without listening the empty log at the end of the test would prove
  // nothing.
  ASSERT_TRUE(PlayEvents::IsListening(m_pHud.Get()));
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_LayOfLand);
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_Watch);
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_InteractiveObject);
  // The numbered commentary has no flags of its own and arrives with both as 0, unlike the text
  // below, which carries its two flags through.
  PlayEvents::CommentaryNumber(7);
  PlayEvents::Commentary(XString("Fore!"), false, true);
  PlayEvents::Damage(XVector3{1.0f, 2.0f, 0.0f}, 35, true, false);
  PlayEvents::PlobRenamed(3);
  EXPECT_EQ(m_Log, (Log{"hud:BallPanel 1", "hud:BallPanel 2", "hud:BallPanel 3", "hud:Commentary 7 0 0",
                        "hud:Commentary Fore! 0 1", "hud:Damage 1 2 35 1 0", "hud:PlobNameChanged 3"}));

  // A second manager takes the events over from the first, as it takes the
  // instance; once it goes, neither hears them.
  {
    // The second manager is never initialised: creating it is enough to move the listening over
    // from the first.
    ZymPtr<TestHudMan> pSecond = ZymCreate<TestHudMan>();
    EXPECT_FALSE(PlayEvents::IsListening(m_pHud.Get()));
    EXPECT_TRUE(PlayEvents::IsListening(pSecond.Get()));
  }
  // The first manager is still alive here, so an empty log shows that the events did not fall back
  // to it when the second one went.
  m_Log.clear();
  PlayEvents::PlobRenamed(4);
  EXPECT_TRUE(m_Log.empty());
}

TEST_F(HudMan2Test, ElapsedTimeAndTheHudCamera) {
  uint32_t shown = 0, hidden = 0;
  Step(1000, shown, hidden);
  // The first step has no earlier time to measure from, so the elements get 0 and not 1000.
  EXPECT_EQ(m_pHud->Recorder(0)->m_uLastElapsed, 0u);
  Step(1016, shown, hidden);
  EXPECT_EQ(m_pHud->Recorder(0)->m_uLastElapsed, 16u);
  EXPECT_EQ(m_pHud->Recorder(18)->m_uLastElapsed, 16u);
  Step(1100, shown, hidden);
  // The elapsed time is taken from the step before, 1100 - 1016 = 84, and not from a fixed frame
  // length.
  EXPECT_EQ(m_pHud->Recorder(10)->m_uLastElapsed, 84u);
  EXPECT_EQ(m_pHud->GetPreviousLogicTime(), 1100u);
  EXPECT_EQ(m_pHud->LogicUpdate(1116), 16);
  // Every step brings the HUD camera back.
  EXPECT_EQ(m_App.m_HideCalls, (std::vector<bool>{false, false, false, false}));
}

TEST_F(HudMan2Test, ABusyElementHoldsOneActivity) {
  MakeActivities();
  uint32_t shown = 0, hidden = 0;
  Step(16, shown, hidden);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
  m_pHud->Recorder(13)->m_bBusy = true;
  // Two busy elements still lead to a single activity, as it belongs to the manager and not to the
  // elements.
  m_pHud->Recorder(2)->m_bBusy = true;
  Step(32, shown, hidden);
  ASSERT_EQ(m_pActivities->GetCount(), 1u);
  EXPECT_NE(m_pHud->GetActivityHandle(), -1);
  EXPECT_EQ((int32_t)m_pActivities->GetActivity(0).m_uHandle, m_pHud->GetActivityHandle());
  EXPECT_EQ(m_pActivities->GetActivity(0).m_uLevel, HudMan2::kActivityLevel);
  // One of the two goes idle, but the activity must stay until the last busy element is done, at
  // time 64.
  m_pHud->Recorder(13)->m_bBusy = false;
  Step(48, shown, hidden);
  EXPECT_EQ(m_pActivities->GetCount(), 1u);
  m_pHud->Recorder(2)->m_bBusy = false;
  Step(64, shown, hidden);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
  EXPECT_EQ(m_pHud->GetActivityHandle(), -1);
}

TEST_F(HudMan2Test, AFullActivityRegistryIsTriedAgainAtTheNextBusyStep) {
  MakeActivities();
  std::vector<int32_t> others;
  // Fills the registry to its limit, so that the manager's own registration fails and the handle
  // stays at -1.
  for (uint32_t i = 0; i < ActivityMan::kMaxActivities; ++i) others.push_back(m_pActivities->Register("x", 1, nullptr));
  m_pHud->Recorder(9)->m_bBusy = true;
  uint32_t shown = 0, hidden = 0;
  Step(16, shown, hidden);
  EXPECT_EQ(m_pHud->GetActivityHandle(), -1);
  // Frees one place. The element has been busy all along, so the manager must try again on each
  // busy step and not only when the busy state begins; the count then returns to the limit.
  m_pActivities->Unregister((uint32_t)others.back());
  Step(32, shown, hidden);
  EXPECT_NE(m_pHud->GetActivityHandle(), -1);
  EXPECT_EQ(m_pActivities->GetCount(), ActivityMan::kMaxActivities);
}

TEST_F(HudMan2Test, CleanUpDeletesEveryElementAndLetsGoOfItsActivity) {
  MakeActivities();
  m_pHud->Recorder(4)->m_bBusy = true;
  uint32_t shown = 0, hidden = 0;
  Step(16, shown, hidden);
  ASSERT_EQ(m_pActivities->GetCount(), 1u);
  // Drops the entries of the logic step, so that the log holds nothing but the CleanUp calls, one
  // per filled slot in ascending order.
  m_Log.clear();
  m_pHud->CleanUp();
  Log expected;
  for (uint32_t s = 0; s < HudMan2::kNumComponents; ++s)
    if (kGameSlots & (1u << s)) expected.push_back(std::to_string(s) + ":CleanUp");
  EXPECT_EQ(m_Log, expected);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
  // The slots must be null afterwards, or the second clean up below would reach deleted elements.
  for (uint32_t s = 0; s < HudMan2::kNumComponents; ++s) EXPECT_EQ(m_pHud->GetElement(s), nullptr);
  // A second clean up (the fixture's) finds nothing to delete.
  m_Log.clear();
  m_pHud->CleanUp();
  EXPECT_TRUE(m_Log.empty());
}

TEST_F(HudMan2Test, TheTrackerFollowsTheCreaturesScale) {
  // Without a creature manager nothing is written.
  PlobTracker::m_hud_scale = XVector2f{0.0f, 0.0f};
  uint32_t shown = 0, hidden = 0;
  Step(16, shown, hidden);
  EXPECT_EQ(PlobTracker::m_hud_scale.x, 0.0f);
  std::unique_ptr<CommonGameData> pData = std::make_unique<CommonGameData>();
  // Its mere existence is enough: no creature is made and it is not initialised, yet the next step
  // writes the scale.
  ZymPtr<PlobMan> pPlobs(ZymCreate<PlobMan>());
  Step(32, shown, hidden);
  // The factors of FakeApp's mapping, without its offset of (10, 20).
  EXPECT_FLOAT_EQ(PlobTracker::m_hud_scale.x, 2.0f);
  EXPECT_FLOAT_EQ(PlobTracker::m_hud_scale.y, 3.0f);
  pPlobs = nullptr;
}

TEST(PlobTrackerTest, CountsAreHeldToTheTables) {
  PlobTracker tracker;
  for (uint32_t i = 0; i < PlobTracker::kMaxTracked; ++i) {
    // The two tables have different empty values, -1 and 0, and Reset must bring both back.
    EXPECT_EQ(tracker.GetFirst(i), -1);
    EXPECT_EQ(tracker.GetSecond(i), 0u);
  }
  struct Case {
    uint32_t given, kept;
  } cases[] = {{0, 0}, {5, 5}, {16, 16}, {17, 16}, {0xFFFFFFFFu, 16}};
  for (const Case& c : cases) {
    // The count is cut to the 16 entries of the tables and not refused, so 17 and the largest
    // value both end as 16.
    tracker.SetNumPlobs(c.given);
    EXPECT_EQ(tracker.GetNumPlobs(), c.kept) << c.given;
  }
  // Index 16 is one past the last entry, and reading it gives the empty value.
  EXPECT_EQ(tracker.GetFirst(16), -1);
  tracker.SetFirst(16, 5);
  tracker.SetFirst(3, 5);
  tracker.SetSecond(3, 9);
  EXPECT_EQ(tracker.GetFirst(3), 5);
  tracker.Reset();
  EXPECT_EQ(tracker.GetFirst(3), -1);
  EXPECT_EQ(tracker.GetSecond(3), 0u);
  // Reset clears the tables but keeps the count; 16 is left over from the last row above.
  EXPECT_EQ(tracker.GetNumPlobs(), 16u);
}

TEST_F(HudMan2Test, TheSnapshotRecordFieldByField) {
  m_pHud->GetTracker().SetNumPlobs(3);
  m_pHud->GetTracker().SetFirst(0, 7);
  m_pHud->GetTracker().SetSecond(15, 0x01020304u);
  m_pHud->EnableComponent(HudMan2::kComponent_Wind, true);
  m_pHud->PushState();
  m_pHud->EnableComponent(HudMan2::kComponent_Score, true);
  // The value has four different bytes, so a wrong byte order or a shifted field shows at once.
  m_pHud->LogicUpdate(0x11223344u);
  HudElementData* pData = m_pHud->GetElementData(18);
  pData->m_bReleasePending = 0;
  pData->m_uPressedArea = 2;
  pData->m_uClickedArea = 0xA0B0C0D0u;
  const std::vector<uint8_t> bytes = Snapshot();
  // The sum of the parts: 8 bytes in front, two tables of 16 * 4 up to 136, state index and time
  // up to 144, four masks up to 160, then 19 * 12 = 228 bytes of element records up to 388, and
  // one last byte.
  ASSERT_EQ(bytes.size(), 389u);
  // Puts the value together byte by byte, lowest first, so the check holds on a machine of either
  // byte order and needs no alignment.
  auto u32 = [&](size_t at) {
    return (uint32_t)bytes[at] | (uint32_t)bytes[at + 1] << 8 | (uint32_t)bytes[at + 2] << 16 |
           (uint32_t)bytes[at + 3] << 24;
  };
  EXPECT_EQ(u32(0), 0xFFFFFFFFu);
  EXPECT_EQ(u32(4), 3u);
  EXPECT_EQ(u32(8), 7u);
  EXPECT_EQ(u32(12), 0xFFFFFFFFu);
  // The second table starts at 72, and its last entry, 15, lies 15 * 4 = 60 bytes further on.
  EXPECT_EQ(u32(72 + 60), 0x01020304u);
  EXPECT_EQ(u32(136), 1u);
  EXPECT_EQ(u32(140), 0x11223344u);
  // State 0 was left with commentary and wind, 0x102. The score was switched on after the push, so
  // 0x8000 appears in state 1 only.
  EXPECT_EQ(u32(144), 0x102u);
  EXPECT_EQ(u32(148), 0x8102u);
  for (uint32_t s = 0; s < HudMan2::kNumComponents; ++s) {
    // One element's record has 12 bytes: the release flag, three filler bytes and two 32-bit
    // areas. Slot 18 starts at 160 + 216 = 376, so its areas lie at 380 and 384.
    const size_t at = 160 + s * 12;
    EXPECT_EQ(bytes[at], s == 18 ? 0 : 1) << s;
    // The filler has a fixed value, so equal states give equal bytes and whole snapshots can be
    // compared.
    EXPECT_EQ(bytes[at + 1], 0xCD);
    EXPECT_EQ(bytes[at + 2], 0xCD);
    EXPECT_EQ(bytes[at + 3], 0xCD);
  }
  EXPECT_EQ(u32(160 + 18 * 12 + 4), 2u);
  EXPECT_EQ(u32(160 + 18 * 12 + 8), 0xA0B0C0D0u);
  EXPECT_EQ(bytes[388], 0);

  // Into a fresh manager, and out again byte for byte.
  Make(kGameSlots);
  m_Log.clear();
  ASSERT_TRUE(Restore(bytes));
  EXPECT_EQ(m_pHud->GetStateIndex(), 1u);
  EXPECT_EQ(m_pHud->GetCurrentMask(), 0x8102u);
  EXPECT_EQ(m_pHud->GetTracker().GetNumPlobs(), 3u);
  EXPECT_EQ(m_pHud->GetElementData(18)->m_uClickedArea, 0xA0B0C0D0u);
  // The manager was new before the restore, so an equal second snapshot shows that the fields set
  // above really went in and came out again.
  EXPECT_EQ(Snapshot(), bytes);
  // The state below the current one must have been restored as well, not just the mask in use.
  m_pHud->PopState();
  EXPECT_EQ(m_pHud->GetCurrentMask(), 0x102u);
}

TEST_F(HudMan2Test, HostileSnapshotsAreRefusedWhole) {
  m_pHud->EnableComponent(HudMan2::kComponent_Wind, true);
  const std::vector<uint8_t> good = Snapshot();
  // Each row overwrites one byte of a good record and then cuts it to the given size. State index
  // 4 and a count of 17 are each one past the limit; 0x80 at byte 139 is the top byte of the index
  // and makes it 0x80000000. The flag at 160 + 5 * 12 may only be 0 or 1.
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
    size_t size;
  } cases[] = {
      {"state index 4", 136, 4, 389},       {"state index far out", 139, 0x80, 389},
      {"17 creatures tracked", 4, 17, 389}, {"a release flag of 2", 160 + 5 * 12, 2, 389},
      {"cut short", 0, 0xFF, 300},          {"empty", 0, 0xFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    // The byte is written before the cut, because its position refers to the full record; after a
    // cut to size 0 there would be nothing to write to.
    bad[c.at] = c.value;
    bad.resize(c.size);
    // Change the live state so that a partial restore would show.
    Make(kGameSlots);
    // Index 1 and mask 0x8100 differ from the record's index 0 and 0x102, so a field that slipped
    // through would be seen.
    m_pHud->PushState();
    m_pHud->EnableComponent(HudMan2::kComponent_Score, true);
    std::string logged;
    bool bTaken = true;
    logged = Logged([&] { bTaken = Restore(bad); });
    EXPECT_FALSE(bTaken);
    EXPECT_EQ(m_pHud->GetStateIndex(), 1u);
    EXPECT_EQ(m_pHud->GetCurrentMask(), 0x8100u);
    // Only a record of full length with a bad value has to log its refusal; for a shortened one
    // the failed restore is enough.
    if (c.size == 389) {
      EXPECT_NE(logged.find("refused"), std::string::npos) << logged;
    }
  }
}

TEST(HudMan2ScoreTest, ScoresWithTheDefaultSeparator) {
  struct Case {
    unsigned value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {99999, "99,999"},
      {100000, "100,000"},
      {1000000, "1,000,000"},
      {1234567, "1,234,567"},
      {4294967295u, "4,294,967,295"},
  };
  for (const Case& c : cases) EXPECT_STREQ(HudMan2::FormatScoreWith(c.value, ','), c.text) << c.value;
  // The C locale gives no separator, so the comma is used.
  EXPECT_STREQ(HudMan2::FormatScore(1000000), "1,000,000");
  // The largest 32-bit value has 10 digits and 3 separators, 13 characters, so the shared buffer
  // needs room for 14 with the terminator.
  EXPECT_EQ(strlen(HudMan2::FormatScore(4294967295u)), 13u);
  // One buffer: the next call overwrites the last text.
  const char* pFirst = HudMan2::FormatScore(1000);
  const char* pSecond = HudMan2::FormatScore(25);
  // Both pointers lead to the same buffer, so a caller has to copy a text it wants to keep past
  // the next call.
  EXPECT_STRNE(pFirst, "1,000");
  EXPECT_STREQ(pSecond, "25");
}

TEST(HudMan2ScoreTest, TheLocalesSeparator) {
  struct Case {
    const char* locale;
    char separator;
  } cases[] = {{nullptr, ','}, {"", ','}, {".", '.'}, {" ", ' '}, {"'x", '\''}, {"5", ','}};
  // Only the first character of the locale's text counts, so "'x" gives the apostrophe. A digit
  // cannot be told from the number itself, and the comma takes its place.
  for (const Case& c : cases) EXPECT_EQ(HudMan2::ThousandsSeparator(c.locale), c.separator);
  EXPECT_STREQ(HudMan2::FormatScoreWith(1234567, '.'), "1.234.567");
  EXPECT_STREQ(HudMan2::FormatScoreWith(1234, ' '), "1 234");
}

}  // namespace
