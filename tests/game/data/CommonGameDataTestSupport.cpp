#include "CommonGameDataTestSupport.h"

#include <filesystem>

#include "GameDataTestSupport.h"
#include "RuvaCatalogueTestSupport.h"
#include "TestDataPaths.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymDefaultStorage.h"
#include "engine/XBase/LogTestSupport.h"
#include "profile/UserProfileMan.h"

namespace cgdtest {

Services g_services;

XString Localised(const char* pKey) { return XString((std::string("<") + pKey + ">").c_str()); }

bool RecordingServices::IsMatchActive() { return g_services.m_bNetworkActive; }

void RecordingServices::ResetInputPlayers() { ++g_services.m_nPlayerResets; }

IUnknown* RecordingServices::BindSlotPlayer(uint32_t slot, uint32_t inputType) {
  g_services.m_boundPlayers.push_back({slot, inputType});
  // Any engine object stands in for the player.
  ZymPtr<IUnknown> p(ZymCreate<StringName>());
  // The list keeps a reference, so the raw pointer returned stays valid after p goes out of scope,
  // until g_services is replaced.
  g_services.m_players.push_back(p);
  return p.Get();
}

void RecordingServices::ResetScoreCard(uint32_t card, bool bClear) {
  EXPECT_EQ(card, 11u);
  EXPECT_TRUE(bClear);
  ++g_services.m_nCardResets;
  g_services.m_cardNames.clear();
}

uint32_t RecordingServices::GetNumPlayersInScoreCard(uint32_t card) {
  return card == 11 ? g_services.m_nCardPlayers : 0u;
}

void RecordingServices::SetScoreCardPlayerName(uint32_t card, uint32_t player, const XString& name) {
  EXPECT_EQ(card, 11u);
  g_services.m_cardNames[player] = name.c_str();
}

void RecordingServices::CreateCustomGameScoreCard(uint32_t teams) {
  g_services.m_nCustomCardTeams = teams;
  // The teams also become the player count of card 11: after a card for 3 teams,
  // GetNumPlayersInScoreCard(11) returns 3.
  g_services.m_nCardPlayers = teams;
}

bool RecordingServices::IsHoleFinished(uint32_t course, uint32_t hole) {
  return g_services.m_finished.count({course, hole}) != 0;
}

// Acknowledgements are recorded for finished and unfinished holes alike, repeats included. The
// pending flag comes back false each time, and the result is what IsHoleFinished gives.
bool RecordingServices::IsHoleFinishedPending(uint32_t course, uint32_t hole, bool acknowledge, bool& pending) {
  if (acknowledge) g_services.m_acknowledged.push_back({course, hole});
  pending = false;
  return g_services.m_finished.count({course, hole}) != 0;
}

bool RecordingServices::IsUnlocked(uint32_t, uint32_t, uint32_t) { return true; }

void RecordingServices::RenderTeamFlag(TeamData* pTeam) { g_services.m_renderedFlags.push_back(pTeam); }

XString RecordingServices::GetText(const char* pKey) { return Localised(pKey); }

void GameDataFixture::SetUp() {
  gamedatatest::StartGameData();
  g_services = Services();

  // The project's scripts, beside which the tests write their own.
  std::filesystem::copy(ZYM_SCRIPT_DATA_DIR, m_dir.Path("Scripts"));
  ZymPtr<XMultiStorage> pMulti(ZymCreate<XMultiStorage>());
  ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
  pMulti->AddStorage(pRoot);
  // Paths under "common" lead to the temporary directory, where the copied scripts and those from
  // WriteScript lie together.
  pMulti->InsertMappedPath("common", m_dir.Path().c_str(), nullptr);
  ZymSetDefaultStorage(pMulti);
  m_pParser = ZymCreate<ParserMan>();
  m_pScripts = ZymCreate<ScriptMan>();
  UserProfileMan::Init();
  ASSERT_NE(UserProfileMan::GetCurrent(), nullptr);
  m_pData = std::make_unique<CommonGameData>();
  ASSERT_EQ(CommonGameData::c_pTheInstance, m_pData.get());
  // The reset comes before the courses and utilities are filled in, so that a test starts with
  // those in place.
  m_pData->ResetAllData();

  // Courses with folders (the last one no theme's) and holes "H<hole>.lev";
  // all six golf utilities for sale and unlocked.
  const char* const folders[] = {"England", "Funfair", "Graveyard", "Moon"};
  for (uint32_t c = 0; c < CommonGameData::kNumCourses; ++c) {
    CommonGameData::CourseInfo* pCourse = m_pData->GetCourseInfo(c);
    pCourse->m_CourseFolder = folders[c];
    for (uint32_t h = 0; h < CommonGameData::kNumHoleSlots; ++h)
      pCourse->m_Level[h] = ("H" + std::to_string(h) + ".lev").c_str();
  }
  LoadUtilities({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
}

void GameDataFixture::TearDown() {
  // The data object goes first, while the parser, script reader, profiles and storage set up
  // before it still exist.
  m_pData.reset();
  EXPECT_EQ(CommonGameData::c_pTheInstance, nullptr);
  g_services = Services();
  UserProfileMan::Kill();
  m_pScripts = nullptr;
  m_pParser = nullptr;
  ZymSetDefaultStorage(nullptr);
}

void GameDataFixture::WriteScript(const std::string& name, const std::string& text) {
  WriteFile(m_dir.Path("Scripts/" + name), text);
}

void GameDataFixture::LoadTexts(const std::map<uint32_t, std::string>& texts) {
  std::string packed = ruvatest::Pack(texts);
  ASSERT_EQ(ZYM_OK,
            m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
}

// Utility 2 with prerequisite 1 becomes an entry with GlobalItemID 502, ItemTypeID 2 and
// UnlockPrerequisite 1. SetUp already calls this with six utilities, so a test calls it again only
// for a different shop.
void GameDataFixture::LoadUtilities(const std::vector<std::pair<uint32_t, uint32_t>>& utilities) {
  std::string text;
  for (const auto& [utility, prerequisite] : utilities)
    text += "GlobalItemID = " + std::to_string(500 + utility) +
            "\r\nItemType = 9\r\nItemTypeID = " + std::to_string(utility) +
            "\r\nUnlockPrerequisite = " + std::to_string(prerequisite) + "\r\n";
  LoadTexts({{uint32_t(CommonGameData::kShopItemsFileId), text}});
  // Keeps what the shop setup prints out of the test log. GoogleTest allows one stdout capture at
  // a time, so a caller must not have its own open here.
  testing::internal::CaptureStdout();
  m_pData->SetupShopInfo();
  testing::internal::GetCapturedStdout();
}

ZymPtr<TeamData> NewTeam(const char* pTitle, uint8_t control) {
  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  ZymPtr<StringName> pName(ZymCreate<StringName>());
  pName->SetName(pTitle);
  pTeam->SetTitle(pName);
  pTeam->SetDataSource(kDataSource_Profile);
  pTeam->SetControl(control);
  // Edit gives writable room for two names, which are filled in through the pointer.
  XString* pNames = pTeam->m_PlobNames.Edit(2);
  pNames[0] = "Ann";
  pNames[1] = "Bob";
  return pTeam;
}

}  // namespace cgdtest
