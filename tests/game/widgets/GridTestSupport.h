// Shared by the grid tests: the menu-item fixture with the sprite set
// "StatusIcons" (five frames) loaded, a grid list under the menu window and
// helpers that fill it with text buttons whose callbacks note their cells.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "MenuItemTestSupport.h"
#include "Xrm/XNullDescriptor.h"
#include "frontend/FEBind.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "widgets/BaseGridItem.h"
#include "widgets/GridList.h"
#include "widgets/TextButtonGridItem.h"

namespace gridtest {

class GridFixture : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    itemtest::ItemFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pIcons = itemtest::Sheet("StatusIcons", 80, 16);
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    ZymPtr<XNullDescriptor> pNull(ZymCreate<XNullDescriptor>());
    pNull->SetResourceId("Null");
    LoadBundle("bundles:/GridTest.bdl",
               {{"StatusIcons", pIcons.Get()}, {"FE_menus", pFrames.Get()}, {"Null", pNull.Get()}});
  }

  // A grid of the size, rows and columns under the menu window, pads 7 and 6.
  GridList* MakeGrid(float width, float height, float rows, float columns, float padX = 7.0f, float padY = 6.0f) {
    ZymPtr<GridList> p = GridList::Create("Grid", XVector3{0.0f, 0.0f, 0.0f}, XVector2f{width, height}, rows, columns,
                                          m_pMenu, nullptr, padX, padY);
    EXPECT_TRUE(p);
    return p.Get();
  }
  // n text buttons "Cell0" ... whose Cross callbacks note "id CellI".
  void Fill(GridList* pGrid, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      const std::string name = "Cell" + std::to_string(i);
      TextButtonGridItem* p = pGrid->AddTextButtonGridItem_NoTranslate(name.c_str(), XString(name.c_str()), 20.0f,
                                                                       FE::Bind(&wintest::Recorder::OnId, &m_Recorder),
                                                                       GridList::kNextIdentifier);
      EXPECT_NE(nullptr, p);
    }
  }
  // Logic updates of the grid and its cells, at 16 ms steps.
  void Update(GridList* pGrid, uint32_t count = 1) {
    for (uint32_t k = 0; k < count; ++k) {
      m_uTime += 16;
      pGrid->LogicUpdate(m_uTime);
      for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i) pGrid->GetItem(i)->LogicUpdate(m_uTime);
    }
  }

  uint32_t m_uTime = 0;
};

}  // namespace gridtest
