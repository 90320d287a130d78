// The voice chat screen: one row per controlled game slot titled with the
// slot's title under the explanation, a click on a slot's row toggling that
// slot's voice flag in the Steam service and re-filling the list, the marks
// showing each row's flag, and Circle popping the screen.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "data/CommonGameData.h"
#include "game/online/front/OnlineFrontTestSupport.h"
#include "online/VoiceChatScreen.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"

namespace {

class VoiceChatScreenTest : public fronttest::AliceScreensFixture {
 protected:
  void SetUp() override {
    fronttest::AliceScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    CommonGameData::GameData& data = m_pData->GetGameData();
    data.m_nNumTeams = 4;
    const char* titles[4] = {"Ann", "Bot", "Cat", "Dan"};
    const uint32_t controls[4] = {1, 0, 2, 1};
    for (uint32_t i = 0; i < 4; ++i) {
      data.m_Slots[i].m_Title = XString(titles[i]);
      data.m_Slots[i].m_nControl = controls[i];
    }
  }
  VoiceChatScreen* Push() {
    VoiceChatScreen::ScreenStackPush();
    return dynamic_cast<VoiceChatScreen*>(m_pManager->GetActiveScreen());
  }
  // Row identifiers with their title column.
  static std::vector<std::string> Rows(VoiceChatScreen* p) {
    std::vector<std::string> out;
    ScrolledMenu* pMenu = p->GetMenu();
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
      BaseMenuItem* pItem = pMenu->GetItem(i);
      std::string line = pItem->GetIdentifier().c_str();
      if (auto* pRow = dynamic_cast<TabularTextItem*>(pItem)) line += std::string("|") + pRow->GetString(1).c_str();
      out.push_back(line);
    }
    return out;
  }
};

}  // namespace

TEST_F(VoiceChatScreenTest, ControlledSlotsHaveRowsWhoseClicksToggleTheirVoice) {
  VoiceChatScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ((std::vector<std::string>{"Text", "Voice Chat|Ann", "Voice Chat|Cat", "Voice Chat|Dan"}), Rows(pScreen));
  EXPECT_EQ((std::vector<uint32_t>{0, 2, 3}), pScreen->GetRowSlots());
  pScreen->GraphicUpdate(16);
  EXPECT_EQ((std::vector<uint8_t>{1, 1, 1}), pScreen->GetMarkFrames());

  // A click on Cat's row mutes slot 2 and re-fills the list.
  ScrolledMenu* pMenu = pScreen->GetMenu();
  ASSERT_NE(nullptr, pMenu);
  auto* pCat = dynamic_cast<TabularTextItem*>(pMenu->GetItem(2));
  ASSERT_NE(nullptr, pCat);
  pCat->OnCross();
  Drain();
  EXPECT_EQ(0, m_pAlice->Steam().GetMuteStatus(2));
  EXPECT_EQ(1, m_pAlice->Steam().GetMuteStatus(0));
  EXPECT_EQ(4u, pScreen->GetMenu()->CountItems());
  pScreen->GraphicUpdate(32);
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 1}), pScreen->GetMarkFrames());
  pScreen->OnToggleSlot2();
  pScreen->GraphicUpdate(48);
  EXPECT_EQ((std::vector<uint8_t>{1, 1, 1}), pScreen->GetMarkFrames());
  // Only slots 0 to 3 have toggles.
  pScreen->OnToggleSlot(4);
  EXPECT_EQ(1, m_pAlice->Steam().GetMuteStatus(3));

  pScreen->OnCancel();
  Run(2);
  EXPECT_TRUE(Stack().empty());
}
