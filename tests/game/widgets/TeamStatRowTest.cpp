// The team statistic row made by class as a screen would make it: its icons
// chosen by each member's health, its total, the cap of four members, and
// the icons laid leftwards from the right end of the name's part.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "Xrm/XMeshInstance.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TeamStatRow.h"

namespace teamstattest {

// The characters a limited-size text holds.
std::string Shown(LimitedSizeText* p) { return p ? p->GetText().c_str() : std::string("(none)"); }

// Fixture for rows that live in one scrolled list. The base fixture supplies the menu, and this
// class adds the frame sheet, the three icon meshes and the team's name text, which have to be
// loaded before a row is made. The tests then build rows with Make and read the icons back through
// MeshOf.
class TeamStatRowTest : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, so the test's own pool sizes are in place when the base sets
    // itself up.
    m_pPoolSettings = kPools;
    itemtest::ItemFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // loading below would go on with a half-made fixture.
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    LoadBundle("bundles:/Menus.bdl", {{"FE_menus", pFrames.Get()}});
    for (const char* p : {"DeadPlob", "IllPlob", "HealthyPlob"}) LoadMesh(p, {{"Idle", 0.5f}});
    LoadTexts({{"Team.Reds", "The Reds"}});
    m_pList = ScrolledMenu::Create("Stats", XVector3{0.0f, 0.0f, 0.0f}, false, 200.0f, kTextJustification_Centre, 22,
                                   m_pMenu);
    ASSERT_TRUE(m_pList);
  }
  void TearDown() override {
    // The list sits on the base fixture's menu, so it is closed and released before the base is
    // torn down.
    if (m_pList) m_pList->Close();
    m_pList = nullptr;
    itemtest::ItemFixture::TearDown();
  }
  // A row made by class with the healths (the first count shown).
  ZymPtr<TeamStatRow> Make(const std::vector<uint32_t>& health, uint32_t count) {
    // Builds the row from its class id instead of a Create call, so each property has to be set by
    // hand before the row joins the list. ASSERT macros need a void function, so a failure is
    // recorded with EXPECT and an empty pointer goes back for the caller to check.
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_TeamStatRow);
    ZymPtr<TeamStatRow> p(pObject ? ZymFromPrimaryInterface<TeamStatRow>(pObject.Get()) : nullptr);
    EXPECT_TRUE(p);
    if (!p) return p;
    p->SetProperties("Reds", "Team.Reds", kTextJustification_Left, 15.0f, 300.0f, 1.0f, 22, m_pList.Get());
    p->SetNameKey("Team.Reds");
    // Every health is set, even those past the count: with {100, 100, 30, 0} and a count of 2, the
    // last two are stored but must not show or add to the total.
    for (uint32_t i = 0; i < health.size(); ++i) p->SetHealth(i, health[i]);
    p->SetMemberCount(count);
    p->SetColumns(0.6f, kTextJustification_Right);
    m_pList->AddChildWindow(p.Get());
    m_pList->AddItem(p.Get(), ScrolledMenu::kAppend);
    return p;
  }
  // A missing icon, mesh or descriptor gives "(none)", so a comparison fails with a readable name
  // and no null is followed.
  static std::string MeshOf(MeshMenuItem* pIcon) {
    XMeshInstance* pMesh = pIcon ? pIcon->GetMesh() : nullptr;
    return pMesh && pMesh->GetDescriptor() ? pMesh->GetDescriptor()->GetName() : "(none)";
  }

  static constexpr ZymConfigVar kPools[] = {{"GRM.MaxMeshes", "16"}, {"GRM.MaxSpriteSets", "12"}, {"GRM.MaxText", "32"},
                                            {"GRM.MaxNulls", "700"}, {"GRM.MaxBitmaps", "8"},     {nullptr, nullptr}};
  ZymPtr<ScrolledMenu> m_pList;
};

TEST_F(TeamStatRowTest, EachMembersIconFollowsItsHealthAndTheTotalSumsTheShownMembers) {
  // The first case pins both thresholds: 0 is dead, 1 and 49 are ill, 50 is healthy, and 0 + 1 +
  // 49 + 50 gives the total of 100.
  struct Case {
    const char* pName;
    std::vector<uint32_t> health;
    uint32_t count;
    std::vector<std::string> icons;
    std::string total;
  } cases[] = {
      {"dead, ill and healthy by the thresholds",
       {0, 1, 49, 50},
       4,
       {"DeadPlob", "IllPlob", "IllPlob", "HealthyPlob"},
       "100"},
      {"only the counted members", {100, 100, 30, 0}, 2, {"HealthyPlob", "HealthyPlob"}, "200"},
      {"no members", {80}, 0, {}, "0"},
      {"more than four are cut to four", {10, 20, 30, 40}, 6, {"IllPlob", "IllPlob", "IllPlob", "IllPlob"}, "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    ZymPtr<TeamStatRow> p = Make(c.health, c.count);
    ASSERT_TRUE(p);
    EXPECT_EQ("The Reds", Shown(p->GetNameText()));
    EXPECT_EQ(c.total, Shown(p->GetTotalText()));
    ASSERT_EQ(c.icons.size(), p->GetMemberCount());
    // Runs over all the slots and not just the shown ones, so an icon left in an unused slot fails
    // the test.
    for (uint32_t i = 0; i < TeamStatRow::kMaxMembers; ++i) {
      if (i < c.icons.size())
        EXPECT_EQ(c.icons[i], MeshOf(p->GetIcon(i))) << i;
      else
        EXPECT_EQ(nullptr, p->GetIcon(i)) << i;
    }
    p->Close();
  }
}

TEST_F(TeamStatRowTest, IconsRunLeftwardsFromTheEndOfTheNamesPart) {
  ZymPtr<TeamStatRow> p = Make({100, 0, 20}, 3);
  ASSERT_TRUE(p);
  p->SetRelativePosition(XVector3{0.0f, -12.0f, 0.0f});
  p->GraphicUpdate(16);
  const float w = p->GetWidth();
  ASSERT_GT(w, 0.0f);
  // The 0.6 is the share Make gave to SetColumns. For a width of 300 the last icon would be
  // expected at 150 - 90 = 60.
  float x = w / 2.0f - 0.6f * w / 2.0f;
  // Counts 2, 1, 0 without taking the unsigned index below zero inside the body. The last member
  // is checked first, at x, and each earlier one is three icon widths further left.
  for (uint32_t i = 3; i-- > 0;) {
    MeshMenuItem* pIcon = p->GetIcon(i);
    ASSERT_NE(nullptr, pIcon) << i;
    EXPECT_FLOAT_EQ(x, pIcon->RelativePosition().x) << i;
    EXPECT_FLOAT_EQ(-7.0f, pIcon->RelativePosition().y) << i;
    x -= 3.0f * pIcon->GetWidth();
  }
  EXPECT_LT(p->GetIcon(0)->RelativePosition().x, p->GetIcon(2)->RelativePosition().x) << "the first member leftmost";
}

}  // namespace teamstattest
