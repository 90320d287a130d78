// The screens' test front end: the window fixture's front-end manager with
// the game's layouts read from the data folder (as the widgets' parser reads
// them from the packed text data), a count of the match lock, the fonts and
// sprite sets the screens create by name, the game's common data with a
// scheme, a landscape reference and a profile.
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "frontend/BaseScreen.h"
#include "game/base/ScopedGameInterface.h"
#include "game/frontend/TextTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "online/api/NetworkFallback.h"
#include "profile/UserProfileMan.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/api/MenusFallback.h"

namespace screentest {

inline std::string Str(const XString& s) { return s.c_str() ? s.c_str() : ""; }

// The layouts the screens read (IMenus) and the count of the match lock
// they take and give back (INetwork).
class LayoutHooks : public MenusFallback, public NetworkFallback {
 public:
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override {
    static const std::map<int32_t, std::string> kFiles = {{43, "FrontEnd/NewLandscape.txt"},
                                                          {58, "Frontend/Results.txt"},
                                                          {67, "FrontEnd/PostSinglePlayer.txt"},
                                                          {68, "FrontEnd/PostTutorial.txt"}};
    auto it = kFiles.find(file);
    if (it == kFiles.end() || m_bNoLayouts) return false;
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + it->second, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) return false;
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()),
                                          pScreen ? pScreen->GetRootWindow() : nullptr, pScreen, it->second.c_str());
  }
  void EnterMatchLock() override { ++m_iLocks; }
  void LeaveMatchLock() override { --m_iLocks; }
  int32_t m_iLocks = 0;
  bool m_bNoLayouts = false;
};

class LandscapeScreenFixture : public wintest::WindowFixture {
 protected:
  void SetUp() override {
    if (!m_pPoolSettings) m_pPoolSettings = kScreenPools;
    wintest::WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XTextDescriptor> pFont = texttest::MonospacedFont();
    ZymPtr<XTextDescriptor> pBorder = texttest::MonospacedFont();
    pBorder->SetResourceId("BlackBorder");
    LoadBundle("bundles:/Font.bdl", {{"Font", pFont.Get()}, {"BlackBorder", pBorder.Get()}});
    m_pFrames = widgettest::FrameSheet();
    m_pIcons = vistest::SpriteSheet("iconspc03", 25, 256, 1024);
    m_pHighlight = vistest::SpriteSheet("iconshighlight", 25, 128, 128);
    LoadBundle("bundles:/Screens.bdl",
               {{"FE_menus", m_pFrames.Get()}, {"iconspc03", m_pIcons.Get()}, {"iconshighlight", m_pHighlight.Get()}});
    m_UseHooks.emplace(g_Menus, &m_Hooks);
    m_UseLocks.emplace(g_Network, &m_Hooks);
    UserProfileMan::Init();
    m_pData = std::make_unique<CommonGameData>();
    ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(pScheme.Get());
    ZymPtr<LandRefData> pLand = ZymCreate<LandRefData>();
    CommonGameData::SetLandRefData(pLand.Get());
  }
  void TearDown() override {
    if (m_pManager) {
      m_pManager->ScreenStackClear();
      m_pManager->ScreenStackForceTransition(false);
    }
    // Every screen gave back the match lock it held (the front end itself
    // takes one as it goes).
    EXPECT_EQ(0, m_Hooks.m_iLocks);
    wintest::WindowFixture::TearDown();
    m_UseLocks.reset();
    m_UseHooks.reset();
    m_pData.reset();
    if (UserProfileMan::GetCurrent()) UserProfileMan::Kill();
  }
  CommonGameData::GameData& Game() { return m_pData->GetGameData(); }
  // The screen on top of the stack, built at once.
  template <class T>
  T* Active() {
    m_pManager->ScreenStackForceTransition(false);
    return dynamic_cast<T*>(m_pManager->GetActiveScreen());
  }

  static constexpr ZymConfigVar kScreenPools[] = {{"GRM.MaxMeshes", "16"},  {"GRM.MaxSpriteSets", "32"},
                                                  {"GRM.MaxText", "600"},   {"GRM.MaxNulls", "900"},
                                                  {"GRM.MaxBitmaps", "16"}, {nullptr, nullptr}};

  LayoutHooks m_Hooks;
  std::optional<ScopedGameInterface<IMenus>> m_UseHooks;
  std::optional<ScopedGameInterface<INetwork>> m_UseLocks;
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<XSpriteSetDescriptor> m_pFrames, m_pIcons, m_pHighlight;
};

}  // namespace screentest
