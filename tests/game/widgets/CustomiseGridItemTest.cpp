// The customisation cells of a grid list: their share of the sixteen
// picture placeholders and the new mark that the grid cursor acknowledges.
// The cells show hole codes here, whose unlock state comes from the hole
// progress service alone, so that no shop or pickup data is needed.
#include <algorithm>
#include <gtest/gtest.h>

#include "Xrm/XBitmapDescriptor.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/widgets/GridTestSupport.h"
#include "turns/api/GameLogicFallback.h"
#include "widgets/CustomiseGridItem.h"

namespace customisetest {

// Hole progress: every hole open; the played and pending marks of course 0's
// first holes as the test sets them; acknowledging clears a pending mark.
class FakeProgress : public GameLogicFallback {
 public:
  bool IsHoleFinished(uint32_t c, uint32_t h) override { return c == 0 && h < kHoles && m_bPlayed[h]; }
  bool IsHoleFinishedPending(uint32_t c, uint32_t h, bool bAcknowledge, bool& bPending) override {
    bPending = c == 0 && h < kHoles && m_bPending[h];
    if (bAcknowledge && c == 0 && h < kHoles) m_bPending[h] = false;
    return IsHoleFinished(c, h);
  }
  bool IsUnlocked(uint32_t type, uint32_t, uint32_t) override { return type == 0; }

  static constexpr uint32_t kHoles = 4;
  bool m_bPlayed[kHoles] = {};
  bool m_bPending[kHoles] = {};
};

// The code of course 0's hole h (counted from 0).
constexpr uint32_t HoleCode(uint32_t h) { return 10000 + (h + 1) * 100; }

class CustomiseGridItemTest : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    gridtest::GridFixture::SetUp();
    std::fill(std::begin(CustomiseGridItem::c_bPlaceHolderInUse), std::end(CustomiseGridItem::c_bPlaceHolderInUse),
              false);
  }
  void TearDown() override {
    std::fill(std::begin(CustomiseGridItem::c_bPlaceHolderInUse), std::end(CustomiseGridItem::c_bPlaceHolderInUse),
              false);
    gridtest::GridFixture::TearDown();
  }
  // A bitmap resource of the name over a small sheet.
  void LoadPlaceHolder(const char* pName) {
    ZymPtr<XSpriteSetDescriptor> pSheet = itemtest::Sheet(pName, 16, 8);
    ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
    p->SetResourceId(pName);
    p->SetImageSize(16, 8);
    p->SetFrameGrid(4, 2, 4, 4, 8);
    p->SetStoredSceneIndex(39);
    p->SetSpriteShader(static_cast<XTexFont*>(pSheet->GetShape()->GetShader()));
    LoadBundle((std::string("bundles:/") + pName + ".bdl").c_str(), {{pName, p.Get()}});
  }
  CustomiseGridItem* Add(GridList* pGrid, const char* pName, uint32_t code) {
    CustomiseGridItem* p = pGrid->AddCustomiseGridItem(pName, code, FE::Bind(&wintest::Recorder::OnId, &m_Recorder),
                                                       GridList::kNextIdentifier);
    EXPECT_NE(nullptr, p) << pName;
    return p;
  }

  CommonGameData m_Data;
  FakeProgress m_Progress;
  ScopedGameInterface<IGameLogic> m_UseProgress{g_InGame, &m_Progress};
};

TEST_F(CustomiseGridItemTest, TheSeventeenthVisibleCellShowsNoPictureUntilASlotIsGivenBack) {
  LoadPlaceHolder("ItemPlaceHolder15");
  LoadPlaceHolder("ItemPlaceHolder3");
  // Fifteen pictures on show elsewhere.
  for (uint32_t i = 0; i < 15; ++i) CustomiseGridItem::c_bPlaceHolderInUse[i] = true;
  GridList* pGrid = MakeGrid(200.0f, 60.0f, 1.0f, 2.0f);
  ASSERT_NE(nullptr, pGrid);
  CustomiseGridItem* pSixteenth = Add(pGrid, "Sixteenth", HoleCode(1));
  CustomiseGridItem* pSeventeenth = Add(pGrid, "Seventeenth", HoleCode(2));
  ASSERT_TRUE(pSixteenth && pSeventeenth);
  Update(pGrid, 3);
  ASSERT_TRUE(pSixteenth->IsVisible());
  ASSERT_TRUE(pSeventeenth->IsVisible());
  EXPECT_EQ(15, pSixteenth->GetPlaceHolderSlot());
  EXPECT_NE(nullptr, pSixteenth->GetPicture());
  EXPECT_EQ(CustomiseGridItem::kNoSlot, pSeventeenth->GetPlaceHolderSlot());
  EXPECT_EQ(nullptr, pSeventeenth->GetPicture());

  // Another cell gives its slot back: the next visibility update takes it.
  CustomiseGridItem::c_bPlaceHolderInUse[3] = false;
  pSeventeenth->UpdateVisibility();
  EXPECT_EQ(3, pSeventeenth->GetPlaceHolderSlot());
  EXPECT_NE(nullptr, pSeventeenth->GetPicture());
  EXPECT_TRUE(CustomiseGridItem::c_bPlaceHolderInUse[3]);

  // Cells that go give their slots back.
  pGrid->Close();
  EXPECT_FALSE(CustomiseGridItem::c_bPlaceHolderInUse[3]);
  EXPECT_FALSE(CustomiseGridItem::c_bPlaceHolderInUse[15]);
}

TEST_F(CustomiseGridItemTest, TheCursorOnANewCellAndAwayClearsItsIconAndTheNewMark) {
  m_Progress.m_bPlayed[2] = true;
  m_Progress.m_bPending[2] = true;
  m_Progress.m_bPlayed[3] = true;
  GridList* pGrid = MakeGrid(300.0f, 60.0f, 1.0f, 3.0f);
  ASSERT_NE(nullptr, pGrid);
  CustomiseGridItem* pLocked = Add(pGrid, "Locked", HoleCode(1));
  CustomiseGridItem* pNew = Add(pGrid, "New", HoleCode(2));
  CustomiseGridItem* pOpen = Add(pGrid, "Open", HoleCode(3));
  ASSERT_TRUE(pLocked && pNew && pOpen);
  Update(pGrid, 3);

  struct Expect {
    CustomiseGridItem* pCell;
    bool bLocked, bNew;
  };
  const Expect before[] = {{pLocked, true, false}, {pNew, false, true}, {pOpen, false, false}};
  for (const Expect& e : before) {
    EXPECT_EQ(e.bLocked, e.pCell->QueryStatus(BaseGridItem::eStatusLocked)) << e.pCell->GetIdentifier().c_str();
    EXPECT_EQ(e.bNew, e.pCell->QueryStatus(BaseGridItem::eStatusNew)) << e.pCell->GetIdentifier().c_str();
  }
  EXPECT_EQ(1.0f, pNew->GetIconTarget(BaseGridItem::eStatusNew));
  EXPECT_TRUE(m_Progress.m_bPending[2]) << "showing the cell does not acknowledge it";

  // The cursor onto the new cell, then on past it.
  pGrid->OnRight();
  Update(pGrid);
  ASSERT_EQ(pNew, Focused());
  EXPECT_FALSE(m_Progress.m_bPending[2]) << "the profile's new mark is cleared";
  pGrid->OnRight();
  Update(pGrid, 60);
  ASSERT_EQ(pOpen, Focused());
  EXPECT_FALSE(pNew->QueryStatus(BaseGridItem::eStatusNew));
  EXPECT_EQ(0.0f, pNew->GetIconTarget(BaseGridItem::eStatusNew));
  EXPECT_EQ(0.0f, pNew->GetIconScale(BaseGridItem::eStatusNew)) << "the icon has shrunk away";
  EXPECT_FALSE(pNew->QueryStatus(BaseGridItem::eStatusLocked));
  pGrid->Close();
}

}  // namespace customisetest
