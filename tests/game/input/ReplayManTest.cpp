#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "InputTestSupport.h"
#include "XApp/TaskManager.h"
#include "XBase/ZymPtr.h"
#include "game/base/ScopedGameInterface.h"
#include "input/GameInputService.h"
#include "input/PlayerMan.h"
#include "input/ReplayMan.h"
#include "input/api/InputServiceFallback.h"
#include "shell/api/ApplicationFallback.h"
#include "tasks/TaskMan.h"
#include "visuals/api/EntityVisualsFallback.h"

namespace {

constexpr uint32_t R = ReplayMan::kRecordSize;

// A pad state that differs in every field from step to step.
VPadStatus Pad(uint32_t n, uint8_t source = VPadStatus::kSource_Local) {
  VPadStatus s;
  s.m_uButtons = 0x8000 * (n & 1) | (n << 3);
  for (uint32_t i = 0; i < VPadStatus::kNumAxes; ++i) s.m_Axes[i] = (int8_t)(n * 7 + i - 60);
  s.m_nPlayerId = (uint8_t)(200 + n);
  s.m_nSource = source;
  s.m_nMouseX = (int16_t)(n * 13 - 240);
  s.m_nMouseY = (int16_t)(160 - n * 11);
  s.m_uExtraButtons = (n % 3) << 10;
  s.m_nMouseDX = (int8_t)(n * 3);
  s.m_nMouseDY = (int8_t)(-(int)n);
  s.m_nUnused = (uint16_t)(n * 0x101);
  return s;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}

// One record as the file holds it, written here byte by byte from the
// record layout: step size, three zero bytes, the 24-byte pad state.
void PutRecord(std::vector<uint8_t>& out, uint8_t stepSize, const VPadStatus& pad) {
  out.push_back(stepSize);
  out.insert(out.end(), 3, 0);
  PutU32(out, pad.m_uButtons);
  for (int8_t a : pad.m_Axes) out.push_back((uint8_t)a);
  out.push_back(pad.m_nPlayerId);
  out.push_back(VPadStatus::kSource_Replay);
  out.push_back((uint8_t)pad.m_nMouseX);
  out.push_back((uint8_t)((uint16_t)pad.m_nMouseX >> 8));
  out.push_back((uint8_t)pad.m_nMouseY);
  out.push_back((uint8_t)((uint16_t)pad.m_nMouseY >> 8));
  PutU32(out, pad.m_uExtraButtons);
  out.push_back((uint8_t)pad.m_nMouseDX);
  out.push_back((uint8_t)pad.m_nMouseDY);
  out.push_back((uint8_t)pad.m_nUnused);
  out.push_back((uint8_t)(pad.m_nUnused >> 8));
}

// A packed file of segments given as their step groups' sizes.
std::vector<uint8_t> PackedFile(const std::vector<std::vector<uint8_t>>& segments) {
  std::vector<uint8_t> out;
  PutU32(out, (uint32_t)segments.size());
  uint32_t n = 0;
  for (const auto& groups : segments) {
    uint32_t m = 0;
    for (uint8_t g : groups) m += g;
    PutU32(out, m);
    for (uint8_t g : groups)
      for (uint8_t i = 0; i < g; ++i) PutRecord(out, i == 0 ? g : 0, Pad(++n));
  }
  return out;
}

struct Seen {
  std::vector<std::string> events;
  bool bFinished = false;
  bool bMesh = false;
};
Seen g_Seen;

// The entity visuals' replay banner, as a transcript.
class BannerVisuals : public EntityVisualsFallback {
 public:
  void CreateReplayBannerMesh(float scale) override {
    g_Seen.bMesh = true;
    g_Seen.events.push_back("mesh " + std::to_string((int)scale));
  }
  bool HasReplayBannerMesh() override { return g_Seen.bMesh; }
  void DestroyReplayBannerMesh() override {
    g_Seen.bMesh = false;
    g_Seen.events.push_back("destroy");
  }
  void PlayReplayBannerAnimation(const char* p, float, bool bLoop) override {
    g_Seen.events.push_back(std::string(p) + (bLoop ? " loop" : " once"));
  }
  bool IsReplayBannerAnimationFinished() override { return g_Seen.bFinished; }
};

class WideApplication : public ApplicationFallback {
 public:
  bool IsWideScreen() override { return true; }
};

class ReplayManTest : public inputtest::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    g_Seen = Seen();
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    m_pTasks = ZymCreate<TaskMan>();
    m_pTasks->Initialize();
    m_pMan = ZymCreate<PlayerMan>();
    m_pTasks->SetRootTask(m_pMan);
    // The replay manager after the players, so that a step's replayed pads
    // are what the players hold when the step ends.
    m_pReplay = ZymCreate<ReplayMan>();
    m_pReplay->Initialize();
    m_pTasks->AddChild(m_pMan, m_pReplay);
    m_Path = (std::filesystem::temp_directory_path() /
              ("replay_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin"))
                 .string();
  }
  void TearDown() override {
    std::filesystem::remove(m_Path);
    m_pTasks->KillAll();
    m_pReplay = nullptr;
    m_pMan = nullptr;
    m_pTasks = nullptr;
    EXPECT_EQ(ReplayMan::c_pTheInstance, nullptr);
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    InputFixture::TearDown();
  }
  Player* P(uint32_t i) { return m_pMan->GetPlayer(i); }
  void Step() { m_pTasks->LogicUpdate(0); }
  std::vector<uint8_t> Loaded() {
    std::vector<uint8_t> out;
    m_pReplay->WriteSegmentedReplay(out);
    return out;
  }
  // What a player holds after a replayed pad reached it.
  VPadStatus AsReplayed(VPadStatus s, uint32_t player) {
    s.m_nSource = VPadStatus::kSource_Replay;
    s.m_nPlayerId = (uint8_t)P(player)->m_nId;
    return s;
  }
  ZymPtr<TaskMan> m_pTasks;
  ZymPtr<PlayerMan> m_pMan;
  ZymPtr<ReplayMan> m_pReplay;
  std::string m_Path;
  uint32_t m_uSavedPhase = 0;
};

TEST_F(ReplayManTest, RecordedStepsPlayBackToThePlayersStepByStep) {
  EXPECT_EQ(ReplayMan::c_pTheInstance, m_pReplay.Get());
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_None);
  m_pMan->SetCurrentPlayer(P(0)->m_nId);
  m_pReplay->StartRecording(true, 0xFFFFFFFFu);

  // Twelve steps: player 0 is recorded in every step but two (steps 4 and
  // 5: nobody is recordable); player 1 as well in steps 7 to 9; in step 10
  // player 0 is a computer player.
  std::vector<std::vector<VPadStatus>> groups;
  for (uint32_t step = 0; step < 12; ++step) {
    P(0)->SetRecordable(step != 4 && step != 5);
    P(1)->SetRecordable(step >= 7 && step <= 9);
    std::vector<VPadStatus> group;
    VPadStatus a = Pad(2 * step, step == 10 ? VPadStatus::kSource_Computer : VPadStatus::kSource_Local);
    VPadStatus b = Pad(2 * step + 1);
    P(0)->m_nInputType = a.m_nSource;
    P(0)->ForwardInput(&a);
    P(1)->ForwardInput(&b);
    if (P(0)->m_uFlags & Player::kFlag_Recordable) group.push_back(step == 10 ? ReplayMan::s_EmptyPad : a);
    if (P(1)->m_uFlags & Player::kFlag_Recordable) group.push_back(b);
    if (!group.empty()) groups.push_back(group);
    Step();
  }
  P(0)->SetInputType(VPadStatus::kSource_Local);
  ASSERT_EQ(groups.size(), 10u);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 13u);
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_Recording);
  // The computer player's pad went in as the empty pad, with source 3.
  const uint8_t* pRecords = m_pReplay->GetRecords();
  VPadStatus computer = VPadStatus::FromBytes(pRecords + 11 * R + 4);
  EXPECT_EQ(computer.m_uButtons, 0u);
  EXPECT_EQ(computer.m_nSource, VPadStatus::kSource_Replay);
  EXPECT_EQ(pRecords[5 * R], 2u);  // step 7: two records
  EXPECT_EQ(pRecords[11 * R], 1u);

  ASSERT_EQ(m_pReplay->SaveRecordingFile(m_Path.c_str()), ZYM_OK);
  ASSERT_EQ(m_pReplay->LoadSegmentedReplayFile(m_Path.c_str(), "Replays", 1), ZYM_OK);
  ASSERT_EQ(m_pReplay->GetSegmentCount(), 1u);
  EXPECT_TRUE(m_pReplay->ReplayValid(0));
  EXPECT_FALSE(m_pReplay->ReplayValid(1));
  ASSERT_EQ(m_pReplay->PlayReplay(0, false), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_Replaying);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(P(i)->m_uFlags & Player::kFlag_Replaying);

  // One recorded group per step; every virtual player is offered every pad
  // of the group, in order.
  VPadStatus last = P(0)->m_Current;
  for (size_t k = 0; k < groups.size(); ++k) {
    SCOPED_TRACE(k);
    // Live local input no longer reaches the virtual players.
    VPadStatus live = Pad(99);
    m_pMan->ForwardInput(0, &live);
    EXPECT_EQ(P(0)->m_Current, k ? AsReplayed(groups[k - 1].back(), 0) : last);
    Step();
    const auto& g = groups[k];
    EXPECT_EQ(P(0)->m_Current, AsReplayed(g.back(), 0));
    EXPECT_EQ(P(3)->m_Current, AsReplayed(g.back(), 3));
    if (g.size() == 2) {
      EXPECT_EQ(P(0)->m_Previous, AsReplayed(g[0], 0));
    }
    EXPECT_EQ(m_pReplay->GetState(), k + 1 < groups.size() ? ReplayMan::kState_Replaying : ReplayMan::kState_None);
  }
  // Playback ended by itself after the last group.
  EXPECT_EQ(m_pReplay->GetReplayPosition(), 13u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_FALSE(P(i)->m_uFlags & Player::kFlag_Replaying);
  VPadStatus live = Pad(98);
  m_pMan->ForwardInput(0, &live);
  EXPECT_EQ(P(0)->m_Current.m_uButtons, live.m_uButtons);
}

TEST_F(ReplayManTest, RecordingFollowsThePlayersManagerAndStopsWhenReplaying) {
  m_pMan->SetCurrentPlayer(P(2)->m_nId);
  Step();
  EXPECT_EQ(m_pReplay->GetRecordCount(), 0u);
  m_pReplay->StartRecording(false, 0xFFFFFFFFu);
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_Recording);
  Step();
  Step();
  EXPECT_EQ(m_pReplay->GetRecordCount(), 2u);
  m_pReplay->StartReplaying();
  EXPECT_NE(m_pReplay->GetState(), ReplayMan::kState_Recording);
  m_pReplay->RecordInput(5000, &P(2)->m_Current);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 2u);
  // A new recording starts from the buffer's start.
  m_pReplay->StopReplaying();
  m_pReplay->StartRecording(true, 0);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 0u);
  EXPECT_EQ(m_pReplay->GetReplayPosition(), 0u);
}

TEST_F(ReplayManTest, ASecondRecordingAtTheSameTimeNeverGrowsAGroupPastFour) {
  // While the game clock stands still (paused) the players keep being
  // recorded at one time: groups are cut at one record per player.
  m_pReplay->StartRecording(true, 0xFFFFFFFFu);
  // The first call may carry the time "none" itself.
  for (uint32_t i = 0; i < 6; ++i) m_pReplay->RecordInput(0xFFFFFFFFu, &ReplayMan::s_EmptyPad);
  for (uint32_t i = 0; i < 3; ++i) m_pReplay->RecordInput(16, &ReplayMan::s_EmptyPad);
  const uint8_t* p = m_pReplay->GetRecords();
  EXPECT_EQ(p[0], 4u);
  EXPECT_EQ(p[4 * R], 2u);
  EXPECT_EQ(p[6 * R], 3u);
  EXPECT_TRUE(ReplayMan::AreRecordsValid(p, m_pReplay->GetRecordCount()));
  // The empty pad keeps its own source 4; the records carry 3.
  EXPECT_EQ(ReplayMan::s_EmptyPad.m_nSource, VPadStatus::kSource_None);
  EXPECT_EQ(p[ReplayMan::kSourceOffset], VPadStatus::kSource_Replay);
}

TEST_F(ReplayManTest, TheBufferHoldsAtMost8400Records) {
  m_pReplay->StartRecording(true, 0xFFFFFFFFu);
  VPadStatus pad = Pad(1);
  for (uint32_t t = 0; t < ReplayMan::kMaxRecords; ++t) m_pReplay->RecordInput(t * 16, &pad);
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_Recording);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 8400u);
  m_pReplay->RecordInput(8400 * 16, &pad);
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_None);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 8400u);
  m_pReplay->RecordInput(8401 * 16, &pad);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 8400u);

  // The full recording saves and loads as a segment of 8400 records; it
  // plays at its own speed but cannot be played slowly.
  std::vector<uint8_t> file;
  m_pReplay->WriteRecording(file);
  EXPECT_EQ(file.size(), 8u + 8400u * R);
  ASSERT_EQ(m_pReplay->LoadSegmentedReplay(file.data(), (uint32_t)file.size()), ZYM_OK);
  EXPECT_NE(m_pReplay->PlayReplay(0, true), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_None);
  ASSERT_EQ(m_pReplay->PlayReplay(0, false), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 8400u);

  m_pReplay->StartRecording(true, 0xFFFFFFFFu);
  m_pReplay->RecordInput(0, &pad);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 1u);
}

TEST_F(ReplayManTest, RecordingsAppendedAsSegmentsMakeOnePackedFile) {
  // Eight recordings of 0 to 7 steps, one record a step, numbered on from
  // one recording to the next as the packed file written here numbers them.
  std::vector<std::vector<uint8_t>> segments;
  uint32_t n = 0;
  for (uint32_t k = 0; k < ReplayMan::kMaxSegments; ++k) {
    m_pReplay->StartRecording(true, 0xFFFFFFFFu);
    for (uint32_t i = 0; i < k; ++i) {
      VPadStatus pad = Pad(++n);
      m_pReplay->RecordInput(i * 16, &pad);
    }
    segments.push_back(std::vector<uint8_t>(k, 1));
    ASSERT_EQ(m_pReplay->AppendRecordingAsSegment(), ZYM_OK);
    EXPECT_EQ(m_pReplay->GetSegmentCount(), k + 1);
    EXPECT_EQ(m_pReplay->GetSegmentSize(k), k);
  }
  // A ninth is refused and changes nothing.
  VPadStatus extra = Pad(90);
  m_pReplay->RecordInput(5000, &extra);
  EXPECT_NE(m_pReplay->AppendRecordingAsSegment(), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetSegmentCount(), ReplayMan::kMaxSegments);

  std::vector<uint8_t> expected = PackedFile(segments);
  EXPECT_EQ(Loaded(), expected);
  ASSERT_EQ(m_pReplay->SaveSegmentedReplayFile(m_Path.c_str()), ZYM_OK);
  ASSERT_EQ(m_pReplay->LoadSegmentedReplayFile(m_Path.c_str(), nullptr, 0), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetSegmentCount(), ReplayMan::kMaxSegments);
  EXPECT_EQ(Loaded(), expected);
  EXPECT_FALSE(m_pReplay->ReplayValid(0));

  // A stored segment plays back its own steps: segment 3 holds pads 4 to 6.
  ASSERT_EQ(m_pReplay->PlayReplay(3, false), ZYM_OK);
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Step();
    EXPECT_EQ(P(0)->m_Current, AsReplayed(Pad(4 + i), 0));
  }
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_None);
}

TEST_F(ReplayManTest, SlowPlaybackPlaysEveryStepTwice) {
  std::vector<uint8_t> file = PackedFile(
      {std::vector<uint8_t>(10, 1), {1, 2, 1}, std::vector<uint8_t>(2100, 2), std::vector<uint8_t>(1051, 4)});
  ASSERT_EQ(m_pReplay->LoadSegmentedReplay(file.data(), (uint32_t)file.size()), ZYM_OK);
  ASSERT_EQ(m_pReplay->PlayReplay(0, true), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 20u);
  uint32_t steps = 0;
  while (m_pReplay->GetState() == ReplayMan::kState_Replaying && steps < 100) {
    Step();
    ++steps;
    // Record k/2 of the segment, which is pad k/2 + 1.
    EXPECT_EQ(P(0)->m_Current, AsReplayed(Pad((steps - 1) / 2 + 1), 0));
  }
  EXPECT_EQ(steps, 20u);

  // Groups of two are played whole, each twice.
  ASSERT_EQ(m_pReplay->PlayReplay(1, true), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 8u);
  const uint32_t expect[] = {11, 11, 13, 13, 14, 14};
  for (uint32_t k = 0; k < 6; ++k) {
    Step();
    EXPECT_EQ(P(1)->m_Current, AsReplayed(Pad(expect[k]), 1)) << k;
  }
  EXPECT_EQ(P(1)->m_Previous, AsReplayed(Pad(14), 1));
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_None);

  // 4200 records fit slowly, 4204 do not.
  EXPECT_EQ(m_pReplay->PlayReplay(2, true), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 8400u);
  m_pReplay->StopReplaying();
  EXPECT_NE(m_pReplay->PlayReplay(3, true), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 8400u);
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_None);
  // Segments that were not loaded are refused.
  EXPECT_NE(m_pReplay->PlayReplay(4, false), ZYM_OK);
  EXPECT_NE(m_pReplay->PlayReplay(8, false), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_None);
}

TEST_F(ReplayManTest, SaveLoadSaveIsByteIdentical) {
  std::vector<uint8_t> file = PackedFile({{1, 1, 3}, {}, {4, 2, 1, 1}, std::vector<uint8_t>(40, 1)});
  // Bytes 1 to 3 of a record and the step byte of the records after a
  // group's first carry no meaning; they are kept as they were.
  file[4 + 4 + 3 * R + 2] = 0x5A;
  file[4 + 4 + 3 * R + 1 * R] = 0xEE;
  ASSERT_EQ(m_pReplay->LoadSegmentedReplay(file.data(), (uint32_t)file.size()), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetSegmentCount(), 4u);
  EXPECT_EQ(m_pReplay->GetSegmentSize(1), 0u);
  EXPECT_FALSE(m_pReplay->ReplayValid(1));
  EXPECT_EQ(Loaded(), file);

  ASSERT_EQ(m_pReplay->SaveSegmentedReplayFile(m_Path.c_str()), ZYM_OK);
  EXPECT_EQ(std::filesystem::file_size(m_Path), file.size());
  ASSERT_EQ(m_pReplay->LoadSegmentedReplayFile(m_Path.c_str(), nullptr, 0), ZYM_OK);
  EXPECT_EQ(Loaded(), file);

  // A file of no segments is a valid, empty replay set.
  std::vector<uint8_t> none = PackedFile({});
  ASSERT_EQ(m_pReplay->LoadSegmentedReplay(none.data(), (uint32_t)none.size()), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetSegmentCount(), 0u);
  EXPECT_EQ(Loaded(), none);
}

TEST_F(ReplayManTest, DamagedReplaysAreRefusedAndChangeNothing) {
  std::vector<uint8_t> good = PackedFile({{1, 2}, {3, 1}});
  ASSERT_EQ(good.size(), 4u + 4 + 3 * R + 4 + 4 * R);
  ASSERT_EQ(m_pReplay->LoadSegmentedReplay(good.data(), (uint32_t)good.size()), ZYM_OK);
  const std::vector<uint8_t> before = Loaded();

  // Every truncation is refused.
  for (uint32_t n = 0; n < good.size(); ++n) {
    EXPECT_NE(m_pReplay->LoadSegmentedReplay(good.data(), n), ZYM_OK) << n;
  }
  EXPECT_EQ(Loaded(), before);

  const uint32_t seg2 = 4 + 4 + 3 * R;  // offset of the second count
  struct Damage {
    const char* what;
    uint32_t at;
    uint8_t value;
  } damages[] = {
      {"nine segments", 0, 9},
      {"segment count high byte", 3, 1},
      {"record count past the buffer", seg2 + 1, 0x21},  // 8452 records
      {"record count larger than the file", seg2, 5},
      {"record count smaller than the file", seg2, 3},
      {"step size 0", 8, 0},
      {"step size 5", 8, 5},
      {"group running past its segment", 8 + R, 3},
      {"group longer than its segment", 8, 4},
      {"not a replayed pad", 8 + 2 * R + ReplayMan::kSourceOffset, VPadStatus::kSource_Local},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> bad = good;
    bad[d.at] = d.value;
    EXPECT_NE(m_pReplay->LoadSegmentedReplay(bad.data(), (uint32_t)bad.size()), ZYM_OK);
    EXPECT_EQ(Loaded(), before);
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_NE(m_pReplay->LoadSegmentedReplay(longer.data(), (uint32_t)longer.size()), ZYM_OK);
  std::vector<uint8_t> huge = good;
  huge[seg2] = huge[seg2 + 1] = huge[seg2 + 2] = huge[seg2 + 3] = 0xFF;
  EXPECT_NE(m_pReplay->LoadSegmentedReplay(huge.data(), (uint32_t)huge.size()), ZYM_OK);
  EXPECT_NE(m_pReplay->LoadSegmentedReplay(nullptr, 8), ZYM_OK);
  EXPECT_EQ(Loaded(), before);

  // Files: a missing one, and a damaged one.
  EXPECT_NE(m_pReplay->LoadSegmentedReplayFile((m_Path + ".missing").c_str(), nullptr, 0), ZYM_OK);
  {
    FILE* f = std::fopen(m_Path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(good.data(), 1, good.size() - 1, f);
    std::fclose(f);
  }
  EXPECT_NE(m_pReplay->LoadSegmentedReplayFile(m_Path.c_str(), nullptr, 0), ZYM_OK);
  EXPECT_EQ(Loaded(), before);
  EXPECT_EQ(m_pReplay->GetSegmentCount(), 2u);
}

TEST_F(ReplayManTest, TheLargestReplaySetLoadsAndOneRecordMoreIsRefused) {
  std::vector<std::vector<uint8_t>> segments(8, std::vector<uint8_t>(2100, 4));
  std::vector<uint8_t> file = PackedFile(segments);
  ASSERT_EQ(file.size(), ReplayMan::kMaxFileSize);
  ASSERT_EQ(m_pReplay->LoadSegmentedReplay(file.data(), (uint32_t)file.size()), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetSegmentSize(7), 8400u);

  std::vector<uint8_t> small = PackedFile({{1}});
  segments[7].push_back(1);
  std::vector<uint8_t> over = PackedFile(segments);
  EXPECT_NE(m_pReplay->LoadSegmentedReplay(over.data(), (uint32_t)over.size()), ZYM_OK);
  std::vector<std::vector<uint8_t>> nine(9, std::vector<uint8_t>{1});
  std::vector<uint8_t> nineFile = PackedFile(nine);
  EXPECT_NE(m_pReplay->LoadSegmentedReplay(nineFile.data(), (uint32_t)nineFile.size()), ZYM_OK);
  EXPECT_EQ(Loaded(), file);
  ASSERT_EQ(m_pReplay->LoadSegmentedReplay(small.data(), (uint32_t)small.size()), ZYM_OK);
  EXPECT_EQ(Loaded(), small);
}

TEST_F(ReplayManTest, TheBannerStartsLoopsAndEnds) {
  BannerVisuals visuals;
  ScopedGameInterface<IEntityVisuals> useVisuals(g_Visuals, &visuals);
  WideApplication wide;
  auto pUseWide = std::make_unique<ScopedGameInterface<IApplication>>(g_App, &wide);
  std::vector<uint8_t> file = PackedFile({std::vector<uint8_t>(5, 1), {1, 1}});
  ASSERT_EQ(m_pReplay->LoadSegmentedReplay(file.data(), (uint32_t)file.size()), ZYM_OK);

  ASSERT_EQ(m_pReplay->PlayReplay(0, false), ZYM_OK);
  EXPECT_EQ(m_pReplay->GetBannerState(), ReplayMan::kBanner_Start);
  Step();
  EXPECT_EQ(g_Seen.events, (std::vector<std::string>{"mesh 33", "Start once"}));
  Step();
  EXPECT_EQ(m_pReplay->GetBannerState(), ReplayMan::kBanner_Start);
  g_Seen.bFinished = true;
  Step();
  EXPECT_EQ(m_pReplay->GetBannerState(), ReplayMan::kBanner_Loop);
  EXPECT_EQ(g_Seen.events.back(), "Loop loop");
  Step();
  Step();  // the last record: playback ends, the banner plays its end
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_None);
  EXPECT_EQ(m_pReplay->GetBannerState(), ReplayMan::kBanner_End);
  EXPECT_EQ(g_Seen.events.back(), "End once");

  // The banner keeps its mesh for the end animation: a replay started now
  // shows no new one.
  g_Seen.events.clear();
  ASSERT_EQ(m_pReplay->PlayReplay(1, false), ZYM_OK);
  Step();
  EXPECT_EQ(g_Seen.events, (std::vector<std::string>{"Loop loop"}));
  m_pReplay->StopReplaying();
  EXPECT_EQ(g_Seen.events.back(), "End once");

  // Once the end has run and the banner has let its mesh go, a replay
  // stopped before the loop began destroys its new mesh.
  g_Seen = Seen();
  pUseWide.reset();
  ASSERT_EQ(m_pReplay->PlayReplay(1, false), ZYM_OK);
  Step();
  m_pReplay->StopReplaying();
  EXPECT_EQ(g_Seen.events, (std::vector<std::string>{"mesh 30", "Start once", "destroy"}));
  EXPECT_FALSE(g_Seen.bMesh);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_FALSE(P(i)->m_uFlags & Player::kFlag_Replaying);
  Step();
  EXPECT_EQ(g_Seen.events.size(), 3u);
}

TEST_F(ReplayManTest, SnapshotSlotsAreCheckedAndRestoreRunsWithoutAnApplication) {
  // The time scale and pitch go to the engine's application and audio
  // manager when there are some; without them a restore still succeeds.
  for (bool bReplaying : {false, true}) {
    SCOPED_TRACE(bReplaying);
    if (bReplaying)
      m_pReplay->StartReplaying();
    else
      m_pReplay->StopReplaying();
    EXPECT_EQ(m_pReplay->RestoreSnapshot(0), ZYM_OK);
    EXPECT_EQ(m_pReplay->RestoreSnapshot(1), ZYM_OK);
  }
  m_pReplay->StopReplaying();
  EXPECT_EQ(m_pReplay->RestoreSnapshot(2), ZYM_E_INVALIDARG);
  EXPECT_EQ(m_pReplay->CreateSnapshot(2), ZYM_E_INVALIDARG);
  EXPECT_FALSE(m_pReplay->IsProcessed(2));
}

TEST_F(ReplayManTest, AnInstantReplayRestoresTheShotStartAndReplaysItsInput) {
  m_pMan->SetCurrentPlayer(P(0)->m_nId);
  // The shot begins: snapshot 1, then a new recording.
  m_pReplay->CreateSnapshot(1);
  m_pReplay->StartRecording(false, 0xFFFFFFFFu);
  EXPECT_FALSE(m_pReplay->IsProcessed(1));
  const uint32_t start = m_pTasks->m_uGameClock;
  std::vector<VPadStatus> seen;
  for (uint32_t step = 0; step < 6; ++step) {
    VPadStatus s = Pad(step + 40);
    P(0)->ForwardInput(&s);
    Step();
    if (step == 0) {
      EXPECT_TRUE(m_pReplay->IsProcessed(1));
    }
    seen.push_back(P(0)->m_Current);
  }
  // The snapshot was taken at the end of the step in which it was asked
  // for, after that step's pad had been recorded.
  ASSERT_EQ(m_pReplay->GetRecordCount(), 6u);
  m_pReplay->RestoreSnapshot(1);
  Step();
  ASSERT_TRUE(m_pReplay->IsProcessed(1));
  EXPECT_EQ(m_pReplay->GetSnapshot(1).GetResult(), ZYM_OK);
  EXPECT_EQ(m_pTasks->m_uGameClock, start + 16);
  EXPECT_EQ(P(0)->m_Current, seen[0]);
  // The step of the restore was recorded too, with the pad of the shot's
  // last step.
  EXPECT_EQ(m_pReplay->GetRecordCount(), 7u);
  m_pReplay->StartReplaying();
  for (uint32_t k = 0; k < 7; ++k) {
    Step();
    EXPECT_EQ(P(0)->m_Current, AsReplayed(seen[k < 6 ? k : 5], 0)) << k;
  }
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_None);
}

// The areas above the input reach the replay manager only through the
// input's service: each call is the manager's own.
TEST_F(ReplayManTest, TheAreasAboveDriveTheReplaysThroughTheService) {
  GameInputService* s = GameInputService::Instance();
  EXPECT_EQ(GameInputService::Replays(), s);
  m_pMan->SetCurrentPlayer(P(0)->m_nId);
  // The shot begins: its snapshot, then a new recording.
  s->CreateReplaySnapshot(1);
  s->StartReplayRecording(false);
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_Recording);
  EXPECT_FALSE(s->IsReplaySnapshotProcessed(1));
  const uint32_t start = m_pTasks->m_uGameClock;
  std::vector<VPadStatus> seen;
  for (uint32_t step = 0; step < 3; ++step) {
    VPadStatus pad = Pad(step + 20);
    P(0)->ForwardInput(&pad);
    Step();
    seen.push_back(P(0)->m_Current);
  }
  EXPECT_TRUE(s->IsReplaySnapshotProcessed(1));
  EXPECT_FALSE(s->IsReplaySnapshotProcessed(2));
  EXPECT_EQ(m_pReplay->GetRecordCount(), 3u);
  // The restore puts the game clock back to the end of the shot's first
  // step.
  s->RestoreReplaySnapshot(1);
  Step();
  EXPECT_TRUE(s->IsReplaySnapshotProcessed(1));
  EXPECT_EQ(m_pTasks->m_uGameClock, start + 16);

  EXPECT_FALSE(s->IsReplaying());
  EXPECT_FALSE(s->IsReplayBannerShown());
  s->StartReplaying();
  EXPECT_TRUE(s->IsReplaying());
  EXPECT_TRUE(s->IsReplayBannerShown());
  Step();
  EXPECT_EQ(P(0)->m_Current, AsReplayed(seen[0], 0));
  // Suspended with the game's pause, the play-back waits.
  s->SuspendReplays();
  EXPECT_TRUE(m_pReplay->IsSuspended());
  Step();
  EXPECT_EQ(m_pReplay->GetReplayPosition(), 1u);
  s->ActivateReplays();
  EXPECT_FALSE(m_pReplay->IsSuspended());
  Step();
  EXPECT_EQ(m_pReplay->GetReplayPosition(), 2u);
  EXPECT_EQ(P(0)->m_Current, AsReplayed(seen[1], 0));
  s->StopReplaying();
  EXPECT_FALSE(s->IsReplaying());
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_None);

  // A game's start: a new recording, which a demonstration file then
  // replaces; its segment plays, one beyond it does not.
  s->StartReplayRecording(true);
  EXPECT_EQ(m_pReplay->GetState(), ReplayMan::kState_Recording);
  EXPECT_EQ(m_pReplay->GetRecordCount(), 0u);
  std::vector<uint8_t> file = PackedFile({std::vector<uint8_t>{1, 1, 1}});
  FILE* f = std::fopen(m_Path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());
  std::fclose(f);
  s->LoadReplayFile(m_Path.c_str(), "Replays", 1);
  EXPECT_EQ(m_pReplay->GetSegmentCount(), 1u);
  EXPECT_TRUE(s->IsReplaySegmentValid(0));
  EXPECT_FALSE(s->IsReplaySegmentValid(1));
  EXPECT_FALSE(s->PlayReplaySegment(1, false));
  EXPECT_FALSE(s->IsReplaying());
  EXPECT_TRUE(s->PlayReplaySegment(0, true));
  EXPECT_TRUE(s->IsReplaying());
  EXPECT_EQ(m_pReplay->GetRecordCount(), 6u);
}

// Without a replay manager the service answers as the fallback does.
class ReplaysWithoutManagerTest : public inputtest::InputFixture {};

TEST_F(ReplaysWithoutManagerTest, TheServiceAnswersAsTheFallback) {
  ASSERT_EQ(ReplayMan::c_pTheInstance, nullptr);
  EXPECT_EQ(GameInputService::Replays(), nullptr);
  InputServiceFallback fallback;
  for (IInputService* p :
       {static_cast<IInputService*>(GameInputService::Instance()), static_cast<IInputService*>(&fallback)}) {
    p->CreateReplaySnapshot(1);
    p->RestoreReplaySnapshot(1);
    p->StartReplayRecording(true);
    p->LoadReplayFile("missing.bin", "Replays", 1);
    p->StartReplaying();
    p->SuspendReplays();
    p->ActivateReplays();
    EXPECT_FALSE(p->IsReplaying());
    EXPECT_FALSE(p->IsReplaySnapshotProcessed(1));
    EXPECT_FALSE(p->IsReplaySegmentValid(0));
    EXPECT_FALSE(p->PlayReplaySegment(0, false));
    EXPECT_FALSE(p->IsReplayBannerShown());
    p->StopReplaying();
  }
}

}  // namespace
