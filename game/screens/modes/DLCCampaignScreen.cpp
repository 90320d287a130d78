/*
 * Lets the player pick a team and an open war-zone mission and starts the mission. Initialize
 * fills the list from the profile's completed missions and binds the menu items to the static
 * selection variables; OnPlay reads the choices back and passes them to the static Play. That call
 * records the mission in the profile, where the next Initialize finds it for its preselection. The
 * static Play also works without an instance.
 */
#include "screens/modes/DLCCampaignScreen.h"

#include <vector>

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "screens/modes/ScriptGameStart.h"
#include "screens/modes/TeamChoice.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(DLCCampaignScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x0E5B7C29,
                      0xA146, 0x4B3F, 0x9D72, 0x6C81F40E2A57);
ZYM_INTERFACE_MAP(DLCCampaignScreen, ZYM_INTERFACE(IXSerializable));

uint32_t DLCCampaignScreen::c_uLastTeamIdent = 0;
// Both selections are static, and the menu items are given their addresses, so the values outlive
// any one screen.
uint32_t DLCCampaignScreen::m_uSelectedMission = 0;
uint32_t DLCCampaignScreen::m_uSelectedTeam = 0;

DLCCampaignScreen::DLCCampaignScreen() { m_iLayoutFile = kLayoutFileIndex; }

DLCCampaignScreen::~DLCCampaignScreen() = default;

// Nothing is written to the profile until the team, game data and mission range have been checked.
// The profile keeps the mission number itself; only the script name uses the mapped one.
bool DLCCampaignScreen::Play(uint8_t mission, const TeamData* pTeam) {
  const TeamData* pUse = ScriptGameStart::ResolveTeam(pTeam, c_uLastTeamIdent);
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pUse || !pData || mission >= kNumMissions) return false;
  UserProfileMan::SetCurrentWarZoneMission(mission);
  XString script;
  script.PrintF("Warzone%u.mss",
                ScriptGameStart::Mapped(pData->m_WarZoneMissionMapping, CommonGameData::kNumWarZoneMissions, mission));
  return ScriptGameStart::Start(script.c_str(), kReturnScreen, kMode, CommonGameData::kLogicType_SinglePlayer, pUse);
}

void DLCCampaignScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("DLCCampaign")) : nullptr;
  if (!m_pList || !m_pList->pMenu()) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  m_pList->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  m_Teams.AddItem(pMenu, &m_uSelectedTeam, kTextSize);
  // Mission 0 always, each later one once the one before is completed; the
  // entry after the current mission is chosen (the option item keeps it in
  // the list).
  const bool bProfile = UserProfileMan::GetCurrent() != nullptr;
  const uint32_t w = bProfile ? UserProfileMan::GetCurrentWarZoneMission() : 0;
  bool bCurrentOffered = false;
  uint32_t count = 0;
  for (uint32_t i = 0; i < kNumMissions; ++i) {
    // Mission 0 passes without a profile. With missions 0 and 1 completed, the list offers 0, 1
    // and 2.
    if (i != 0 && !(bProfile && UserProfileMan::GetWarZoneMissionCompleted(uint8_t(i - 1)))) continue;
    if (i == w) bCurrentOffered = true;
    XString name;
    // Names count from 1, so mission 0 is shown as "1".
    name.PrintF("%u", i + 1);
    m_MissionNames.PushBack(name.c_str());
    ++count;
  }
  // Mission 0 is always offered, so count is at least 1 and the subtraction cannot wrap; the field
  // holds the last entry's index, not the number of entries.
  m_uMissionCount = uint8_t(count - 1);
  // With current mission 1 and missions 0 to 2 offered, the choice is entry 2, shown as "3". A
  // current mission that isn't offered gives entry 0.
  m_uSelectedMission = bCurrentOffered ? w + 1 : 0;
  std::vector<const char*> missions;
  // The pointers are gathered after the last name is stored, so the name list doesn't grow while
  // they are held.
  for (uint32_t i = 0; i < m_MissionNames.GetCount(); ++i) missions.push_back(m_MissionNames[i]);
  if (OptionMenuItem* pMissions =
          pMenu->AddOptionItem("DLCMision", "FEText.SelectDLCMission", missions.data(), uint32_t(missions.size()),
                               350.0f, &m_uSelectedMission, kTextSize, nullptr, nullptr, 0.5f))
    pMissions->SetDefButtonText(XString("FEText.Back"), 1);
  if (TextMenuItem* pStart =
          pMenu->AddTextItem("Start", "FEText.StartGame", kTextSize, FE::Bind(&DLCCampaignScreen::OnPlay, this)))
    pStart->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  SetCursor(m_pList);
}

void DLCCampaignScreen::OnPlay() {
  // A missing choice has to stop here: passed on as null, it would make Play fall back to the team
  // last used.
  TeamData* pTeam = m_Teams.Chosen();
  // Without a team nothing starts.
  if (!pTeam) return;
  Play(uint8_t(m_uSelectedMission), pTeam);
}

int32_t DLCCampaignScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

// The list belongs to the window tree, so the pointer is dropped before the base class cleans up.
void DLCCampaignScreen::CleanUp() {
  m_pList = nullptr;
  BaseScreen::CleanUp();
}
