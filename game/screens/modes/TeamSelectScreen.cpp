/*
 * Lets the player pick, edit or create a team before moving on to the campaign or the war-zone
 * missions, and provides the team lookups and edit steps other screens share. The row shows the
 * names from PlayerTeamNames, and GetSelectedTeam rebuilds that list to turn the static position
 * into a name and then a team. Editing goes through EditTeamCopy, which opens the customise screen
 * on copies. OnContinue follows m_eContinueToScreen, which has to be set before the player
 * continues.
 */
#include "screens/modes/TeamSelectScreen.h"

#include <cstring>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreenText.h"
#include "screens/modes/CampaignGameScreen.h"
#include "screens/modes/WarZoneMissionScreen.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(TeamSelectScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5D1E7A40,
                      0x2C19, 0x4B8E, 0x9F31, 0x6A0C2B7E4D15);
ZYM_INTERFACE_MAP(TeamSelectScreen, ZYM_INTERFACE(IXSerializable));

uint32_t TeamSelectScreen::m_uSelectedTeam = 0;
// With the starting value, Continue opens nothing.
TeamSelectScreen::eContinueTo TeamSelectScreen::m_eContinueToScreen = TeamSelectScreen::kContinueTo_Nowhere;

TeamSelectScreen::TeamSelectScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  m_uSelectedTeam = 0;
}

TeamSelectScreen::~TeamSelectScreen() = default;

void TeamSelectScreen::ScreenStackPush() {
  ScreenText::PushByClass<TeamSelectScreen>("TeamSelectScreen", CLSID_TeamSelectScreen);
}

// A translatable title holds a text key and is looked up; another title is shown as stored. A
// missing team or title gives an empty string.
XString TeamSelectScreen::ShownTitle(const TeamData* pTeam) {
  const StringName* pTitle = pTeam ? pTeam->GetTitle() : nullptr;
  if (!pTitle) return XString("");
  return pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
}

// Appends to names without clearing it, so callers pass an empty list. Teams whose control is not
// 0 are left out.
void TeamSelectScreen::PlayerTeamNames(OptionNames& names) {
  if (!UserProfileMan::GetCurrent()) return;
  // Teams from another data source wait here until the profile's own are listed. If the iterator
  // gives A (other), B (profile) and C (other), the list reads B, A, C.
  std::vector<XString> heldBack;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next()) {
    if (pTeam->GetControl() != 0) continue;
    if (pTeam->GetDataSource() == kDataSource_Profile)
      names.PushBack(ShownTitle(pTeam).c_str());
    else
      heldBack.push_back(ShownTitle(pTeam));
  }
  for (const XString& name : heldBack) names.PushBack(name.c_str());
}

// Compares the title as shown, after translation, so pName must come from the same language. Of
// several teams with equal titles the first one met is returned.
TeamData* TeamSelectScreen::FindTeamByShownName(const char* pName) {
  if (!pName || !UserProfileMan::GetCurrent()) return nullptr;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next())
    if (std::strcmp(ShownTitle(pTeam).c_str(), pName) == 0) return pTeam;
  return nullptr;
}

// Searches the teams of all profiles, yet still needs a current profile to be set.
TeamData* TeamSelectScreen::FindTeamByIdent(uint32_t ident) {
  if (!UserProfileMan::GetCurrent()) return nullptr;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_All);
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next())
    if (pTeam->GetIdent() == ident) return pTeam;
  return nullptr;
}

// The position only has meaning in the order PlayerTeamNames produces, so the same list is built
// again here. An empty list makes every position out of range, which covers the placeholder row.
TeamData* TeamSelectScreen::GetSelectedTeam() {
  OptionNames names;
  PlayerTeamNames(names);
  if (m_uSelectedTeam >= names.GetCount()) return nullptr;
  return FindTeamByShownName(names[m_uSelectedTeam]);
}

// A given team is cloned and a null one asks for a new team. The editor receives that copy with a
// clone of the profile, so opening it leaves the given team untouched.
void TeamSelectScreen::EditTeamCopy(const TeamData* pTeam) {
  if (!UserProfileMan::GetCurrent()) return;
  ZymPtr<TeamData> pCopy;
  if (pTeam) {
    pCopy = ZymCreate<TeamData>();
    if (pCopy) pCopy->Clone(pTeam);
  } else {
    pCopy = UserProfileMan::CreateTeam();
  }
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CloneProfile();
  // Both copies are needed; if either fails, the editor is not opened.
  if (!pCopy || !pProfile) {
    g_PlobsVAZ_LogContext.Warning().PrintF("Team choice: no copy of the team or the profile to edit\n");
    return;
  }
  CustomiseTeamScreen::ScreenStackPush(pProfile.Get(), pCopy.Get());
}

// Serves two uses: with an item it also sets the button hints, with null it only reports whether
// another team fits. A profile that already holds kMaxTeams teams has no room, and the Triangle
// hint is then left out.
bool TeamSelectScreen::SetTeamHints(BaseWindow* pItem) {
  const bool bRoom =
      UserProfileMan::GetCurrent() && UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current) < kMaxTeams;
  if (!pItem) return bRoom;
  if (bRoom) {
    XString create = TextMan::GetText("FEText.CreateTeam");
    create += " ";
    create += TextMan::GetText("Text.ButtonTriangle");
    pItem->SetDefButtonText(3, create.c_str(), "FEText.EditSquare", "FEText.Back");
  } else {
    pItem->SetDefButtonText(2, "FEText.EditSquare", "FEText.Back");
  }
  return bRoom;
}

void TeamSelectScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("CampaignGame")) : nullptr;
  if (!m_pList || !m_pList->pMenu()) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  m_pList->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  m_uSelectedTeam = 0;
  PlayerTeamNames(m_TeamNames);
  // An empty list shows one entry that stands for no team.
  OptionNames none;
  // Must live until AddOptionItem has been called, as the labels may point into it.
  none.PushBack(TextMan::GetText("FEText.NoTeams").c_str());
  const OptionNames& shown = m_TeamNames.GetCount() ? m_TeamNames : none;
  std::vector<const char*> labels;
  for (uint32_t i = 0; i < shown.GetCount(); ++i) labels.push_back(shown[i]);
  OptionMenuItem* pTeams = pMenu->AddOptionItem("Edit", "FEText.SelectTeam", labels.data(), uint32_t(labels.size()),
                                                400.0f, &m_uSelectedTeam, kTextSize, nullptr, nullptr, 0.35f);
  if (pTeams) {
    if (!m_TeamNames.GetCount()) pTeams->Disable();
    // Triangle is bound only when its hint is shown, so the hints and the working buttons agree.
    if (SetTeamHints(pTeams)) pTeams->SetCallbackOnTriangle(FE::Bind(&TeamSelectScreen::OnEditNewTeam, this));
    pTeams->SetCallbackOnSquare(FE::Bind(&TeamSelectScreen::EditSelectedTeam, this));
  }
  if (TextMenuItem* pStart =
          pMenu->AddTextItem("Start", "FEText.Continue", kTextSize, FE::Bind(&TeamSelectScreen::OnContinue, this)))
    pStart->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  SetCursor(m_pList);
}

void TeamSelectScreen::OnEditNewTeam() {
  // Room is checked again at the press, since the answer from Initialize may no longer hold.
  if (!SetTeamHints(nullptr)) return;
  EditTeamCopy(nullptr);
}

void TeamSelectScreen::EditSelectedTeam() {
  TeamData* pTeam = GetSelectedTeam();
  if (!pTeam) return;
  EditTeamCopy(pTeam);
}

void TeamSelectScreen::OnContinue() {
  TeamData* pTeam = GetSelectedTeam();
  // With no team there is nothing to play with: nothing opens.
  if (!pTeam) return;
  // The campaign is told the team's identifier; the war-zone push takes no argument.
  switch (m_eContinueToScreen) {
    case kContinueTo_Campaign:
      CampaignGameScreen::ScreenStackPush(pTeam->GetIdent());
      break;
    case kContinueTo_WarZoneMissions:
      WarZoneMissionScreen::ScreenStackPush();
      break;
    default:
      break;
  }
}

int32_t TeamSelectScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void TeamSelectScreen::CleanUp() {
  // A borrowed window pointer, dropped before the base class cleans up.
  m_pList = nullptr;
  BaseScreen::CleanUp();
}
