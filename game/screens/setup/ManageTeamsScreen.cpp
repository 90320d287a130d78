/*
 * Lets the player pick one of the current profile's own teams to edit, or create a new one. The
 * names of all teams, built-in ones included, go into the edit entry, so m_uCurrentTeam is a plain
 * profile index; the two cycle callbacks then move it past built-in teams. IsBuiltIn and OnEdit
 * look the team up again by that index, so m_Names must match the profile's order.
 */
#include "screens/setup/ManageTeamsScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreenText.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "screens/setup/TeamBox.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(ManageTeamsScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xD05D0F76,
                      0x15DA, 0x4F1B, 0x9D56, 0x65578AE49E88);
ZYM_INTERFACE_MAP(ManageTeamsScreen, ZYM_INTERFACE(IXSerializable));

namespace {

// The current profile's team at the index, in profile order.
TeamData* ManagedTeamAt(uint32_t index) {
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  uint32_t i = 0;
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next(), ++i)
    if (i == index) return pTeam;
  return nullptr;
}

}  // namespace

ManageTeamsScreen::ManageTeamsScreen() { m_iLayoutFile = kLayoutFileIndex; }

ManageTeamsScreen::~ManageTeamsScreen() = default;

void ManageTeamsScreen::ScreenStackPush() {
  ScreenText::PushByClass<ManageTeamsScreen>("ManageTeams", CLSID_ManageTeamsScreen);
}

// An index with no team counts as built-in too, so the cycling does not settle on it and the null
// pointer is never read.
bool ManageTeamsScreen::IsBuiltIn(uint32_t index) {
  const TeamData* pTeam = ManagedTeamAt(index);
  return !pTeam || pTeam->GetDataSource() == kDataSource_Default;
}

void ManageTeamsScreen::PopulateTeamNames() {
  m_Names.clear();
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next()) m_Names.push_back(TeamBox::DisplayName(pTeam));
}

void ManageTeamsScreen::Initialize() {
  BaseScreen::Initialize();
  m_pListBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("ManageTeams")) : nullptr;
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("ManageTeamsScreen: the layout has no list box \"ManageTeams\"\n");
    // The box may exist without a menu, so the field is reset; after Initialize it holds either a
    // box with a menu or null.
    m_pListBox = nullptr;
    return;
  }
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  m_pListBox->SetCallbackOnCircle(FE::Bind(&ManageTeamsScreen::BackToOptions, this));
  PopulateTeamNames();
  const uint32_t count = uint32_t(m_Names.size());
  // Taken modulo the count only when there is a team to show.
  m_uCurrentTeam = count ? kFirstTeam % count : 0;
  bool bAnyEditable = false;
  // Stops at the first editable team. If there is none, or no team at all, the edit entry is left
  // out, as cycling would have nowhere to stop.
  for (uint32_t i = 0; i < count && !bAnyEditable; ++i) bAnyEditable = !IsBuiltIn(i);
  if (bAnyEditable) {
    std::vector<const char*> names;
    for (const XString& n : m_Names) names.push_back(n.c_str());
    m_pEditEntry = pMenu->AddOptionItem("Edit", "FEText.EditViewTeam", names.data(), count, 350.0f, &m_uCurrentTeam,
                                        15.0f, FE::Bind(&ManageTeamsScreen::OnEdit, this), nullptr, 0.5f);
    if (m_pEditEntry) {
      m_pEditEntry->SetDefButtonText(2, "FEText.Select", "FEText.Back");
      m_pEditEntry->SetCallbackOnLeft(FE::Bind(&ManageTeamsScreen::OnCycleTeamLeft, this));
      m_pEditEntry->SetCallbackOnRight(FE::Bind(&ManageTeamsScreen::OnCycleTeamRight, this));
      m_pEditEntry->m_bValueAreaClickOnly = false;
    }
    // The start index may fall on a built-in team, so it is moved to an editable one before the
    // player sees the entry.
    OnCycleTeamLeft();
    OnCycleTeamRight();
  }
  TextMenuItem* pCreate =
      pMenu->AddTextItem("Create", "FEText.CreateTeam", 15.0f, FE::Bind(&ManageTeamsScreen::OnCreate, this));
  if (pCreate) {
    pCreate->SetDefButtonText(2, "FEText.Select", "FEText.Back");
    // The limit counts the profile's teams through GetTeamCount, and >= also covers a profile that
    // is already over it.
    if (UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current) >= UserProfileMan::kMaxTeams)
      pCreate->Disable();
  }
  SetCursor(pMenu);
}

// Moves only while the index is on a built-in team, going down and wrapping from 0 to the last.
// With 4 teams of which 0 and 1 are built-in, index 1 goes to 0, then to 3 and stops. The bound of
// count steps ends the loop even if no team is editable, and with no teams the body never runs.
void ManageTeamsScreen::OnCycleTeamLeft() {
  const uint32_t count = uint32_t(m_Names.size());
  for (uint32_t n = 0; n < count && IsBuiltIn(m_uCurrentTeam); ++n)
    m_uCurrentTeam = m_uCurrentTeam == 0 ? count - 1 : m_uCurrentTeam - 1;
}

// The mirror of OnCycleTeamLeft, wrapping from the last index to 0: in a list of 4 with 0 and 1
// built-in, index 0 goes to 1, then to 2 and stops. An index already on an editable team is left
// alone.
void ManageTeamsScreen::OnCycleTeamRight() {
  const uint32_t count = uint32_t(m_Names.size());
  for (uint32_t n = 0; n < count && IsBuiltIn(m_uCurrentTeam); ++n)
    m_uCurrentTeam = m_uCurrentTeam + 1 >= count ? 0 : m_uCurrentTeam + 1;
}

void ManageTeamsScreen::OnEdit() {
  // The team is looked up at the moment of the click, and nothing opens if the profile has none at
  // that index.
  if (TeamData* pTeam = ManagedTeamAt(m_uCurrentTeam)) CustomiseTeamScreen::PushEditTeam(pTeam);
}

void ManageTeamsScreen::OnCreate() { CustomiseTeamScreen::PushNewTeam(); }

void ManageTeamsScreen::BackToOptions() { FrontEndService::Instance().ScreenStackPop(1); }

int32_t ManageTeamsScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void ManageTeamsScreen::CleanUp() {
  m_Names.clear();
  m_pEditEntry = nullptr;
  m_pListBox = nullptr;
  BaseScreen::CleanUp();
}
