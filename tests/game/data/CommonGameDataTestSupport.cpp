#include "CommonGameDataTestSupport.h"

#include <filesystem>

#include "GameDataTestSupport.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymDefaultStorage.h"
#include "engine/XBase/LogTestSupport.h"
#include "profile/ProfileHooks.h"
#include "profile/UserProfileMan.h"

namespace cgdtest {

Services g_services;

XString Localised(const char* pKey) { return XString((std::string("<") + pKey + ">").c_str()); }

namespace {

CommonGameDataHooks RecordingHooks() {
  CommonGameDataHooks h;
  h.IsNetworkGameActive = [] { return g_services.m_bNetworkActive; };
  h.ResetInputPlayers = [] { ++g_services.m_nPlayerResets; };
  h.BindSlotPlayer = [](uint32_t slot, uint32_t inputType) -> IUnknown* {
    g_services.m_boundPlayers.push_back({slot, inputType});
    // Any engine object stands in for the player.
    ZymPtr<IUnknown> p(ZymCreate<StringName>());
    g_services.m_players.push_back(p);
    return p.Get();
  };
  h.ResetScoreCard = [](uint32_t card, bool bClear) {
    EXPECT_EQ(card, 11u);
    EXPECT_TRUE(bClear);
    ++g_services.m_nCardResets;
    g_services.m_cardNames.clear();
  };
  h.GetNumPlayersInScoreCard = [](uint32_t card) { return card == 11 ? g_services.m_nCardPlayers : 0u; };
  h.SetScoreCardPlayerName = [](uint32_t card, uint32_t player, const XString& name) {
    EXPECT_EQ(card, 11u);
    g_services.m_cardNames[player] = name.c_str();
  };
  h.CreateCustomGameScoreCard = [](uint32_t teams) {
    g_services.m_nCustomCardTeams = teams;
    g_services.m_nCardPlayers = teams;
  };
  h.RenderTeamFlag = [](TeamData* pTeam) { g_services.m_renderedFlags.push_back(pTeam); };
  h.ResetGameClocks = [] { ++g_services.m_nClockResets; };
  h.GetCourseFolder = [](uint32_t course) {
    return course < g_services.m_folders.size() ? XString(g_services.m_folders[course].c_str()) : XString();
  };
  h.GetHoleLevel = [](uint32_t, uint32_t hole) { return XString(("H" + std::to_string(hole) + ".lev").c_str()); };
  h.GetChallenge = [](uint32_t index, uint32_t& type, uint32_t& course, uint32_t& hole, uint32_t& pCourse,
                      uint32_t& pHole) {
    if (index >= g_services.m_challenges.size()) return false;
    const auto& c = g_services.m_challenges[index];
    type = c[0];
    course = c[1];
    hole = c[2];
    pCourse = c[3];
    pHole = c[4];
    return true;
  };
  h.GetItemUnlockStatus = [](uint32_t code, bool bAcknowledge) {
    if (bAcknowledge) g_services.m_acknowledged.push_back(code);
    auto it = g_services.m_unlock.find(code);
    return it == g_services.m_unlock.end() ? 2 : it->second;
  };
  h.GetUtilityUnlockCode = [](uint32_t utility) { return 500 + utility; };
  h.ClearSurvivalBonus = [] { ++g_services.m_nSurvivalClears; };
  return h;
}

}  // namespace

void GameDataFixture::SetUp() {
  gamedatatest::StartGameData();
  g_services = Services();
  g_ProfileHooks = ProfileHooks();
  g_ProfileHooks.GetText = [](const char* pKey) { return Localised(pKey); };
  g_CommonGameDataHooks = RecordingHooks();

  // The project's scripts, beside which the tests write their own.
  std::filesystem::copy(ZYM_SCRIPT_DATA_DIR, m_dir.Path("Scripts"));
  ZymPtr<XMultiStorage> pMulti(ZymCreate<XMultiStorage>());
  ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
  pMulti->AddStorage(pRoot);
  pMulti->InsertMappedPath("common", m_dir.Path().c_str(), nullptr);
  ZymSetDefaultStorage(pMulti);
  m_pParser = ZymCreate<ParserMan>();
  m_pScripts = ZymCreate<ScriptMan>();
  UserProfileMan::Init();
  ASSERT_NE(UserProfileMan::GetCurrent(), nullptr);
  m_pData = std::make_unique<CommonGameData>();
  ASSERT_EQ(CommonGameData::c_pTheInstance, m_pData.get());
  m_pData->ResetAllData();
}

void GameDataFixture::TearDown() {
  m_pData.reset();
  EXPECT_EQ(CommonGameData::c_pTheInstance, nullptr);
  g_services = Services();
  UserProfileMan::Kill();
  m_pScripts = nullptr;
  m_pParser = nullptr;
  ZymSetDefaultStorage(nullptr);
  g_ProfileHooks = ProfileHooks();
  g_CommonGameDataHooks = CommonGameDataHooks();
}

void GameDataFixture::WriteScript(const std::string& name, const std::string& text) {
  WriteFile(m_dir.Path("Scripts/" + name), text);
}

ZymPtr<TeamData> NewTeam(const char* pTitle, uint8_t control) {
  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  ZymPtr<StringName> pName(ZymCreate<StringName>());
  pName->SetName(pTitle);
  pTeam->SetTitle(pName);
  pTeam->SetDataSource(kDataSource_Profile);
  pTeam->SetControl(control);
  XString* pNames = pTeam->m_PlobNames.Edit(2);
  pNames[0] = "Ann";
  pNames[1] = "Bob";
  return pTeam;
}

}  // namespace cgdtest
