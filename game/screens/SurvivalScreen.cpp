/*
 * Builds the menu that starts a survival game and carries out the player's choices in it.
 * Initialize fills the "Survival" list with a team item, a theme item and a start item, and hands
 * the first two the addresses of m_uSelectedTeam and m_uSelectedSurvival. The start item runs
 * OnPlay, which passes the theme index to Play; Play resolves the team through ChosenTeam, sets up
 * CommonGameData and asks the game flow to change state.
 */
#include "screens/SurvivalScreen.h"

#include <vector>

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "screens/ScriptGameStart.h"
#include "screens/TeamSelectScreen.h"
#include "tasks/IGameFlow.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(SurvivalScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x1B8E5C63,
                      0x7D20, 0x4E9A, 0x96C4, 0x2F51A0D8B376);
ZYM_INTERFACE_MAP(SurvivalScreen, ZYM_INTERFACE(IXSerializable));

const char* const SurvivalScreen::kEntryKeys[kNumEntries] = {"FEText.ThemeManhattan", "FEText.ThemeMedieval",
                                                             "FEText.ThemeSport",     "FEText.ThemeConstruction",
                                                             "FEText.ThemeCheese",    "FEText.RandomSurvivalGame"};
// Static, so the chosen theme outlasts the screen object, whereas Initialize resets the team index
// each time.
uint32_t SurvivalScreen::m_uSelectedSurvival = 0;

SurvivalScreen::SurvivalScreen() { m_iLayoutFile = kLayoutFileIndex; }

SurvivalScreen::~SurvivalScreen() = default;

bool SurvivalScreen::Play(uint32_t theme) {
  TeamData* pTeam = ChosenTeam();
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  // All checks come before the first change, so false means that no game data was touched.
  // Choosing "FEText.ThemeSport" gives theme 2, which passes and goes to SetupSurvivalGame as it
  // is.
  if (!pTeam || !pData || theme >= kNumEntries) return false;
  pData->SetupSurvivalGame(theme);
  pData->CopyTeamAppearance(pTeam);
  g_Flow->ChangeStateRequest(ScriptGameStart::kLoadRequest);
  return true;
}

void SurvivalScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("Survival")) : nullptr;
  if (!m_pList || !m_pList->pMenu()) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  // The cast makes the object pointer match the class that PopScreen is named from.
  m_pList->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  pMenu->ClearItems();
  m_uSelectedTeam = 0;
  TeamSelectScreen::PlayerTeamNames(m_TeamNames);
  // With no teams the item still needs a label, so a one-entry placeholder stands in; m_TeamNames
  // itself stays empty, which ChosenTeam relies on.
  OptionNames noTeam;
  if (!m_TeamNames.GetCount()) noTeam.PushBack(TextMan::GetText("FEText.NoTeams").c_str());
  const OptionNames& teams = m_TeamNames.GetCount() ? m_TeamNames : noTeam;
  std::vector<const char*> teamLabels;
  for (uint32_t i = 0; i < teams.GetCount(); ++i) teamLabels.push_back(teams[i]);
  if (OptionMenuItem* pTeams =
          pMenu->AddOptionItem("Edit", "FEText.SelectTeam", teamLabels.data(), uint32_t(teamLabels.size()), 350.0f,
                               &m_uSelectedTeam, kTextSize, nullptr, nullptr, 0.5f)) {
    if (!m_TeamNames.GetCount()) pTeams->Disable();
    if (TeamSelectScreen::SetTeamHints(pTeams))
      pTeams->SetCallbackOnTriangle(FE::Bind(&SurvivalScreen::OnNewTeam, this));
    pTeams->SetCallbackOnSquare(FE::Bind(&SurvivalScreen::OnEditTeam, this));
  }
  const char* keys[kNumEntries];
  for (uint32_t i = 0; i < kNumEntries; ++i) keys[i] = kEntryKeys[i];
  if (OptionMenuItem* pChoice = pMenu->AddOptionItem("Survival", "FEText.SelectSurvival", keys, kNumEntries, 350.0f,
                                                     &m_uSelectedSurvival, kTextSize, nullptr, nullptr, 0.5f))
    pChoice->SetDefButtonText(XString("FEText.Back"), 1);
  if (TextMenuItem* pStart =
          pMenu->AddTextItem("Start", "FEText.StartGame", kTextSize, FE::Bind(&SurvivalScreen::OnPlay, this)))
    pStart->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  SetCursor(m_pList);
}

TeamData* SurvivalScreen::ChosenTeam() const {
  // With no teams the index is 0 and the count is 0, so 0 >= 0 returns null: the placeholder never
  // counts as a team, Play returns false and OnEditTeam does nothing.
  if (m_uSelectedTeam >= m_TeamNames.GetCount()) return nullptr;
  return TeamSelectScreen::FindTeamByShownName(m_TeamNames[m_uSelectedTeam]);
}

void SurvivalScreen::OnPlay() { Play(m_uSelectedSurvival); }

void SurvivalScreen::OnEditTeam() {
  if (TeamData* pTeam = ChosenTeam()) TeamSelectScreen::EditTeamCopy(pTeam);
}

void SurvivalScreen::OnNewTeam() {
  // Asks again at the press, this time without an item, and passes null where OnEditTeam passes
  // the chosen team.
  if (TeamSelectScreen::SetTeamHints(nullptr)) TeamSelectScreen::EditTeamCopy(nullptr);
}

int32_t SurvivalScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void SurvivalScreen::CleanUp() {
  // Dropped before the base cleans up, so no list pointer is left behind; Initialize looks it up
  // again.
  m_pList = nullptr;
  BaseScreen::CleanUp();
}
