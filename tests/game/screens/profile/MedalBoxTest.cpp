// The medal box: whose medals it shows (a gamer's public profile, a given
// profile, the current profile), the two rows of six and the moves between
// them, which clip each medal plays, the texts of the selected medal and
// the box's height.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "data/UserProfileData.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/StaticText.h"
#include "frontend/WrappedText.h"
#include "game/widgets/MenuItemTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "profile/UserProfileMan.h"
#include "screens/profile/MedalBox.h"
#include "social/api/GamerProfilesFallback.h"
#include "visuals/BaseMesh.h"

namespace medaltest {

// Medals of gamers' public profiles: gamer 5 has offline medals 1 and 4 and
// network medal 2 (medal 8); other gamers have no profile.
class FakeProfiles : public GamerProfilesFallback {
 public:
  // Each question is logged before it is answered, so questions about a gamer without a profile
  // are counted too.
  bool GetOfflineMedal(uint64_t gamer, uint32_t index) override {
    asked.push_back("offline " + std::to_string(index));
    return gamer == 5 && (index == 1 || index == 4);
  }
  // The network medals follow the six offline ones in the box, so index 2 here is box medal 6 + 2
  // = 8.
  bool GetNetworkMedal(uint64_t gamer, uint32_t index) override {
    asked.push_back("network " + std::to_string(index));
    return gamer == 5 && index == 2;
  }
  std::vector<std::string> asked;
};

class MedalBoxTest : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp, so that the pool sizes are in place when it runs.
    m_pPoolSettings = kPools;
    itemtest::ItemFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    LoadBundle("bundles:/Menus.bdl", {{"FE_menus", pFrames.Get()}});
    // Mesh names count from 1 and box indices from 0: medal 0 uses "Medal1", medal 11 "Medal12".
    // Each mesh carries all three clips that Clip looks for.
    for (int i = 1; i <= 12; ++i)
      LoadMesh(("Medal" + std::to_string(i)).c_str(),
               {{"Medal_No", 1.0f}, {"Medal_Yes", 1.0f}, {"Medal_Active", 2.0f}});
    LoadMesh("pointer", {{"pointerloop", 1.0f}});
    m_pManager->InGame();
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Medals");
    m_pScreen = m_pManager->GetActiveScreen();
    ASSERT_NE(nullptr, m_pScreen);
    // Register hands back the previous provider, which TearDown puts back before m_profiles is
    // destroyed with the fixture.
    m_pOld = g_GamerProfiles.Register(&m_profiles);
  }
  void TearDown() override {
    g_GamerProfiles.Register(m_pOld);
    itemtest::ItemFixture::TearDown();
    UserProfileMan::Kill();
  }

  // Gamer 0 means no gamer, which leaves the choice to pProfile or, if that is null, to the
  // current profile. The pointer returned is bare and is used after the local ZymPtr has gone, so
  // the box must be owned elsewhere.
  MedalBox* Make(uint64_t gamer, UserProfileData* pProfile, const char* pTitle = "") {
    ZymPtr<MedalBox> p = MedalBox::Create("Cabinet", XVector3{0.0f, 0.0f, 0.0f}, pTitle, XVector2f{100.0f, 100.0f},
                                          m_pScreen->GetRootWindow(), m_pScreen, gamer, pProfile);
    EXPECT_TRUE(p);
    return p.Get();
  }
  static std::vector<bool> Awarded(MedalBox* p) {
    std::vector<bool> awarded;
    for (uint32_t i = 0; i < MedalBox::kNumMedals; ++i) awarded.push_back(p->IsAwarded(i));
    return awarded;
  }
  // Builds the flags Awarded is compared with: Bits({1, 4, 8}) is twelve flags with those three
  // set. The indices are not checked and must stay below kNumMedals.
  static std::vector<bool> Bits(std::initializer_list<int> on) {
    std::vector<bool> bits(MedalBox::kNumMedals, false);
    for (int i : on) bits[(size_t)i] = true;
    return bits;
  }
  // The clip a medal plays and whether it loops.
  static std::string Clip(MedalBox* p, uint32_t i) {
    BaseMesh* pMesh = p->GetMedal(i);
    if (!pMesh) return "<none>";
    const int32_t anim = pMesh->GetCurrentAnim();
    // Stays "?" if the current animation is none of the three clips, so a comparison fails with a
    // readable text.
    std::string name = "?";
    for (const char* pClip : {"Medal_No", "Medal_Yes", "Medal_Active"})
      if (pMesh->GetAnimID(pClip) == anim) name = pClip;
    return name + ((pMesh->GetAnimFlags() & BaseMesh::kAnimLoop) ? " loop" : "");
  }

  // The pair of null pointers ends the list, since no count goes with it.
  static constexpr ZymConfigVar kPools[] = {{"GRM.MaxMeshes", "40"}, {"GRM.MaxSpriteSets", "12"}, {"GRM.MaxText", "40"},
                                            {"GRM.MaxNulls", "700"}, {"GRM.MaxBitmaps", "8"},     {nullptr, nullptr}};
  BaseScreen* m_pScreen = nullptr;
  FakeProfiles m_profiles;
  IGamerProfiles* m_pOld = nullptr;
};

TEST_F(MedalBoxTest, TheMedalsShownAreTheGamersTheProfilesOrTheCurrentProfiles) {
  UserProfileData profile;
  profile.SetAwardedMedals(0x0421);  // medals 0, 5 and 10
  EXPECT_EQ(Bits({0, 5, 10}), Awarded(Make(0, &profile)));
  EXPECT_TRUE(m_profiles.asked.empty()) << "no gamer: nothing asked of the network";
  // No profile given: the current one; none at all: no medals.
  EXPECT_EQ(Bits({}), Awarded(Make(0, nullptr)));
  // Must come after the check above, which needs there to be no current profile yet.
  UserProfileMan::Init();
  ASSERT_NE(nullptr, UserProfileMan::GetCurrent());
  UserProfileMan::GetCurrent()->SetAwardedMedals(0x0802);  // medals 1 and 11
  EXPECT_EQ(Bits({1, 11}), Awarded(Make(0, nullptr)));
  // A gamer: offline medals 0..5 and network medals 0..5 from the public
  // profile, the given profile ignored.
  EXPECT_EQ(Bits({1, 4, 8}), Awarded(Make(5, &profile)));
  // Six offline and six network questions, all from the one box made for gamer 5: the boxes
  // without a gamer asked nothing, and reading the flags asks nothing twice.
  EXPECT_EQ(12u, m_profiles.asked.size());
  EXPECT_EQ("offline 0", m_profiles.asked.front());
  EXPECT_EQ("network 5", m_profiles.asked.back());
  // A gamer without a public profile has none.
  EXPECT_EQ(Bits({}), Awarded(Make(6, &profile)));
}

TEST_F(MedalBoxTest, MovesWrapWithinARowAndUpAndDownSwapRows) {
  struct Case {
    uint32_t from;
    const char* pMove;
    uint32_t to;
  };
  // Left and right change the column modulo 6 and keep the row; up and down both add 6 modulo 12.
  // So 6 left gives column 5 of the lower row, 11, and 11 up gives 17 modulo 12, 5.
  const Case cases[] = {{5, "right", 0}, {0, "right", 1}, {6, "left", 11}, {7, "left", 6},   {8, "down", 2},
                        {2, "down", 8},  {3, "up", 9},    {11, "up", 5},   {11, "right", 6}, {0, "left", 5}};
  MedalBox* p = Make(0, nullptr);
  ASSERT_NE(nullptr, p);
  // One box serves all the cases, so each starts from where the last one ended. The third starts
  // at 1 and needs 6: down gives 7, then five right moves pass 8, 9, 10 and 11 and wrap to 6.
  for (const Case& c : cases) {
    // Walk to the start: the row, then right moves along it.
    if (p->GetSelected() / 6 != c.from / 6) p->OnDown();
    // Five moves reach any column of the row; the guard ends the walk if OnRight never gets there,
    // and the assert below reports it.
    for (int guard = 0; guard < 6 && p->GetSelected() != c.from; ++guard) p->OnRight();
    ASSERT_EQ(c.from, p->GetSelected());
    const std::string move = c.pMove;
    if (move == "right") p->OnRight();
    if (move == "left") p->OnLeft();
    if (move == "down") p->OnDown();
    if (move == "up") p->OnUp();
    EXPECT_EQ(c.to, p->GetSelected()) << c.pMove << " from " << c.from;
  }
}

TEST_F(MedalBoxTest, OnlyAnAwardedSelectedMedalLoopsItsActiveClip) {
  UserProfileData profile;
  profile.SetAwardedMedals(0x0003);  // medals 0 and 1
  MedalBox* p = Make(0, &profile);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0u, p->GetSelected());
  EXPECT_EQ("Medal_Active loop", Clip(p, 0));
  EXPECT_EQ("Medal_Yes", Clip(p, 1));
  EXPECT_EQ("Medal_No", Clip(p, 2));
  // A move has to restart two medals: the one left drops back to its resting clip, the one reached
  // takes up the active clip if it is awarded.
  p->OnRight();
  EXPECT_EQ("Medal_Yes", Clip(p, 0));
  EXPECT_EQ("Medal_Active loop", Clip(p, 1));
  p->OnRight();
  EXPECT_EQ("Medal_Yes", Clip(p, 1));
  EXPECT_EQ("Medal_No", Clip(p, 2)) << "selected but not awarded";
  // The texts follow the selection.
  ASSERT_NE(nullptr, p->GetNameText());
  ASSERT_NE(nullptr, p->GetDescriptionText());
  // The labels count from 1, so selected medal 2 shows the texts numbered 3.
  EXPECT_STREQ("FEText.MedalName3", p->GetNameText()->GetLabel().c_str());
  EXPECT_STREQ("FEText.MedalDesc3", p->GetDescriptionText()->GetLabel().c_str());
  // The pointer rests beside the selected medal.
  p->LogicUpdate(0);
  ASSERT_NE(nullptr, p->GetPointer());
  ASSERT_TRUE(p->GetPointer()->m_pMesh);
  // Medal 2 is at x = -110 + 2 * 44 = -22 in the upper row, y = 70; the pointer rests 10 to its
  // right, at the same height.
  EXPECT_EQ("(-12, 70, 0)", itemtest::V(p->GetPointer()->m_pMesh->GetPosition())) << "medal 2 at x -22";
}

TEST_F(MedalBoxTest, MedalsSitInTwoRowsOfSixAndTheBoxIs168HighWithoutATitle) {
  struct Case {
    const char* pTitle;
    float height;
  };
  // A title adds 20 to the height and nothing to the width, and the medals keep their places.
  for (const Case& c : {Case{"", 168.0f}, Case{"FEText.MedalCabinet", 188.0f}}) {
    MedalBox* p = Make(0, nullptr, c.pTitle);
    ASSERT_NE(nullptr, p);
    p->LogicUpdate(0);
    EXPECT_EQ(350.0f, p->GetSize().x) << c.pTitle;
    EXPECT_EQ(c.height, p->GetSize().y) << c.pTitle;
    for (uint32_t i = 0; i < MedalBox::kNumMedals; ++i) {
      BaseMesh* pMedal = p->GetMedal(i);
      ASSERT_TRUE(pMedal && pMedal->m_pMesh) << i;
      // The integer division gives the row: medal 8 is in column 2 of row 1, at x = -110 + 88 =
      // -22 and y = 70 - 44 = 26.
      const XVector3 want = {-110.0f + 44.0f * float(i % 6), 70.0f - 44.0f * float(i / 6), 0.0f};
      EXPECT_EQ(itemtest::V(want), itemtest::V(pMedal->m_pMesh->GetPosition())) << i;
      EXPECT_EQ("(15, 15, 1)", itemtest::V(pMedal->m_pMesh->GetScale())) << i;
    }
  }
}

}  // namespace medaltest
