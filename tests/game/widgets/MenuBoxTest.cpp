#include <gtest/gtest.h>

#include "game/visuals/VisualsTestSupport.h"
#include "widgets/MenuBox.h"

namespace {

class MenuBoxTest : public vistest::VisualsFixture {};

TEST_F(MenuBoxTest, SizeKeepsItsFloorsAndRaisesNothingWhenUnchanged) {
  struct Case {
    float width, height, storedWidth, storedHeight;
  };
  const Case cases[] = {{8, 3, 5, 5}, {10, 3, 10, 5}, {9.99f, 5, 5, 5}, {200, 100, 200, 100}, {-4, -1, 5, 5}};
  for (const Case& c : cases) {
    ZymPtr<MenuBox> pBox = MenuBox::Create(MenuBox::kBoxType_MenuItem);
    ASSERT_TRUE(pBox);
    pBox->SetSize(c.width, c.height);
    EXPECT_EQ(c.storedWidth, pBox->GetWidth()) << c.width;
    EXPECT_EQ(c.storedHeight, pBox->GetHeight()) << c.height;
    EXPECT_EQ(MenuBox::kDirtyLayout | MenuBox::kDirtyOverlay, pBox->GetDirty());
  }
}

}  // namespace
