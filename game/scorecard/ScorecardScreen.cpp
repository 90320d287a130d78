/*
 * Builds and steps the page shown after a hole: a button grid, a panel with the golfer and a tally
 * picked by game type, followed in some cases by a challenge offer. ScreenStackPush keeps the two
 * leave callbacks in a descriptor that hands them to the screen; Initialize then fills the page
 * and LogicUpdate steps the tally while that page is up. The button handlers set m_iExitChoice
 * before they queue a callback or call the turn service, so the receiver can read the choice from
 * the live instance. The helpers at the end accept missing pieces, so an absent picture or mesh
 * leaves a gap on the page and the rest goes on.
 */
#include "scorecard/ScorecardScreen.h"

#include <cstdio>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "course/HazardsService.h"
#include "data/CommonGameData.h"
#include "flow/GameFlowService.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/TextMan.h"
#include "golfhud/TimerHudRuva.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "online/api/INetwork.h"
#include "scoring/EventsSFX.h"
#include "scoring/RuvaTrophyMan.h"
#include "scoring/StatsService.h"
#include "shell/api/IApplication.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/MenuBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/WindowBox.h"
#include "widgets/WrappedTextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(ScorecardScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5C0AD258,
                      0x3E71, 0x4B92, 0xA6D4, 0x17E9C3F05B82);
ZYM_INTERFACE_MAP(ScorecardScreen, ZYM_INTERFACE(IXSerializable));

ScorecardScreen* ScorecardScreen::c_pTheInstance = nullptr;

const XColor4ub ScorecardScreen::kWhite = {255, 255, 255, 255};
const XColor4ub ScorecardScreen::kBlack = {0, 0, 0, 255};
const XColor4ub ScorecardScreen::kGold = {238, 204, 51, 255};
const XColor4ub ScorecardScreen::kGrey = {64, 64, 64, 255};
const XColor4ub ScorecardScreen::kAnswerHighlight = {255, 180, 0, 255};

namespace {

// The button grid: 5 rows of 1 column, placed by game type.
constexpr float kGridRows = 5.0f;
constexpr float kGridColumns = 1.0f;
constexpr float kButtonTextSize = 18.0f;
const XVector3 kStandardGridPosition = {101.0f, 153.0f, 0.0f};
const XVector2f kStandardGridSize = {142.0f, 204.0f};
const XVector3 kGridPosition = {108.0f, 153.0f, 0.0f};
const XVector2f kGridSize = {156.0f, 204.0f};
const XVector3 kListScrollBarOffset = {-15.0f, -3.0f, 0.0f};
const XVector3 kOffScreen = {2000.0f, 2000.0f, 0.0f};

const XVector3 kPanelPosition = {325.0f, 150.0f, 0.0f};
constexpr float kPanelWidth = 253.0f;
constexpr float kPanelHeight = 204.0f;

const XVector3 kTitlePosition = {125.0f, 292.0f, 0.0f};
const XVector3 kTitleScale = {96.0f, 24.0f, 0.0f};

const XVector3 kGloomPosition = {240.0f, 144.0f, 0.0f};
constexpr float kGloomScale = 0.6f;

// The golfer stands in the panel's left part, clear of the lines of the
// tally on its right: our figure's tail reaches 4 of its units behind it
// (its body 2.2 ahead), so at 86.5 units left of the panel's middle the
// tail's tip and ball stood out over the panel's left edge.
const XVector3 kCreaturePosition = {-75.5f, -15.0f, 0.0f};
constexpr float kCreatureScale = 10.5f;

constexpr float kSkipPromptWidth = 400.0f;
constexpr float kSkipPromptSize = 10.0f;
constexpr float kSkipPromptRise = 28.0f;

const XVector3 kOfferPosition = {240.0f, 160.0f, 0.0f};
const XVector2f kOfferSize = {300.0f, 50.0f};
constexpr uint32_t kOfferCursor = 3;
const XVector3 kChallengeHoleScale = {84.0f, 21.0f, 0.0f};

// The help the layout names.
constexpr const char* kResultsWindow = "Results";
constexpr const char* kChallengesWindow = "RuvaChallenges";

}  // namespace

ScorecardScreen::ScorecardScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  // Held for the screen's whole life and given back in the destructor. The two calls must stay
  // paired, whatever way the screen is left.
  g_Network->EnterMatchLock();
}

ScorecardScreen::~ScorecardScreen() {
  g_Network->LeaveMatchLock();
  // Cleared only while it still names this screen, so a scorecard that was initialised later keeps
  // its place when an older one is destroyed.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// ---- Push and life cycle ---------------------------------------------------

void ScorecardScreen::ScreenStackPush(const ZymPtr<FrontEndCallback>& pNextHole,
                                      const ZymPtr<FrontEndCallback>& pLeaveCourse) {
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) {
    g_PlobsVAZ_LogContext.Error().PrintF("ScorecardScreen: no front end to push the scorecard on\n");
    return;
  }
  // The descriptor keeps the two callbacks until the screen is built from
  // it (again when the stack comes back down to it).
  pMan->ScreenStackPush(NewScreenDescriptor<ScorecardScreen>(
      "ScorecardScreen",
      [](ScorecardScreen& screen, const ZymPtr<FrontEndCallback>& pNext, const ZymPtr<FrontEndCallback>& pLeave) {
        screen.SetCallbacks(pNext, pLeave);
      },
      pNextHole, pLeaveCourse));
  pMan->ScreenStackForceTransition();
}

void ScorecardScreen::SetCallbacks(const ZymPtr<FrontEndCallback>& pNextHole,
                                   const ZymPtr<FrontEndCallback>& pLeaveCourse) {
  // These must be set before Initialize runs, because Populate_HoleTally decides from
  // m_pNextHoleCallback which buttons the grid gets.
  m_pNextHoleCallback = pNextHole;
  m_pLeaveCourseCallback = pLeaveCourse;
}

void ScorecardScreen::Initialize() {
  // From here on ScorecardHooksService reports that a scorecard exists and reads its exit choice
  // through this pointer.
  c_pTheInstance = this;
  // The screen base reads the layout file (the root window, "Results" and
  // "RuvaChallenges").
  RuvaBaseScreen::Initialize();
  if (m_pRootWindow) m_pRootWindow->SetSelectable(false);
  m_pGloom = MakeMesh("Gloom", kGloomScene);
  if (m_pGloom && m_pGloom->m_pMesh) {
    XMeshInstance* pGloom = m_pGloom->m_pMesh.Get();
    pGloom->SetPosition(kGloomPosition, false);
    pGloom->SetScale(XVector3{kGloomScale, kGloomScale, kGloomScale}, false);
    pGloom->SetVisibility(true);
    // A negative answer means that the mesh has no such animation. It must be tested before the
    // cast, which would turn -1 into 4294967295.
    const int32_t in = m_pGloom->GetAnimID("In");
    if (in >= 0) m_pGloom->PlayAnim(uint32_t(in), 1.0f, false, false, 0.0f, false);
  }
  // The page value steers two things: LogicUpdate steps the tally only on this page, and OnNext
  // searches for a challenge only from it.
  m_uPage = kPage_Tally;
  HazardsService::Instance().SortOutPickups();
  Populate_HoleTally();
}

int32_t ScorecardScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  // The first step has no earlier time to compare with and counts as 0 seconds, so the count-up
  // does not start with a jump. Later steps at 5000 and 5016 give 0.016. This must be worked out
  // before the tally is updated, because CountUp uses it.
  m_fUpdateSeconds = m_uUpdateTime == 0 ? 0.0f : (float)(time - m_uUpdateTime) / 1000.0f;
  m_uUpdateTime = time;
  if (m_uPage == kPage_Tally) Update_HoleTally(time);
  return 16;
}

void ScorecardScreen::CleanUp() { BaseScreen::CleanUp(); }

void ScorecardScreen::Update_HoleTally(uint32_t time) {
  const uint32_t type = CommonGameData::GetRuvaGameType();
  switch (type) {
    case kGolf_Career:
      Update_HoleTally_Career(time);
      break;
    case kGolf_Standard:
      Update_HoleTally_Standard(time);
      break;
    case kGolf_SkillShot:
    case kGolf_TimeAttack:
    case kGolf_ChipIn:
    case kGolf_Targets:
    case kGolf_KeepUps:
      Update_HoleTally_Challenge(time);
      break;
    default:
      return;
  }
  // Credits are stepped for the same types for which Populate_HoleTally turns them on: career and
  // the five challenge types. Unknown types have already returned above.
  if (type != kGolf_Standard) UpdateCredits();
}

// ---- The common page -------------------------------------------------------

void ScorecardScreen::Populate_HoleTally() {
  const uint32_t type = CommonGameData::GetRuvaGameType();
  // The range test relies on the enumerators from kGolf_SkillShot to kGolf_KeepUps being
  // consecutive. A new type placed between them would count as a challenge here, yet fall through
  // the switches that name the five types one by one.
  const bool bChallenge = type >= kGolf_SkillShot && type <= kGolf_KeepUps;
  if (m_pRootWindow) {
    m_pRootWindow->SetDefButtonText(XString("FEText.Select"), 1);
    m_pRootWindow->SetDefButtonText(XString(" "), 2);
  }

  // 2. The buttons.
  const bool bStandard = type == kGolf_Standard;
  GridList* pGrid = CreateGridListBox("HoleTally", bStandard ? kStandardGridPosition : kGridPosition,
                                      bStandard ? kStandardGridSize : kGridSize, kGridRows, kGridColumns, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(kListScrollBarOffset, 0.0f);
    // Without a next-hole callback the button is left out altogether. After a challenge it goes to
    // OnNextHolePostChallenge, which leaves at once, while the other types go through OnNext and
    // its search for a challenge to offer.
    if (m_pNextHoleCallback)
      pGrid->AddTranslatedTextButtonGridItem("NextHole", XString("Text.NextHole"), kButtonTextSize,
                                             bChallenge ? FE::Bind(&ScorecardScreen::OnNextHolePostChallenge, this)
                                                        : FE::Bind(&ScorecardScreen::OnNext, this),
                                             GridList::kNextIdentifier);
    // A standard game offers a replay only in place of the next-hole button, so on its last page.
    // The other types can retry whether or not another hole follows. Both buttons share the name
    // "ReplayMatch" but run different handlers.
    if (bStandard) {
      if (!m_pNextHoleCallback)
        pGrid->AddTranslatedTextButtonGridItem("ReplayMatch", XString("FEText.ReplayMatch"), kButtonTextSize,
                                               FE::Bind(&ScorecardScreen::OnReplayStandard, this),
                                               GridList::kNextIdentifier);
    } else {
      pGrid->AddTranslatedTextButtonGridItem("ReplayMatch", XString("FEText.Retry"), kButtonTextSize,
                                             FE::Bind(&ScorecardScreen::OnRetry, this), GridList::kNextIdentifier);
    }
    pGrid->AddTranslatedTextButtonGridItem("LeaveCourse", XString("Text.LeaveCourse"), kButtonTextSize,
                                           FE::Bind(&ScorecardScreen::OnLeaveCourse, this), GridList::kNextIdentifier);
    pGrid->EnableGrid(true);
    SetCursor(pGrid);
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("ScorecardScreen: no button grid; the tally offers no buttons\n");
  }

  // 3. The panel box.
  m_pPanelBox = MenuBox::Create(MenuBox::kBoxType_Window);
  // The panel has to exist before the trophy picture and the golfer are made, since AttachToPanel
  // does nothing without it. Their small positions count from the panel, unlike the texts, which
  // are placed in screen coordinates.
  if (m_pPanelBox) {
    m_pPanelBox->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(this, m_pPanelBox.Get());
    if (m_pRootWindow) m_pPanelBox->AttachToGraphic(m_pRootWindow->pResource());
    m_pPanelBox->SetPosition(kPanelPosition);
    m_pPanelBox->SetSize(kPanelWidth, kPanelHeight);
    m_pPanelBox->SetVisibility(true);
    m_pPanelBox->SetAsListBox();
  }

  // 4. The hole's title art.
  {
    XString path;
    path.PrintF("common:/ET/%s/%s", EventsSFX::GetEventLanguage().c_str(),
                EventsSFX::GetHoleIntroResourceName().c_str());
    m_pTitleBitmap = MakeBitmap("TitlePlaceHolder", kTallyScene);
    if (m_pTitleBitmap) {
      // The result is not needed: a picture that fails to load is logged by the helper, and the
      // bitmap is still placed and shown.
      LoadBitmapImage(m_pTitleBitmap.Get(), path.c_str());
      m_pTitleBitmap->SetPosition(kTitlePosition, false);
      m_pTitleBitmap->SetScale(kTitleScale, false);
      m_pTitleBitmap->SetColor(kWhite);
      m_pTitleBitmap->SetVisibility(true);
    }
  }

  // 5. The trophy display, when trophies were awarded.
  if (StatsService::Instance().GetNumRecentTrophies() != 0) {
    // The three trophy pieces are made hidden and only when there is something to show. Without
    // them ShowNextTrophy returns false, which is how a tally without trophies passes over that
    // step.
    m_pTrophyBitmap = MakeBitmap("TrophyPlaceHolder", kTallyScene);
    if (m_pTrophyBitmap) {
      AttachToPanel(m_pTrophyBitmap.Get());
      m_pTrophyBitmap->SetPosition(XVector3{0.0f, -5.0f, 0.0f}, false);
      m_pTrophyBitmap->SetScale(XVector3{32.0f, 32.0f, 0.0f}, false);
      m_pTrophyBitmap->SetColor(kWhite);
      m_pTrophyBitmap->SetVisibility(false);
    }
    m_pTrophyTitle = MakeText("", 211.0f, 14.0f, kTallyScene, XVector3{325.0f, 100.0f, 0.0f}, kWhite,
                              kTextJustification_Centre, false);
    m_pTrophyCaption = MakeText(TextMan::GetText("FEText.NewTrophyUnlocked").c_str(), 211.0f, 14.0f, kTallyScene,
                                XVector3{325.0f, 190.0f, 0.0f}, kWhite, kTextJustification_Centre, false);
  }

  // 6. The golfer.
  m_pCreature = MakeMesh("flimzo", kTallyScene);
  if (m_pCreature) {
    m_pCreature->m_bUseStepClock = 1;
    if (XMeshInstance* pMesh = m_pCreature->m_pMesh.Get()) {
      pMesh->SetPosition(kCreaturePosition, false);
      pMesh->SetScale(XVector3{kCreatureScale, kCreatureScale, kCreatureScale}, false);
      pMesh->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, false);
      // The golfer stays hidden until ShowCreature is called, so the page can open without it.
      pMesh->SetVisibility(false);
      AttachToPanel(pMesh);
    }
  }

  // 7. The skip prompt at the safe area's bottom right.
  {
    XString prompt;
    prompt.PrintF("%s %s", TextMan::GetText("FEText.Skip").c_str(), TextMan::GetText("Text.ButtonCross").c_str());
    const HudSafeRect rect = HudService::Instance().GetHudSafeRect();
    // The rise of 28 is added while the point is still in HUD units; HUDToFE then converts the
    // point in place. The text is right-justified, so the converted x is meant as its right end.
    XVector2f point = {rect.m_fRight, rect.m_fBottom + kSkipPromptRise};
    g_App->HUDToFE(&point, 1);
    m_pSkipPrompt = MakeText(prompt.c_str(), kSkipPromptWidth, kSkipPromptSize, kPromptScene,
                             XVector3{point.x, point.y, 0.0f}, kWhite, kTextJustification_Right, false);
  }

  // 8. The count-up's loop, not started.
  {
    uint32_t index = 0;
    // Found or not is reported apart from the index, because index 0 is a valid sound and cannot
    // double as "not found".
    const bool bFound = [&] {
      for (uint32_t i = 0; i < kNumRuvaGameBankIDNames; ++i)
        if (std::strcmp(g_sRuvaGameBankIDNames[i], "ScoreModLoop") == 0) {
          index = i;
          return true;
        }
      return false;
    }();
    // If the name is missing the pointer stays null, and StartScoreCount and StopScoreCount then
    // do nothing, so the tally counts in silence.
    if (bFound) m_pScoreCountSound = BaseSound::Create(index, SoundMan::kBank_RuvaGame, true, this);
  }

  // 9. The tally of the game type.
  switch (type) {
    case kGolf_Career:
      Populate_HoleTally_Career();
      DisplayCredits(true);
      break;
    case kGolf_Standard:
      Populate_HoleTally_Standard();
      break;
    case kGolf_SkillShot:
    case kGolf_TimeAttack:
    case kGolf_ChipIn:
    case kGolf_Targets:
    case kGolf_KeepUps:
      Populate_HoleTally_Challenge();
      DisplayCredits(true);
      break;
    default:
      break;
  }

  // 10. The layout's windows wait hidden.
  if (m_pRootWindow) {
    // Populate_Challenge looks up the second of these windows by the same name and shows it again
    // when a challenge is offered.
    if (BaseWindow* p = m_pRootWindow->FindChild(kResultsWindow)) p->SetVisible(false);
    if (BaseWindow* p = m_pRootWindow->FindChild(kChallengesWindow)) p->SetVisible(false);
  }
}

// ---- Buttons ---------------------------------------------------------------

void ScorecardScreen::Queue(const ZymPtr<FrontEndCallback>& pCallback, const char* pName) {
  // An empty callback queues nothing; the exit choice set by the caller stays recorded all the
  // same.
  if (pCallback) pCallback->queueUp(pName, (uint32_t)-1);
}

void ScorecardScreen::OnNext() {
  if (m_uPage != kPage_Tally) {
    Populate_Challenge();
    return;
  }
  // Reset before the search, so that a challenge found by an earlier press cannot be offered for
  // this hole.
  m_iNextChallenge = kNoChallenge;
  const uint32_t type = CommonGameData::GetRuvaGameType();
  CommonGameData* pGame = CommonGameData::c_pTheInstance;
  if (pGame && (type == kGolf_Campaign || type == kGolf_Career)) {
    const uint32_t course = CommonGameData::GetCurrentCourse();
    const uint32_t hole = CommonGameData::GetCurrentHole();
    // The first filled entry whose prerequisite is the hole just played wins: if entries 4 and 9
    // both name it, 4 is offered and 9 is never looked at. The index is passed on as a uint8_t, so
    // the number searched must not go above 256.
    for (uint32_t i = 0; i < kNumChallengesSearched; ++i) {
      const RuvaChallengeCatalogue::RuvaChallengeInfo* pInfo = pGame->GetRuvaChallengeInfo(uint8_t(i));
      if (!pInfo || pInfo->IsEmpty()) continue;
      if (pInfo->m_PrerequisiteCourse == course && pInfo->m_PrerequisiteHole == hole) {
        m_iNextChallenge = int32_t(i);
        break;
      }
    }
  }
  // With nothing to offer the press leaves for the next hole directly, and the player never sees
  // the second page.
  if (m_iNextChallenge == kNoChallenge) {
    m_iExitChoice = kExit_NextHole;
    Queue(m_pNextHoleCallback, "OnNextHole");
    return;
  }
  // Changing the page first stops LogicUpdate from stepping the tally, which could otherwise show
  // again what Populate_Challenge is about to hide.
  m_uPage = kPage_Challenge;
  Populate_Challenge();
}

void ScorecardScreen::OnNextHolePostChallenge() {
  m_iExitChoice = kExit_NextAfterChallenge;
  Queue(m_pNextHoleCallback, "OnNextHole");
}

// Accepting and declining both queue the next-hole callback. What tells them apart is the exit
// choice and, for accepting, the challenge number stored in the game data, which has to be in
// place before the callback runs.
void ScorecardScreen::OnAcceptChallenge() {
  m_iExitChoice = kExit_AcceptChallenge;
  if (CommonGameData* pGame = CommonGameData::c_pTheInstance) pGame->SetNextChallenge(m_iNextChallenge);
  Queue(m_pNextHoleCallback, "OnNextHole");
}

void ScorecardScreen::OnDeclineChallenge() {
  m_iExitChoice = kExit_NextHole;
  Queue(m_pNextHoleCallback, "OnNextHole");
}

void ScorecardScreen::OnLeaveCourse() {
  m_iExitChoice = kExit_LeaveCourse;
  Queue(m_pLeaveCourseCallback, "OnLeaveCourse");
}

void ScorecardScreen::OnReplayStandard() {
  m_iExitChoice = kExit_ReplayStandard;
  // The replay does not use either of the screen's callbacks. The choice is recorded first, so it
  // can already be read while the turn service ends the round.
  if (TurnsService* pTurns = TurnsService::Running()) pTurns->ExitRound();
}

void ScorecardScreen::OnRetry() {
  // A career retry goes through the turn service, with kExit_RetryHole telling it apart from a
  // real departure from the course. For the other types the game is restarted directly and
  // m_iExitChoice is left as it was.
  if (CommonGameData::GetRuvaGameType() == kGolf_Career) {
    m_iExitChoice = kExit_RetryHole;
    if (TurnsService* pTurns = TurnsService::Running()) pTurns->OnLeaveCourse();
    return;
  }
  GameFlowService::Instance().RestartGame();
}

// ---- The challenge offer ---------------------------------------------------

void ScorecardScreen::Populate_Challenge() {
  DisplayCredits(false);
  SetInstanceVisible(m_pTitleBitmap.Get(), false);
  if (m_pGridList) {
    // The grid is kept, but moved to (2000, 2000) and disabled, so its buttons are out of sight
    // and out of use behind the offer. The cursor moves to the list box further down.
    m_pGridList->SetRelativePosition(kOffScreen);
    m_pGridList->Disable();
  }
  if (m_pPanelBox) m_pPanelBox->SetVisibility(false);
  ShowCreature(false);
  SetTextVisible(m_pGolferName.Get(), false);
  SetInstanceVisible(m_pTallyIcons.Get(), false);
  for (uint32_t i = 0; i < kNumObjectives; ++i) ShowTick(i, false);
  for (const ZymPtr<LimitedSizeText>& p : m_pStatLines) SetTextVisible(p.Get(), false);
  SetTextVisible(m_pSkipPrompt.Get(), false);

  BaseWindow* pWindow = m_pRootWindow ? m_pRootWindow->FindChild(kChallengesWindow) : nullptr;
  // The cast gives null both for a missing window and for one of another kind, so a single test
  // covers the two cases.
  ListBox* pBox = dynamic_cast<ListBox*>(pWindow);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("ScorecardScreen: the layout has no list box \"%s\" for the offer\n",
                                         kChallengesWindow);
    return;
  }
  pBox->SetVisible(true);
  pBox->SetTitle("");
  pBox->SetDefButtonText(XString("FEText.Select"), 1);
  pBox->SetRelativePosition(kOfferPosition, false);
  SetCursor(pBox);
  pBox->SetSize(kOfferSize);

  ScrolledMenu* pMenu = pBox->pMenu();
  CommonGameData* pGame = CommonGameData::c_pTheInstance;
  // The index is checked again because OnNext can call this page without a new search. A null
  // result still builds the menu, with an empty description and no hole art.
  const RuvaChallengeCatalogue::RuvaChallengeInfo* pInfo =
      pGame && m_iNextChallenge >= 0 && m_iNextChallenge < int32_t(kNumChallengesSearched)
          ? pGame->GetRuvaChallengeInfo(uint8_t(m_iNextChallenge))
          : nullptr;
  if (pMenu) {
    pMenu->ClearItems();
    // Empty text items serve as vertical gaps. They are made non-navigable so that the cursor
    // passes over them on its way between the answers.
    auto spacer = [&](float size) {
      if (BaseMenuItem* p = pMenu->AddTextItem("", "", size, ZymPtr<FrontEndCallback>())) p->SetNavigable(false);
    };
    spacer(36.0f);
    if (BaseMenuItem* p = pMenu->AddWrappedTextItem("", pInfo ? pInfo->m_DetailTextID.c_str() : "", 15.0f, 360.0f,
                                                    ZymPtr<FrontEndCallback>())) {
      p->SetNavigable(false);
      p->SetSelectable(false);
    }
    spacer(20.0f);
    spacer(20.0f);
    if (TextMenuItem* p =
            pMenu->AddTextItem("Accept", "FEText.Accept", 15.0f, FE::Bind(&ScorecardScreen::OnAcceptChallenge, this)))
      p->SetHighlightColour(kAnswerHighlight);
    if (TextMenuItem* p = pMenu->AddTextItem("Decline", "FEText.Decline", 15.0f,
                                             FE::Bind(&ScorecardScreen::OnDeclineChallenge, this)))
      p->SetHighlightColour(kAnswerHighlight);
    spacer(20.0f);
    pMenu->SetCursor(kOfferCursor);
  }

  // The offered challenge's hole art on the list box.
  if (pInfo) {
    XString path;
    path.PrintF("common:/ET/%s/%s", EventsSFX::GetEventLanguage().c_str(),
                EventsSFX::GetHoleIntroResourceName(pInfo->m_ChallengeCourse, pInfo->m_ChallengeHole).c_str());
    m_pChallengeHoleBitmap = MakeBitmap("HoleNamePlaceHolder", kHoleNameScene);
    if (m_pChallengeHoleBitmap) {
      LoadBitmapImage(m_pChallengeHoleBitmap.Get(), path.c_str());
      if (IXResourceInstance* pGraphic = pBox->pResource())
        pGraphic->AppendChild(m_pChallengeHoleBitmap.Get(), nullptr);
      // The height is read after the items have been added. The art sits at half of it less 24, so
      // a menu 200 units high puts it at 76; without a menu it sits at -24.
      const float height = pMenu ? pMenu->GetHeight(false) : 0.0f;
      m_pChallengeHoleBitmap->SetPosition(XVector3{0.0f, height * 0.5f - 24.0f, 0.0f}, false);
      m_pChallengeHoleBitmap->SetScale(kChallengeHoleScale, false);
      m_pChallengeHoleBitmap->SetColor(kWhite);
      m_pChallengeHoleBitmap->SetVisibility(true);
    }
  }
}

// ---- Formatters ------------------------------------------------------------

XString ScorecardScreen::TextDeltaStrokesString(int32_t n) {
  XString out;
  // Strokes against par carry a sign: 2 gives "+2", -1 gives "-1" and level par gives "0". The
  // format adds only the minus by itself, hence the separate branch for positive numbers.
  if (n > 0)
    out.PrintF("+%d", (int)n);
  else if (n < 0)
    out.PrintF("%d", (int)n);
  else
    out = "0";
  return out;
}

XString ScorecardScreen::TextValueString(const char* pKey, uint32_t n) {
  XString out;
  out.PrintF("%s: %d", TextMan::GetText(pKey).c_str(), (int)n);
  return out;
}

XString ScorecardScreen::TextScoreString(const char* pKey, int32_t n) {
  XString out;
  out.PrintF("%s: %s", TextMan::GetText(pKey).c_str(), HudMan2::FormatScore((unsigned)n));
  return out;
}

XString ScorecardScreen::TextTimeString(const char* pKey, float ms) {
  XString time;
  MyMilliSecToString(ms, time);
  XString out;
  out.PrintF("%s: %s", TextMan::GetText(pKey).c_str(), time.c_str());
  return out;
}

// ---- Building blocks -------------------------------------------------------

ZymPtr<LimitedSizeText> ScorecardScreen::MakeText(const char* pText, float maxWidth, float size, uint8_t scene,
                                                  const XVector3& position, const XColor4ub& colour,
                                                  uint32_t justification, bool bVisible) {
  ZymPtr<LimitedSizeText> p =
      LimitedSizeText::Create(pText ? pText : "", maxWidth, size, scene, position, colour, kBlack, false);
  // Callers get the null pointer back and must test it, or go through SetTextVisible, which does
  // so for them.
  if (!p) return p;
  p->SetJustification(TextJustificationEnum(justification));
  p->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(this, p.Get());
  p->SetVisibility(bVisible);
  return p;
}

ZymPtr<BaseMesh> ScorecardScreen::MakeMesh(const char* pName, uint8_t scene) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> p(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!p) {
    g_PlobsVAZ_LogContext.Error().PrintF("ScorecardScreen: no mesh task for \"%s\"\n", pName);
    return p;
  }
  p->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(this, p.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
  p->InitialiseMesh(pName);
  p->CreateMesh(scene);
  // The task is returned even when its mesh could not be made. Callers therefore test both the
  // returned pointer and m_pMesh before they touch the mesh.
  if (!p->m_pMesh) g_PlobsVAZ_LogContext.Warning().PrintF("ScorecardScreen: no mesh \"%s\"\n", pName);
  return p;
}

ZymPtr<XBitmapInstance> ScorecardScreen::MakeBitmap(const char* pResource, uint8_t scene) {
  ZymPtr<IXResourceInstance> pInstance;
  // The type is part of the test because the cast below is unchecked: an instance of another kind
  // under this name is treated like a missing picture.
  if (GRM::CreateInstance(pResource, pInstance, scene, false) < 0 || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_Bitmap) {
    g_PlobsVAZ_LogContext.Warning().PrintF("ScorecardScreen: no picture \"%s\"\n", pResource);
    return nullptr;
  }
  return ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(pInstance.Get()));
}

bool ScorecardScreen::LoadBitmapImage(XBitmapInstance* pBitmap, const char* pPath) {
  if (!pBitmap || !pPath) return false;
  IXBaseResourceDescriptor* pDescriptor = pBitmap->GetDescriptor();
  // As in MakeBitmap, the type has to be confirmed before the unchecked cast to XBitmapDescriptor.
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Bitmap) return false;
  if (static_cast<XBitmapDescriptor*>(pDescriptor)->LoadImage(pPath) < 0) {
    g_PlobsVAZ_LogContext.Warning().PrintF("ScorecardScreen: the picture \"%s\" did not load\n", pPath);
    return false;
  }
  return true;
}

ZymPtr<XBitmapInstance> ScorecardScreen::MakePanelBitmap(const char* pResource, uint8_t scene, const char* pPath,
                                                         const XVector3& position, const XVector3& scale,
                                                         bool bVisible) {
  ZymPtr<XBitmapInstance> p = MakeBitmap(pResource, scene);
  if (!p) return p;
  AttachToPanel(p.Get());
  // A null path keeps the picture that the resource itself brings; a path replaces it. A failed
  // load does not stop the bitmap from being placed and returned.
  if (pPath) LoadBitmapImage(p.Get(), pPath);
  p->SetPosition(position, false);
  p->SetScale(scale, false);
  p->SetColor(kWhite);
  p->SetVisibility(bVisible);
  return p;
}

void ScorecardScreen::AttachToPanel(IXResourceInstance* pInstance) {
  // Without a panel the instance is left unattached but still belongs to the caller, who goes on
  // to place and show it as usual.
  if (pInstance && m_pPanelBox && m_pPanelBox->pResource()) m_pPanelBox->AttachChild(pInstance);
}

bool ScorecardScreen::PlayRuvaSound(const char* pName) {
  // The position of the name in the table is also the sound's number in the golf bank, so table
  // and bank must keep the same order.
  for (uint32_t i = 0; i < kNumRuvaGameBankIDNames; ++i) {
    if (std::strcmp(g_sRuvaGameBankIDNames[i], pName) != 0) continue;
    SoundMan::PlaySound(SoundMan::kBank_RuvaGame, i);
    return true;
  }
  g_PlobsVAZ_LogContext.Warning().PrintF("ScorecardScreen: the golf bank has no sound \"%s\"\n", pName);
  return false;
}

uint32_t ScorecardScreen::GolferSlot() {
  const uint32_t slot = CommonGameData::GetCurrentTeam();
  // The result can be used as a game slot index without another check: a value at or past
  // kNumGameSlots is logged and replaced by 0.
  if (slot < CommonGameData::kNumGameSlots) return slot;
  g_PlobsVAZ_LogContext.Error().PrintF("ScorecardScreen: current team %u is no game slot; slot 0 is shown\n",
                                       (unsigned)slot);
  return 0;
}

uint32_t ScorecardScreen::HolePar(uint32_t course, uint32_t hole) {
  const CommonGameData* pGame = CommonGameData::c_pTheInstance;
  // Course and hole are checked here before the catalogue is asked. A par of 0 therefore means
  // that no par is known, and callers should not work out a stroke difference from it.
  if (!pGame || course >= RuvaCourseCatalogue::kNumCourses || hole >= RuvaCourseCatalogue::kNumHoleSlots) return 0;
  return pGame->GetHolePar(course, hole);
}

void ScorecardScreen::PlayCreature(const char* pAnim, bool bLoop) {
  if (!m_pCreature || !m_pCreature->m_pMesh) return;
  const int32_t anim = m_pCreature->GetAnimID(pAnim);
  // An animation the mesh does not have is passed over without a log line, and whatever the golfer
  // is doing goes on.
  if (anim < 0) return;
  m_pCreature->PlayAnim(uint32_t(anim), 1.0f, bLoop, false, 0.0f, false);
}

bool ScorecardScreen::CreatureIdle() const {
  // This is false as well when there is no golfer at all, so false does not prove that an
  // animation is running. A step that waits for true needs some other way to end.
  return m_pCreature && m_pCreature->m_pMesh && m_pCreature->GetCurrentAnim() == BaseMesh::kNoAnim;
}

void ScorecardScreen::ShowCreature(bool bShow) {
  if (m_pCreature && m_pCreature->m_pMesh) m_pCreature->m_pMesh->SetVisibility(bShow);
}

void ScorecardScreen::SetIconFrame(uint32_t i, uint8_t frame) {
  XSpriteSetInstance* pIcons = m_pTallyIcons.Get();
  // The icon number is checked against the sprites really present, because the frame array is
  // written directly. The null test after it covers a set that hands out no array. SetIconColour
  // follows the same rules.
  if (!pIcons || i >= pIcons->GetNumSprites()) return;
  if (uint8_t* pFrames = pIcons->EditSpriteFrames()) pFrames[i] = frame;
}

void ScorecardScreen::SetIconColour(uint32_t i, const XColor4ub& colour) {
  XSpriteSetInstance* pIcons = m_pTallyIcons.Get();
  if (!pIcons || i >= pIcons->GetNumSprites()) return;
  if (XColor4ub* pColours = pIcons->EditSpriteColors()) pColours[i] = colour;
}

void ScorecardScreen::ShowTick(uint32_t i, bool bShow) {
  if (i < kNumObjectives) SetInstanceVisible(m_pTicks[i].Get(), bShow);
}

void ScorecardScreen::ShowStat(const XString& label, const XString& value) {
  if (m_pStatLabel) {
    m_pStatLabel->SetUTF8String(label.c_str());
    m_pStatLabel->SetVisibility(true);
  }
  if (m_pStatValue) {
    m_pStatValue->SetUTF8String(value.c_str());
    m_pStatValue->SetVisibility(true);
  }
}

void ScorecardScreen::HideStat() {
  SetTextVisible(m_pStatLabel.Get(), false);
  SetTextVisible(m_pStatValue.Get(), false);
}

// Turns the whole window into a skip button: the cursor goes to the root window, the grid is
// switched off, and cross, square and the left mouse button all run the given member function.
// LeaveSkipMode must follow, or the buttons of the grid stay dead.
void ScorecardScreen::EnterSkipMode(void (ScorecardScreen::*skip)()) {
  if (m_pRootWindow) SetCursor(m_pRootWindow.Get());
  if (m_pGridList) m_pGridList->EnableGrid(false);
  if (m_pRootWindow) {
    m_pRootWindow->SetCallbackOnCross(FE::Bind(skip, this));
    m_pRootWindow->SetCallbackOnSquare(FE::Bind(skip, this));
    m_pRootWindow->SetCallbackOnLMB(FE::Bind(skip, this));
    m_pRootWindow->SetDefButtonText(XString(""), 2);
    m_pRootWindow->SetDefButtonText(XString("FEText.PostScoreSkip"), 1);
  }
  SetTextVisible(m_pSkipPrompt.Get(), true);
}

// Undoes EnterSkipMode. The three callbacks are emptied so that a later press cannot run the skip
// again, and the grid is enabled before the cursor goes back to it.
void ScorecardScreen::LeaveSkipMode() {
  if (m_pRootWindow) {
    m_pRootWindow->SetCallbackOnCross(ZymPtr<FrontEndCallback>());
    m_pRootWindow->SetCallbackOnSquare(ZymPtr<FrontEndCallback>());
    m_pRootWindow->SetCallbackOnLMB(ZymPtr<FrontEndCallback>());
  }
  if (m_pGridList) {
    if (m_pRootWindow) m_pRootWindow->SetDefButtonText(XString("FEText.Select"), 1);
    m_pGridList->EnableGrid(true);
  }
  SetCursor(m_pGridList);
  SetTextVisible(m_pSkipPrompt.Get(), false);
}

void ScorecardScreen::StopScoreCount() {
  if (m_pScoreCountSound && m_pScoreCountSound->IsPlaying()) m_pScoreCountSound->Stop();
}

void ScorecardScreen::StartScoreCount() {
  // The test for a playing sound lets a tally call this on every step without starting the loop
  // afresh each time.
  if (m_pScoreCountSound && !m_pScoreCountSound->IsPlaying()) m_pScoreCountSound->Play(false);
}

bool ScorecardScreen::CountUp(float& value, float target) {
  // The whole count takes 1.5 s whatever the target.
  const float d = target / 1500.0f * m_fUpdateSeconds * 1000.0f;
  value += d;
  // Multiplying by the step makes one test serve both directions: the product turns non-negative
  // once the value reaches or passes the target, whether it counts up to 3000 or down to -3. A
  // target of 0 is done at once. The value is not clamped: steps of 32 end at 3008 after 94 steps,
  // so the caller has to put the exact target in place.
  return (value - target) * d >= 0.0f;
}

bool ScorecardScreen::ShowNextTrophy(uint32_t time, uint32_t showMs, bool bHideChallengeLines) {
  StatsService& trophies = StatsService::Instance();
  while (m_uTrophyIndex < kNumTrophies && !trophies.IsTrophyRecent(m_uTrophyIndex)) ++m_uTrophyIndex;
  // The index check must come before the picture and title tables are read. False means either
  // that no recent trophy is left or that the display was never made, and the caller can move on
  // in both cases.
  if (m_uTrophyIndex >= kNumTrophies || !m_pTrophyBitmap || !m_pTrophyTitle || !m_pTrophyCaption) return false;
  XString path;
  path.PrintF("common:/RuvaScreens/%s.tga", RuvaTrophyMan::ms_pTrophyImages[m_uTrophyIndex]);
  LoadBitmapImage(m_pTrophyBitmap.Get(), path.c_str());
  m_pTrophyTitle->SetUTF8String(TextMan::GetText(RuvaTrophyMan::ms_pTrophyTitles[m_uTrophyIndex]).c_str());
  m_pTrophyBitmap->SetVisibility(true);
  m_pTrophyTitle->SetVisibility(true);
  m_pTrophyCaption->SetVisibility(true);
  PlayRuvaSound("Tally_Unlock");
  // After a challenge the trophy takes the place of the challenge lines, which are hidden;
  // otherwise the lines stay and the crowd cheers as well.
  if (bHideChallengeLines)
    for (const ZymPtr<LimitedSizeText>& p : m_pChallengeLines) SetTextVisible(p.Get(), false);
  else
    PlayRuvaSound("CrowdCheerHi_2");
  m_pTrophyBitmap->SetPosition(XVector3{30.0f, 10.0f, 0.0f}, false);
  m_pTrophyCaption->SetPosition(XVector3{355.0f, 200.0f, 0.0f});
  m_pTrophyCaption->SetMaxWidth(150.0f);
  m_pTrophyTitle->SetPosition(XVector3{355.0f, 120.0f, 0.0f});
  m_pTrophyTitle->SetMaxWidth(150.0f);
  // Only the end time is set here: shown at 10000 for 3000 ms, the trophy is due to go at 13000.
  // m_uTrophyIndex still names the trophy on show, so it has to be advanced before the next call
  // or the same one comes up again.
  m_uNextStepTime = time + showMs;
  return true;
}

void ScorecardScreen::HideTrophy() {
  SetInstanceVisible(m_pTrophyBitmap.Get(), false);
  SetTextVisible(m_pTrophyTitle.Get(), false);
  SetTextVisible(m_pTrophyCaption.Get(), false);
}

// Null is accepted here and in SetInstanceVisible, which lets Populate_Challenge hide every tally
// piece without knowing which of them this game type made.
void ScorecardScreen::SetTextVisible(LimitedSizeText* pText, bool bVisible) {
  if (pText) pText->SetVisibility(bVisible);
}

void ScorecardScreen::SetInstanceVisible(IXResourceInstance* pInstance, bool bVisible) {
  if (pInstance) pInstance->SetVisibility(bVisible);
}
