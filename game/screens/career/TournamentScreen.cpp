/*
 * Lets the player pick a starting course and hole, then starts a tournament with copies of the
 * profile's golfers. Initialize builds the option rows and collects the teams, and StartTournament
 * reads both, so it relies on Initialize having run. Starting fills the shared game data first and
 * only then asks the flow service for the load state.
 */
#include "screens/career/TournamentScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlowService.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "profile/UserProfileMan.h"
#include "shell/api/IApplication.h"

ZYM_DEFINE_CLASS_FULL(TournamentScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x71C4A8E3, 0x2D5B, 0x4F90, 0x8A61, 0x3E7D1C9B05F2);
ZYM_INTERFACE_MAP(TournamentScreen, ZYM_INTERFACE(IXSerializable));

TournamentScreen::TournamentScreen() = default;

TournamentScreen::~TournamentScreen() = default;

void TournamentScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<TournamentScreen>(), "TournamentScreen");
}

void TournamentScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("SingleplayerIdle");
  backdrop.ShowMenuBackdropLogo();
  m_Choice.Build("CourseSelect", "FEText.Tournament", m_pRootWindow.Get(), this,
                 FE::Bind(&TournamentScreen::StartTournament, this), FE::Bind(&TournamentScreen::PopScreen, this));
  // Only the first four golfers, in profile order, fit the game's slots.
  m_uNumTeams = 0;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  // A team without a golfer is passed over and takes no slot. The loop ends at the fourth team
  // kept or when the iterator returns null.
  for (TeamData* pTeam = it.Next(); pTeam && m_uNumTeams < kMaxTeams; pTeam = it.Next())
    if (pTeam->GetGolfer()) m_apTeams[m_uNumTeams++] = pTeam;
}

void TournamentScreen::StartTournament() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return;
  pData->SetReturnScreen(kReturnScreen);
  ZymPtr<TeamData> clones[kMaxTeams];
  uint32_t count = 0;
  for (uint32_t i = 0; i < m_uNumTeams; ++i) {
    // The group and plob count are set on a clone, so the profile's own team keeps its settings.
    ZymPtr<TeamData> p(static_cast<TeamData*>(m_apTeams[i]->CreateClone()));
    if (!p) continue;
    // The group follows count, not i, so a failed clone leaves no gap. If the second of four
    // fails, the other three get groups 0, 1 and 0.
    p->SetAlliedGroup(static_cast<unsigned char>(count % 2));
    p->SetNumPlobs(1);
    clones[count++] = p;
  }
  pData->SetupRuvaGame(kTournamentType, m_Choice.GetStartCourse(), m_Choice.GetStartHole(), clones, count);
  GameFlowService::Instance().ChangeStateRequest(kLoadGameRequest);
}

int32_t TournamentScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void TournamentScreen::CleanUp() { RuvaBaseScreen::CleanUp(); }

void TournamentScreen::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }
