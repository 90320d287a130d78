/*
 * Builds the end-of-game summary, counts the credit award into the total and carries out the
 * player's choice of what comes next. The static ScreenStackPush captures the outcome and mission
 * index, SetArguments stores them, and Initialize then reads the mode and fills two lists:
 * statement and credits in the first, options in the second. SetArguments therefore has to run
 * before Initialize. LogicUpdate drives both the credit count and the delayed departure that
 * OnNext starts, which waits for the profile save to finish. The current mission index lives in
 * the profile, and Proceed moves it.
 */
#include "screens/results/PostSinglePlayerScreen.h"

#include <cstdio>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XSound/IXAudioManager.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/CreaturesService.h"
#include "data/CommonGameData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "input/GameInputService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "online/api/INetwork.h"
#include "profile/Campaigns.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "tasks/TaskMan.h"
#include "widgets/DualListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"
#include "widgets/WrappedTextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(PostSinglePlayerScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x64A0D3B8, 0x2E91, 0x47C5, 0xA05F, 0x8D3C61B2E7F4);
ZYM_INTERFACE_MAP(PostSinglePlayerScreen, ZYM_INTERFACE(IXSerializable));

namespace {

XString SummaryText(const char* pKey) { return TextMan::GetText(pKey); }

// The text of a key used as a format with one number.
XString SummaryFormat(const char* pKey, int value) {
  // Only the first "%d" is replaced, and a text without one comes back unchanged. Plain
  // replacement is used instead of printf, so other percent signs in a translated text cannot be
  // taken for format specifiers.
  const XString format = SummaryText(pKey);
  std::string out(format.c_str() ? format.c_str() : "");
  const size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(value));
  return XString(out.c_str());
}

// The text of the key formed with one number.
XString SummaryKeyText(const char* pFormat, int value) {
  // With "FEText.TimeAttack%d" and 3 this looks up "FEText.TimeAttack3". snprintf cuts a longer
  // key to 47 characters, so a new key format has to stay below that with its number included.
  char key[48];
  std::snprintf(key, sizeof(key), pFormat, value);
  return SummaryText(key);
}

// Without game data this reports a loss, so ScreenStackPush would then open the failed version of
// the page.
bool SinglePlayerWon() {
  return CommonGameData::c_pTheInstance && CommonGameData::c_pTheInstance->GetSinglePlayerWon();
}

// The fallback 0 matches no kMode_ value, so Initialize then fills no page and CurrentIndex
// returns 0.
int32_t SinglePlayerMode() {
  return CommonGameData::c_pTheInstance ? int32_t(CommonGameData::c_pTheInstance->GetSinglePlayerMode()) : 0;
}

}  // namespace

PostSinglePlayerScreen::PostSinglePlayerScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  // Taken in the constructor rather than in Initialize, so it is balanced by the destructor even
  // for a screen that is created but never initialized.
  g_Network->EnterMatchLock();
}

PostSinglePlayerScreen::~PostSinglePlayerScreen() {
  g_Network->LeaveMatchLock();
  m_pSummary = nullptr;
  m_pContinue = nullptr;
}

int32_t PostSinglePlayerScreen::CurrentIndex(int32_t mode) {
  switch (mode) {
    case kMode_Puzzle:
      return UserProfileMan::GetCurrentPuzzle();
    case kMode_Campaign:
      return UserProfileMan::GetCurrentCampaign();
    case kMode_WarZone:
      return UserProfileMan::GetCurrentWarZoneMission();
    case kMode_TimeAttack:
      return UserProfileMan::GetCurrentTimeAttack();
    case kMode_Tutorial:
      return UserProfileMan::GetCurrentTutorial();
    default:
      return 0;
  }
}

// Puzzle index 23 still has a successor, while 24 is the last and gives false, as do the
// unlockable missions above it. Time attacks and tutorials fall to the default, so
// AddReturnOptions never offers them "Play Next".
bool PostSinglePlayerScreen::HasNextMission(int32_t mode, int32_t index) {
  switch (mode) {
    case kMode_Puzzle:
      return index <= kLastPuzzle - 1;
    case kMode_Campaign:
      return index <= kLastCampaign - 1;
    case kMode_WarZone:
      return index <= 27;
    default:
      return false;
  }
}

void PostSinglePlayerScreen::ScreenStackPush(const ZymPtr<FrontEndCallback>& pContinue) {
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) {
    g_PlobsVAZ_LogContext.Error().PrintF("PostSinglePlayerScreen: no front end to push the summary on\n");
    return;
  }
  // The outcome and index are evaluated here, at the push, and reach the screen through the
  // lambda. The mode is not among the arguments: Initialize reads it again from the game data, so
  // that must still describe the same game by then.
  pMan->ScreenStackPush(NewScreenDescriptor<PostSinglePlayerScreen>(
      "Post Campaign",
      [](PostSinglePlayerScreen& screen, const ZymPtr<FrontEndCallback>& pCallback, bool bFailed, int32_t index) {
        screen.SetArguments(pCallback, bFailed, index);
      },
      pContinue, !SinglePlayerWon(), CurrentIndex(SinglePlayerMode())));
}

void PostSinglePlayerScreen::SetArguments(const ZymPtr<FrontEndCallback>& pContinue, bool bFailed,
                                          int32_t missionIndex) {
  m_pContinue = pContinue;
  m_bFailed = bFailed;
  m_iMissionIndex = missionIndex;
}

// Both getters return null until Initialize has found the dual list box and again after CleanUp,
// so callers check the result. Menu 0 holds the statement and credits, menu 1 the options.
ScrolledMenu* PostSinglePlayerScreen::GetFirstList() const { return m_pSummary ? m_pSummary->pMenu(0) : nullptr; }
ScrolledMenu* PostSinglePlayerScreen::GetSecondList() const { return m_pSummary ? m_pSummary->pMenu(1) : nullptr; }

void PostSinglePlayerScreen::Initialize() {
  BaseScreen::Initialize();
  m_bLeaving = false;
  const TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  // The first count step waits one second on the task manager's game clock. LogicUpdate's time is
  // compared with this value, so the two have to share a time base.
  m_uNextCountTime = (pTaskMan ? pTaskMan->m_uGameClock : 0u) + kCountStartDelay;
  m_iLastAward = int32_t(UserProfileMan::GetLastCreditAward());
  m_iCreditsAvailable = int32_t(UserProfileMan::GetCreditsAvailable());
  // The profile's total already includes the award, so the count starts below it. With 150 credits
  // available and an award of 50, the page opens showing 50 won and a total of 100.
  m_iCreditsBefore = m_iShownTotal = m_iCreditsAvailable - m_iLastAward;
  m_iShownAward = m_iLastAward;
  m_pSummary = ZymPtr<DualListBox>(
      GetRootWindow() ? dynamic_cast<DualListBox*>(GetRootWindow()->FindChild("PostSinglePlayer")) : nullptr);
  // Leaving here keeps m_iMode at its earlier value and both lists null. The later methods test
  // the lists, so the screen keeps running, only without content.
  if (!m_pSummary) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "PostSinglePlayerScreen: the layout has no dual list box \"PostSinglePlayer\"\n");
    return;
  }
  if (ScrolledMenu* p = GetFirstList()) p->SetBackground(1);
  if (ScrolledMenu* p = GetSecondList()) p->SetBackground(0);
  m_iMode = SinglePlayerMode();
  switch (m_iMode) {
    case kMode_Puzzle:
      PopulatePuzzle();
      break;
    case kMode_Campaign:
      PopulateCampaign();
      break;
    case kMode_WarZone:
      PopulateWarZone();
      break;
    case kMode_TimeAttack:
      PopulateTimeAttack();
      break;
    case kMode_Tutorial:
      PopulateTutorial();
      break;
    default:
      break;
  }
}

// Drops the summary pointer before the base class cleans up, so from here on the list getters
// return null.
void PostSinglePlayerScreen::CleanUp() {
  m_pSummary = nullptr;
  BaseScreen::CleanUp();
}

void PostSinglePlayerScreen::SetTitle(const char* pKey) {
  if (m_pSummary) m_pSummary->SetTitle(pKey);
}

// ---- Pages ------------------------------------------------------------------

void PostSinglePlayerScreen::PopulateMission(const char* pFailedTitle, bool bClear, const XString& name) {
  // Shared page of every mode but the tutorial. The caller picks the title for a loss and whether
  // rows already in the first list are removed; the winning title is the same for all.
  SetTitle(m_bFailed ? pFailedTitle : "FEText.Congratulations");
  if (ScrolledMenu* pList = GetFirstList()) {
    if (bClear) pList->ClearItems();
    // The statement: the mission's name, then whether it was won.
    const XString outcome = SummaryText(m_bFailed ? "FEText.MissionFailed" : "FEText.MissionComplete");
    const XString statement = name + " " + outcome;
    if (WrappedTextMenuItem* p =
            pList->AddWrappedTextItem("Statement", statement.c_str(), kTextSize, kWrapWidth, nullptr))
      p->SetNavigable(false);
    // Does nothing after a loss, so a failed page shows the statement alone.
    PopulateCredits();
  }
  // Stands outside the list check, so the ways off the screen are offered even when the first list
  // is absent.
  AddReturnOptions();
}

void PostSinglePlayerScreen::PopulateTimeAttack() {
  PopulateMission("FEText.TryAgain", false, SummaryKeyText("FEText.TimeAttack%d", m_iMissionIndex + 1));
}

void PostSinglePlayerScreen::PopulatePuzzle() {
  // Indices are zero-based but shown from one: index 24 reads as puzzle 25. Above the last regular
  // puzzle the names come from separate keys, so index 25 uses "FEText.PuzzleUnlock1".
  const XString name = m_iMissionIndex <= kLastPuzzle
                           ? SummaryFormat("FEText.PuzzleNum", m_iMissionIndex + 1)
                           : SummaryKeyText("FEText.PuzzleUnlock%d", m_iMissionIndex - kLastPuzzle);
  PopulateMission("FEText.TryAgain", false, name);
}

void PostSinglePlayerScreen::PopulateWarZone() {
  PopulateMission("FEText.BadLuck", true, SummaryFormat("FEText.WarZoneNum", m_iMissionIndex + 1));
}

void PostSinglePlayerScreen::PopulateCampaign() {
  // Same split as for puzzles: index 29 is shown as number 30, and index 30 uses
  // "FEText.CampaignUnlock1".
  const XString name = m_iMissionIndex <= kLastCampaign
                           ? SummaryFormat("FEText.CampaignNum", m_iMissionIndex + 1)
                           : SummaryKeyText("FEText.CampaignUnlock%d", m_iMissionIndex - kLastCampaign);
  PopulateMission("FEText.BadLuck", true, name);
}

void PostSinglePlayerScreen::PopulateTutorial() {
  // The tutorial has whole sentences of its own for success and failure with the lesson number
  // inside, so it does not go through PopulateMission, which joins a name and an outcome.
  SetTitle(m_bFailed ? "FEText.TryAgain" : "FEText.Congratulations");
  if (ScrolledMenu* pList = GetFirstList()) {
    // The lesson played last is the one after the profile's current lesson
    // (on a first completion the current one has not moved on yet).
    const XString statement = SummaryFormat(m_bFailed ? "TUTText.TutFailed" : "TUTText.TutDone",
                                            int(UserProfileMan::GetCurrentTutorial()) + 1);
    if (WrappedTextMenuItem* p =
            pList->AddWrappedTextItem("Statement", statement.c_str(), kTextSize, kWrapWidth, nullptr))
      p->SetNavigable(false);
    PopulateCredits();
  }
  AddReturnOptions();
}

void PostSinglePlayerScreen::PopulateCredits() {
  ScrolledMenu* pList = GetFirstList();
  if (m_bFailed || !pList) return;
  if (TextMenuItem* p = pList->AddTextItem("Spacer", "", kTextSize, nullptr)) p->SetNavigable(false);
  // The shares 0.4, 0.1 and 0.5 fill the wrap width. The middle column stays empty and only
  // separates label from number.
  TabularTextTemplate layout(kWrapWidth);
  layout.AddColumn(0.4f, kTextJustification_Right, kTextSize);
  layout.AddColumn(0.1f, kTextJustification_Right, kTextSize);
  layout.AddColumn(0.5f, kTextJustification_Left, kTextSize);
  const XString won = SummaryText("Text.CoinsWon");
  const XString total = SummaryText("Text.CoinsTotal");
  const std::string award = std::to_string(m_iShownAward);
  const std::string shown = std::to_string(m_iShownTotal);
  // These arrays only point into the strings above, so those strings must stay alive until both
  // rows have been added.
  const char* down[3] = {won.c_str(), "", award.c_str()};
  const char* up[3] = {total.c_str(), "", shown.c_str()};
  // WriteCredits finds the two rows again by the ids "CreditsDown" and "CreditsUp" and rewrites
  // column 2, so ids and column order must match there.
  if (TabularTextItem* p = pList->AddTabularTextItem("CreditsDown", layout, down, 3, nullptr)) p->SetNavigable(false);
  if (TabularTextItem* p = pList->AddTabularTextItem("CreditsUp", layout, up, 3, nullptr)) p->SetNavigable(false);
  if (TextMenuItem* p = pList->AddTextItem("Spacer", "", kTextSize, nullptr)) p->SetNavigable(false);
}

void PostSinglePlayerScreen::AddReturnOptions() {
  ScrolledMenu* pList = GetSecondList();
  if (!pList) return;
  BaseMenuItem* pCursor = nullptr;
  // Retry and "Play Next" never appear together: Retry needs a loss or a time attack, while "Play
  // Next" needs a win in a mode for which HasNextMission can be true. A won time attack can thus
  // be replayed at once.
  if (m_bFailed || m_iMode == kMode_TimeAttack) {
    pCursor = pList->AddTextItem("Retry", "FEText.Retry", kTextSize, FE::Bind(&PostSinglePlayerScreen::OnRetry, this));
    if (pCursor) pCursor->SetDefButtonText(XString("FEText.Select"), 1);
  }
  if (!m_bFailed && HasNextMission(m_iMode, CurrentIndex(m_iMode))) {
    BaseMenuItem* p =
        pList->AddTextItem("Play Next", "FEText.Continue", kTextSize, FE::Bind(&PostSinglePlayerScreen::OnNext, this));
    if (p) {
      p->SetDefButtonText(XString("FEText.Select"), 1);
      pCursor = p;
    }
  }
  BaseMenuItem* pReturn = pList->AddTextItem("Return", "FEText.ReturnCampaign", kTextSize,
                                             FE::Bind(&PostSinglePlayerScreen::OnReturn, this));
  if (pReturn) pReturn->SetDefButtonText(XString("FEText.Select"), 1);
  // The cursor prefers Retry or "Play Next" and falls back to Return when neither was added, for
  // example after winning the last puzzle.
  if (!pCursor) pCursor = pReturn;
  // SetCursor takes a position rather than an item, so the chosen item is searched for in the
  // list.
  for (uint32_t i = 0; i < pList->CountItems(); ++i)
    if (pList->GetItem(i) == pCursor) pList->SetCursor(i);
}

// ---- Count-up ---------------------------------------------------------------

void PostSinglePlayerScreen::WriteCredits() {
  ScrolledMenu* pList = GetFirstList();
  if (!pList) return;
  const std::string award = std::to_string(m_iShownAward);
  const std::string shown = std::to_string(m_iShownTotal);
  if (auto* p = dynamic_cast<TabularTextItem*>(pList->FindChild("CreditsUp"))) p->SetString(2, shown.c_str());
  if (auto* p = dynamic_cast<TabularTextItem*>(pList->FindChild("CreditsDown"))) p->SetString(2, award.c_str());
}

void PostSinglePlayerScreen::UpdateCredits(uint32_t now, uint32_t interval) {
  // Each step moves credits from the award to the total, so their sum stays equal to the available
  // credits. An award of 50 goes in steps of 20, 20 and 10; with fewer than 21 left the rest is
  // moved at once, so the count ends exactly on the total.
  const int32_t remaining = m_iCreditsAvailable - m_iShownTotal;
  if (remaining == 0) return;
  if (now < m_uNextCountTime) return;
  int32_t step = remaining < 21 ? remaining : kCountStep;
  m_iShownTotal += step;
  m_iShownAward -= step;
  WriteCredits();
  FrontEndService::Instance().PlaySound(kCountSound);
  // The interval is added to the due time and not to now, so after a slow frame the following
  // calls catch up, one step per call. An interval of 0, as LogicUpdate passes, selects
  // kCountInterval.
  m_uNextCountTime += interval ? interval : kCountInterval;
}

int32_t PostSinglePlayerScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (!m_bFailed && m_iShownAward != 0) UpdateCredits(time, 0);
  // Second half of OnNext: the screen is popped and the next game requested only once the profile
  // save is no longer busy. The flag is cleared first so that this happens once.
  if (m_bLeaving && !UserProfileWiz::IsBusy()) {
    m_bLeaving = false;
    FrontEndService::Instance().ScreenStackPop(1);
    GameFlowService::Instance().ChangeStateRequest(GameFlow::kRequest_NextSinglePlayerGame);
  }
  return 16;
}

// ---- Ways on ----------------------------------------------------------------

void PostSinglePlayerScreen::Proceed() {
  switch (m_iMode) {
    case kMode_Puzzle:
      if (UserProfileMan::GetCurrentPuzzle() + 1 <= kLastPuzzle)
        UserProfileMan::SetCurrentPuzzle(uint8_t(UserProfileMan::GetCurrentPuzzle() + 1));
      break;
    case kMode_Campaign:
      if (UserProfileMan::GetCurrentCampaign() + 1 <= kLastCampaign)
        UserProfileMan::SetCurrentCampaign(uint8_t(UserProfileMan::GetCurrentCampaign() + 1));
      break;
    case kMode_WarZone:
      if (UserProfileMan::GetCurrentWarZoneMission() + 1 <= kLastWarZone)
        UserProfileMan::SetCurrentWarZoneMission(uint8_t(UserProfileMan::GetCurrentWarZoneMission() + 1));
      break;
    case kMode_Tutorial:
      if (UserProfileMan::GetCurrentTutorial() + 1 <= kLastTutorial)
        UserProfileMan::SetCurrentTutorial(uint8_t(UserProfileMan::GetCurrentTutorial() + 1));
      break;
    default:
      break;
  }
}

void PostSinglePlayerScreen::OnNext() {
  // Must come before Proceed, which changes the index read here. With current campaign 4, movie 5
  // is triggered and the profile then moves to 5.
  if (m_iMode == kMode_Campaign) Campaigns::TriggerCampaignMovie(UserProfileMan::GetCurrentCampaign() + 1u);
  Proceed();
  // Only marks the departure; LogicUpdate completes it after the save started below, so the game
  // does not change state while the profile is being written.
  m_bLeaving = true;
  UserProfileWiz::Save(0, 0);
}

void PostSinglePlayerScreen::OnReturn() {
  // Tested before Proceed, because Proceed turns index 28 into 29 and winning the mission before
  // the last would then trigger the final movie too.
  if (m_iMode == kMode_Campaign && !m_bFailed && UserProfileMan::GetCurrentCampaign() == kLastCampaign)
    Campaigns::TriggerCampaignMovie(kFinalMovie);
  UserProfileWiz::Save(0, 0);
  Proceed();
  if (m_pContinue) m_pContinue->execute();
}

void PostSinglePlayerScreen::OnRetry() {
  if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->ForgetPausedSounds();
  // A running replay is stopped before snapshot 0 is restored, and recording starts only after
  // that, so the new recording begins from the restored state. Without a replay service these
  // steps are skipped and the rest still runs.
  GameInputService* pReplay = GameInputService::Replays();
  if (pReplay) pReplay->StopReplaying();
  if (LandscapeService* pLand = LandscapeService::Running()) pLand->GetLandscape()->UpdateRestartSnaphot();
  if (pReplay) {
    pReplay->RestoreReplaySnapshot(0);
    pReplay->StartReplayRecording(true);
  }
  if (CreaturesService* pPlobs = CreaturesService::Running()) pPlobs->SetPlobAddons();
  // Unlike the other two choices, a retry requests no game flow change, does not run the continue
  // callback and leaves the profile's index alone.
  FrontEndService::Instance().ScreenStackPop(1);
  HudService::Instance().EnableHud(true);
}
