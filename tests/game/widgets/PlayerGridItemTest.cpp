// The golfer cells: names and hats from the profile's teams, the sixteen
// shared hat pictures, the golfer of a team in a game slot and its acting.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "Xrm/XBitmapDescriptor.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "profile/UserProfileMan.h"
#include "visuals/BaseMesh.h"
#include "widgets/PlayerGridItem.h"

namespace {

// Fills grids with golfer cells over a profile of three teams and checks what each cell shows: a
// name and a hat, one of sixteen shared hat pictures, or an acting golfer once its team is in a
// game slot. SetUp loads the pictures, the mesh and the texts and then fills the profile, all
// before a cell is made. Steps moves the grid and the golfers on together, and Acting uses it to
// record the clips one golfer plays. The update phase, the profile manager and the table of taken
// pictures are global, so SetUp prepares them for each test.
constexpr ZymConfigVar kPlayerPools[] = {{"GRM.MaxMeshes", "8"},  {"GRM.MaxSpriteSets", "12"}, {"GRM.MaxText", "40"},
                                         {"GRM.MaxNulls", "700"}, {"GRM.MaxBitmaps", "24"},    {nullptr, nullptr}};

class PlayerGridItemTest : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    // Chosen before the base SetUp runs. Sixteen hat pictures are shown at once in one test, more
    // than the 8 bitmaps of the menu-item pools.
    m_pPoolSettings = kPlayerPools;
    GridFixture::SetUp();
    if (HasFatalFailure()) return;
    // The golfer's clips draw from the logic stream, in the logic step.
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    // A fixed seed makes the golfers choose the same clips in each run.
    XApp::SSRCreateLogicalState(1234);
    std::vector<std::pair<std::string, IXSerializable*>> pictures;
    // The list of pictures holds plain pointers, so these references keep the descriptors alive
    // until the bundle is loaded.
    std::vector<ZymPtr<XBitmapDescriptor>> keep;
    for (int i = 0; i <= 16; ++i) {
      // Numbers 0 to 15 are the hat pictures; the last is the plain white one.
      const std::string name = i < 16 ? "ItemPlaceHolder" + std::to_string(i) : "SmallWhite";
      ZymPtr<XSpriteSetDescriptor> pSheet = itemtest::Sheet(name, 16, 8);
      ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
      p->SetResourceId(name.c_str());
      p->SetImageSize(16, 8);
      p->SetFrameGrid(4, 2, 4, 4, 8);
      p->SetStoredSceneIndex(30);
      p->SetSpriteShader(static_cast<XTexFont*>(pSheet->GetShape()->GetShader()));
      keep.push_back(p);
      pictures.push_back({name, p.Get()});
    }
    LoadBundle("bundles:/Pictures.bdl", pictures);
    // Three steps a clip, so that choices come quickly.
    std::vector<vistest::Clip> clips;
    // The cheer list has four entries and the other two have five. A plain pointer does not carry
    // that length, so the fifth cheer must be skipped. A clip of 0.048 seconds is three steps of
    // 16 ms.
    for (const char* const* list : {PlayerGridItem::kCheer, PlayerGridItem::kCelebrate, PlayerGridItem::kSad})
      for (int i = 0; i < 5; ++i)
        if (list != PlayerGridItem::kCheer || i < 4) clips.push_back({list[i], 0.048f});
    for (const char* p : PlayerGridItem::kIdle) clips.push_back({p, 0.048f});
    clips.push_back({"Wave", 0.048f});
    clips.push_back({"Breathe", 0.048f});
    LoadMesh("flimzo", clips, 30);
    LoadTexts({{"FEText.SelectGolfer.NewGolfer", "New golfer"}});
    UserProfileMan::Init();
    UserProfileData* pProfile = UserProfileMan::GetCurrent();
    ASSERT_NE(nullptr, pProfile);
    // Emptied so that the indices 0, 1 and 2 are exactly the teams below.
    pProfile->m_TeamList.Remove(0, pProfile->m_TeamList.GetCount());
    const struct {
      const char* name;
      uint8_t hat;
    } teams[] = {{"Alpha", 3}, {"Bravo", 5}, {"Comet", 3}};
    // Alpha and Comet share hat 3 on purpose, for the test that cells of one hat get separate
    // pictures. m_Teams keeps the same order as the profile, so one index serves for both.
    for (const auto& t : teams) {
      ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
      ZymPtr<StringName> pTitle = ZymCreate<StringName>();
      pTitle->SetName(t.name);
      pTeam->SetTitle(pTitle.Get());
      pTeam->SetHelmet(t.hat);
      pProfile->m_TeamList.Append(pTeam.Get());
      m_Teams.push_back(pTeam);
    }
    // The table is static, so marks left by the cells of another test would make pictures seem
    // taken.
    for (bool& b : PlayerGridItem::c_bPlaceHolderInUse) b = false;
  }
  void TearDown() override {
    UserProfileMan::Kill();
    // The phase is a global that other tests use too, so the saved value is put back.
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    GridFixture::TearDown();
  }
  // Puts the team in game slot n (its allied group n).
  void PutInSlot(uint32_t team) { ASSERT_TRUE(m_Data.AppendGameSlot(m_Teams[team].Get(), 0, XString("slot"))); }
  // The team is an index into the profile or one of the special entries, such as kNewGolfer. The
  // result is null when the grid refused the cell.
  PlayerGridItem* Add(GridList* pGrid, int32_t team, bool bLarge = false) {
    PlayerGridItem* p = pGrid->AddPlayerGridItem("Golfer", team, bLarge, nullptr, GridList::kNextIdentifier);
    EXPECT_NE(nullptr, p);
    return p;
  }
  // Grid and cell steps, with the golfers' clips on the step clock.
  void Steps(GridList* pGrid, uint32_t count) {
    // The clock goes on first, then the grid updates its cells, and then each golfer runs on the
    // new time. A golfer that appears in the grid's update is therefore stepped in the same pass,
    // and cells without one are passed over.
    for (uint32_t k = 0; k < count; ++k) {
      m_pTaskMan->m_uStepClock += 16;
      Update(pGrid);
      for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i)
        if (auto* p = dynamic_cast<PlayerGridItem*>(pGrid->GetItem(i)); p && p->GetGolfer())
          p->GetGolfer()->LogicUpdate(m_uTime);
    }
  }
  // The clip names the golfer plays, one per new clip, over the steps.
  std::vector<std::string> Acting(GridList* pGrid, PlayerGridItem* pCell, uint32_t steps) {
    // The cell must already have a golfer. Names are known for the clips in m_Clips; another clip
    // would be recorded as an empty string.
    std::map<int32_t, std::string> names;
    for (const vistest::Clip& c : m_Clips) names[pCell->GetGolfer()->GetAnimID(c.name.c_str())] = c.name;
    std::vector<std::string> out;
    // Longer than a clip of 0.048 seconds, so the first clip seen counts as new.
    float lastTime = 1.0f;
    for (uint32_t k = 0; k < steps; ++k) {
      Steps(pGrid, 1);
      BaseMesh* pGolfer = pCell->GetGolfer();
      // A clip is new when its time is lower than at the step before. This also catches the same
      // clip starting again, which comparing the clip numbers alone would miss.
      const int32_t anim = pGolfer->GetCurrentAnim();
      // A new clip starts at time 0.
      if (anim != BaseMesh::kNoAnim && pGolfer->GetAnimTime() < lastTime) out.push_back(names[anim]);
      if (anim != BaseMesh::kNoAnim) lastTime = pGolfer->GetAnimTime();
    }
    return out;
  }

  // Holds the game slots; a team's place in them gives the group its cell shows.
  CommonGameData m_Data;
  std::vector<ZymPtr<TeamData>> m_Teams;
  // Filled by the tests that call Acting, which needs the names and not the lengths.
  std::vector<vistest::Clip> m_Clips;
  uint32_t m_uSavedPhase = 0;
};

// No team is in a game slot, so none of the cells has a group. Index 7 is past the three teams:
// the cell keeps the number but has an empty name and hat 0.
TEST_F(PlayerGridItemTest, CellsTakeTheirNameAndHatFromTheProfilesTeams) {
  GridList* pGrid = MakeGrid(200.0f, 100.0f, 2.0f, 4.0f);
  const struct {
    int32_t team;
    const char* name;
    uint32_t hat;
    int32_t index;
  } cases[] = {
      {0, "Alpha", 3, 0},
      {1, "Bravo", 5, 1},
      {PlayerGridItem::kNewGolfer, "New golfer", 0, PlayerGridItem::kNewGolfer},
      // A blank entry is one space and becomes an entry of no team.
      {PlayerGridItem::kBlankEntry, " ", 0, PlayerGridItem::kNewGolfer},
      // Beyond the profile's teams: nothing found.
      {7, "", 0, 7},
  };
  for (const auto& c : cases) {
    PlayerGridItem* p = Add(pGrid, c.team);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(c.name, std::string(p->GetName().c_str())) << c.team;
    EXPECT_EQ(c.hat, p->GetHat()) << c.team;
    EXPECT_EQ(c.index, p->GetTeamIndex()) << c.team;
    EXPECT_EQ(PlayerGridItem::kNoGroup, p->GetAlliedGroup()) << c.team;
  }
}

TEST_F(PlayerGridItemTest, SixteenHatPicturesServeTheVisibleCellsAndComeBackWhenHidden) {
  GridList* pGrid = MakeGrid(200.0f, 400.0f, 5.0f, 4.0f);
  std::vector<PlayerGridItem*> cells;
  // Even cells show Alpha and odd ones Comet, so all seventeen want hat 3, one more than there are
  // pictures.
  for (int i = 0; i < 17; ++i) cells.push_back(Add(pGrid, i % 2 == 0 ? 0 : 2));
  Steps(pGrid, 2);
  // Cells of one hat still get pictures of their own.
  std::set<int32_t> slots;
  // Different slots could still show one resource, so the descriptors are counted as well.
  std::set<IXBaseResourceDescriptor*> resources;
  for (int i = 0; i < 16; ++i) {
    ASSERT_NE(nullptr, cells[i]->GetPlaceholder()) << i;
    slots.insert(cells[i]->GetPlaceHolderSlot());
    resources.insert(cells[i]->GetPlaceholder()->GetDescriptor());
  }
  EXPECT_EQ(16u, slots.size());
  EXPECT_EQ(16u, resources.size());
  // The seventeenth shows nothing while all are taken.
  EXPECT_EQ(nullptr, cells[16]->GetPlaceholder());
  EXPECT_EQ(PlayerGridItem::kNoSlot, cells[16]->GetPlaceHolderSlot());
  // A hidden cell gives its picture back, and a shown one takes it.
  const int32_t freed = cells[3]->GetPlaceHolderSlot();
  cells[3]->SetVisible(false);
  // The picture goes back in UpdateVisibility, which is called directly so that no grid step can
  // hand the slot on before it is checked.
  cells[3]->UpdateVisibility();
  EXPECT_EQ(nullptr, cells[3]->GetPlaceholder());
  EXPECT_FALSE(PlayerGridItem::c_bPlaceHolderInUse[freed]);
  // Just one picture is free now, so the waiting cell must get exactly that slot.
  cells[16]->UpdateVisibility();
  EXPECT_EQ(freed, cells[16]->GetPlaceHolderSlot());
}

// The team cell beside it shows that the darkness belongs to the new entry and not to hat pictures
// in general.
TEST_F(PlayerGridItemTest, TheNewGolferEntryShowsHatZeroAsADarkSilhouette) {
  GridList* pGrid = MakeGrid(200.0f, 100.0f, 1.0f, 2.0f);
  PlayerGridItem* pNew = Add(pGrid, PlayerGridItem::kNewGolfer);
  PlayerGridItem* pTeam = Add(pGrid, 0);
  Steps(pGrid, 2);
  ASSERT_NE(nullptr, pNew->GetPlaceholder());
  ASSERT_NE(nullptr, pTeam->GetPlaceholder());
  const XColor4ub dark = pNew->GetPlaceholder()->GetColor();
  // The channels are unsigned, so a sum of 0 means that each of them is 0.
  EXPECT_EQ(0, dark.r + dark.g + dark.b);
  const XColor4ub lit = pTeam->GetPlaceholder()->GetColor();
  EXPECT_GT(lit.r + lit.g + lit.b, 0);
}

// Comet goes into the slots first and Bravo second, so Bravo's cell has group 1. The golfer and
// its backdrop take the place of the hat picture, and the cell goes back to the picture once the
// slots are cleared.
TEST_F(PlayerGridItemTest, ATeamInAGameSlotShowsItsGolferWavingAndLeavesItWhenItLeaves) {
  GridList* pGrid = MakeGrid(200.0f, 100.0f, 1.0f, 2.0f);
  PutInSlot(2);
  PutInSlot(1);
  PlayerGridItem* pCell = Add(pGrid, 1, true);
  Steps(pGrid, 1);
  EXPECT_EQ(1, pCell->GetAlliedGroup());
  ASSERT_NE(nullptr, pCell->GetGolfer());
  ASSERT_NE(nullptr, pCell->GetGolfer()->m_pMesh.Get());
  EXPECT_EQ(nullptr, pCell->GetPlaceholder());
  ASSERT_NE(nullptr, pCell->GetBackdrop());
  // The colour comes from the row of the cell's group, four bytes in the order red, green, blue,
  // alpha.
  const uint8_t* c = CommonGameData::GetTeamColours()[1];
  EXPECT_EQ((XColor4ub{c[0], c[1], c[2], c[3]}), pCell->GetTeamColour());
  // The first clip of a new golfer in mood 0 is "Wave".
  Steps(pGrid, 1);
  EXPECT_EQ(pCell->GetGolfer()->GetAnimID("Wave"), pCell->GetGolfer()->GetCurrentAnim());

  // Its team leaves the slot: the hat picture at the next step.
  m_Data.ClearGameTeams();
  Steps(pGrid, 1);
  EXPECT_EQ(PlayerGridItem::kNoGroup, pCell->GetAlliedGroup());
  EXPECT_EQ(nullptr, pCell->GetGolfer());
  EXPECT_EQ(nullptr, pCell->GetBackdrop());
  EXPECT_NE(nullptr, pCell->GetPlaceholder());
}

TEST_F(PlayerGridItemTest, ACheeringGolferNeverRepeatsAndACelebratingOneCheersAboutOneTimeInThree) {
  // Just the cheer and celebrate names are known to Acting, so an idle or sad clip would come out
  // as an empty name and fail the check against the list.
  m_Clips.clear();
  for (const char* p : PlayerGridItem::kCheer) m_Clips.push_back({p, 0});
  for (const char* p : PlayerGridItem::kCelebrate) m_Clips.push_back({p, 0});
  GridList* pGrid = MakeGrid(200.0f, 100.0f, 1.0f, 2.0f);
  PutInSlot(0);
  PlayerGridItem* pCell = Add(pGrid, 0, true);
  // The golfer appears in this step, and Acting cannot run without one.
  Steps(pGrid, 1);
  ASSERT_NE(nullptr, pCell->GetGolfer());
  pCell->SetMood(PlayerGridItem::kMood_Cheer);
  const std::vector<std::string> cheers = Acting(pGrid, pCell, 200);
  // At three steps a clip, 200 steps have room for about 66 clips, so 30 leaves a wide margin.
  ASSERT_GT(cheers.size(), 30u);
  const std::set<std::string> cheerList(std::begin(PlayerGridItem::kCheer), std::end(PlayerGridItem::kCheer));
  // Starts at 1 because each clip is compared with the one before it. The first clip recorded is
  // not checked against the list.
  for (size_t i = 1; i < cheers.size(); ++i) {
    EXPECT_NE(cheers[i - 1], cheers[i]) << i;
    EXPECT_EQ(1u, cheerList.count(cheers[i])) << cheers[i];
  }
  pCell->SetMood(PlayerGridItem::kMood_Celebrate);
  const std::vector<std::string> party = Acting(pGrid, pCell, 1200);
  // The share needs many clips to settle; 1200 steps have room for about 400.
  ASSERT_GT(party.size(), 150u);
  size_t fromCheer = 0;
  for (const std::string& s : party) fromCheer += cheerList.count(s);
  const double share = (double)fromCheer / (double)party.size();
  // Around one third, 150 independent choices would spread by about 0.04, so both bounds lie more
  // than three times that away.
  EXPECT_GT(share, 0.2);
  EXPECT_LT(share, 0.47);
}

}  // namespace
