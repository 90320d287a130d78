// Shared by the team and scheme editor tests: the window fixture's front
// end with the editors' layouts read from the data folder, the font, frame
// and shop-item sprites the boxes make, the meshes of the team editor's previews
// (the creature with its victory clips, a few gravestones, the tab
// emblems of both boxes), a profile, and a table of the screens' hooks that can say the
// first-run wizard runs or a lobby is up.
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/XMeshDescriptor.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "frontend/BaseScreen.h"
#include "game/base/ScopedGameInterface.h"
#include "game/frontend/TextTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "online/api/LobbyFallback.h"
#include "online/api/OnlineScreensFallback.h"
#include "profile/UserProfileMan.h"
#include "screens/intro/IntroWizard.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/api/MenusFallback.h"
#include "widgets/basescreens/GenericScreen.h"

namespace editortest {

inline std::string S(const XString& s) { return s.c_str() ? s.c_str() : ""; }

class EditorLayoutHooks : public MenusFallback {
 public:
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override {
    static const std::map<int32_t, std::string> kFiles = {
        {14, "FrontEnd/ManageTeams.txt"},   {63, "FrontEnd/Customise.txt"},
        {64, "FrontEnd/CustomiseTeam.txt"}, {98, "FrontEnd/CustomiseScheme.txt"},
        {99, "FrontEnd/ManageSchemes.txt"}, {114, "FrontEnd/HostsCustomScheme.txt"}};
    auto it = kFiles.find(file);
    if (it == kFiles.end()) return false;
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + it->second, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) return false;
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()),
                                          pScreen ? pScreen->GetRootWindow() : nullptr, pScreen, it->second.c_str());
  }
};

// The lobby a test can switch on, and a note of the lobby screen's scheme
// notices.
class EditorHooks : public LobbyFallback, public OnlineScreensFallback {
 public:
  bool IsInLobby() override { return m_bLobby; }
  bool IsThisMyLobby() override { return m_bMyLobby; }
  void LobbySchemeChanged() override { ++m_iSchemeNotices; }
  bool m_bLobby = false;
  bool m_bMyLobby = true;
  int m_iSchemeNotices = 0;
};

class EditorFixture : public wintest::WindowFixture {
 protected:
  void SetUp() override {
    m_pPoolSettings = kEditorPools;
    wintest::WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XTextDescriptor> pFont = texttest::MonospacedFont();
    LoadBundle("bundles:/Font.bdl", {{"Font", pFont.Get()}});
    m_pFrames = widgettest::FrameSheet();
    LoadBundle("bundles:/Screens.bdl", {{"FE_menus", m_pFrames.Get()}});
    m_pShopItems = widgettest::WhiteSpriteSet("ShopItems");
    LoadBundle("bundles:/ShopItems.bdl", {{"ShopItems", m_pShopItems.Get()}});
    std::vector<vistest::Clip> wins = {{"Win", 1.0f}};
    for (int i = 2; i <= 8; ++i) wins.push_back({"Win" + std::to_string(i), 1.0f});
    Mesh("flimzo", wins);
    for (const char* pGrave : {"G1", "G2", "G28"}) Mesh(pGrave, {{"GraveBob", 1.0f}});
    for (const char* pTab :
         {"TeamCat1", "TeamCat2", "TeamCat3", "SchemeCat1", "SchemeCat2", "SchemeCat3", "SchemeCat4"})
      Mesh(pTab, {{"Ebox1back", 0.25f},
                  {"Ebox1front", 0.25f},
                  {"Ebox2back", 0.25f},
                  {"Ebox2front", 0.25f},
                  {"Ebox3back", 0.25f},
                  {"Ebox3front", 0.25f},
                  {"Ebox4back", 0.25f},
                  {"Ebox4front", 0.25f}});
    m_UseHooks.emplace(g_Menus, &m_Layouts);
    m_UseLobby.emplace(g_Lobby, &m_Hooks);
    m_UseOnlineScreens.emplace(g_OnlineScreens, &m_Hooks);
    UserProfileMan::Init();
    m_pData = std::make_unique<CommonGameData>();
  }
  void TearDown() override {
    if (m_pManager) {
      m_pManager->ScreenStackClear();
      m_pManager->ScreenStackForceTransition(false);
    }
    GenericScreen::KillEx();
    wintest::WindowFixture::TearDown();
    m_UseOnlineScreens.reset();
    m_UseLobby.reset();
    IntroWizard::ResetClassState();
    m_UseHooks.reset();
    m_pData.reset();
    if (UserProfileMan::GetCurrent()) UserProfileMan::Kill();
  }
  // A mesh resource of the name with the clips.
  void Mesh(const char* pName, const std::vector<vistest::Clip>& clips) {
    ZymPtr<XMeshDescriptor> pMesh(ZymCreate<XMeshDescriptor>());
    pMesh->SetResourceId(pName);
    pMesh->SetSectionId(1);
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
    pRoot->SetName(XString(pName));
    pSet->AddItem(GUID_GeometryGraph, pRoot.Get(), XString("Geometry"));
    ZymPtr<XAnimClipLibrary> pClips = ZymCreate<XAnimClipLibrary>();
    for (const vistest::Clip& clip : clips) {
      AnimClipInfo info{XString(clip.name.c_str()), clip.length};
      pClips->AddClip(&info, nullptr, 0);
    }
    pClips->Optimize();
    pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
    ASSERT_EQ(ZYM_OK, pMesh->SetGraphSet(pSet.Get()));
    pMesh->SetStoredSceneIndex(3);
    LoadBundle((std::string("bundles:/") + pName + ".bdl").c_str(), {{pName, pMesh.Get()}});
  }
  // The screen on top of the stack, built at once.
  template <class T>
  T* Active() {
    m_pManager->ScreenStackForceTransition(false);
    return dynamic_cast<T*>(m_pManager->GetActiveScreen());
  }
  // The names of the descriptors on the stack, bottom first.
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < m_pManager->GetStackSize(); ++i) names.push_back(m_pManager->GetStackEntry(i)->GetName());
    return names;
  }
  // A title of the name.
  static ZymPtr<StringName> Title(const char* pName, bool bTranslatable = false) {
    ZymPtr<StringName> p(ZymCreate<StringName>());
    p->SetName(XString(pName));
    p->SetTranslatable(bTranslatable);
    return p;
  }

  static constexpr ZymConfigVar kEditorPools[] = {{"GRM.MaxMeshes", "32"},  {"GRM.MaxSpriteSets", "32"},
                                                  {"GRM.MaxText", "600"},   {"GRM.MaxNulls", "900"},
                                                  {"GRM.MaxBitmaps", "16"}, {nullptr, nullptr}};

  EditorLayoutHooks m_Layouts;
  EditorHooks m_Hooks;
  std::optional<ScopedGameInterface<IMenus>> m_UseHooks;
  std::optional<ScopedGameInterface<ILobby>> m_UseLobby;
  std::optional<ScopedGameInterface<IOnlineScreens>> m_UseOnlineScreens;
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<XSpriteSetDescriptor> m_pFrames;
  ZymPtr<XSpriteSetDescriptor> m_pShopItems;
};

}  // namespace editortest
