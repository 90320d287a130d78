// The controller picture screen on its layout: the picture in the grid box
// "ControllerMesh", the language's bundle (English for a language without a
// picture), and the layout files the golf screens read packed non-empty
// (a missing file packs silently as an empty entry).
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "TestDataPaths.h"
#include "frontend/ClsInfo.h"
#include "game/base/ScopedGameInterface.h"
#include "game/screens/SettingsScreensTestSupport.h"
#include "screens/settings/ControllerScreen.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/MeshMenuItem.h"
#include "widgets/api/MenusFallback.h"

namespace controllertest {

// The layout files read from the data folder, as the widgets' parser reads
// them from the packed text data.
class LayoutHooks : public MenusFallback {
 public:
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override {
    if (file != ControllerScreen::kLayoutFileIndex) return false;
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/FrontEnd/Controls.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()),
                                          pScreen ? pScreen->GetRootWindow() : nullptr, pScreen, "Controls");
  }
};

uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + i]);
  return v;
}

class ControllerScreenTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadMesh("controller_screen", {{"Idle", 1.0f}}, 24);
  }
  LayoutHooks m_Hooks;
};

TEST_F(ControllerScreenTest, ThePictureSitsInTheLayoutsGridBox) {
  ScopedGameInterface<IMenus> use(g_Menus, &m_Hooks);
  BaseScreen::ScreenStackPushT(ClsInfo<ControllerScreen>(), "ControllerScreen");
  ControllerScreen* p = Active<ControllerScreen>();
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("bundles:/ControllerEng.bdl", p->GetBundle());
  ASSERT_NE(nullptr, p->GetRootWindow());
  GridBox* pBox = dynamic_cast<GridBox*>(p->GetRootWindow()->FindChild("ControllerMesh"));
  ASSERT_NE(nullptr, pBox) << "the layout's grid box";
  ASSERT_NE(nullptr, p->GetPicture());
  ASSERT_NE(nullptr, pBox->GetMenu());
  EXPECT_EQ(1u, pBox->GetMenu()->GetItemCount());
  // The picture stands raised 120 units in its item, which hangs below it.
  MeshMenuItem* pItem = dynamic_cast<MeshMenuItem*>(pBox->GetMenu()->GetItem(0));
  ASSERT_NE(nullptr, pItem);
  EXPECT_EQ(0.0f, pItem->GetMeshOffset().x);
  EXPECT_EQ(120.0f, pItem->GetMeshOffset().y);
  EXPECT_EQ(0.0f, pItem->GetMeshOffset().z);
  EXPECT_STREQ("FEText.Back", p->GetRootWindow()->GetDefButtonText(1).c_str());
}

TEST_F(ControllerScreenTest, EachLanguageHasAPictureBundleAndOthersTakeEnglish) {
  struct Case {
    uint32_t m_uLanguage;
    const char* m_pBundle;
  } cases[] = {{0, "bundles:/ControllerEng.bdl"},  {5, "bundles:/ControllerGer.bdl"},
               {10, "bundles:/ControllerSwe.bdl"}, {11, "bundles:/ControllerEng.bdl"},
               {13, "bundles:/ControllerEng.bdl"}, {0xFFFFFFFFu, "bundles:/ControllerEng.bdl"}};
  for (const Case& c : cases) EXPECT_STREQ(c.m_pBundle, ControllerScreen::BundleFor(c.m_uLanguage)) << c.m_uLanguage;
}

TEST(GolfScreenLayouts, EveryLayoutTheScreensReadPacksNonEmpty) {
  std::ifstream in(ZYM_PACKED_TEXT_FILE, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(data.size(), 4u);
  const uint32_t count = U32(data, 0);
  ASSERT_GE(data.size(), 4u + 8u * count);
  for (int32_t id : {ControllerScreen::kLayoutFileIndex}) {
    SCOPED_TRACE(id);
    ASSERT_LT(uint32_t(id), count);
    const uint32_t size = U32(data, 4 + 8 * size_t(id) + 4);
    EXPECT_GT(size, 0u);
  }
}

}  // namespace controllertest
