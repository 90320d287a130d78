/*
 * Drives a scheduler over a real animation instance bound to a two-node tree, and checks each step
 * from both ends: the states and times the scheduler reports, and the clip weights and field
 * values that come out. AddAnim places a clip relative to the current global time and settles
 * conflicts with clips that animate the same components. Moving the clock changes nothing by
 * itself; Update starts, fades, loops and ends clips, then writes the pose. The library must be in
 * the instance, and the instance attached, before the scheduler gets it.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "XBase/ZymLogging.h"
#include "XSAnim/XAnimInstance.h"
#include "XSAnim/XAnimScheduler.h"

namespace {

constexpr unsigned int kFailed = 0xFFFFFFFFu;
// Same value as kFailed, so check the result of AddAnim before handing it to Stop, which reads
// this value as "stop everything".
constexpr unsigned int kStopAll = 0xFFFFFFFFu;
// Drops the clips still waiting to start and leaves the playing ones alone.
constexpr unsigned int kStopQueued = 0xFFFFFFFEu;

// Clips on the x, y and z components of leg's Bounds:
//   0 "walk"  x: 0 -> 8 over 2 s        1 "run"  x: 10 -> 20 over 1 s
//   2 "wave"  y: 4 -> 6 over 1 s        3 "both" x and z, 1 s
//   4 "still" nothing keyed (duration 0)   5 "xy"   x and y, 1 s
class AnimSchedulerTest : public testing::Test {
 protected:
  void SetUp() override {
    InitAllClasses();
    m_pRoot = MakeGroup("root");
    m_pLeg = MakeGroup("leg", m_pRoot.Get());
    uint8_t bounds = FieldId(m_pLeg.Get(), "Bounds");
    // Flags 0 make each component a plain weighted sum, not divided by the total weight. A weight
    // of 0.5 alone therefore halves the value, and a cross-fade only looks right when its weights
    // add up to 1.
    m_pLibrary = MakeLibrary({{"leg", bounds, 0, 0}, {"leg", bounds, 1, 0}, {"leg", bounds, 2, 0}},
                             {{"walk", 2.0f, {LineChannel(0, 0, 8, 2)}},
                              {"run", 1.0f, {LineChannel(0, 10, 20, 1)}},
                              {"wave", 1.0f, {LineChannel(1, 4, 6, 1)}},
                              {"both", 1.0f, {LineChannel(0, 1, 1, 1), LineChannel(2, 3, 3, 1)}},
                              {"still", 0.0f, {}},
                              {"xy", 1.0f, {LineChannel(0, 2, 2, 1), LineChannel(1, 2, 2, 1)}}});
    m_pInstance = ZymCreate<XAnimInstance>();
    ASSERT_EQ(ZYM_OK, m_pInstance->Initialize(m_pLibrary.Get()));
    ASSERT_EQ(ZYM_OK, m_pInstance->Attach(m_pRoot.Get()));
    m_pScheduler = ZymCreate<XAnimScheduler>();
    ASSERT_EQ(ZYM_OK, m_pScheduler->Initialize(m_pInstance.Get()));
  }

  // Sets the clock and updates.
  void At(float time) {
    m_pScheduler->SetGlobalTime(time);
    // Update also evaluates the instance, which is why the tests read Bounds right after At with
    // no Evaluate of their own.
    EXPECT_EQ(ZYM_OK, m_pScheduler->Update());
  }
  float Weight(unsigned int clip) { return m_pInstance->GetClipState(clip).m_fWeight; }
  float LocalTime(unsigned int clip) {
    const AnimInstanceClipState& s = m_pInstance->GetClipState(clip);
    // The scheduler expresses start time and speed as offset and scale. A clip at speed 1 whose
    // current pass began at 13 has offset -13, so global time 13.25 gives 0.25.
    return m_pScheduler->GetGlobalTime() * s.m_fScale + s.m_fOffset;
  }
  float X() { return m_pLeg->GetBounds().x; }

  ZymPtr<XGroup> m_pRoot, m_pLeg;
  ZymPtr<XAnimClipLibrary> m_pLibrary;
  ZymPtr<XAnimInstance> m_pInstance;
  ZymPtr<XAnimScheduler> m_pScheduler;
};

TEST_F(AnimSchedulerTest, ClipWithoutConflictPlaysAtOnce) {
  // The arguments are clip index, looping, a flag handed back by GetFlag, delay, speed, blend time
  // and manual weight.
  unsigned int id = m_pScheduler->AddAnim(0, false, false, 0.0f, 1.0f, 0.2f, false);
  ASSERT_NE(id, kFailed);
  ASSERT_TRUE(m_pScheduler->IsPlaying(id));
  // Checked before the first Update: with nothing to fade from, the 0.2 s blend is dropped. The
  // weight at 0.5 could not show this, since the blend would be over by then.
  EXPECT_EQ(m_pScheduler->GetScheduledClipInfo(id)->GetState(), ScheduledClipInfo::kPlaying);
  At(0.5f);
  EXPECT_EQ(Weight(0), 1.0f);
  EXPECT_NEAR(X(), LineValue(0, 8, 2, 0.5f), 1e-4);
}

TEST_F(AnimSchedulerTest, CrossFadesConflictingClips) {
  unsigned int walk = m_pScheduler->AddAnim(0, true, false, 0.0f, 1.0f, 0.0f, false);
  At(0.5f);
  unsigned int run = m_pScheduler->AddAnim(1, false, false, 0.0f, 1.0f, 0.5f, false);
  // AddAnim itself moves both clips into the fade; no Update is needed for the states to change.
  EXPECT_EQ(m_pScheduler->GetScheduledClipInfo(run)->GetState(), ScheduledClipInfo::kBlendingIn);
  EXPECT_EQ(m_pScheduler->GetScheduledClipInfo(walk)->GetState(), ScheduledClipInfo::kBlendingOut);
  for (float t : {0.5f, 0.625f, 0.75f, 0.875f}) {
    At(t);
    // Fraction of the fade done. At 0.75 it is 0.5: walk gives 3, run at local time 0.25 gives
    // 12.5, so x is 7.75.
    float in = (t - 0.5f) / 0.5f;
    EXPECT_NEAR(Weight(1), in, 1e-5) << t;
    EXPECT_NEAR(Weight(0), 1.0f - in, 1e-5) << t;
    EXPECT_TRUE(m_pScheduler->IsPlaying(walk)) << t;
    // The field holds the weighted sum of both curves at their local times.
    float expected = (1.0f - in) * LineValue(0, 8, 2, t) + in * LineValue(10, 20, 1, t - 0.5f);
    EXPECT_NEAR(X(), expected, 1e-3) << t;
  }
  // The fade ends at 0.5 + 0.5 = 1.0, and that instant already counts as finished.
  At(1.0f);
  EXPECT_FALSE(m_pScheduler->IsPlaying(walk));
  EXPECT_EQ(Weight(0), 0.0f);
  EXPECT_EQ(Weight(1), 1.0f);
  EXPECT_EQ(m_pScheduler->GetScheduledClipInfo(run)->GetState(), ScheduledClipInfo::kPlaying);
}

TEST_F(AnimSchedulerTest, DisjointClipsPlaySideBySide) {
  unsigned int walk = m_pScheduler->AddAnim(0, true, false, 0.0f, 1.0f, 0.0f, false);
  unsigned int wave = m_pScheduler->AddAnim(2, true, false, 0.0f, 1.0f, 0.5f, false);
  EXPECT_EQ(m_pScheduler->GetScheduledClipInfo(wave)->GetState(), ScheduledClipInfo::kPlaying);
  At(0.25f);
  // Halfway through the requested 0.5 s blend. A fade would show 0.5 here, but clips that share no
  // component do not fade each other.
  EXPECT_EQ(Weight(0), 1.0f);
  EXPECT_EQ(Weight(2), 1.0f);
  EXPECT_TRUE(m_pScheduler->IsPlaying(walk) && m_pScheduler->IsPlaying(wave));
  EXPECT_NEAR(m_pLeg->GetBounds().y, LineValue(4, 6, 1, 0.25f), 1e-4);
}

TEST_F(AnimSchedulerTest, LoopingAndSpeedSetLocalTimes) {
  // Speed 2 plays a clip of duration 1 in 0.5 s.
  m_pScheduler->AddAnim(2, false, false, 0.0f, 2.0f, 0.0f, false);
  At(0.25f);
  EXPECT_NEAR(LocalTime(2), 0.5f, 1e-6);
  m_pScheduler->Stop(kStopAll);
  // A looping clip of duration 1 started at time 10.
  m_pScheduler->SetGlobalTime(10.0f);
  unsigned int id = m_pScheduler->AddAnim(1, true, false, 0.0f, 1.0f, 0.0f, false);
  At(13.25f);
  EXPECT_NEAR(LocalTime(1), 0.25f, 1e-5);
  EXPECT_NEAR(X(), LineValue(10, 20, 1, 0.25f), 1e-3);
  // The start moves on by whole passes: from 10, three passes of 1 s lead to 13.
  EXPECT_EQ(m_pScheduler->GetScheduledClipInfo(id)->m_fStart, 13.0f);
  float remaining = -1.0f;
  EXPECT_FALSE(m_pScheduler->GetTimeToFinish(remaining));
  // A clock far ahead of the clip still lands inside it, at once.
  At(1000013.5f);
  // The jump skips a million passes. Floats of this size are 0.0625 apart, but 1000013.5 is exact,
  // so 0.5 can still be reached.
  EXPECT_NEAR(LocalTime(1), 0.5f, 1e-3);
  EXPECT_TRUE(m_pScheduler->IsPlaying(id));
}

TEST_F(AnimSchedulerTest, ClipOfNoLengthDoesNotLoopForever) {
  unsigned int still = m_pScheduler->AddAnim(4, true, false, 0.0f, 1.0f, 0.0f, false);
  // At this speed a pass lasts 1e-30 s: above zero, so a check for zero length alone would miss
  // it, yet far too short to step through.
  unsigned int looped = m_pScheduler->AddAnim(2, true, false, 0.0f, 1e30f, 0.0f, false);
  ASSERT_TRUE(m_pScheduler->IsPlaying(still) && m_pScheduler->IsPlaying(looped));
  At(1.0f);
  // Neither can repeat: both end instead.
  EXPECT_FALSE(m_pScheduler->IsQueued(still));
  EXPECT_FALSE(m_pScheduler->IsQueued(looped));
  EXPECT_EQ(m_pLeg->GetBounds().y, 6.0f);
}

TEST_F(AnimSchedulerTest, ClipReachingItsEndWritesItsLastPoseOnce) {
  unsigned int id = m_pScheduler->AddAnim(2, false, false, 0.0f, 1.0f, 0.0f, false);
  At(0.5f);
  EXPECT_NEAR(m_pLeg->GetBounds().y, 5.0f, 1e-4);
  At(1.25f);
  EXPECT_FALSE(m_pScheduler->IsPlaying(id));
  // The clip ended at 1.0, so its last key is written even though Update came late and the weight
  // is already back to 0.
  EXPECT_EQ(m_pLeg->GetBounds().y, 6.0f);
  EXPECT_EQ(Weight(2), 0.0f);
  XBoundSphere b = m_pLeg->GetBounds();
  // A marker value: any further write by the ended clip would replace it.
  b.y = -1.0f;
  m_pLeg->SetBounds(b);
  At(1.5f);
  EXPECT_EQ(m_pLeg->GetBounds().y, -1.0f);
}

TEST_F(AnimSchedulerTest, QueuesAfterWhatIsScheduled) {
  m_pScheduler->SetGlobalTime(0.3f);
  unsigned int wave = m_pScheduler->AddAnim(2, false, false, 0.0f, 1.0f, 0.0f, false);
  m_pScheduler->SetGlobalTime(0.6f);
  float remaining = 0.0f;
  EXPECT_TRUE(m_pScheduler->GetTimeToFinish(remaining));
  // Wave runs from 0.3 to 1.3, and the clock stands at 0.6.
  EXPECT_NEAR(remaining, 0.7f, 1e-6);
  // Delay -1 starts after everything scheduled; blend -1 then blends over
  // nothing.
  unsigned int next = m_pScheduler->AddAnim(2, false, true, -1.0f, 1.0f, -1.0f, false);
  ASSERT_NE(next, kFailed);
  EXPECT_NE(next, wave);
  const ScheduledClipInfo* pNext = m_pScheduler->GetScheduledClipInfo(next);
  ASSERT_NE(pNext, nullptr);
  EXPECT_NEAR(pNext->m_fStart, 1.3f, 1e-6);
  EXPECT_EQ(pNext->m_fBlendEnd, pNext->m_fStart);
  EXPECT_TRUE(pNext->GetFlag());
  EXPECT_TRUE(m_pScheduler->IsQueued(next));
  EXPECT_FALSE(m_pScheduler->IsPlaying(next));
  EXPECT_TRUE(m_pScheduler->GetTimeToFinish(remaining));
  // The time to finish covers waiting clips too: the second run ends at 2.3, and 2.3 - 0.6 = 1.7.
  EXPECT_NEAR(remaining, 1.7f, 1e-6);
  At(1.0f);
  EXPECT_FALSE(m_pScheduler->IsPlaying(next));
  At(1.3f);
  EXPECT_FALSE(m_pScheduler->IsPlaying(wave));
  EXPECT_TRUE(m_pScheduler->IsPlaying(next));
  // Both entries use clip 2 and so share one weight. Ending the first must not leave it at 0 once
  // the second has started.
  EXPECT_EQ(Weight(2), 1.0f);
  // With a looping clip scheduled, "after everything" never comes.
  m_pScheduler->AddAnim(0, true, false, 0.0f, 1.0f, 0.0f, false);
  // Counts taken beforehand show that a refused AddAnim leaves nothing behind.
  size_t queued = m_pScheduler->GetQueued().size(), playing = m_pScheduler->GetPlaying().size();
  EXPECT_EQ(kFailed, m_pScheduler->AddAnim(2, false, false, -1.0f, 1.0f, 0.0f, false));
  EXPECT_EQ(queued, m_pScheduler->GetQueued().size());
  EXPECT_EQ(playing, m_pScheduler->GetPlaying().size());
}

TEST_F(AnimSchedulerTest, StopsByIdQueueOrAll) {
  unsigned int walk = m_pScheduler->AddAnim(0, true, false, 0.0f, 1.0f, 0.0f, false);
  unsigned int wave = m_pScheduler->AddAnim(2, true, false, 0.0f, 1.0f, 0.0f, false);
  unsigned int later = m_pScheduler->AddAnim(1, false, false, 5.0f, 1.0f, 0.0f, false);
  At(0.5f);
  // IsQueued is true for anything scheduled, playing clips included.
  EXPECT_TRUE(m_pScheduler->IsQueued(walk));
  EXPECT_TRUE(m_pScheduler->IsQueued(later));
  // Stop returns true only for a single id that it found; both group stops return false even when
  // they stop clips.
  EXPECT_FALSE(m_pScheduler->Stop(kStopQueued));
  EXPECT_FALSE(m_pScheduler->IsQueued(later));
  EXPECT_TRUE(m_pScheduler->IsPlaying(walk) && m_pScheduler->IsPlaying(wave));
  EXPECT_TRUE(m_pScheduler->Stop(wave));
  // Stop clears the weight at once, without waiting for an Update.
  EXPECT_EQ(Weight(2), 0.0f);
  EXPECT_FALSE(m_pScheduler->IsQueued(wave));
  EXPECT_FALSE(m_pScheduler->Stop(wave));
  EXPECT_FALSE(m_pScheduler->Stop(12345));
  EXPECT_TRUE(m_pScheduler->SetAnimationLooping(walk, false));
  EXPECT_FALSE(m_pScheduler->GetScheduledClipInfo(walk)->IsLooping());
  EXPECT_FALSE(m_pScheduler->SetAnimationLooping(wave, true));
  EXPECT_FALSE(m_pScheduler->Stop(kStopAll));
  EXPECT_TRUE(m_pScheduler->GetPlaying().empty() && m_pScheduler->GetQueued().empty());
  EXPECT_EQ(Weight(0), 0.0f);
  // A stopped id yields null, so look the entry up and check it before use.
  EXPECT_EQ(nullptr, m_pScheduler->GetScheduledClipInfo(walk));
}

TEST_F(AnimSchedulerTest, ManualClipKeepsTheCallersWeight) {
  unsigned int id = m_pScheduler->AddAnim(2, true, false, 0.0f, 1.0f, 0.5f, true);
  EXPECT_EQ(m_pScheduler->GetScheduledClipInfo(id)->GetState(), ScheduledClipInfo::kPlaying);
  EXPECT_TRUE(m_pScheduler->GetScheduledClipInfo(id)->IsManual());
  // The weight is set on the instance directly, and Update must leave it as it is for a manual
  // clip.
  m_pInstance->SetClipWeight(2, 0.5f);
  At(0.5f);
  EXPECT_EQ(Weight(2), 0.5f);
  EXPECT_NEAR(m_pLeg->GetBounds().y, 0.5f * LineValue(4, 6, 1, 0.5f), 1e-4);
}

TEST_F(AnimSchedulerTest, BlendFadesOutOnlyConflictingClips) {
  // "both" (x and z) conflicts with walk (x), not with wave (y).
  unsigned int walk = m_pScheduler->AddAnim(0, true, false, 0.0f, 1.0f, 0.0f, false);
  unsigned int wave = m_pScheduler->AddAnim(2, true, false, 0.0f, 1.0f, 0.0f, false);
  At(0.25f);
  unsigned int both = m_pScheduler->AddAnim(3, true, false, 0.0f, 1.0f, 0.5f, false);
  At(0.5f);
  EXPECT_TRUE(m_pScheduler->IsPlaying(wave));
  EXPECT_TRUE(m_pScheduler->IsPlaying(walk));
  // The fade began at 0.25 and lasts 0.5 s, so at 0.5 it is half done.
  EXPECT_NEAR(Weight(3), 0.5f, 1e-5);
  EXPECT_NEAR(Weight(0), 0.5f, 1e-5);
  EXPECT_EQ(Weight(2), 1.0f);
  At(0.75f);
  EXPECT_FALSE(m_pScheduler->IsPlaying(walk));
  EXPECT_TRUE(m_pScheduler->IsPlaying(both));
  EXPECT_EQ(Weight(3), 1.0f);
  EXPECT_EQ(Weight(2), 1.0f);
}

TEST_F(AnimSchedulerTest, ClipConflictingWithTwoDisjointClipsReplacesThem) {
  // "xy" conflicts with walk (x) and wave (y), which do not conflict with
  // each other: both are stopped at the next Update and xy plays in full.
  unsigned int walk = m_pScheduler->AddAnim(0, true, false, 0.0f, 1.0f, 0.0f, false);
  unsigned int wave = m_pScheduler->AddAnim(2, true, false, 0.0f, 1.0f, 0.0f, false);
  At(0.25f);
  unsigned int xy = m_pScheduler->AddAnim(5, true, false, 0.0f, 1.0f, 0.5f, false);
  EXPECT_EQ(m_pScheduler->GetScheduledClipInfo(walk)->GetState(), ScheduledClipInfo::kBlendingOut);
  EXPECT_EQ(m_pScheduler->GetScheduledClipInfo(wave)->GetState(), ScheduledClipInfo::kBlendingOut);
  // Only 0.05 s into the 0.5 s blend, where a normal fade would give xy a weight of 0.1. Full
  // weight here shows that the fade was cut short.
  At(0.3f);
  EXPECT_FALSE(m_pScheduler->IsQueued(walk));
  EXPECT_FALSE(m_pScheduler->IsQueued(wave));
  EXPECT_EQ(m_pScheduler->GetScheduledClipInfo(xy)->GetState(), ScheduledClipInfo::kPlaying);
  EXPECT_EQ(Weight(5), 1.0f);
  EXPECT_EQ(Weight(0), 0.0f);
  EXPECT_EQ(Weight(2), 0.0f);
  EXPECT_EQ(X(), 2.0f);
  EXPECT_EQ(m_pLeg->GetBounds().y, 2.0f);
}

TEST_F(AnimSchedulerTest, InitializeNeedsAnEmptySchedulerAndAnInstance) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // One scheduled clip is enough to make a second Initialize trap, even with a valid instance.
  m_pScheduler->AddAnim(0, false, false, 0.0f, 1.0f, 0.0f, false);
  EXPECT_DEATH(m_pScheduler->Initialize(m_pInstance.Get()), "");
  ZymPtr<XAnimScheduler> pFresh(ZymCreate<XAnimScheduler>());
  EXPECT_DEATH(pFresh->Initialize(nullptr), "");
  // Still uninitialised here: each death test runs its statement in a child process, so the trap
  // above left this scheduler untouched.
  EXPECT_DEATH(pFresh->Update(), "");
}

}  // namespace
