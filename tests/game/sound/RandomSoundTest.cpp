// Sound tasks that pick one of their candidates at random on every play:
// the pick from either random stream, the stored volume, changing the
// candidates, candidates without a sound, and their absence from snapshots.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "SoundGameTestSupport.h"
#include "XApp/SSRandom.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotWriter.h"

using namespace soundgametest;

namespace {

// RuvaGame sounds 11 to 13: Impact_Fairway_1, Impact_Fairway_2, Impact_Rough_1.
const uint32_t kIndices[3] = {11, 12, 13};
const uint32_t kBanks[3] = {19, 19, 19};

// A seed whose first logical draw lies in [lo, hi).
uint32_t SeedFor(float lo, float hi) {
  for (uint32_t seed = 1; seed < 100000; ++seed) {
    XApp::SSRCreateLogicalState(seed);
    float r = XApp::SSRLogicalRandFloat();
    if (r >= lo && r < hi) return seed;
  }
  ADD_FAILURE() << "no seed for [" << lo << ", " << hi << ")";
  return 0;
}

class RandomSoundTest : public SoundGameTest {
 protected:
  void SetUp() override {
    // The base must run first: it creates m_Folder, under which MakeSound writes the files.
    SoundGameTest::SetUp();
    for (const char* p : {"RuvaGame/Impact_Fairway_1", "RuvaGame/Impact_Fairway_2", "RuvaGame/Impact_Rough_1",
                          "RuvaGame/Impact_Stone_1", "RuvaGame/Impact_Stone_2"})
      MakeSound(p);
  }
  // Reads the name from the instance, not from m_uSoundIndex, so a test can tell the stored index
  // from the sound that was really made. The two differ after ChangeRandomSound.
  std::string PlayingName(RandomSound* s) {
    if (!s->m_pInstance) return "<none>";
    return s->m_pInstance->GetResource().m_szSoundName;
  }
};

TEST_F(RandomSoundTest, CreateTakesTheFirstCandidateAndLeavesSnapshots) {
  // Cleared so that the 1 expected below can come from Create alone.
  m_pMan->m_bTreeChanged = 0;
  ZymPtr<RandomSound> s = RandomSound::Create(3, kIndices, kBanks, false, m_pRoot);
  ASSERT_TRUE(s);
  EXPECT_EQ(m_pRoot->GetFirstChild(), s.Get());
  EXPECT_EQ(m_pMan->m_bTreeChanged, 1);
  EXPECT_EQ(s->m_uCount, 3u);
  EXPECT_EQ(s->m_uSoundIndex, 11u);
  EXPECT_EQ(s->m_uBank, 19u);
  EXPECT_EQ(s->m_fVolume, 1.0f);
  EXPECT_EQ(s->m_Indices[2], 13u);
  EXPECT_EQ(s->m_Banks[2], 19u);
  // Create has already made the first candidate's instance, before any Play.
  EXPECT_EQ(PlayingName(s), "RuvaGame/Impact_Fairway_1");
  EXPECT_EQ(s->GetSnapshotMask(), 0);
  EXPECT_FALSE(s->IsSelectedForSnapshot(1));
  EXPECT_FALSE(s->IsSelectedForSnapshot(2));
  // The sound hangs under the root, yet the manager's snapshot is one byte over its head, far less
  // than the 18 bytes the sound writes when asked directly.
  EXPECT_EQ(m_pMan->GetSnapshotDataSize(1), TaskMan::kSnapshotHeadSize + 1);
  EXPECT_EQ(s->GetDataSize(), 18u);
  uint8_t buffer[18];
  SnapshotWriter out(buffer, sizeof buffer);
  EXPECT_EQ(s->SnapshotTo(out), 18u);
  EXPECT_EQ(buffer[1], 11);  // after the reserved byte, the sound index
  EXPECT_EQ(buffer[5], 19);
}

// The ranges lie inside the thirds of [0, 1), as a draw times three, cut to a whole number, would
// pick: 0.33 gives 0.99 and so 0, 0.45 gives 1.35 and so 1, 0.99 gives 2.97 and so 2.
TEST_F(RandomSoundTest, TheDrawPicksTheCandidate) {
  struct Case {
    float lo, hi;
    uint32_t candidate;
    const char* name;
  };
  const Case cases[] = {
      {0.0f, 0.33f, 0, "RuvaGame/Impact_Fairway_1"},
      {0.45f, 0.55f, 1, "RuvaGame/Impact_Fairway_2"},
      {0.99f, 1.0f, 2, "RuvaGame/Impact_Rough_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZymPtr<RandomSound> s = RandomSound::Create(3, kIndices, kBanks, false, m_pRoot);
    // Seeded after Create and after SeedFor's own draws, so that the draw inside Play is the first
    // of this seed.
    XApp::SSRCreateLogicalState(SeedFor(c.lo, c.hi));
    XRandom::State_t before = XApp::SSRGetLogicalState();
    s->Play(true);
    EXPECT_EQ(s->m_uSoundIndex, kIndices[c.candidate]);
    EXPECT_EQ(PlayingName(s), c.name);
    EXPECT_TRUE(s->IsPlaying());
    ASSERT_NE(VoiceOf(s->m_pInstance), nullptr);
    // The logical stream moved on by exactly one draw.
    XRandom::State_t after = XApp::SSRGetLogicalState();
    // Going back to the state before Play and drawing once by hand gives the state that one draw
    // must leave.
    XApp::SSRSetLogicalState(before);
    XApp::SSRLogicalRandFloat();
    XRandom::State_t expected = XApp::SSRGetLogicalState();
    EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0);
    s->Stop();
  }
}

// Seed 77 is used twice: once to learn its first draw, once before the five plays. If Play(false)
// took a logical draw, the last comparison would see a later number.
TEST_F(RandomSoundTest, PresentationDrawsLeaveTheLogicalStreamAlone) {
  ZymPtr<RandomSound> s = RandomSound::Create(3, kIndices, kBanks, false, m_pRoot);
  XApp::SSRCreateLogicalState(77);
  float expected = XApp::SSRLogicalRandFloat();
  XApp::SSRCreateLogicalState(77);
  for (int i = 0; i < 5; ++i) s->Play(false);
  EXPECT_EQ(XApp::SSRLogicalRandFloat(), expected);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(RandomSoundTest, VolumeReachesTheNextPickedInstance) {
  ZymPtr<RandomSound> s = RandomSound::Create(3, kIndices, kBanks, false, m_pRoot);
  s->Play(false);
  // Held here because the next Play replaces the task's own pointer, and the old instance is still
  // examined after that.
  ZymPtr<SoundInstance> first = s->m_pInstance;
  EXPECT_EQ(first->GetVolume(), 1.0f);
  s->SetVolume(0.5f);
  EXPECT_EQ(s->m_fVolume, 0.5f);
  // SetVolume stores the value in the task. The instance already made keeps 1.0, and the next Play
  // hands 0.5 to the new one.
  EXPECT_EQ(first->GetVolume(), 1.0f);
  s->Play(false);
  EXPECT_NE(s->m_pInstance, first);
  EXPECT_EQ(s->m_pInstance->GetVolume(), 0.5f);
  // The replaced instance plays on, held by the sound player.
  EXPECT_TRUE(first->IsPlaying());
  // The picked instance is not told to loop, even for a looping task.
  ZymPtr<RandomSound> loop = RandomSound::Create(3, kIndices, kBanks, true, m_pRoot);
  EXPECT_TRUE(loop->m_pInstance->GetFlag(SoundInstance::kFlagLooping));
  loop->Play(false);
  EXPECT_FALSE(loop->m_pInstance->GetFlag(SoundInstance::kFlagLooping));
}

TEST_F(RandomSoundTest, ChangeRandomSoundReplacesTheIndicesOnly) {
  // The odd bank 17 in the third place shows that the banks are left as they were: new indices
  // pair with old banks by position, here 19 with 19 and 20 with 19.
  const uint32_t banks[3] = {19, 19, 17};
  ZymPtr<RandomSound> s = RandomSound::Create(3, kIndices, banks, false, m_pRoot);
  ZymPtr<SoundInstance> instance = s->m_pInstance;
  const uint32_t stones[2] = {19, 20};  // Impact_Stone_1 and _2
  s->ChangeRandomSound(2, stones);
  EXPECT_EQ(s->m_uCount, 2u);
  EXPECT_EQ(s->m_Indices[0], 19u);
  EXPECT_EQ(s->m_Indices[1], 20u);
  EXPECT_EQ(s->m_Indices[2], 13u);
  EXPECT_EQ(s->m_Banks[2], 17u);
  EXPECT_EQ(s->m_uSoundIndex, 19u);
  EXPECT_EQ(s->m_uBank, 19u);
  // The stored index is already 19, but the instance is still the one made for 11 until the next
  // Play.
  EXPECT_EQ(s->m_pInstance, instance);
  // The picks are not seeded, so either stone may come up. The old third entry, 13 with bank 17,
  // lies past the count of 2 and must not.
  for (int i = 0; i < 8; ++i) {
    s->Play(false);
    std::string name = PlayingName(s);
    EXPECT_TRUE(name == "RuvaGame/Impact_Stone_1" || name == "RuvaGame/Impact_Stone_2") << name;
  }
  // Clears the playing flag, which the loop left set, so that a 0 after the empty Play below means
  // something.
  s->Stop();

  // No candidates: everything else stays and Play does nothing.
  uint32_t index = s->m_uSoundIndex, bank = s->m_uBank;
  s->ChangeRandomSound(0, nullptr);
  EXPECT_EQ(s->m_uCount, 0u);
  EXPECT_EQ(s->m_uSoundIndex, index);
  EXPECT_EQ(s->m_uBank, bank);
  EXPECT_EQ(s->m_Indices[0], 19u);
  ZymPtr<SoundInstance> last = s->m_pInstance;
  s->Play(true);
  EXPECT_EQ(s->m_bPlaying, 0);
  EXPECT_EQ(s->m_pInstance, last);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(RandomSoundTest, ACandidateWithoutASoundReplaysThePreviousInstance) {
  const uint32_t indices[1] = {BaseSound::kNone};
  const uint32_t banks[1] = {19};
  const uint32_t firstIndex[1] = {11};
  ZymPtr<RandomSound> s = RandomSound::Create(1, firstIndex, banks, false, m_pRoot);
  ZymPtr<SoundInstance> instance = s->m_pInstance;
  // The index now names no sound, so Play cannot make a new instance and falls back on the one
  // Create made, handing it the stored volume of 0.25.
  s->ChangeRandomSound(1, indices);
  s->SetVolume(0.25f);
  s->Play(false);
  EXPECT_EQ(s->m_pInstance, instance);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(instance->GetVolume(), 0.25f);
  // A candidate bank of none likewise.
  const uint32_t noBank[1] = {BaseSound::kNone};
  ZymPtr<RandomSound> t = RandomSound::Create(1, firstIndex, noBank, false, m_pRoot);
  EXPECT_FALSE(t->m_pInstance);
  t->Play(false);
  EXPECT_FALSE(t->m_pInstance);
  // With no earlier instance to fall back on, the task still counts as playing although nothing
  // sounds.
  EXPECT_EQ(t->m_bPlaying, 1);
}

TEST_F(RandomSoundTest, EndsLikeABaseSoundAndStopsWhenKilled) {
  ZymPtr<RandomSound> s = RandomSound::Create(3, kIndices, kBanks, false, m_pRoot);
  s->Play(false);
  // Stops the instance behind the task's back. The task's own flag falls at the next logic step.
  s->m_pInstance->Stop();
  Step();
  EXPECT_EQ(s->m_bPlaying, 0);
  s->Play(false);
  ZymPtr<SoundInstance> instance = s->m_pInstance;
  ASSERT_TRUE(instance->IsPlaying());
  // The test still holds both task and instance, so the stop comes from the kill and not from
  // their destruction.
  m_pMan->KillChild(m_pRoot, s);
  EXPECT_FALSE(instance->IsPlaying());
}

// Ten is the limit for both Create and ChangeRandomSound. The death checks run in a child process,
// so this process goes on to make the task with ten candidates.
TEST(RandomSoundDeathTest, MoreThanTenCandidatesAreRefused) {
  StartEngine();
  uint32_t indices[11] = {};
  uint32_t banks[11] = {};
  EXPECT_DEATH(RandomSound::Create(11, indices, banks, false, nullptr), "");
  ZymPtr<RandomSound> s = RandomSound::Create(10, indices, banks, false, nullptr);
  EXPECT_DEATH(s->ChangeRandomSound(11, indices), "");
}

}  // namespace
