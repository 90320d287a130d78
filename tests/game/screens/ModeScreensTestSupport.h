// The artillery single-player screens' test front end: the screens fixture
// with these screens' layouts read from the data folder, a game flow whose
// pending request the screens set, a screens hooks table that records the team editor
// and sign-in calls, and a current profile whose teams the test sets.
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LandscapeScreensTestSupport.h"
#include "XBase/ZymPtr.h"
#include "core/OptionNames.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreenText.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"

namespace modetest {

using screentest::Str;

class ModeLayoutHooks : public screentest::LayoutHooks {
 public:
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override {
    static const std::map<int32_t, std::string> kFiles = {
        {54, "FrontEnd/WarZoneMainMenu.txt"}, {83, "FrontEnd/PuzzleGame.txt"},     {84, "FrontEnd/CampaignGame.txt"},
        {88, "FrontEnd/WarZoneProgress.txt"}, {91, "FrontEnd/WarZoneMission.txt"}, {92, "FrontEnd/TeamSelect.txt"},
        {93, "FrontEnd/TimeAttackGame.txt"},  {101, "FrontEnd/TrainingGame.txt"},  {102, "FrontEnd/DLCCampaign.txt"},
        {103, "FrontEnd/Survival.txt"}};
    auto it = kFiles.find(file);
    if (it == kFiles.end()) return screentest::LayoutHooks::ParseLayoutFile(file, pScreen);
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + it->second, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) return false;
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()),
                                          pScreen ? pScreen->GetRootWindow() : nullptr, pScreen, it->second.c_str());
  }
  void ShowPrompt(const char* pIdentifier, const XString& text, const XString&, const XString&, const XString&,
                  const ZymPtr<FrontEndCallback>& pPositive1, const ZymPtr<FrontEndCallback>& pPositive2,
                  const ZymPtr<FrontEndCallback>& pNegative) override {
    m_Prompt = pIdentifier ? pIdentifier : "";
    m_PromptText = Str(text);
    m_pPromptOptions[0] = pPositive1;
    m_pPromptOptions[1] = pPositive2;
    m_pPromptOptions[2] = pNegative;
  }
  std::string m_Prompt;
  std::string m_PromptText;
  ZymPtr<FrontEndCallback> m_pPromptOptions[3];
};

class ModeScreenFixture : public screentest::LandscapeScreenFixture {
 protected:
  void SetUp() override {
    screentest::LandscapeScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    // These screens' layouts, read the same way.
    m_UseHooks.reset();
    m_UseModeHooks.emplace(g_Menus, &m_ModeHooks);
    // The game's flow, served to the areas below as the program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    m_UseFlow.emplace(g_Flow, &GameFlowService::Instance());
    // The mission mappings' defaults (the data may reorder them).
    vistest::Logged([&] { m_pData->SetupMissionMappings(); });
    ClearTeams();
  }
  void TearDown() override {
    if (m_pManager) {
      m_pManager->ScreenStackClear();
      m_pManager->ScreenStackForceTransition(false);
    }
    m_UseFlow.reset();
    m_pFlow = nullptr;
    m_UseModeHooks.reset();
    // The prompt's callbacks come from the fixture's callback pool: they go
    // before it does.
    for (ZymPtr<FrontEndCallback>& p : m_ModeHooks.m_pPromptOptions) p = nullptr;
    m_UseHooks.emplace(g_Menus, &m_Hooks);
    screentest::LandscapeScreenFixture::TearDown();
  }
  static void ClearTeams() {
    std::vector<TeamData*> teams;
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    for (TeamData* p = it.Next(); p; p = it.Next()) teams.push_back(p);
    for (TeamData* p : teams) UserProfileMan::RemoveTeam(p);
  }
  // A team of the current profile with the name, the control and the source;
  // its identifier.
  static uint32_t AddTeam(const char* pName, uint8_t control = 0, DataSource source = kDataSource_Profile,
                          bool bTranslatable = false) {
    ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
    ZymPtr<StringName> pTitle = ZymCreate<StringName>();
    pTitle->SetName(XString(pName));
    pTitle->SetTranslatable(bTranslatable);
    pTeam->SetTitle(pTitle.Get());
    pTeam->SetControl(control);
    pTeam->SetDataSource(source);
    TeamData* pStored = UserProfileMan::InsertTeam(pTeam.Get());
    return pStored ? pStored->GetIdent() : 0;
  }
  // The screen of the class pushed through a descriptor, built at once.
  template <class T>
  T* Push(void (*pPush)()) {
    vistest::Logged([&] { pPush(); });
    return Active<T>();
  }
  template <class T>
  T* Create(const _GUID& classId) {
    vistest::Logged([&] { ScreenText::PushByClass<T>("Test", classId); });
    return Active<T>();
  }
  static std::vector<std::string> Labels(const OptionNames& names) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < names.GetCount(); ++i) out.push_back(names[i]);
    return out;
  }
  static BaseMenuItem* Item(ListBox* pList, const char* pId) {
    ScrolledMenu* p = pList ? pList->pMenu() : nullptr;
    for (uint32_t i = 0; p && i < p->CountItems(); ++i)
      if (Str(p->GetItem(i)->GetIdentifier()) == pId) return p->GetItem(i);
    return nullptr;
  }
  // Queues the callback, runs the front end's queue and returns the log.
  std::string Run(const ZymPtr<FrontEndCallback>& p) {
    if (p) m_pManager->AddCallback(p);
    return vistest::Logged([&] { Drain(); });
  }

  ModeLayoutHooks m_ModeHooks;
  ZymPtr<GameFlow> m_pFlow;

  // The name of the screen on top of the stack ("" for an empty stack).
  std::string TopDescriptor() const {
    const int32_t top = m_pManager->GetStackSize() - 1;
    return top >= 0 ? m_pManager->GetStackEntry(top)->GetName() : "";
  }
  // The team the team editor on top edits ("" with no editor on top).
  std::string EditedTeam() const {
    auto* p = dynamic_cast<CustomiseTeamScreen*>(m_pManager->GetActiveScreen());
    if (!p) return "";
    TeamData* pTeam = p->GetTeam();
    return pTeam && pTeam->GetTitle() ? Str(pTeam->GetTitle()->GetName()) : "(a team without a name)";
  }
  std::optional<ScopedGameInterface<IMenus>> m_UseModeHooks;
  std::optional<ScopedGameInterface<IGameFlow>> m_UseFlow;
};

}  // namespace modetest
