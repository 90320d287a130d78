/*
 * Ranks the teams of the current profile in a table, explains the heading under the pointer and
 * can reset all the listed statistics. PopulateMenu does the main work: it collects the teams,
 * measures their texts, has FitColumns squeeze the columns into the table, sorts with TeamDataPred
 * and adds the rows. LogicUpdate polls the confirmation alert and refreshes the hover text. After
 * a confirmed reset DeleteConfirmed runs PopulateMenu again, so m_Teams, m_Columns and m_pTitleRow
 * are valid only until the next rebuild.
 */
#include "screens/results/OfflineStatsScreen.h"

#include <algorithm>
#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XTextDescriptor.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "input/RawInputTranslator.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/ScreenText.h"
#include "screens/results/TeamStatsScreen.h"
#include "shell/api/IApplication.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(OfflineStatsScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x1B7D4E90,
                      0x6A21, 0x4C3F, 0x8E57, 0x2F90B6A1D43C);
ZYM_INTERFACE_MAP(OfflineStatsScreen, ZYM_INTERFACE(IXSerializable));

namespace {
const XVector3 kStandingsHoverPosition = {250.0f, 0.0f, 0.0f};
constexpr float kStandingsHoverSize = 15.0f;
constexpr float kStandingsMaxHeight = 150.0f;
const TextJustificationEnum kStandingsLeft = TextJustificationEnum(4);
const TextJustificationEnum kStandingsRight = TextJustificationEnum(8);

// Adding 1 to both counts avoids a division by zero for unbeaten teams: 3 wins and 1 loss give 4 /
// 2 = 2. A team that has lost all of its 4 games gets 0.2 and so still ranks above one that has
// never played, which gets 0.
float StandingsRatio(const TeamData* p) {
  if (p->GetGamesPlayed() == 0) return 0.0f;
  return float(p->GetGamesWon() + 1u) / float(p->GetGamesLost() + 1u);
}

XString StandingsNumber(uint32_t v) {
  // The longest 32-bit value has ten digits, so it fits with its terminator.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%u", v);
  return XString(buffer);
}

// A missing team, title or string yields an empty text, so callers can measure and show the result
// without a test.
const char* StandingsName(const TeamData* p) {
  const StringName* pTitle = p ? p->GetTitle() : nullptr;
  return pTitle && pTitle->GetName().c_str() ? pTitle->GetName().c_str() : "";
}
}  // namespace

OfflineStatsScreen::OfflineStatsScreen() { m_iLayoutFile = kLayoutFileIndex; }

OfflineStatsScreen::~OfflineStatsScreen() = default;

void OfflineStatsScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<OfflineStatsScreen>(), "OfflineStatsScreen");
}

// Ranks by ratio, then by kills minus losses, then by kills. Each comparison is strict, so two
// equal teams give false both ways, as std::sort requires.
bool OfflineStatsScreen::TeamDataPred(const TeamData* pA, const TeamData* pB) {
  const float a = StandingsRatio(pA);
  const float b = StandingsRatio(pB);
  if (a != b) return a > b;
  // The cast to a signed type lets a negative balance compare correctly: 3 killed and 5 lost count
  // as -2, below a balance of 0.
  const int32_t da = int32_t(pA->GetPlobsKilled() - pA->GetPlobsLost());
  const int32_t db = int32_t(pB->GetPlobsKilled() - pB->GetPlobsLost());
  if (da != db) return da > db;
  return pA->GetPlobsKilled() > pB->GetPlobsKilled();
}

// Takes the natural widths and gives up space in stages, each used only when the one before is not
// enough: smaller gaps, then a narrower name column, then narrower number columns. Index 1 is the
// name. Apart from the first case, widths and gaps together come to exactly kTableWidth.
OfflineStatsScreen::Columns OfflineStatsScreen::FitColumns(const float widths[6]) {
  Columns c;
  for (int i = 0; i < 6; ++i) c.m_fWidth[i] = widths[i];
  const float total = widths[0] + widths[1] + widths[2] + widths[3] + widths[4] + widths[5] + 5.0f * kGap;
  c.m_fGap = kGap;
  // Everything fits, so the table shrinks to its content instead of being stretched.
  if (total < kTableWidth) {
    c.m_fTable = total;
    return c;
  }
  c.m_fTable = kTableWidth;
  // Halving the five gaps would save 2.5 gaps. If that is enough, the excess is shared among them:
  // 10 units too many take 2 from each gap.
  if (total - 2.5f * kGap <= kTableWidth) {
    c.m_fGap = kGap - (total - kTableWidth) / 5.0f;
    return c;
  }
  c.m_fGap = kGap / 2.0f;
  const float halved = total - 2.5f * kGap;
  float& name = c.m_fWidth[1];
  // With the gaps at half size, the name column alone gives up the rest, but never more than half
  // of its width.
  if (halved - name / 2.0f <= kTableWidth) {
    name -= halved - kTableWidth;
    return c;
  }
  // name is a reference into c, so this halves the stored width, and the next line already counts
  // the halved value. The other five columns share what is left: 15 units too many cost each of
  // them 3.
  name /= 2.0f;
  const float cut = (halved - name - kTableWidth) / 5.0f;
  for (int i : {0, 2, 3, 4, 5}) c.m_fWidth[i] -= cut;
  return c;
}

void OfflineStatsScreen::Initialize() {
  BaseScreen::Initialize();
  ListBox* pBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("OfflineStats")) : nullptr;
  if (!pBox || !pBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("OfflineStatsScreen: the layout has no list box \"OfflineStats\"\n");
    // m_pMenu stays null here, and the methods that use it test it, so the screen runs on without
    // a table.
    return;
  }
  m_pMenu = ZymPtr<ScrolledMenu>(pBox->pMenu());
  ZymPtr<IXResourceInstance> pText;
  // The hover text is optional. Without a suitable Font resource m_pHover stays null and the later
  // uses skip it.
  if (GRM::CreateInstance("Font", pText, pBox->GetLayer(), false) == ZYM_OK && pText &&
      pText->GetResourceType() == kResourceDescriptorType_Text)
    m_pHover = ZymPtr<XTextInstance>(static_cast<XTextInstance*>(pText.Get()));
  PopulateMenu();
  pBox->SetCallbackOnCircle(FE::Bind(&OfflineStatsScreen::Pop, this));
  pBox->AddBackButton(FE::Bind(&OfflineStatsScreen::Pop, this));
}

void OfflineStatsScreen::Pop() { FrontEndService::Instance().ScreenStackPop(1); }

void OfflineStatsScreen::PopulateMenu() {
  if (!m_pMenu) return;
  m_pMenu->ClearItems();
  // The title row goes together with the cleared items, so UpdateHover cannot test the pointer
  // against a row that has left the menu.
  m_pTitleRow = nullptr;
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  XTextDescriptor* pFont = pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Text
                               ? static_cast<XTextDescriptor*>(pDescriptor)
                               : nullptr;
  // Without the font every width is 0, which leaves each column just the 1 unit of padding added
  // below.
  auto measure = [pFont](const char* pText) { return pFont ? pFont->GetUTF8Width(pText) * kTextSize : 0.0f; };
  // The starting widths keep each number column at least as wide as its heading, and "99" reserves
  // two digits for the place. The name column starts at 0 and grows with the team names.
  float widths[6] = {measure("99"),
                     0.0f,
                     measure(ScreenText::Translate("FEText.P").c_str()),
                     measure(ScreenText::Translate("FEText.W").c_str()),
                     measure(ScreenText::Translate("FEText.WL").c_str()),
                     measure(ScreenText::Translate("FEText.WK").c_str())};
  m_Teams.clear();
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  while (TeamData* pTeam = it.Next()) {
    // Teams with a non-zero control value stay out of m_Teams, so they are neither listed nor
    // touched by DeleteConfirmed.
    if (pTeam->GetControl() != 0) continue;
    m_Teams.push_back(ZymPtr<TeamData>(pTeam));
    widths[1] = std::max(widths[1], measure(StandingsName(pTeam)));
    widths[2] = std::max(widths[2], measure(StandingsNumber(pTeam->GetGamesPlayed()).c_str()));
    widths[3] = std::max(widths[3], measure(StandingsNumber(pTeam->GetGamesWon()).c_str()));
    widths[4] = std::max(widths[4], measure(StandingsNumber(pTeam->GetPlobsLost()).c_str()));
    widths[5] = std::max(widths[5], measure(StandingsNumber(pTeam->GetPlobsKilled()).c_str()));
  }
  for (float& w : widths) w += 1.0f;
  m_Columns = FitColumns(widths);

  m_pMenu->SetBackground(1);
  m_pMenu->SetScrollbarEnabled(true);
  m_pMenu->SetMaxHeight(kStandingsMaxHeight);
  const float table = m_Columns.m_fTable;
  TabularTextTemplate layout(table);
  for (int c = 0; c < 6; ++c) {
    // A gap column precedes every data column but the first, which makes 11 in all: data column c
    // sits at index 2c and the odd indices are gaps. The cell numbers used for the headings, the
    // rows and the hover table depend on this.
    if (c > 0) layout.AddColumn(m_Columns.m_fGap / table, kStandingsLeft, kTextSize);
    layout.AddColumn(m_Columns.m_fWidth[c] / table, c < 2 ? kStandingsLeft : kStandingsRight, kTextSize);
  }
  const char* empty[11] = {"", "", "", "", "", "", "", "", "", "", ""};
  if (TabularTextItem* pTitle = m_pMenu->AddTabularTextItem("Title", layout, empty, 11, nullptr)) {
    pTitle->SetString(2, ScreenText::Translate("FEText.TeamName").c_str());
    pTitle->SetString(4, ScreenText::Translate("FEText.P").c_str());
    pTitle->SetString(6, ScreenText::Translate("FEText.W").c_str());
    pTitle->SetString(8, ScreenText::Translate("FEText.WL").c_str());
    pTitle->SetString(10, ScreenText::Translate("FEText.WK").c_str());
    m_pTitleRow = ZymPtr<TabularTextItem>(pTitle);
  }
  // The order of fully tied teams is not fixed, as std::sort is not stable.
  std::sort(m_Teams.begin(), m_Teams.end(),
            [](const ZymPtr<TeamData>& a, const ZymPtr<TeamData>& b) { return TeamDataPred(a.Get(), b.Get()); });
  uint32_t place = 1;
  for (const ZymPtr<TeamData>& pTeam : m_Teams) {
    TabularTextItem* pRow = m_pMenu->AddTabularTextItem("Team", layout, empty, 11, nullptr);
    if (!pRow) continue;
    // place advances only when a row was really added, so the numbering has no holes. Tied teams
    // get consecutive places.
    pRow->SetString(0, StandingsNumber(place++).c_str());
    pRow->SetString(2, StandingsName(pTeam.Get()));
    pRow->SetString(4, StandingsNumber(pTeam->GetGamesPlayed()).c_str());
    pRow->SetString(6, StandingsNumber(pTeam->GetGamesWon()).c_str());
    pRow->SetString(8, StandingsNumber(pTeam->GetPlobsLost()).c_str());
    pRow->SetString(10, StandingsNumber(pTeam->GetPlobsKilled()).c_str());
    // Binds the team's ident and not its pointer, so the callback does not depend on the entry in
    // m_Teams. Button and mouse share the one callback object.
    const ZymPtr<FrontEndCallback> pView = FE::Bind(&OfflineStatsScreen::ViewTeamStats, this, pTeam->GetIdent());
    pRow->SetCallbackOnCross(pView);
    pRow->SetCallbackOnLMB(pView);
    pRow->SetSelectable(true);
    pRow->SetNavigable(true);
    pRow->SetTreatAsSingleElement(true);
  }
  m_pMenu->AddTextItem("id", "FEText.ClearAllOfflineStats", 15.0f,
                       FE::Bind(&OfflineStatsScreen::ClearAllOfflineStats, this));
  g_App->SetupCameras();
  if (m_pHover) {
    m_pHover->SetPosition(kStandingsHoverPosition, true);
    m_pHover->SetScale(XVector3{kStandingsHoverSize, kStandingsHoverSize, kStandingsHoverSize}, true);
    m_pHover->SetVisibility(true);
    m_pHover->SetJustification(TextJustificationEnum(0));
  }
}

void OfflineStatsScreen::UpdateHover(const XVector3& pointer) {
  static const struct {
    int32_t m_iColumn;
    const char* m_pKey;
  } kHover[] = {{4, "FEText.Faced"}, {6, "FEText.Defeated"}, {8, "FEText.PlobsLost"}, {10, "FEText.PlobsKilled"}};
  // Cleared on each call, so the explanation vanishes once the pointer leaves the headings.
  m_HoverText = XString("");
  if (m_pTitleRow)
    for (const auto& h : kHover)
      if (m_pTitleRow->IsTextUnder(h.m_iColumn, pointer)) {
        m_HoverText = TextMan::GetText(h.m_pKey);
        break;
      }
  if (m_pHover) m_pHover->SetUTF8String(m_HoverText.c_str() ? m_HoverText.c_str() : "", nullptr);
}

int32_t OfflineStatsScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // The alert is polled here instead of through callbacks. It is hidden before the answer is acted
  // on, so one answer leads to one deletion; other values mean that the player has not chosen.
  const int32_t answer = GenericScreen::GetOptionEx(kClearAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kClearAlert);
  } else if (answer == 1) {
    GenericScreen::HideAlertEx(kClearAlert);
    DeleteConfirmed();
  }
  if (RawInputTranslator* pInput = RawInputTranslator::GetInstance()) UpdateHover(pInput->GetMouseLocation());
  if (m_pMenu) SetCursor(m_pMenu.Get());
  return 16;
}

void OfflineStatsScreen::CleanUp() {
  // Takes down a question that is still open, so it does not outlive the screen that would read
  // its answer.
  GenericScreen::HideAlertEx(kClearAlert);
  m_pHover = nullptr;
  m_pTitleRow = nullptr;
  m_pMenu = nullptr;
  m_Teams.clear();
  BaseScreen::CleanUp();
}

void OfflineStatsScreen::ViewTeamStats(uint32_t ident) { TeamStatsScreen::ScreenStackPush(ident); }

// Only asks; the deletion happens in LogicUpdate once the answer is 1.
void OfflineStatsScreen::ClearAllOfflineStats() {
  GenericScreen::ShowAlertEx(kClearAlert, ScreenText::Translate("FEText.ConfirmDeleteOfflineStats").c_str(),
                             "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

void OfflineStatsScreen::DeleteConfirmed() {
  for (const ZymPtr<TeamData>& pTeam : m_Teams) {
    // Works on a copy and hands it back through InsertTeam, so the entries in m_Teams are left
    // alone during the loop. A team that cannot be cloned keeps its statistics.
    ZymPtr<TeamData> pCopy = UserProfileMan::CloneTeam(pTeam.Get());
    if (!pCopy) continue;
    TeamStatsScreen::ZeroStats(pCopy.Get());
    UserProfileMan::InsertTeam(pCopy.Get());
  }
  // Saves once after all teams have been written, not once per team.
  UserProfileWiz::Save(0, 0);
  // Must stay outside the loop, because PopulateMenu clears m_Teams, the very list being walked;
  // it then reads the teams afresh.
  PopulateMenu();
}
