/*
 * Offers a team row, a theme row and Start, and sets up a survival game from the two choices.
 * TeamChoice owns the team list and its edit callbacks, while this screen holds the selected
 * position that TeamChoice reads through a pointer. OnPlay passes the chosen theme to Play, which
 * fills the common game data directly instead of going through ScriptGameStart::Start.
 */
#include "screens/modes/SurvivalScreen.h"

#include <vector>

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "screens/modes/ScriptGameStart.h"
#include "screens/modes/TeamChoice.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(SurvivalScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x1B8E5C63,
                      0x7D20, 0x4E9A, 0x96C4, 0x2F51A0D8B376);
ZYM_INTERFACE_MAP(SurvivalScreen, ZYM_INTERFACE(IXSerializable));

// The position in this table is the theme number handed to SetupSurvivalGame, so the order must
// not change on its own.
const char* const SurvivalScreen::kEntryKeys[kNumEntries] = {"FEText.ThemeManhattan", "FEText.ThemeMedieval",
                                                             "FEText.ThemeSport",     "FEText.ThemeConstruction",
                                                             "FEText.ThemeCheese",    "FEText.RandomSurvivalGame"};
// Static, so the theme outlives the screen, whereas AddItem sets the team choice back to 0.
uint32_t SurvivalScreen::m_uSelectedSurvival = 0;

SurvivalScreen::SurvivalScreen() { m_iLayoutFile = kLayoutFileIndex; }

SurvivalScreen::~SurvivalScreen() = default;

// All checks come before the first write, so a refused start leaves the game data as it was. Entry
// 5 is the highest accepted; 6 is refused.
bool SurvivalScreen::Play(uint32_t theme) {
  TeamData* pTeam = m_Teams.Chosen();
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pTeam || !pData || theme >= kNumEntries) return false;
  pData->SetupSurvivalGame(theme);
  pData->CopyTeamAppearance(pTeam);
  GameFlowService::Instance().ChangeStateRequest(ScriptGameStart::kLoadRequest);
  return true;
}

void SurvivalScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("Survival")) : nullptr;
  // Without the list no team row is added, so m_Teams.Chosen stays null and Play refuses.
  if (!m_pList || !m_pList->pMenu()) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  m_pList->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  pMenu->ClearItems();
  m_Teams.AddItem(pMenu, &m_uSelectedTeam, kTextSize);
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

void SurvivalScreen::OnPlay() { Play(m_uSelectedSurvival); }

int32_t SurvivalScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void SurvivalScreen::CleanUp() {
  m_pList = nullptr;
  BaseScreen::CleanUp();
}
