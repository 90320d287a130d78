// The background entity and its manager: the spot list and schedule drawn
// from the logic stream, the event clips and the sudden-death loop, the
// sound envelopes bound to clips, the colour blend, the snapshot record
// (written field by field, restored only when every value is one the entity
// could have written), the London clock, and the manager's theme change with
// the water beside the background.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "XApp/SSRandom.h"
#include "backdrop/BackgroundMan.h"
#include "backdrop/BaseBackground.h"
#include "backdrop/BubbleMan.h"
#include "backdrop/RevaruBackground.h"
#include "backdrop/WaterMan.h"
#include "data/CommonGameData.h"
#include "game/backdrop/BackdropTestSupport.h"
#include "landscape/ThemeMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

using namespace backdroptest;

namespace {

class BackgroundTest : public BackdropFixture {
 protected:
  void SetUp() override {
    BackdropFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadMesh("Splash_England", {{"Go", 0.5f}}, 9);
    m_pData->GetCourseInfo(CommonGameData::GetCurrentCourse())->m_CourseFolder = XString("England");
    XApp::SSRCreateLogicalState(1234);
  }
  void LoadBackdrop(const std::vector<vistest::Clip>& clips) { LoadMesh("England", clips, 0); }
  // The standard backdrop: idle, three spots, the event clips.
  void LoadStandardBackdrop() {
    LoadBackdrop({{"Idle", 8.0f},
                  {"Spot1", 4.0f},
                  {"Spot2", 3.0f},
                  {"Spot3", 5.0f},
                  {"HalfTime", 3.0f},
                  {"SD", 0.5f},
                  {"SDLoop", 2.0f},
                  {"PlobDeath", 0.25f}});
  }
  RevaruBackground* MakeBackground() {
    RevaruBackground* pBackground = ZymCreate<RevaruBackground>();
    AddTask(pBackground);
    return pBackground;
  }
  // Steps until the game clock reaches the time (milliseconds).
  void StepTo(uint32_t time) {
    while (m_uTime + 16 <= time) Step();
  }
  std::vector<uint8_t> Snapshot(TaskObject* pTask) {
    std::vector<uint8_t> bytes(pTask->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(bytes.size(), pTask->SnapshotTo(out));
    EXPECT_FALSE(out.IsOverflowed());
    return bytes;
  }
  // Both passes of a restore; whether the record was taken.
  bool Restore(TaskObject* pTask, const std::vector<uint8_t>& bytes) {
    SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
    pTask->RestoreFrom(check);
    if (check.IsFailed()) return false;
    SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
    pTask->RestoreFrom(apply);
    return !apply.IsFailed();
  }
};

TEST_F(BackgroundTest, TheSpotListHoldsTheSpotClipsFoundInOrder) {
  LoadBackdrop({{"Idle", 8.0f}, {"Spot1", 1.0f}, {"Spot3", 1.0f}, {"Spot4", 1.0f}, {"Spot7", 1.0f}});
  RevaruBackground* pBackground = MakeBackground();
  BaseMesh* pMesh = pBackground->GetMesh();
  ASSERT_TRUE(pMesh && pMesh->m_pMesh);
  ASSERT_EQ(3u, pBackground->GetNumSpots());
  EXPECT_EQ(pMesh->GetAnimID("Spot1"), pBackground->GetSpot(0));
  EXPECT_EQ(pMesh->GetAnimID("Spot3"), pBackground->GetSpot(1));
  EXPECT_EQ(pMesh->GetAnimID("Spot4"), pBackground->GetSpot(2));
  // The idle loop plays from the start.
  EXPECT_EQ(pMesh->GetAnimID("Idle"), pMesh->GetCurrentAnim());
}

TEST_F(BackgroundTest, SpotsAreScheduledAndChosenWithTwoLogicDraws) {
  LoadStandardBackdrop();
  RevaruBackground* pBackground = MakeBackground();
  XApp::SSRCreateLogicalState(99);
  Step();
  XApp::SSRCreateLogicalState(99);
  const uint32_t first = 16 + 20000 + XApp::SSRLogicalRandUInt(70000);
  EXPECT_EQ(first, pBackground->GetState().m_uNextSpotTime);

  // When the time has passed: the next time, then the clip.
  XApp::SSRCreateLogicalState(5);
  pBackground->GetStateForWrite().m_uNextSpotTime = 20;
  Step();
  XApp::SSRCreateLogicalState(5);
  const uint32_t next = 32 + 20000 + XApp::SSRLogicalRandUInt(70000);
  const uint32_t pick = XApp::SSRLogicalRandUInt(3);
  EXPECT_EQ(next, pBackground->GetState().m_uNextSpotTime);
  // Queued in the same step and started at once.
  EXPECT_EQ(pBackground->GetSpot(pick), pBackground->GetOneShot());
  EXPECT_EQ(pBackground->GetSpot(pick), pBackground->GetMesh()->GetCurrentAnim());

  // Without spot clips nothing is scheduled and nothing is drawn.
  pBackground->GetStateForWrite().m_bSuddenDeathLoop = 1;
  pBackground->GetStateForWrite().m_uNextSpotTime = 40;
  XApp::SSRCreateLogicalState(5);
  Step();
  EXPECT_EQ(0u, pBackground->GetState().m_uNextSpotTime);
  EXPECT_EQ(next - 32 - 20000, XApp::SSRLogicalRandUInt(70000));
}

TEST_F(BackgroundTest, ALaterEventReplacesAQueuedOneAndSuddenDeathEndsThemAll) {
  LoadStandardBackdrop();
  RevaruBackground* pBackground = MakeBackground();
  BaseMesh* pMesh = pBackground->GetMesh();
  const int32_t halfTime = pMesh->GetAnimID("HalfTime");
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_HalfTime);
  Step();
  ASSERT_EQ(halfTime, pBackground->GetOneShot());
  EXPECT_EQ(1, pBackground->GetState().m_bHalfTimeRequested);

  // Sudden death, then a death, while half time plays: only the death
  // follows, and no sudden-death loop starts.
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_SuddenDeath);
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_PlobDeath);
  Step();
  EXPECT_EQ(halfTime, pMesh->GetCurrentAnim());
  EXPECT_EQ(pMesh->GetAnimID("PlobDeath"), pBackground->GetQueued());
  StepTo(m_uTime + 3100);
  EXPECT_EQ(pMesh->GetAnimID("PlobDeath"), pMesh->GetCurrentAnim());
  EXPECT_EQ(0, pBackground->GetState().m_bSuddenDeathLoop);
  // After the one-shot the idle loop comes back.
  StepTo(m_uTime + 400);
  EXPECT_EQ(pMesh->GetAnimID("Idle"), pMesh->GetCurrentAnim());

  // "SD", then its loop behind it; afterwards events and spots do nothing.
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_SuddenDeath);
  Step();
  EXPECT_EQ(pMesh->GetAnimID("SD"), pMesh->GetCurrentAnim());
  EXPECT_EQ(1, pBackground->GetState().m_bSuddenDeathLoop);
  StepTo(m_uTime + 600);
  EXPECT_EQ(pMesh->GetAnimID("SDLoop"), pMesh->GetCurrentAnim());
  for (auto event :
       {BaseBackground::kEvent_PlobDeath, BaseBackground::kEvent_HalfTime, BaseBackground::kEvent_SuddenDeath}) {
    pBackground->TriggerBackgroundEvent(event);
    EXPECT_EQ(-1, pBackground->GetQueued());
  }
  // A spot that falls due is dropped (the timer is unscheduled and set up
  // again at the next step).
  pBackground->GetStateForWrite().m_uNextSpotTime = 1;
  Step();
  EXPECT_EQ(0u, pBackground->GetState().m_uNextSpotTime);
  EXPECT_EQ(-1, pBackground->GetQueued());
  StepTo(m_uTime + 3000);
  EXPECT_EQ(pMesh->GetAnimID("SDLoop"), pMesh->GetCurrentAnim());
}

// In a networked match the mesh animates on the step clock, which runs on
// while a peer waits for the others: the one-shot's end is decided on the
// game's clock, and a restored record ends it at the same step.
TEST_F(BackgroundTest, AOneShotEndsAfterItsLengthOfGameTimeWhateverTheMeshsClock) {
  LoadStandardBackdrop();
  RevaruBackground* pBackground = MakeBackground();
  BaseMesh* pMesh = pBackground->GetMesh();
  ASSERT_TRUE(pMesh && pMesh->m_pMesh);
  pMesh->m_bUseStepClock = 1;
  const int32_t halfTime = pMesh->GetAnimID("HalfTime");
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_HalfTime);
  Step();
  const uint32_t started = m_uTime;
  ASSERT_EQ(halfTime, pBackground->GetOneShot());
  // Four seconds of waiting: the step clock runs, the game clock stands.
  for (int i = 0; i < 250; ++i) {
    m_pTaskMan->m_uStepClock += 16;
    m_pTaskMan->ProcessObjectAndChildren(m_pRoot.Get());
  }
  EXPECT_EQ(halfTime, pBackground->GetOneShot());

  RevaruBackground* pOther = MakeBackground();
  ASSERT_TRUE(Restore(pOther, Snapshot(pBackground)));
  // "HalfTime" lasts 3 s of game time: 8 ms of it are left after 2992 ms,
  // none a step later.
  StepTo(started + 2992);
  EXPECT_EQ(halfTime, pBackground->GetOneShot());
  EXPECT_EQ(halfTime, pOther->GetOneShot());
  Step();
  EXPECT_EQ(-1, pBackground->GetOneShot());
  EXPECT_EQ(-1, pOther->GetOneShot());
  EXPECT_EQ(pMesh->GetAnimID("Idle"), pMesh->GetCurrentAnim());
}

// A new game (the peers of a match leave their set-up at different steps)
// starts the clips afresh: nothing playing or queued, no spot scheduled,
// and the next step schedules one from the logic stream.
TEST_F(BackgroundTest, ResettingTheAnimsStartsClipsAndSpotsAfresh) {
  LoadStandardBackdrop();
  RevaruBackground* pBackground = MakeBackground();
  BaseMesh* pMesh = pBackground->GetMesh();
  ASSERT_TRUE(pMesh && pMesh->m_pMesh);
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_HalfTime);
  Step();
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_PlobDeath);
  ASSERT_NE(-1, pBackground->GetOneShot());
  ASSERT_NE(0u, pBackground->GetState().m_uNextSpotTime);

  pBackground->ResetBackgroundAnims();
  EXPECT_EQ(-1, pBackground->GetOneShot());
  EXPECT_EQ(-1, pBackground->GetQueued());
  EXPECT_EQ(0u, pBackground->GetState().m_uNextSpotTime);
  EXPECT_EQ(0u, pBackground->GetState().m_uOneShotLeft);
  EXPECT_EQ(pMesh->GetAnimID("Idle"), pMesh->GetCurrentAnim());

  // The game's clock starts again from 0.
  m_uTime = 0;
  XApp::SSRCreateLogicalState(7);
  Step();
  XApp::SSRCreateLogicalState(7);
  EXPECT_EQ(16 + 20000 + XApp::SSRLogicalRandUInt(70000), pBackground->GetState().m_uNextSpotTime);
  EXPECT_EQ(-1, pBackground->GetOneShot());
}

TEST_F(BackgroundTest, SoundEnvelopesRunOnTheGameClock) {
  LoadStandardBackdrop();
  RevaruBackground* pBackground = MakeBackground();
  const std::string script =
      "HalfTime StartRount false 0 2 1 2 0 0 0\n"
      "PlobDeath Explosion1 false 0.5 0 0 0 Centre\n"
      "PlobDeath SuddentDeath true 0 1 1 1 0 0 0\n"
      "Spot1 SomethingElse false 0 1 1 1 0 0 0\n";
  pBackground->LoadSoundScriptText(script.data(), (uint32_t)script.size());
  ASSERT_EQ(4u, pBackground->GetNumSoundEntries());
  EXPECT_EQ(16u, pBackground->GetSoundEntry(0).m_uBank);
  EXPECT_EQ(13u, pBackground->GetSoundEntry(0).m_uSound);
  EXPECT_FALSE(pBackground->GetSoundEntry(0).m_bShake);
  EXPECT_TRUE(pBackground->GetSoundEntry(1).m_bShake);
  EXPECT_TRUE(pBackground->GetSoundEntry(2).m_bLoop);
  // An unknown name takes the backgrounds bank and shakes.
  EXPECT_EQ(21u, pBackground->GetSoundEntry(3).m_uBank);
  EXPECT_TRUE(pBackground->GetSoundEntry(3).m_bShake);

  // Start 0, fade in 2, hold 1, fade out 2.
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_HalfTime);
  Step();
  const uint32_t start = m_uTime;
  const BaseBackground::State& s = pBackground->GetState();
  ASSERT_EQ(1, s.m_iActiveSounds);
  struct Case {
    uint32_t at;
    int32_t active;
    uint32_t phase;
  } cases[] = {{1000, 1, 1}, {2512, 1, 2}, {3008, 1, 3}, {4000, 1, 3}, {5008, 0, 0}};
  for (const Case& c : cases) {
    StepTo(start + c.at);
    EXPECT_EQ(c.active, s.m_iActiveSounds) << c.at;
    if (c.active) {
      EXPECT_EQ(c.phase, s.m_Sounds[0].m_uPhase) << c.at;
    }
  }

  // Two entries of one clip: the later entry of the file starts first; the
  // one of zero length runs through every phase in the step it is due.
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_PlobDeath);
  Step();
  const uint32_t deathStart = m_uTime;
  ASSERT_EQ(2, s.m_iActiveSounds);
  EXPECT_EQ(2u, s.m_Sounds[0].m_uEntry);
  EXPECT_EQ(1u, s.m_Sounds[1].m_uEntry);
  StepTo(deathStart + 496);
  EXPECT_EQ(2, s.m_iActiveSounds);
  EXPECT_EQ(0u, s.m_Sounds[1].m_uPhase);
  StepTo(deathStart + 512);
  ASSERT_EQ(1, s.m_iActiveSounds);
  EXPECT_EQ(2u, s.m_Sounds[0].m_uEntry);

  // A restore keeps the looping sound and drops one that does not loop.
  pBackground->TriggerBackgroundEvent(BaseBackground::kEvent_HalfTime);
  StepTo(m_uTime + 400);
  ASSERT_EQ(2, s.m_iActiveSounds);
  const std::vector<uint8_t> bytes = Snapshot(pBackground);
  ASSERT_TRUE(Restore(pBackground, bytes));
  pBackground->PostRestoreSnapshot();
  ASSERT_EQ(1, s.m_iActiveSounds);
  EXPECT_EQ(2u, s.m_Sounds[0].m_uEntry);
}

TEST_F(BackgroundTest, TheBlendRunsFromStartToEndAndStops) {
  LoadStandardBackdrop();
  RevaruBackground* pBackground = MakeBackground();
  BaseBackground::State& s = pBackground->GetStateForWrite();
  EXPECT_EQ((XColor4ub{206, 206, 206, 206}), s.m_BlurColour);
  s.m_BlendStart = XColor4ub{0, 100, 200, 255};
  s.m_BlendEnd = XColor4ub{100, 0, 250, 255};
  s.m_fBlendPosition = 0.0f;
  s.m_fBlendStep = 0.25f;
  // Each channel truncated; the last step lands on the end colour.
  const XColor4ub expected[] = {
      {0, 100, 200, 255}, {25, 75, 212, 255}, {50, 50, 225, 255}, {75, 25, 237, 255}, {100, 0, 250, 255}};
  for (const XColor4ub& colour : expected) {
    Step();
    EXPECT_EQ(colour, s.m_BlurColour);
  }
  EXPECT_EQ(-1.0f, s.m_fBlendPosition);
  Step();
  EXPECT_EQ((XColor4ub{100, 0, 250, 255}), s.m_BlurColour);
}

TEST_F(BackgroundTest, TheSnapshotRecordIsTheStateBlockFieldByField) {
  LoadStandardBackdrop();
  RevaruBackground* pBackground = MakeBackground();
  EXPECT_EQ(373u, pBackground->GetDataSize());
  BaseBackground::State& s = pBackground->GetStateForWrite();
  s.m_uNextSpotTime = 0x01020304;
  s.m_fFogAmount = 0.25f;
  s.m_uFogColour = 0x00A0B0C0;
  s.m_iActiveSounds = 0;
  const std::vector<uint8_t> bytes = Snapshot(pBackground);
  ASSERT_EQ(373u, bytes.size());
  auto u32At = [&](uint32_t offset) {
    return (uint32_t)bytes[offset] | (uint32_t)bytes[offset + 1] << 8 | (uint32_t)bytes[offset + 2] << 16 |
           (uint32_t)bytes[offset + 3] << 24;
  };
  // Three special-event words, then the block at offset 12.
  EXPECT_EQ(0u, u32At(0));
  float ten;
  const uint32_t tenBits = u32At(4);
  std::memcpy(&ten, &tenBits, 4);
  EXPECT_EQ(10.0f, ten);
  EXPECT_EQ(1u, bytes[12]);
  EXPECT_EQ(2u, u32At(12 + 8));
  EXPECT_EQ(0xFFFFFFFFu, u32At(12 + 16));
  EXPECT_EQ(0x01020304u, u32At(12 + 20));
  EXPECT_EQ(0x00A0B0C0u, u32At(12 + 60));
  EXPECT_EQ(206u, bytes[12 + 48]);
  EXPECT_EQ(0xFFFFFFFFu, u32At(12 + 136));
  EXPECT_EQ(0u, bytes[372]);

  // The record restores into a fresh background unchanged.
  RevaruBackground* pOther = MakeBackground();
  ASSERT_TRUE(Restore(pOther, bytes));
  EXPECT_EQ(0x01020304u, pOther->GetState().m_uNextSpotTime);
  EXPECT_EQ(0.25f, pOther->GetState().m_fFogAmount);

  // Values the entity never writes are refused and leave it untouched.
  struct Case {
    const char* what;
    uint32_t offset;
    uint32_t value;
    uint32_t width;
  } cases[] = {
      {"visible flag 2", 12 + 0, 2, 1},
      {"sudden-death flag 2", 12 + 24, 2, 1},
      {"13 running sounds", 12 + 28, 13, 4},
      {"-1 running sounds", 12 + 28, 0xFFFFFFFFu, 4},
      {"a running sound of an entry not loaded", 12 + 28, 1, 4},
      {"blend position NaN", 12 + 32, 0x7FC00000u, 4},
      {"blend position 2", 12 + 32, 0x40000000u, 4},
      {"fog amount 1.5", 12 + 56, 0x3FC00000u, 4},
      {"fog speed infinite", 12 + 72, 0x7F800000u, 4},
      {"special event word NaN", 4, 0x7FC00000u, 4},
      {"half-time flag 7", 12 + 166, 7, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = bytes;
    for (uint32_t i = 0; i < c.width; ++i) bad[c.offset + i] = (uint8_t)(c.value >> (8 * i));
    EXPECT_FALSE(Restore(pOther, bad)) << c.what;
    EXPECT_EQ(0x01020304u, pOther->GetState().m_uNextSpotTime) << c.what;
  }
  std::vector<uint8_t> shortRecord(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(Restore(pOther, shortRecord));
}

TEST_F(BackgroundTest, TheLondonClockSpansTwelveHoursInItsFirst150Seconds) {
  struct Case {
    uint32_t hour, minute;
    float time;
  } cases[] = {{13, 30, 18.75f}, {0, 0, 0.0f}, {12, 0, 0.0f}, {11, 59, 149.79167f}, {23, 59, 149.79167f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.time, RevaruBackground::ClockTime(c.hour, c.minute));
}

TEST_F(BackgroundTest, TheManagerRebuildsBackgroundAndWaterOnlyForANewTheme) {
  LoadStandardBackdrop();
  BackgroundMan* pMan = ZymCreate<BackgroundMan>();
  AddTask(pMan);
  ASSERT_EQ(pMan, BackgroundMan::c_pTheInstance);
  EXPECT_EQ((uint32_t)kThemeEngland, pMan->GetStoredTheme());
  BaseBackground* pFirst = pMan->GetBackground();
  WaterMan* pWater = WaterMan::c_pTheInstance;
  ASSERT_NE(nullptr, pFirst);
  ASSERT_NE(nullptr, pWater);
  EXPECT_EQ(pFirst, pMan->GetFirstChild());
  EXPECT_EQ(pWater, pFirst->GetNextSibling());
  EXPECT_TRUE(pFirst->GetMesh()->m_pMesh);

  // Marks that a rebuilt background or water would not carry.
  pFirst->GetStateForWrite().m_uNextSpotTime = 777;
  pWater->SetWaterLevel(-7.0f);
  pMan->SetTheme();
  EXPECT_EQ(pFirst, pMan->GetBackground());
  EXPECT_EQ(777u, pFirst->GetState().m_uNextSpotTime);
  EXPECT_EQ(pWater, WaterMan::c_pTheInstance);
  EXPECT_EQ(-7.0f, pWater->GetWaterLevel());

  // Events reach the background through the manager.
  pMan->TriggerBackgroundEvent(BaseBackground::kEvent_PlobDeath);
  EXPECT_EQ(pFirst->GetMesh()->GetAnimID("PlobDeath"), pFirst->GetQueued());

  CommonGameData::SetTheme(kThemeGraveyard);
  pMan->SetTheme();
  EXPECT_EQ((uint32_t)kThemeGraveyard, pMan->GetStoredTheme());
  ASSERT_NE(nullptr, pMan->GetBackground());
  EXPECT_EQ(0u, pMan->GetBackground()->GetState().m_uNextSpotTime);
  EXPECT_EQ(pMan->GetBackground(), pMan->GetFirstChild());
  ASSERT_NE(nullptr, WaterMan::c_pTheInstance);
  EXPECT_EQ(20.0f, WaterMan::c_pTheInstance->GetWaterLevel());
  EXPECT_EQ(WaterMan::c_pTheInstance, pMan->GetBackground()->GetNextSibling());
  // The bubble manager follows the water, made anew with it.
  ASSERT_NE(nullptr, BubbleMan::c_pTheInstance);
  EXPECT_EQ(BubbleMan::c_pTheInstance, WaterMan::c_pTheInstance->GetNextSibling());
  EXPECT_EQ(nullptr, BubbleMan::c_pTheInstance->GetNextSibling());
}

}  // namespace
