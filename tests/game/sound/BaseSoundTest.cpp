// Sound tasks that play one fixed sound: creation, play and stop, looping
// and ending on the stepped clock, suspension, kills, panning after a
// tracked object, and the snapshot record with the repair after a restore.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "SoundGameTestSupport.h"
#include "XApp/SSRandom.h"
#include "game/base/ScopedGameInterface.h"
#include "shell/api/ApplicationFallback.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/Trackable.h"

using namespace soundgametest;

namespace {

// These tests drive BaseSound tasks through creation, playback, logic steps, killing, panning and
// snapshot restore. A task pairs its own playing flag, m_bPlaying, with a SoundInstance that can
// fall silent by itself; most checks concern what happens when the two disagree. Play and Stop
// change both, a logic step settles a sound that has ended, and PostRestoreSnapshot brings the
// instance into line with a restored flag. The fixture makes the sounds first, because the tests
// then create tasks by index and bank and look at the instance or its voice.
class BaseSoundTest : public SoundGameTest {
 protected:
  void SetUp() override {
    SoundGameTest::SetUp();
    MakeSound("Game/Fire_Hiss");             // 18/6
    MakeSound("FrontEnd/Accept");            // 17/2
    MakeSound("RuvaGame/CrowdCheerHi_1");    // 19/116
    MakeSound("RuvaGame/Impact_Fairway_1");  // 19/11
    MakeSound("RuvaGame/Impact_Rough_2");    // 19/14
    MakeSound("RuvaGame/PickupCoin");        // 19/99
  }
};

TEST_F(BaseSoundTest, CreateHangsAnInitialisedSilentTaskUnderTheParent) {
  // Cleared first, so that the 1 read after Create can only come from hanging the new task in the
  // tree.
  m_pMan->m_bTreeChanged = 0;
  ZymPtr<BaseSound> s = BaseSound::Create(6, SoundMan::kBank_Game, true, m_pRoot);
  ASSERT_TRUE(s);
  EXPECT_EQ(m_pRoot->GetFirstChild(), s.Get());
  EXPECT_EQ(m_pMan->m_bTreeChanged, 1);
  EXPECT_EQ(s->m_uSoundIndex, 6u);
  EXPECT_EQ(s->m_uBank, 18u);
  EXPECT_EQ(s->m_bLooping, 1);
  EXPECT_EQ(s->m_bPlaying, 0);
  EXPECT_EQ(s->m_uTrackedObject, BaseSound::kNone);
  ASSERT_TRUE(s->m_pInstance);
  // Bank and index together select the resource: bank 18, index 6 is the Fire_Hiss made in SetUp.
  EXPECT_STREQ(s->m_pInstance->GetResource().m_szSoundName, "Game/Fire_Hiss");
  EXPECT_TRUE(s->m_pInstance->GetFlag(SoundInstance::kFlagLooping));
  EXPECT_FALSE(s->m_pInstance->IsPlaying());
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->GetSnapshotMask(), 3);
  EXPECT_EQ(s->GetDataSize(), 17u);
  EXPECT_EQ(s->LogicUpdate(0), 16);
}

TEST_F(BaseSoundTest, PlayStartsTheSoundInItsBanksCategoryAndStopSilencesIt) {
  ZymPtr<BaseSound> fe = BaseSound::Create(2, SoundMan::kBank_FrontEnd, false, m_pRoot);
  ZymPtr<BaseSound> game = BaseSound::Create(116, SoundMan::kBank_RuvaGame, false, m_pRoot);
  fe->Play(false);
  game->Play(false);
  EXPECT_TRUE(fe->IsPlaying());
  EXPECT_TRUE(game->IsPlaying());
  const OpenALPlayer_Mac::OALVoice* pVoice = VoiceOf(fe->m_pInstance);
  ASSERT_NE(pVoice, nullptr);
  // Play takes no category, so it follows from the bank: the front end bank plays as FrontEnd,
  // while the RuvaGame bank below plays as GameSfx.
  EXPECT_EQ(pVoice->m_nCategory, (uint32_t)kAudioCategory_FrontEnd);
  EXPECT_NE(std::string(pVoice->m_szPath).find("/Audio/FrontEnd/Accept.wav"), std::string::npos);
  pVoice = VoiceOf(game->m_pInstance);
  ASSERT_NE(pVoice, nullptr);
  EXPECT_EQ(pVoice->m_nCategory, (uint32_t)kAudioCategory_GameSfx);

  // Playing again, forced or not, keeps the one voice.
  const OpenALPlayer_Mac::OALVoice* pBefore = VoiceOf(fe->m_pInstance);
  fe->Play(false);
  fe->Play(true);
  EXPECT_EQ(VoiceOf(fe->m_pInstance), pBefore);
  EXPECT_TRUE(fe->IsPlaying());

  fe->SetVolume(0.25f);
  fe->SetPitch(0.5f);
  EXPECT_EQ(fe->m_pInstance->GetVolume(), 0.25f);
  EXPECT_EQ(fe->m_pInstance->GetPitch(), 0.5f);

  fe->Stop();
  EXPECT_FALSE(fe->IsPlaying());
  EXPECT_EQ(fe->m_bPlaying, 0);
  EXPECT_FALSE(fe->m_pInstance->IsPlaying());
  EXPECT_EQ(VoiceOf(fe->m_pInstance), nullptr);
  // Stopping one task leaves the voice of another alone.
  EXPECT_TRUE(game->IsPlaying());
}

TEST_F(BaseSoundTest, LoopingSoundsRestartAndOthersEndOnTheNextStep) {
  ZymPtr<BaseSound> loop = BaseSound::Create(6, SoundMan::kBank_Game, true, m_pRoot);
  ZymPtr<BaseSound> once = BaseSound::Create(116, SoundMan::kBank_RuvaGame, false, m_pRoot);
  loop->Play(false);
  once->Play(false);
  Step();
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_TRUE(once->IsPlaying());
  // Both sounds come to their end (as the player reports it).
  loop->m_pInstance->Stop();
  // Stopping the instance directly goes past the task, so m_bPlaying stays 1 while nothing sounds.
  // The next step acts on that mismatch: a looping task starts its instance again, and one that
  // does not loop clears its flag. BaseSound::Stop would clear the flag at once and leave the step
  // nothing to settle.
  once->m_pInstance->Stop();
  EXPECT_FALSE(loop->IsPlaying());
  EXPECT_EQ(once->m_bPlaying, 1);
  Step();
  EXPECT_TRUE(loop->IsPlaying());
  ASSERT_NE(VoiceOf(loop->m_pInstance), nullptr);
  // Restarted without a category: the game-effects one.
  EXPECT_EQ(VoiceOf(loop->m_pInstance)->m_nCategory, (uint32_t)kAudioCategory_GameSfx);
  EXPECT_EQ(once->m_bPlaying, 0);
  EXPECT_FALSE(once->IsPlaying());
  Step();
  EXPECT_FALSE(once->m_pInstance->IsPlaying());
}

TEST_F(BaseSoundTest, SuspendedLoopsAreNotRestarted) {
  ZymPtr<BaseSound> loop = BaseSound::Create(6, SoundMan::kBank_Game, true, m_pRoot);
  loop->Play(false);
  // The suspension is put on the parent, and it holds back the restart in the sound below it.
  m_pRoot->Suspend();
  loop->m_pInstance->Stop();
  Step();
  Step();
  EXPECT_FALSE(loop->m_pInstance->IsPlaying());
  // The flag outlasts the suspension. It is what lets the first step after Activate start the loop
  // again without another call to Play.
  EXPECT_EQ(loop->m_bPlaying, 1);
  m_pRoot->Activate();
  Step();
  EXPECT_TRUE(loop->IsPlaying());
}

// The instance exists here but cannot sound. Play still sets the flag, so for one step m_bPlaying
// is 1 while IsPlaying is false; the step then ends the sound as it would one that had run out.
TEST_F(BaseSoundTest, ASoundWithoutAFileEndsAtOnce) {
  ZymPtr<BaseSound> s = BaseSound::Create(0, SoundMan::kBank_Shop, false, m_pRoot);
  ASSERT_TRUE(s->m_pInstance);
  s->Play(false);
  EXPECT_EQ(s->m_bPlaying, 1);
  EXPECT_FALSE(s->IsPlaying());
  Step();
  EXPECT_EQ(s->m_bPlaying, 0);
}

// Two ways to get a null m_pInstance: no bank at all, and an index for which the bank yields no
// instance. One task loops and the other does not, yet both must take volume, pitch, play, step
// and stop without an instance.
TEST_F(BaseSoundTest, TasksWithoutAnInstanceOnlyKeepTheirFlag) {
  ZymPtr<BaseSound> none = BaseSound::Create(3, BaseSound::kNone, true, m_pRoot);
  ZymPtr<BaseSound> nameless = BaseSound::Create(70, SoundMan::kBank_Misc, false, m_pRoot);
  for (BaseSound* s : {none.Get(), nameless.Get()}) {
    EXPECT_FALSE(s->m_pInstance);
    s->SetVolume(0.5f);
    s->SetPitch(2.0f);
    s->Play(true);
    EXPECT_EQ(s->m_bPlaying, 1);
    EXPECT_FALSE(s->IsPlaying());
    Step();
    // No instance: the step leaves the flag alone.
    EXPECT_EQ(s->m_bPlaying, 1);
    s->Stop();
    EXPECT_EQ(s->m_bPlaying, 0);
  }
}

TEST_F(BaseSoundTest, KillingTheOwnerSilencesTheSound) {
  ZymPtr<TaskObject> owner(ZymCreate<TaskObject>());
  m_pMan->AddChild(m_pRoot, owner);
  ZymPtr<BaseSound> s = BaseSound::Create(6, SoundMan::kBank_Game, true, owner);
  s->Play(false);
  ASSERT_TRUE(s->IsPlaying());
  // A reference of the test's own, so the instance can still be examined after the kill whatever
  // the task does with its pointer.
  ZymPtr<SoundInstance> instance = s->m_pInstance;
  // Only the owner is killed; the sound beneath it must fall silent and drop its flag as part of
  // the same call.
  m_pMan->KillChild(m_pRoot, owner);
  EXPECT_FALSE(instance->IsPlaying());
  EXPECT_EQ(VoiceOf(instance), nullptr);
  EXPECT_EQ(s->m_bPlaying, 0);
}

// The application's HUD of the tests: the world point as it is, in a frustum
// of the test's.
class HudApplication : public ApplicationFallback {
 public:
  // With world and HUD coordinates the same, an object's x is directly its place across the
  // screen, and the expected pans can be worked out by hand.
  void WorldToHUD(const XVector3& world, XVector3& hud, bool) override { hud = world; }
  using ApplicationFallback::WorldToHUD;
  // Hands out the member itself, so a test can move the bounds between steps and the next step
  // sees them.
  const XFrustum* GetHUDFrustum() override { return &frustum; }
  XFrustum frustum{0.0f, 480.0f, 0.0f, 272.0f, 0.1f, 1000.0f, true};
};

TEST_F(BaseSoundTest, PositionalSoundsArePannedAfterTheirObject) {
  HudApplication app;
  // Held by pointer so that the registration can be ended in the middle of the test; app is
  // declared earlier and so outlives it.
  auto pUseApp = std::make_unique<ScopedGameInterface<IApplication>>(g_App, &app);
  Trackable object;
  object.m_Position = XVector3{0.0f, 100.0f, 0.0f};
  ZymPtr<BaseSound> s = BaseSound::Create(6, SoundMan::kBank_Game, true, m_pRoot);
  s->m_uTrackedObject = object.GetID();
  s->Play(false);
  // Play pans by itself, before any step: x = 0 in a frustum 480 wide gives 2 * 0 / 480 - 1 = -1.
  // The tracked object therefore has to be set before Play.
  EXPECT_FLOAT_EQ(s->m_pInstance->GetPan(), -1.0f);
  // The step follows the object across the screen.
  const float xs[] = {480.0f, 240.0f, 360.0f, 120.0f};
  // Each value is 2 * x / 480 - 1; for x = 360 that is 1.5 - 1 = 0.5.
  const float pans[] = {1.0f, 0.0f, 0.5f, -0.5f};
  for (int i = 0; i < 4; ++i) {
    object.m_Position.x = xs[i];
    Step();
    EXPECT_FLOAT_EQ(s->m_pInstance->GetPan(), pans[i]) << xs[i];
  }
  // A frustum whose left bound is not 0: the bound gives no -1.
  app.frustum.Left = 100.0f;
  app.frustum.Right = 580.0f;
  object.m_Position.x = 240.0f;
  Step();
  // The width is still 580 - 100 = 480, and 2 * 240 / 480 - 1 = 0. The left bound counts in the
  // width but is not taken off x, which would give about -0.42.
  EXPECT_FLOAT_EQ(s->m_pInstance->GetPan(), 0.0f);
  app.frustum.Left = 0.0f;
  app.frustum.Right = 480.0f;
  // A silent sound is not re-panned.
  s->Stop();
  object.m_Position.x = 480.0f;
  Step();
  // At x = 480 a step that panned would give 1, so the 0 shows that the old pan was kept.
  EXPECT_FLOAT_EQ(s->m_pInstance->GetPan(), 0.0f);
  // Without the application's HUD nothing is panned.
  pUseApp.reset();
  s->Play(false);
  EXPECT_FLOAT_EQ(s->m_pInstance->GetPan(), 0.0f);
}

TEST_F(BaseSoundTest, SnapshotRecordLayout) {
  // An index of four different bytes makes the byte order visible: the record starts 0A 03 02 01,
  // lowest byte first.
  ZymPtr<BaseSound> s = BaseSound::Create(0x0102030Au, SoundMan::kBank_Misc, true, m_pRoot);
  s->m_uTrackedObject = 0x11223344u;
  s->Play(false);
  s->Suspend();
  uint8_t buffer[32];
  SnapshotWriter out(buffer, sizeof buffer);
  ASSERT_EQ(s->SnapshotTo(out), 17u);
  // Three 32-bit values come first (index, bank, tracked object), then looping at byte 12, playing
  // at 13, the two m_Unused bytes at 14 and 15, and at 16 the byte that is 1 for this suspended
  // task: 12 + 2 + 2 + 1 = 17. A change to this layout must be matched in RestoreFrom and in
  // GetDataSize.
  const uint8_t expected[17] = {0x0A, 0x03, 0x02, 0x01, 16, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 1, 1, 0xCD, 0xCD, 1};
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 17), std::vector<uint8_t>(expected, expected + 17));
  // The task manager sizes it the same.
  EXPECT_EQ(m_pMan->GetSnapshotDataSize(1), TaskMan::kSnapshotHeadSize + 1 + 17);
  // Too small a buffer: the writer overflows instead of running past.
  uint8_t small[10];
  SnapshotWriter tight(small, sizeof small);
  s->SnapshotTo(tight);
  EXPECT_TRUE(tight.IsOverflowed());
}

TEST_F(BaseSoundTest, RestoreReadsTheRecordBackAndKeepsTheInstance) {
  ZymPtr<BaseSound> s = BaseSound::Create(11, SoundMan::kBank_RuvaGame, false, m_pRoot);
  ZymPtr<SoundInstance> instance = s->m_pInstance;
  const uint8_t record[17] = {14, 0, 0, 0, 19, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0xAB, 0xCD, 0};
  // The last argument tells a check pass from one that stores. Both read the full 17 bytes, so a
  // record can be validated before the task is changed.
  SnapshotReader check(record, 17, false);
  EXPECT_EQ(s->RestoreFrom(check), 17u);
  EXPECT_FALSE(check.IsFailed());
  EXPECT_EQ(s->m_uSoundIndex, 11u);  // a check pass stores nothing
  SnapshotReader apply(record, 17, true);
  EXPECT_EQ(s->RestoreFrom(apply), 17u);
  EXPECT_EQ(s->m_uSoundIndex, 14u);
  EXPECT_EQ(s->m_uBank, 19u);
  EXPECT_EQ(s->m_uTrackedObject, 7u);
  EXPECT_EQ(s->m_bLooping, 1);
  EXPECT_EQ(s->m_bPlaying, 0);
  EXPECT_EQ(s->m_Unused[0], 0xAB);
  // The index went from 11 to 14, yet the task keeps the instance it was created with.
  EXPECT_EQ(s->m_pInstance, instance);

  // Hostile records: flags other than 0 and 1, or a short record.
  for (int bad : {12, 13, 16}) {
    uint8_t copy[17];
    std::copy(record, record + 17, copy);
    copy[bad] = 2;
    SnapshotReader in(copy, 17, false);
    s->RestoreFrom(in);
    EXPECT_TRUE(in.IsFailed()) << bad;
  }
  // Fifteen bytes end inside m_Unused, so the last flag is missing.
  SnapshotReader shortIn(record, 15, false);
  s->RestoreFrom(shortIn);
  EXPECT_TRUE(shortIn.IsFailed());
}

TEST_F(BaseSoundTest, AfterARestoreTheInstanceFollowsThePlayingFlag) {
  struct Case {
    uint32_t index;     // RuvaGame sound made in SetUp, or a special index
    bool bRecorded;     // the restored playing flag
    bool bSounding;     // the instance plays at the restore
    bool bExpectFlag;   // playing flag afterwards
    bool bExpectSound;  // instance plays afterwards
  };
  const Case cases[] = {
      {11, true, false, true, true},    // resumed
      {14, true, true, true, true},     // already in step
      {99, false, true, false, false},  // stopped
      {116, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ZymPtr<BaseSound> s = BaseSound::Create(c.index, SoundMan::kBank_RuvaGame, false, m_pRoot);
    // Played on the instance rather than the task, so the flag can be set independently and the
    // two can disagree, as for sound 99.
    if (c.bSounding) s->m_pInstance->Play(kAudioCategory_GameSfx);
    s->m_bPlaying = c.bRecorded ? 1 : 0;
    s->PostRestoreSnapshot();
    EXPECT_EQ(s->m_bPlaying, c.bExpectFlag ? 1 : 0);
    EXPECT_EQ(s->m_pInstance->IsPlaying(), c.bExpectSound);
    s->Stop();
  }
  // Sounds 12, 23 and 37 of any bank are set silent instead of resumed.
  MakeSound("Misc/StartRound");  // 16/13, resumed
  for (const char* p : {"Game/holyHandHal", "Game/sheepFanfare", "Game/CrateHitWood"}) MakeSound(p);
  for (uint32_t index : {12u, 23u, 37u}) {
    ZymPtr<BaseSound> s = BaseSound::Create(index, SoundMan::kBank_Game, false, m_pRoot);
    // Play is not called, so the task stands as after a restore: flag set, instance silent.
    s->m_bPlaying = 1;
    s->PostRestoreSnapshot();
    EXPECT_EQ(s->m_bPlaying, 0) << index;
    EXPECT_FALSE(s->m_pInstance->IsPlaying()) << index;
  }
  // Index 13, next to the silenced 12, takes the ordinary path and is resumed.
  ZymPtr<BaseSound> s = BaseSound::Create(13, SoundMan::kBank_Misc, false, m_pRoot);
  s->m_bPlaying = 1;
  s->PostRestoreSnapshot();
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(BaseSoundTest, AWholeGameRestoreResumesTheSoundsThatPlayed) {
  ZymPtr<BaseSound> s = BaseSound::Create(11, SoundMan::kBank_RuvaGame, false, m_pRoot);
  s->Play(false);
  uint32_t size = m_pMan->GetSnapshotDataSize(1);
  std::vector<uint8_t> buffer(size);
  ASSERT_TRUE(m_pMan->Snapshot(1, buffer.data(), size, nullptr, nullptr));
  Step();
  // The playing flag is byte 13 of the sound's record, which here starts one byte after the
  // snapshot head.
  EXPECT_EQ(buffer[TaskMan::kSnapshotHeadSize + 1 + 13], 1);  // recorded as playing
  // Stopping clears the live flag, so the sound heard after Restore can only come from the
  // recorded one.
  s->Stop();
  ASSERT_FALSE(s->IsPlaying());
  ASSERT_TRUE(m_pMan->Restore(1, buffer.data(), size, nullptr, nullptr));
  Step();
  EXPECT_TRUE(s->IsPlaying());
}

}  // namespace
