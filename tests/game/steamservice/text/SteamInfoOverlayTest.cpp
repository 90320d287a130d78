// The Steam service's information overlay drawn with the game's font: the
// twenty lines appear in a column at the HUD's top right while the option
// is on, one line's step apart, at scale 7, each as long as its text, and
// are released when the option goes off.
#include <gtest/gtest.h>

#include "Xrm/XTextInstance.h"
#include "core/GameOptionFlags.h"
#include "game/frontend/TextTestSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"

namespace {

class SteamInfoOverlayTest : public texttest::TextFixture {
 protected:
  void SetUp() override {
    m_pPoolSettings = kOverlayPools;
    texttest::TextFixture::SetUp();
    if (HasFatalFailure()) return;
    m_Online.SetUp();
  }
  void TearDown() override {
    g_bShowSteamInfo = false;
    m_Online.TearDown();
    texttest::TextFixture::TearDown();
  }
  static constexpr ZymConfigVar kOverlayPools[] = {{"GRM.MaxMeshes", "8"},
                                                   {"GRM.MaxSpriteSets", "8"},
                                                   {"GRM.MaxText", "64"},
                                                   {"GRM.MaxNulls", "700"},
                                                   {nullptr, nullptr}};
  onlinetest::HubPart m_Online;
};

}  // namespace

TEST_F(SteamInfoOverlayTest, TheLinesStandInAColumnAtTheTopRightWhileTheOptionIsOn) {
  onlinetest::Peer alice(*m_Online.hub, "alice");
  NetSteam& s = alice.Steam();
  s.UpdateInfoOverlay();
  for (const auto& p : alice.Impl().m_infoLines) EXPECT_FALSE(p);

  g_bShowSteamInfo = true;
  s.UpdateInfoOverlay();
  for (uint32_t i = 0; i < NetSteam::kInfoLines; ++i) {
    SCOPED_TRACE(i);
    XTextInstance* pText = dynamic_cast<XTextInstance*>(alice.Impl().m_infoLines[i].Get());
    ASSERT_NE(nullptr, pText);
    // The unregistered application's HUD is 480 x 272 about (240, 136).
    EXPECT_FLOAT_EQ(470.0f, pText->GetPosition().x);
    EXPECT_FLOAT_EQ(262.0f - 9.0f * float(i), pText->GetPosition().y);
    EXPECT_FLOAT_EQ(7.0f, pText->GetScale().x);
    EXPECT_EQ(s.GetInfoLine(i).size(), pText->GetTextLength());
  }
  // The text follows the state on the next step.
  XTextInstance* pState = dynamic_cast<XTextInstance*>(alice.Impl().m_infoLines[2].Get());
  ASSERT_NE(nullptr, pState);
  const uint32_t idle = pState->GetTextLength();
  s.FindLobby();
  s.UpdateInfoOverlay();
  EXPECT_EQ(std::string("Current state: Searching for lobbies").size(), pState->GetTextLength());
  EXPECT_NE(idle, pState->GetTextLength());

  g_bShowSteamInfo = false;
  s.UpdateInfoOverlay();
  for (const auto& p : alice.Impl().m_infoLines) EXPECT_FALSE(p);
}
