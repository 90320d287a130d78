// The creature manager: its tweaks and their derived values, the speech
// spacing, the number display's layout, the skin colours, the victory dance
// query and its snapshot.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/ParserMan.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"

using namespace vistest;

namespace {

bool Same(const XVector3& a, const XVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A manager initialised under a resource manager that holds the creature
// mesh "flimzo" with some of the victory dances, but no "HUD3D" sprite set.
class PlobManTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh("flimzo", {{"Base", 1.0f}, {"Win", 1.0f}, {"Win3", 2.0f}, {"Win8", 1.0f}});
    m_pPlobs = ZymCreate<PlobMan>();
    ASSERT_EQ(PlobMan::c_pTheInstance, m_pPlobs.Get());
    m_pPlobs->Initialize();
  }
  void TearDown() override {
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    EXPECT_EQ(PlobMan::c_pTheInstance, nullptr);
    m_pData.reset();
    VisualsFixture::TearDown();
  }
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(m_pPlobs->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pPlobs->SnapshotTo(out), bytes.size());
    EXPECT_FALSE(out.IsOverflowed());
    return bytes;
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<PlobMan> m_pPlobs;
};

TEST_F(PlobManTest, TweaksKeepTheirDefaultsWithoutTheFile) {
  const PlobMan::Tweaks& t = m_pPlobs->GetTweaks();
  EXPECT_FLOAT_EQ(t.m_fPlobScale, 1.5f);
  EXPECT_FLOAT_EQ(t.m_fWalkSpeed, 10.0f);
  EXPECT_FLOAT_EQ(t.m_fMinFallDamageHeight, 40.0f);
  EXPECT_FLOAT_EQ(t.m_fPlobRestitution, 0.5f);
  EXPECT_FLOAT_EQ(t.m_fFallTestX, -16.0f);
  EXPECT_FLOAT_EQ(t.m_fGraveRestitution, 0.5f);
  EXPECT_TRUE(Same(t.m_vJump, XVector3{30.0f, 80.0f, 0.0f}));
  EXPECT_TRUE(Same(t.m_vBackflip, XVector3{-10.0f, 120.0f, 0.0f}));
  // 80 degrees as a tangent, computed here independently in double.
  EXPECT_NEAR(t.m_fMaxWalkableSlope, std::tan(80.0 * M_PI / 180.0), 1e-4);
  EXPECT_NEAR(t.m_fMaxSlideableSlope, std::tan(80.0 * M_PI / 180.0), 1e-4);
}

TEST_F(PlobManTest, TweaksReadFromTextReplaceOnlyTheirKeys) {
  ZymPtr<ParserMan> pParser = ZymCreate<ParserMan>();
  m_pPlobs->SetDefaultTweaks();
  m_pPlobs->RegisterTweakTokens(pParser.Get());
  const char kText[] = "Walk Speed = 12.5\r\nJumpY = 90\r\nMaxWalkableSlope = 45\r\nGraveMass = 7\r\n";
  ASSERT_TRUE(pParser->ParseBuffer(kText, sizeof(kText) - 1));
  m_pPlobs->DeriveTweaks();
  const PlobMan::Tweaks& t = m_pPlobs->GetTweaks();
  EXPECT_FLOAT_EQ(t.m_fWalkSpeed, 12.5f);
  EXPECT_TRUE(Same(t.m_vJump, XVector3{30.0f, 90.0f, 0.0f}));
  EXPECT_NEAR(t.m_fMaxWalkableSlope, 1.0, 1e-6);
  EXPECT_FLOAT_EQ(t.m_fGraveMass, 7.0f);
  EXPECT_FLOAT_EQ(t.m_fPlobScale, 1.5f);
  EXPECT_NEAR(t.m_fMaxSlideableSlope, std::tan(80.0 * M_PI / 180.0), 1e-4);
}

// No audio manager exists here: no sound is ever made, which is the
// condition under which the spacing must still hold.
TEST_F(PlobManTest, SpeechWithin400MsIsDroppedUnlessForced) {
  m_pTaskMan->m_uGameClock = 1000;
  m_pPlobs->PlayPlobSpeech(0, 0, false);
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), 1000u);
  // 400 ms later is still too soon; the last time does not move.
  m_pTaskMan->m_uGameClock = 1400;
  m_pPlobs->PlayPlobSpeech(0, 1, false);
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), 1000u);
  EXPECT_EQ(m_pPlobs->GetLastSpeechSound(), 0u);
  // Forced, it is taken at once.
  m_pPlobs->PlayPlobSpeech(0, 1, true);
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), 1400u);
  EXPECT_EQ(m_pPlobs->GetLastSpeechSound(), 1u);
  // One step past the spacing is taken.
  m_pTaskMan->m_uGameClock = 1801;
  m_pPlobs->PlayPlobSpeech(3, 2, false);
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), 1801u);
  EXPECT_EQ(m_pPlobs->GetLastSpeechBank(), 3u);
  EXPECT_EQ(m_pPlobs->GetLastSpeechSound(), 2u);
  // An index of -1 or an unknown bank is not a speech: the time and the
  // last speech stay.
  m_pTaskMan->m_uGameClock = 5000;
  m_pPlobs->PlayPlobSpeech(0, (uint32_t)-1, false);
  m_pPlobs->PlayPlobSpeech(SoundMan::kNumBanks, 0, false);
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), 1801u);
  EXPECT_EQ(m_pPlobs->GetLastSpeechBank(), 3u);
  EXPECT_EQ(m_pPlobs->GetLastSpeechSound(), 2u);
  EXPECT_FALSE(m_pPlobs->IsPlobSpeechPlaying());
  // Nothing held: stopping changes nothing.
  m_pPlobs->StopPlobSpeech();
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), 1801u);
}

TEST(PlobManNumbers, OneCentredDigitOrTwoDigitsSixApart) {
  const XColor4ub red = {255, 128, 128, 255}, green = {0, 255, 0, 255};
  struct Case {
    uint32_t value;
    bool twoDigits;
    uint8_t frame0, frame1;
    XColor4ub colour;
  };
  const Case cases[] = {
      {7, false, 1, 8, red},   {42, true, 5, 3, red}, {49, true, 5, 10, red},
      {50, true, 6, 1, green}, {0, false, 1, 1, red}, {99, true, 10, 10, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const HudNumber::Layout l = PlobMan::LayoutNumber(c.value, 100.0f, 50.0f);
    EXPECT_EQ(l.m_bVisible[0], c.twoDigits);
    EXPECT_TRUE(l.m_bVisible[1]);
    if (c.twoDigits) {
      EXPECT_TRUE(Same(l.m_Position[0], XVector3{97.0f, 50.0f, 0.0f}));
      EXPECT_TRUE(Same(l.m_Position[1], XVector3{103.0f, 50.0f, 0.0f}));
    } else {
      EXPECT_TRUE(Same(l.m_Position[1], XVector3{100.0f, 50.0f, 0.0f}));
    }
    EXPECT_EQ(l.m_Frame[0], c.frame0);
    EXPECT_EQ(l.m_Frame[1], c.frame1);
    EXPECT_EQ(l.m_Colour, c.colour);
  }
}

TEST(PlobManSkins, ColoursUpToTenThenNull) {
  EXPECT_EQ(*PlobMan::GetPlobSkinColour(0, false), (XColor4ub{254, 165, 133, 255}));
  EXPECT_EQ(*PlobMan::GetPlobSkinColour(10, false), (XColor4ub{214, 189, 182, 255}));
  EXPECT_EQ(PlobMan::GetPlobSkinColour(11, false), nullptr);
  EXPECT_EQ(PlobMan::GetPlobSkinColour(0xFFFFFFFFu, false), nullptr);
  // Poisoned wins over any index.
  EXPECT_EQ(*PlobMan::GetPlobSkinColour(11, true), (XColor4ub{121, 190, 69, 255}));
}

TEST_F(PlobManTest, StateAfterInitialize) {
  EXPECT_EQ(m_pPlobs->GetCurrentIndex(), -1);
  EXPECT_TRUE(m_pPlobs->IsPlacementPending());
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), -1);
  EXPECT_FALSE(m_pPlobs->IsNumberSpritesShown());
  EXPECT_EQ(m_pPlobs->GetNumVictoryDances(), 8u);
  // The dances the mesh has, in its clip order; -1 for the others and past 8.
  const int32_t dances[8] = {1, -1, 2, -1, -1, -1, -1, 3};
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(m_pPlobs->GetVictoryDanceAnimId(i), dances[i]) << i;
  EXPECT_EQ(m_pPlobs->GetVictoryDanceAnimId(8), -1);
  EXPECT_EQ(m_pPlobs->GetStoredPlobPendingDamage(3), 0);
  EXPECT_EQ(m_pPlobs->GetStoredPlobPendingDamage(16), 0);
  EXPECT_EQ(m_pPlobs->LogicUpdate(0), 16);
}

TEST_F(PlobManTest, SnapshotLayoutAndRoundTrip) {
  EXPECT_EQ(m_pPlobs->GetDataSize(), 157u);
  m_pTaskMan->m_uGameClock = 0x01020304;
  m_pPlobs->PlayPlobSpeech(0, 0, true);
  m_pPlobs->SetNumberSpritesValue(42);
  m_pPlobs->SetNumberSpritesPosition(XVector3{1.5f, -2.0f, 0.0f});
  m_pPlobs->ShowNumberSprites();
  m_pPlobs->SetPendingWeaponUtility(45);
  std::vector<uint8_t> first = Snapshot();
  ASSERT_EQ(first.size(), 157u);
  uint32_t word = 0;
  std::memcpy(&word, &first[0], 4);
  EXPECT_EQ(word, 0xFFFFFFFFu);  // no current creature
  EXPECT_EQ(first[8], 1);        // placement pending
  EXPECT_EQ(first[10], 1);       // number display shown
  std::memcpy(&word, &first[12], 4);
  EXPECT_EQ(word, 42u);
  std::memcpy(&word, &first[28], 4);
  EXPECT_EQ(word, 45u);
  EXPECT_EQ(first[32], 0x04);  // last speech time, little-endian
  EXPECT_EQ(first[35], 0x01);

  m_pPlobs->HideNumberSprites();
  m_pPlobs->SetPendingWeaponUtility(-1);
  SnapshotReader check(first.data(), (uint32_t)first.size(), false);
  EXPECT_EQ(m_pPlobs->RestoreFrom(check), 157u);
  EXPECT_FALSE(check.IsFailed());
  EXPECT_FALSE(m_pPlobs->IsNumberSpritesShown());  // the checking pass stores nothing
  SnapshotReader in(first.data(), (uint32_t)first.size(), true);
  EXPECT_EQ(m_pPlobs->RestoreFrom(in), 157u);
  EXPECT_TRUE(m_pPlobs->IsNumberSpritesShown());
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 45);
  EXPECT_EQ(Snapshot(), first);
}

TEST_F(PlobManTest, HostileSnapshotIsRefused) {
  std::vector<uint8_t> good = Snapshot();
  struct Case {
    uint32_t offset;
    uint32_t value;
  };
  // A count above 16; a current index outside the count; a current index
  // below -1.
  for (Case c : {Case{4, 17}, Case{0, 0}, Case{0, 0xFFFFFFFEu}}) {
    SCOPED_TRACE(c.offset);
    std::vector<uint8_t> bad = good;
    std::memcpy(&bad[c.offset], &c.value, 4);
    m_pPlobs->SetPendingWeaponUtility(9);
    SnapshotReader in(bad.data(), (uint32_t)bad.size(), true);
    m_pPlobs->RestoreFrom(in);
    EXPECT_TRUE(in.IsFailed());
    EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 9);
  }
  // A short buffer.
  SnapshotReader shortIn(good.data(), 100, true);
  m_pPlobs->SetPendingWeaponUtility(9);
  m_pPlobs->RestoreFrom(shortIn);
  EXPECT_TRUE(shortIn.IsFailed());
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 9);
}

}  // namespace
