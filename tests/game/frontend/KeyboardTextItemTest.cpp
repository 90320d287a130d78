// The static text a keyboard editor shows its text in, as the front end
// serves it: typed characters show at once and stop at the width that fits
// them, the caret follows the text's end, and the editor's reference on the
// text is counted and given back.
#include <gtest/gtest.h>
#include <string>

#include "TextTestSupport.h"
#include "frontend/FrontEndService.h"
#include "frontend/StaticText.h"
#include "frontend/api/IFrontEnd.h"
#include "game/base/ScopedGameInterface.h"
#include "input/KeyboardInputHelper.h"

namespace texttest {
namespace {

// An editor that notes its accept and cancel.
class Editor : public KeyboardInputHelper {
 public:
  void KeyboardOkay() override { ++m_nOkay; }
  void KeyboardCancel() override { ++m_nCancel; }
  uint8_t GetLayer() override { return 24; }
  int m_nOkay = 0;
  int m_nCancel = 0;
};

// Mac key codes of the letters typed here.
constexpr uint32_t kKeyA = 0, kKeyB = 11, kKeyC = 8, kKeyD = 2;

class KeyboardTextItemTest : public TextFixture {
 protected:
  StaticText* MakeItem() {
    return StaticText::Create("Entry", "", XVector3{30.0f, 40.0f, 0.0f}, false, kTextJustification_Left, 10.0f,
                              MakeTop("Top"), 24);
  }
};

TEST_F(KeyboardTextItemTest, TypedTextShowsAtOnceAndStopsAtTheWidthThatFitsIt) {
  ScopedGameInterface<IFrontEnd> use(g_FrontEnd, &FrontEndService::Instance());
  StaticText* pItem = MakeItem();
  ASSERT_NE(nullptr, pItem);
  ASSERT_NE(nullptr, pItem->GetTextInstance());
  Editor editor;
  editor.SetTextItem(pItem);
  // At size 10 each character of the test font is 10 wide: three fit 35.
  editor.SetMaxWidth(35.0f);
  for (uint32_t key : {kKeyA, kKeyB, kKeyC, kKeyD}) editor.HandleKeyPress(key);
  EXPECT_STREQ("abc", editor.GetText().c_str());
  EXPECT_STREQ("abc", pItem->GetLabel().c_str());
  EXPECT_EQ("abc", Shown(pItem->GetTextInstance()));
  EXPECT_EQ(3u, FrontEndService::Instance().GetTextItemCharsInWidth(pItem, 35.0f));
  EXPECT_EQ(2u, FrontEndService::Instance().GetTextItemCharsInWidth(pItem, 25.0f));
  EXPECT_FLOAT_EQ(2.0f, FrontEndService::Instance().GetTextItemTextWidth(pItem, "ab"));
  // Setting a longer text cuts it to what fits.
  editor.SetText("abcdef");
  editor.SetMaxWidth(25.0f);
  EXPECT_STREQ("ab", editor.GetText().c_str());
  editor.HandleKeyPress(KeyboardInputHelper::kKey_Return);
  EXPECT_EQ(1, editor.m_nOkay);
  editor.SetTextItem(nullptr);
}

TEST_F(KeyboardTextItemTest, TheEditorHoldsItsOwnReferenceOnTheTextAndThePlacementIsTheInstances) {
  ScopedGameInterface<IFrontEnd> use(g_FrontEnd, &FrontEndService::Instance());
  StaticText* pItem = MakeItem();
  ASSERT_NE(nullptr, pItem);
  FrontEndService& service = FrontEndService::Instance();
  // AddRef returns the count before the increment.
  const uint32_t before = pItem->AddRef();
  pItem->Release();
  service.AddRefTextItem(pItem);
  EXPECT_EQ(before + 1, pItem->AddRef());
  pItem->Release();
  service.ReleaseTextItem(pItem);
  EXPECT_EQ(before, pItem->AddRef());
  pItem->Release();

  pItem->GraphicUpdate(0);
  XVector3 at = {0.0f, 0.0f, 0.0f};
  float scale = 0.0f;
  service.GetTextItemPlacement(pItem, at, scale);
  EXPECT_EQ(pItem->GetTextInstance()->GetPosition().x, at.x);
  EXPECT_EQ(pItem->GetTextInstance()->GetPosition().y, at.y);
  EXPECT_FLOAT_EQ(10.0f, scale);
  // Without a text item: nothing fits and the width is 0.
  EXPECT_EQ(0u, service.GetTextItemCharsInWidth(nullptr, 100.0f));
  EXPECT_EQ(0.0f, service.GetTextItemTextWidth(nullptr, "abc"));
}

}  // namespace
}  // namespace texttest
