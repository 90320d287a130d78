/*
 * Shows one team's statistics at a time in a list of rows and lets the player clear them.
 * ScreenStackPush leaves the wanted team's ident in a static; Initialize builds the menu, collects
 * the teams and looks for that ident; PopulateStats then writes the current team's numbers into
 * rows that were made once. Cycling changes m_uCurrentTeam through the pointer given to the option
 * item, so that index, m_pTeams and m_Names have to stay in step. ClearTeamStats gives the profile
 * a zeroed copy of the record and collects the teams again.
 */
#include "screens/results/TeamStatsScreen.h"

#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/ScreenText.h"
#include "shell/api/IApplication.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

ZYM_DEFINE_CLASS_FULL(TeamStatsScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x58E3A0C7,
                      0x2D94, 0x4F61, 0xB0A8, 0x93C5E17F264D);
ZYM_INTERFACE_MAP(TeamStatsScreen, ZYM_INTERFACE(IXSerializable));

uint32_t TeamStatsScreen::m_uStartingIdent = 0;

namespace {
// Pairs a row's label key with the getter for its number. The lambdas below capture nothing, so
// they convert to plain function pointers.
struct TeamStatLine {
  const char* m_pKey;
  uint32_t (*m_pGet)(const TeamData*);
};
// The position here is the row number: Initialize takes the label from entry i and PopulateStats
// writes the value of entry i into m_pRows[i]. A new statistic needs kNumStats raised with it.
const TeamStatLine kTeamStatLines[TeamStatsScreen::kNumStats] = {
    {"FEText.GamesWon", [](const TeamData* p) { return uint32_t(p->GetGamesWon()); }},
    {"FEText.GamesDrawn", [](const TeamData* p) { return uint32_t(p->GetGamesDrawn()); }},
    {"FEText.GamesLost", [](const TeamData* p) { return uint32_t(p->GetGamesLost()); }},
    {"FEText.PlobsKilled", [](const TeamData* p) { return uint32_t(p->GetPlobsKilled()); }},
    {"FEText.PlobsLost", [](const TeamData* p) { return uint32_t(p->GetPlobsLost()); }},
    {"FEText.DamageDealt", [](const TeamData* p) { return uint32_t(p->GetDamageDealt()); }},
};
constexpr float kTeamStatsWidth = 300.0f;
constexpr float kTeamStatsSize = 15.0f;
}  // namespace

TeamStatsScreen::TeamStatsScreen() { m_iLayoutFile = kLayoutFileIndex; }

TeamStatsScreen::~TeamStatsScreen() = default;

void TeamStatsScreen::ScreenStackPush(uint32_t ident) {
  // The push passes just the class and its name, so the ident travels in the static and must be
  // set first; Initialize reads it from there.
  m_uStartingIdent = ident;
  BaseScreen::ScreenStackPushT(ClsInfo<TeamStatsScreen>(), "TeamStatsScreen");
}

// Also clears games played and damage taken, which have no row on this screen.
void TeamStatsScreen::ZeroStats(TeamData* pTeam) {
  if (!pTeam) return;
  pTeam->SetGamesPlayed(0);
  pTeam->SetGamesWon(0);
  pTeam->SetGamesDrawn(0);
  pTeam->SetGamesLost(0);
  pTeam->SetPlobsKilled(0);
  pTeam->SetPlobsLost(0);
  pTeam->SetDamageDealt(0);
  pTeam->SetDamageTaken(0);
}

// Refills m_pTeams and m_Names from the current profile data, keeping the records whose control
// value is 0, up to kMaxTeams. Both arrays share one index.
void TeamStatsScreen::CollectTeams() {
  m_uTeamCount = 0;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  while (TeamData* pTeam = it.Next()) {
    if (m_uTeamCount >= kMaxTeams) break;
    if (pTeam->GetControl() != 0) continue;
    m_pTeams[m_uTeamCount] = ZymPtr<TeamData>(pTeam);
    const StringName* pTitle = pTeam->GetTitle();
    // Stores a pointer to the title's characters, not a copy, so the record has to outlive
    // whatever shows the name. A missing title gives an empty name.
    m_Names[m_uTeamCount] = pTitle && pTitle->GetName().c_str() ? pTitle->GetName().c_str() : "";
    ++m_uTeamCount;
  }
  // Slots beyond the new count drop their references, so a shorter list does not hold on to
  // records of the previous one.
  for (uint32_t i = m_uTeamCount; i < kMaxTeams; ++i) m_pTeams[i] = nullptr;
}

void TeamStatsScreen::Initialize() {
  BaseScreen::Initialize();
  ListBox* pBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("TeamStats")) : nullptr;
  if (!pBox || !pBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("TeamStatsScreen: the layout has no list box \"TeamStats\"\n");
    return;
  }
  m_pMenu = ZymPtr<ScrolledMenu>(pBox->pMenu());
  m_pMenu->SetBackground(1);
  CollectTeams();
  m_uCurrentTeam = 0;
  // The item receives the address of m_uCurrentTeam and moves the index itself, which is why the
  // two cycle callbacks just repopulate the rows.
  if (m_uTeamCount > 0)
    m_pMenu->AddLROptionItem("Teams", "FEText.Team", m_Names, m_uTeamCount, kTeamStatsWidth, &m_uCurrentTeam,
                             kTeamStatsSize, nullptr, FE::Bind(&TeamStatsScreen::OnCycleTeamLeft, this),
                             FE::Bind(&TeamStatsScreen::OnCycleTeamRight, this), 0.5f);
  TabularTextTemplate layout(kTeamStatsWidth);
  layout.AddColumn(0.6f, TextJustificationEnum(4), kTeamStatsSize);
  layout.AddColumn(0.02f, TextJustificationEnum(4), kTeamStatsSize);
  // The returned column index is kept because PopulateStats addresses the value cell by it.
  m_nValueColumn = layout.AddColumn(0.2f, TextJustificationEnum(4), kTeamStatsSize);
  const char* empty[3] = {"", "", ""};
  for (uint32_t i = 0; i < kNumStats; ++i) {
    TabularTextItem* pRow = m_pMenu->AddTabularTextItem("Title", layout, empty, 3, nullptr);
    if (pRow) pRow->SetString(0, ScreenText::Translate(kTeamStatLines[i].m_pKey).c_str());
    // A row that could not be made is stored as null, and PopulateStats skips it.
    m_pRows[i] = ZymPtr<TabularTextItem>(pRow);
  }
  m_pMenu->AddTextItem("Title", "FEText.ClearStats", kTeamStatsSize, FE::Bind(&TeamStatsScreen::ClearTeamStats, this));
  // Walks the index round the teams until the ident matches. With three teams and the wanted one
  // last, it goes 0, 1, 2 and fills the rows at 2. With no teams the loop body does not run, which
  // also avoids a modulo by zero.
  for (uint32_t step = 0; step < kMaxTeams && m_uTeamCount > 0; ++step) {
    if (m_pTeams[m_uCurrentTeam]->GetIdent() == m_uStartingIdent) {
      PopulateStats();
      break;
    }
    m_uCurrentTeam = (m_uCurrentTeam + 1) % m_uTeamCount;
  }
  pBox->SetCallbackOnCircle(FE::Bind(&TeamStatsScreen::Pop, this));
  pBox->AddBackButton(FE::Bind(&TeamStatsScreen::Pop, this));
  g_App->SetupCameras();
  SetCursor(m_pMenu.Get());
}

void TeamStatsScreen::Pop() { FrontEndService::Instance().ScreenStackPop(1); }

int32_t TeamStatsScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void TeamStatsScreen::CleanUp() {
  for (auto& p : m_pRows) p = nullptr;
  for (auto& p : m_pTeams) p = nullptr;
  m_uTeamCount = 0;
  m_pMenu = nullptr;
  BaseScreen::CleanUp();
  // Released after the menu and the base clean-up, since the team entry may point at these
  // records' names until then.
  m_Replaced.clear();
}

void TeamStatsScreen::PopulateStats() {
  if (m_uTeamCount == 0) return;
  // The index can lie past the end after a new collection: with 2 teams left, index 2 becomes 1.
  if (m_uCurrentTeam >= m_uTeamCount) m_uCurrentTeam = m_uTeamCount - 1;
  const TeamData* pTeam = m_pTeams[m_uCurrentTeam].Get();
  for (uint32_t i = 0; i < kNumStats; ++i) {
    if (!m_pRows[i]) continue;
    // The longest int, -2147483648, takes 11 characters and a terminator, so 16 bytes are enough.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", int(kTeamStatLines[i].m_pGet(pTeam)));
    m_pRows[i]->SetString(m_nValueColumn, buffer);
  }
}

void TeamStatsScreen::OnCycleTeamLeft() { PopulateStats(); }

void TeamStatsScreen::OnCycleTeamRight() { PopulateStats(); }

// Zeroes a clone, inserts it into the profile and saves, leaving the old record's numbers
// untouched. The first check also covers an empty list, as 0 >= 0 returns.
void TeamStatsScreen::ClearTeamStats() {
  if (m_uCurrentTeam >= m_uTeamCount) return;
  ZymPtr<TeamData> pCopy = UserProfileMan::CloneTeam(m_pTeams[m_uCurrentTeam].Get());
  if (!pCopy) return;
  ZeroStats(pCopy.Get());
  UserProfileMan::InsertTeam(pCopy.Get());
  UserProfileWiz::Save(0, 0);
  // Must come before CollectTeams, which overwrites m_pTeams and would drop these references while
  // the team entry can still use the old name pointers.
  for (uint32_t i = 0; i < m_uTeamCount; ++i) m_Replaced.push_back(m_pTeams[i]);
  CollectTeams();
  PopulateStats();
}
