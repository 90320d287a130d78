/*
 * Opens the team editor as a front-end screen. A push function clones the profile and clones or
 * creates a team, the stack descriptor carries the pair, and Create stores them in the screen
 * before Initialize passes them to the TeamBox. Opening this screen also clears GameSetUp's
 * remember flag, so a caller that wants its chosen teams kept has to set the flag again after the
 * push.
 */
#include "screens/setup/CustomiseTeamScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenStack.h"
#include "profile/UserProfileMan.h"
#include "screens/intro/IntroWizard.h"
#include "screens/setup/GameSetUp.h"
#include "screens/setup/TeamBox.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(CustomiseTeamScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x69DD7EBC,
                      0x5D73, 0x49EC, 0x8D81, 0x76C1D1BF83D7);
ZYM_INTERFACE_MAP(CustomiseTeamScreen, ZYM_INTERFACE(IXSerializable));

CustomiseTeamScreen::CustomiseTeamScreen() { m_iLayoutFile = kLayoutFileIndex; }

CustomiseTeamScreen::~CustomiseTeamScreen() {
  m_pTeam = nullptr;
  m_pProfile = nullptr;
}

void CustomiseTeamScreen::ScreenStackPush(UserProfileData* pProfile, TeamData* pTeam) {
  // Holds the profile and the team until the screen is made from it.
  class Descriptor final : public ScreenStack {
   public:
    Descriptor(UserProfileData* pP, TeamData* pT) : ScreenStack("CustomiseTeamScreen"), m_pProfile(pP), m_pTeam(pT) {}
    void Create() override { CustomiseTeamScreen::Create(m_pProfile.Get(), m_pTeam.Get()); }

   private:
    // Keeps both objects alive after the caller's local ZymPtrs are gone.
    ZymPtr<UserProfileData> m_pProfile;
    ZymPtr<TeamData> m_pTeam;
  };
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) {
    g_PlobsVAZ_LogContext.Error().PrintF("CustomiseTeamScreen: no front end to push onto\n");
    return;
  }
  pMan->ScreenStackPush(new Descriptor(pProfile, pTeam));
}

void CustomiseTeamScreen::Create(UserProfileData* pProfile, TeamData* pTeam) {
  BaseScreen::CreateScreenAs<CustomiseTeamScreen>(CLSID_CustomiseTeamScreen, [&](CustomiseTeamScreen& screen) {
    screen.m_pProfile = pProfile;
    screen.m_pTeam = pTeam;
  });
}

void CustomiseTeamScreen::PushEditTeam(TeamData* pTeam) {
  if (!pTeam) return;
  // Both copies are made before the check; if one is missing, the other is let go with its ZymPtr
  // and no screen opens.
  ZymPtr<TeamData> pCopy = UserProfileMan::CloneTeam(pTeam);
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  if (!pCopy || !pProfile) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseTeamScreen: no team or profile copy to edit\n");
    return;
  }
  ScreenStackPush(pProfile.Get(), pCopy.Get());
}

bool CustomiseTeamScreen::PushEditTeamAt(uint32_t index) {
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  uint32_t i = 0;
  // With three teams, index 2 opens the last, and index 3 runs the loop out and returns false.
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next(), ++i) {
    if (i != index) continue;
    PushEditTeam(pTeam);
    return true;
  }
  return false;
}

void CustomiseTeamScreen::PushNewTeam() {
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
  if (!pProfile || !pTeam) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseTeamScreen: no profile to make a team for\n");
    return;
  }
  ScreenStackPush(pProfile.Get(), pTeam.Get());
}

void CustomiseTeamScreen::Initialize() {
  // A GameSetUp constructed while this is false starts with no teams.
  GameSetUp::c_bRememberTeams = false;
  BaseScreen::Initialize();
  ZymPtr<TeamBox> pBox = TeamBox::Create("TeamBox", XVector3{240.0f, 146.0f, 0.0f}, "FEText.EditTeam", GetFirstLayer(),
                                         GetRootWindow(), this, m_pProfile.Get(), m_pTeam.Get());
  // The member is a plain pointer and holds no reference: the local ZymPtr ends here, and CleanUp
  // clears the member before the base class cleans up the screen.
  m_pBox = pBox.Get();
}

void CustomiseTeamScreen::ShowInitialButtons() {
  BaseWindow* pRoot = GetRootWindow();
  if (!pRoot) return;
  // The first argument is the number of texts that follow. The wizard's hint leaves out Back.
  if (IntroWizard::IsInProgress())
    pRoot->SetDefButtonText(1, "FEText.Select");
  else
    pRoot->SetDefButtonText(2, "FEText.Select", "FEText.Back");
}

int32_t CustomiseTeamScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void CustomiseTeamScreen::CleanUp() {
  m_pBox = nullptr;
  BaseScreen::CleanUp();
}
