/*
 * Builds a menu of team, time attack and Start, and turns the chosen entries into a running script
 * game. Initialize fills both lists from the current profile and hands the option items the
 * addresses of the two selection members, which the other methods then read as list indexes.
 * ChosenTeam turns the team index back into a team, and GetTimeAttack does the same for the time
 * attack. The Play without arguments joins the two and calls the static Play, which records the
 * choice in the profile and starts the script.
 */
#include "screens/modes/TimeAttackGameScreen.h"

#include <vector>

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "landscape/LandscapeService.h"
#include "profile/UserProfileMan.h"
#include "screens/modes/ScriptGameStart.h"
#include "screens/modes/TeamSelectScreen.h"
#include "visuals/Dizudive.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(TimeAttackGameScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x2E6F0B17, 0x9C44, 0x4A12, 0xB5D8, 0x70E3A91C5F42);
ZYM_INTERFACE_MAP(TimeAttackGameScreen, ZYM_INTERFACE(IXSerializable));

// Class-wide, so it outlives any one screen and also serves a static Play called with no screen
// open.
uint32_t TimeAttackGameScreen::c_uLastTeamIdent = 0;

TimeAttackGameScreen::TimeAttackGameScreen() { m_iLayoutFile = kLayoutFileIndex; }

TimeAttackGameScreen::~TimeAttackGameScreen() = default;

// A team that can't be resolved, a missing CommonGameData or an index of 10 or more gives false
// before the profile's current time attack is touched. The profile records the plain index, while
// the script name carries the mapped number: if index 3 maps to 7, the script is "TimeAttack7.mss"
// and the profile keeps 3.
bool TimeAttackGameScreen::Play(uint8_t timeAttack, const TeamData* pTeam) {
  const TeamData* pUse = ScriptGameStart::ResolveTeam(pTeam, c_uLastTeamIdent);
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pUse || !pData || timeAttack >= kMaxEntries) return false;
  UserProfileMan::SetCurrentTimeAttack(timeAttack);
  XString script;
  script.PrintF("TimeAttack%u.mss", ScriptGameStart::Mapped(pData->m_TimeAttackMissionMapping,
                                                            CommonGameData::kNumTimeAttackMissions, timeAttack));
  return ScriptGameStart::Start(script.c_str(), kReturnScreen, kMode, CommonGameData::kLogicType_SinglePlayer, pUse);
}

void TimeAttackGameScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("TimeAttackGame")) : nullptr;
  m_pRecordList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("TimeAttackRecords")) : nullptr;
  // Without the list there is nothing to fill, so the record rows stay null and TimeAttackChanged
  // is not reached.
  if (!m_pList || !m_pList->pMenu()) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  m_pList->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  pMenu->ClearItems();
  m_uSelectedTeam = 0;
  if (UserProfileMan::GetCurrent()) {
    // The teams are listed in iterator order with none left out. ChosenTeam counts through the
    // same iterator, so a filter or sort added here must be added there too, or the index would
    // pick another team.
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next())
      m_TeamNames.PushBack(TeamSelectScreen::ShownTitle(pTeam).c_str());
  }
  // An empty list shows one entry standing for none, disabled.
  OptionNames noTeam;
  if (!m_TeamNames.GetCount()) noTeam.PushBack(TextMan::GetText("FEText.NoTeams").c_str());
  const OptionNames& teams = m_TeamNames.GetCount() ? m_TeamNames : noTeam;
  std::vector<const char*> teamLabels;
  for (uint32_t i = 0; i < teams.GetCount(); ++i) teamLabels.push_back(teams[i]);
  if (OptionMenuItem* pTeams =
          pMenu->AddOptionItem("Edit", "FEText.SelectTeam", teamLabels.data(), uint32_t(teamLabels.size()), 350.0f,
                               &m_uSelectedTeam, kTextSize, nullptr, nullptr, 0.7f)) {
    // The placeholder is no team: m_uSelectedTeam stays 0, but ChosenTeam finds nothing at that
    // index, so Start does nothing.
    if (!m_TeamNames.GetCount()) pTeams->Disable();
    XString create = TextMan::GetText("FEText.CreateTeam");
    create += " ";
    create += TextMan::GetText("Text.ButtonTriangle");
    pTeams->SetDefButtonText(3, create.c_str(), "FEText.EditSquare", "FEText.Back");
    pTeams->SetCallbackOnTriangle(FE::Bind(&TimeAttackGameScreen::OnEditNewTeam, this));
    pTeams->SetCallbackOnSquare(FE::Bind(&TimeAttackGameScreen::EditSelectedTeam, this));
  }
  // The time attacks bought, the profile's current one chosen.
  m_uSelectedTimeAttack = 0;
  // Reset before the loop because it is both the next free slot of m_TimeAttacks and the bound
  // that GetTimeAttack checks.
  m_uEntryCount = 0;
  const uint32_t current = UserProfileMan::GetCurrent() ? UserProfileMan::GetCurrentTimeAttack() : 0;
  for (uint32_t t = 0; UserProfileMan::GetCurrent() && t < kMaxEntries; ++t) {
    if (!UserProfileMan::GetIsUnlocked(kUnlockBase + t)) continue;
    // The entry index must be taken before the count goes up. With time attacks 0, 2 and 5 bought,
    // m_TimeAttacks becomes 0, 2, 5 and the labels "1", "3", "6"; a current time attack of 2 then
    // selects entry 1. If the current one is not bought, entry 0 stays selected.
    if (t == current) m_uSelectedTimeAttack = m_uEntryCount;
    m_TimeAttacks[m_uEntryCount++] = t;
    XString label;
    label.PrintF("%u", t + 1);
    m_Labels.PushBack(label.c_str());
  }
  OptionNames none;
  if (!m_uEntryCount) none.PushBack(TextMan::GetText("FEText.NoTimeAttacks").c_str());
  const OptionNames& shown = m_uEntryCount ? m_Labels : none;
  std::vector<const char*> labels;
  for (uint32_t i = 0; i < shown.GetCount(); ++i) labels.push_back(shown[i]);
  if (OptionMenuItem* pChoice = pMenu->AddOptionItem(
          "TimeAttack", "FEText.SelectTimeAttack", labels.data(), uint32_t(labels.size()), 350.0f,
          &m_uSelectedTimeAttack, kTextSize, nullptr, FE::Bind(&TimeAttackGameScreen::TimeAttackChanged, this), 0.7f)) {
    if (!m_uEntryCount) pChoice->Disable();
    pChoice->SetDefButtonText(XString("FEText.Back"), 1);
  }
  // The cast picks the Play without arguments; the name is overloaded, so its address alone would
  // be ambiguous.
  if (TextMenuItem* pStart = pMenu->AddTextItem(
          "Start", "FEText.StartGame", kTextSize,
          FE::Bind(static_cast<void (TimeAttackGameScreen::*)()>(&TimeAttackGameScreen::Play), this)))
    pStart->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  SetCursor(m_pList);
  // The three record rows.
  if (m_pRecordList && m_pRecordList->pMenu()) {
    TabularTextTemplate row(350.0f);
    row.AddColumn(0.7f, TextJustificationEnum(4), kTextSize);
    row.AddColumn(0.3f, TextJustificationEnum(4), kTextSize);
    for (uint32_t k = 0; k < kNumRecords; ++k) {
      const char* columns[2] = {"", ""};
      m_pRecords[k] = m_pRecordList->pMenu()->AddTabularTextItem("", row, columns, 2, nullptr);
      // The rows only display times, so the cursor must not stop on them.
      if (m_pRecords[k]) m_pRecords[k]->SetNavigable(false);
    }
  }
  // Called once by hand, since the option item's callback reports only later changes. It has to
  // come after the rows are created and the entries counted, because it uses both.
  TimeAttackChanged();
}

// Rewrites the label, time and colours of each record row that exists. It runs at the end of
// Initialize and as the callback of the time attack option.
void TimeAttackGameScreen::TimeAttackChanged() {
  const uint32_t t = GetTimeAttack(m_uSelectedTimeAttack);
  const XColor4ub textColour = LandscapeService::Instance().GetThemeTextColour();
  for (uint32_t k = 0; k < kNumRecords; ++k) {
    TabularTextItem* pRow = m_pRecords[k];
    if (!pRow) continue;
    XString key;
    key.PrintF("FEText.TimeAttackRecord%u", k);
    pRow->SetString(0, TextMan::GetText(key.c_str()).c_str());
    XString time;
    // With no entries GetTimeAttack answers 0, which is also a real time attack. This test keeps
    // its times from being shown when nothing is bought; the time column is then left empty.
    if (m_uEntryCount && UserProfileMan::GetCurrent())
      Dizudive::MilliSecToString(UserProfileMan::RetrieveFastTimeAttack(uint8_t(t), k), time);
    pRow->SetString(1, time.c_str());
    pRow->SetColour(textColour);
    pRow->SetBackColour(XColor4ub{0, 0, 0, 0});
  }
}

// Walks the current profile's teams and counts up to m_uSelectedTeam. An index past the last team,
// an empty profile or no current profile gives null, which the callers take as nothing to do.
TeamData* TimeAttackGameScreen::ChosenTeam() const {
  if (!UserProfileMan::GetCurrent()) return nullptr;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  uint32_t i = 0;
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next(), ++i)
    if (i == m_uSelectedTeam) return pTeam;
  return nullptr;
}

void TimeAttackGameScreen::Play() {
  TeamData* pTeam = ChosenTeam();
  // The entry count must be tested here, because GetTimeAttack returns 0 for an empty list and the
  // static Play would accept that as the first time attack.
  if (!pTeam || !m_uEntryCount) return;
  Play(uint8_t(GetTimeAttack(m_uSelectedTimeAttack)), pTeam);
}

void TimeAttackGameScreen::EditSelectedTeam() {
  if (TeamData* pTeam = ChosenTeam()) TeamSelectScreen::EditTeamCopy(pTeam);
}

void TimeAttackGameScreen::OnEditNewTeam() { TeamSelectScreen::EditTeamCopy(nullptr); }

int32_t TimeAttackGameScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void TimeAttackGameScreen::CleanUp() {
  m_pList = nullptr;
  m_pRecordList = nullptr;
  // The row pointers are dropped with the lists they came from; TimeAttackChanged skips null rows.
  for (TabularTextItem*& p : m_pRecords) p = nullptr;
  BaseScreen::CleanUp();
}
