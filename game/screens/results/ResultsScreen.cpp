/*
 * Presents the end of a match as a sequence of pages drawn into one list box and hands control
 * back through a stored callback. ScreenStackPush copies the statistic lines, SetArguments stores
 * them, and Initialize calls Populate, which picks the page from the logic type and m_iPage.
 * OnNext and the timer in LogicUpdate change m_iPage and call Populate again. Populate also rearms
 * or disables that timer, whose due time is a static shared by the class, so a page change should
 * go through it.
 */
#include "screens/results/ResultsScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "online/api/INetwork.h"
#include "online/api/IOnlineScreens.h"
#include "scoring/StatsService.h"
#include "tasks/TaskMan.h"
#include "turns/GameLogic.h"
#include "turns/GameLogicService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"
#include "visuals/Dizudive.h"
#include "widgets/EditMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(ResultsScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x51E8A3C7,
                      0x6D02, 0x4A7E, 0xB319, 0x0C5F82D4E6A1);
ZYM_INTERFACE_MAP(ResultsScreen, ZYM_INTERFACE(IXSerializable));

ResultsScreen* ResultsScreen::c_pTheInstance = nullptr;
uint32_t ResultsScreen::g_auto_next = ResultsScreen::kNever;

namespace {

constexpr uint32_t kResultsSurvivalLogic = 3;
constexpr uint32_t kMissionLogic = 2;
constexpr uint32_t kRaceGameType = 2;
// TeamLogic's exit-point tie marker.
constexpr int32_t kExitTie = 5;
constexpr float kEditWidth = 200.0f;
constexpr float kLabelShare = 0.8f;
constexpr float kSmallText = 7.5f;
constexpr float kTitleText = 20.0f;

XString ResultsText(const char* pKey) { return TextMan::GetText(pKey); }

// Falls back to opaque white when the slot has no colour; otherwise four bytes are read from the
// pointer.
XColor4ub SlotColour(uint32_t i) {
  const uint8_t* p = CommonGameData::GetGameSlotColour(i);
  return p ? XColor4ub{p[0], p[1], p[2], p[3]} : XColor4ub{255, 255, 255, 255};
}

// The number may be negative: "Text.ChalFail%d" with -1, as GetExclaimation uses it, looks up the
// key "Text.ChalFail-1".
XString ResultsKeyText(const char* pFormat, int value) {
  char key[48];
  std::snprintf(key, sizeof(key), pFormat, value);
  return ResultsText(key);
}

}  // namespace

ResultsScreen::ResultsScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  g_Network->EnterMatchLock();
}

ResultsScreen::~ResultsScreen() {
  // The due time is static and would outlive the screen, so it is reset here to keep a later one
  // from starting with an old deadline.
  g_auto_next = kNever;
  // The test matters when a newer screen has already registered itself: destroying the older one
  // must not clear the newer one's pointer.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  g_Network->LeaveMatchLock();
}

void ResultsScreen::ScreenStackPush(uint32_t count, const ResultLine* pLines,
                                    const ZymPtr<FrontEndCallback>& pContinue) {
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) {
    g_PlobsVAZ_LogContext.Error().PrintF("ResultsScreen: no front end to push the results on\n");
    return;
  }
  // The caller's array is copied, so it need not outlive this call. A null pointer gives an empty
  // list whatever the count says.
  std::vector<ResultLine> lines;
  if (pLines) lines.assign(pLines, pLines + count);
  pMan->ScreenStackPush(NewScreenDescriptor<ResultsScreen>(
      "ResultsScreen",
      [](ResultsScreen& screen, const std::vector<ResultLine>& kept, const ZymPtr<FrontEndCallback>& pCallback) {
        screen.SetArguments(kept, pCallback);
      },
      std::move(lines), pContinue));
  pMan->ScreenStackForceTransition();
}

void ResultsScreen::SetArguments(std::vector<ResultLine> lines, const ZymPtr<FrontEndCallback>& pContinue) {
  m_Lines = std::move(lines);
  m_pContinue = pContinue;
}

// Looked up by name on each call instead of being kept. The result is null without a root window,
// without a child "Results" or when that child is not a ListBox, so the page methods check it.
ListBox* ResultsScreen::GetResults() const {
  return GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("Results")) : nullptr;
}

void ResultsScreen::Initialize() {
  c_pTheInstance = this;
  BaseScreen::Initialize();
  if (BaseWindow* pRoot = GetRootWindow()) {
    pRoot->SetSelectable(false);
    pRoot->SetDefButtonText(XString("FEText.Select"), 1);
  }
  Populate();
}

void ResultsScreen::CleanUp() { BaseScreen::CleanUp(); }

void ResultsScreen::Populate() {
  // Survival ignores m_iPage and has a single page that never advances by itself.
  if (CommonGameData::c_pTheInstance && CommonGameData::GetLogicType() == kResultsSurvivalLogic) {
    Populate_Survival();
    g_auto_next = kNever;
    return;
  }
  // Decided anew at every page change, so each page gets its full 15 seconds, and a match won or
  // ended in the meantime switches the timer off at the next change.
  if (g_Network->IsMatchActive() && !GameLogic::IsMatchWon())
    g_auto_next = ZymGetSystemTime() + kAutoNextDelay;
  else
    g_auto_next = kNever;
  // kPage_Held has no branch: nothing is redrawn, so the statistics stay visible while the screen
  // waits.
  if (m_iPage == kPage_Results)
    Populate_Results();
  else if (m_iPage == kPage_Statistics)
    Populate_Statistics();
}

void ResultsScreen::Populate_Results() {
  ListBox* pBox = GetResults();
  ScrolledMenu* pMenu = pBox ? pBox->pMenu() : nullptr;
  if (!pMenu) {
    g_PlobsVAZ_LogContext.Error().PrintF("ResultsScreen: the layout has no list box \"Results\"\n");
    return;
  }
  pMenu->ClearItems();
  if (TextMenuItem* p = pMenu->AddTextItem("Exclaimation", GetExclaimation().c_str(), kTextSize, nullptr))
    p->SetNavigable(false);
  const uint32_t slots = CommonGameData::c_pTheInstance ? CommonGameData::GetGameSlotCount() : 0;
  for (uint32_t i = 0; i < slots; ++i) {
    char id[12];
    std::snprintf(id, sizeof(id), "%d", int(i));
    XString label = CommonGameData::GetGameSlotTitle(i);
    // In a race with a running turns service the team's time is appended to its name, which makes
    // it part of the row's label and not of the value beside it.
    if (CommonGameData::GetGameType() == kRaceGameType && TurnsService::Teams()) {
      XString time;
      Dizudive::MilliSecToString(TurnsService::Instance().GetTeamTime(i), time);
      label = label + " " + time;
    }
    char wins[12];
    std::snprintf(wins, sizeof(wins), "%u", GameLogicService::Instance().GetTally(i, GameLogic::kTally_Won));
    if (EditMenuItem* p = pMenu->AddEditItem(id, label.c_str(), wins, kEditWidth, kTextSize, kLabelShare, nullptr)) {
      p->SetColour(SlotColour(i));
      p->SetNavigable(false);
    }
  }
  pMenu->AddTextItem("Continue", "Text.Continue", kTextSize, FE::Bind(&ResultsScreen::OnNext, this));
  // The exclamation row is item 0 and the slots follow, so with 4 slots the Continue row is item
  // 5. A row added above it has to be counted here.
  pMenu->SetCursor(slots + 1);
}

XString ResultsScreen::GetExclaimation() {
  TurnsService* pTeams = TurnsService::Teams();
  if (!pTeams || !CommonGameData::c_pTheInstance) return XString("Error");
  const bool bRace = CommonGameData::GetGameType() == kRaceGameType;
  const bool bMission = CommonGameData::GetLogicType() == kMissionLogic;
  // A race is decided by its exit result unless that is a tie; otherwise there is a winner when
  // exactly one group is alive. With no group left and no race result, the text is the draw or, in
  // a mission, the failure.
  const bool bWinner = (bRace && pTeams->GetExitResult() != kExitTie) || pTeams->GetNumLiveGroups() == 1;
  if (!bWinner) return bMission ? ResultsKeyText("Text.ChalFail%d", -1) : ResultsText("Text.Draw");
  // This makes the method more than a query: it calls UpdateTeams on the running service before
  // asking for the winner.
  pTeams->UpdateTeams();
  const int32_t winner = pTeams->GetWinner();
  if (winner < 0) return XString("No Winner?!");
  XString text = TextMan::SearchReplace(ResultsText("Text.RoundWinner"), "TeamName",
                                        CommonGameData::GetGameSlotTitle(uint32_t(winner)).c_str());
  if (bMission) {
    const TeamData* pTeam = CommonGameData::GetGameSlotTeam(uint32_t(winner));
    // In a mission the winner's name is replaced by a verdict. A winning team with nonzero control
    // gives the failure text, control 0 the completion text.
    text = ResultsKeyText(pTeam && pTeam->GetControl() != 0 ? "Text.ChalFail%d" : "Text.ChalComp%d", -1);
  }
  return text;
}

void ResultsScreen::Populate_Statistics() {
  ListBox* pBox = GetResults();
  ScrolledMenu* pMenu = pBox ? pBox->pMenu() : nullptr;
  if (!pMenu) return;
  pMenu->ClearItems();
  for (const ResultLine& line : m_Lines) {
    if (TextMenuItem* p = pMenu->AddTextItem("", line.m_Text.c_str(), kTextSize, nullptr)) {
      p->SetColour(line.m_Colour);
      p->SetNavigable(false);
    }
  }
  if (TextMenuItem* p = pMenu->AddTextItem("", "", kTextSize, nullptr)) p->SetNavigable(false);
  // This row runs the stored callback directly instead of OnNext, so choosing it leaves the
  // statistics without passing through kPage_Held.
  pMenu->AddTextItem("", "Text.Continue", kTextSize, m_pContinue);
  // The Continue row follows the lines and one blank row: with 3 lines it is item 4.
  pMenu->SetCursor(uint32_t((m_Lines.size() + 1) % 256));
}

void ResultsScreen::Populate_Survival() {
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  // The parts start at 0 so that the page still prints defined numbers when there is no game data
  // to fill them in.
  uint32_t kills = 0, turns = 0, bonus = 0;
  const uint32_t score = pData ? pData->GetCurrentSurvivalScore(true, &kills, &turns, &bonus) : 0;
  const uint32_t theme = pData ? pData->GetSurvivalTheme() : 0;
  static const char* const kThemeKeys[] = {"FEText.ThemeManhattan", "FEText.ThemeMedieval", "FEText.ThemeSport",
                                           "FEText.ThemeConstruction", "FEText.ThemeCheese"};
  // The bound keeps the index inside the five-entry table; a theme of 5 or more is shown as a
  // random game.
  const char* pThemeKey = theme < 5 ? kThemeKeys[theme] : "FEText.RandomSurvivalGame";
  // Done before the layout is checked, so the score is offered even if the list box is missing.
  // The survival page is not populated again by its own row or by the timer, which keeps this to
  // one offer per showing.
  g_OnlineScreens->OfferSurvivalHighScore(theme, score);

  ListBox* pBox = GetResults();
  ScrolledMenu* pMenu = pBox ? pBox->pMenu() : nullptr;
  if (!pMenu) return;
  pMenu->ClearItems();
  pBox->SetTitle("FEText.SurvivalResult");
  // Adds a row that the cursor skips. The blank spacer rows are disabled as well, while the rows
  // with text are not.
  auto row = [&](const char* pId, const char* pText, float size, bool bDisabled) {
    TextMenuItem* p = pMenu->AddTextItem(pId, pText, size, nullptr);
    if (!p) return;
    p->SetNavigable(false);
    if (bDisabled) p->Disable();
  };
  row("", " ", kSmallText, true);
  row("Title", "FEText.GameEnded", kTitleText, false);
  row("Dummy Item", " ", kSmallText, true);
  row("Level", pThemeKey, kTextSize, false);
  row("Dummy Item", " ", kSmallText, true);
  char line[128];
  const int32_t previous = StatsService::Instance().GetPreviousHighScore();
  // One buffer serves all the score lines in turn, and snprintf cuts a long translation to 127
  // characters instead of overrunning it.
  std::snprintf(line, sizeof(line), "%s %d", ResultsText("FEText.SurvivalPrevBestScore").c_str(), int(previous));
  row("Level", line, kTextSize, false);
  row("Dummy Item", " ", kSmallText, true);
  // The score and its parts: team 0's statistic total, its turns and the
  // stored bonus.
  std::snprintf(line, sizeof(line), "%s %u", ResultsText("FEText.SurvivalScore").c_str(), score);
  row("Score", line, kTextSize, false);
  std::snprintf(line, sizeof(line), "%s %u", ResultsText("FEText.SurvivalKills").c_str(), kills);
  row("Kills", line, kTextSize, false);
  std::snprintf(line, sizeof(line), "%s %u", ResultsText("FEText.SurvivalTurns").c_str(), turns);
  row("Turns", line, kTextSize, false);
  std::snprintf(line, sizeof(line), "%s %u", ResultsText("FEText.SurvivalBonus").c_str(), bonus);
  row("Bonus", line, kTextSize, false);
  row("Dummy Item", " ", kSmallText, true);
  // OnContinue is bound here because OnNext would only change m_iPage, which the survival page
  // ignores.
  pMenu->AddTextItem("Continue", "Text.Continue", kTextSize, FE::Bind(&ResultsScreen::OnContinue, this));
  pMenu->SetCursor(pMenu->CountItems() - 1);
}

void ResultsScreen::OnContinue() {
  if (m_pContinue) m_pContinue->execute();
}

// From the statistics page this moves on only while a network match is active; otherwise the page
// stays and is merely drawn again.
void ResultsScreen::OnNext() {
  if (m_iPage == kPage_Results)
    m_iPage = kPage_Statistics;
  else if (g_Network->IsMatchActive())
    m_iPage = kPage_Held;
  Populate();
}

int32_t ResultsScreen::LogicUpdate(uint32_t time) {
  // No 32-bit clock value exceeds kNever, so that value disables the whole block. In an active
  // match not yet won the statistics come after about 15 seconds, kPage_Held after 30 and the
  // callback after 45.
  if (ZymGetSystemTime() > g_auto_next) {
    // Rearmed before acting, so the callback below is not run again on the very next update.
    // Populate, where it is called, then sets its own deadline.
    g_auto_next = ZymGetSystemTime() + kAutoNextDelay;
    if (m_iPage == kPage_Results) {
      m_iPage = kPage_Statistics;
      Populate();
    } else if (g_Network->IsMatchActive() && m_iPage == kPage_Statistics) {
      m_iPage = kPage_Held;
      Populate();
    } else if (m_pContinue) {
      m_pContinue->execute();
    }
  }
  BaseScreen::LogicUpdate(time);
  return 16;
}
