/*
 * Offers the in-game pause menu as a grid of text buttons and carries out the entry the player
 * picks. ScreenStackPush records on a descriptor what it switched off in the game, and the
 * descriptor's destructor gives it back, so that state does not depend on the screen object.
 * Populate picks the entries from the game's state and binds each to a member function. Restart
 * and quit pass through a prompt first. A quit that has to save sets g_exit_after_save, and
 * LogicUpdate finishes it once the save is no longer busy.
 */
#include "screens/profile/UserProfileHomeScreen.h"

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XRender/IXRenderManager.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XTextDescriptor.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "battle/PracticeRangeService.h"
#include "data/CommonGameData.h"
#include "flow/GameFlowService.h"
#include "flow/PauseUtil.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "online/api/INetwork.h"
#include "profile/UserProfileWiz.h"
#include "screens/PromptScreen.h"
#include "screens/intro/IntroWizard.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "screens/settings/Options_ZUB2Screen.h"
#include "shell/api/IApplication.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "widgets/FrontEndLayout.h"
#include "widgets/GridList.h"

ZYM_DEFINE_CLASS_FULL(UserProfileHomeScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xDC209DD2, 0xB2FA, 0x435B, 0x8F08, 0x0EB09EFC4226);
ZYM_INTERFACE_MAP(UserProfileHomeScreen, ZYM_INTERFACE(IXSerializable));

bool UserProfileHomeScreen::g_lock = false;
// Static because DoQuit1 sets it from the prompt's answer and the LogicUpdate of a menu object
// reads it later. It belongs to no single menu.
bool UserProfileHomeScreen::g_exit_after_save = false;

namespace {
constexpr uint32_t kHomeInGameState = 5;
constexpr uint32_t kHomeFrontendRequest = 1;
constexpr uint32_t kHomeNetResetQuit = 5;
constexpr uint32_t kHomeTurnPreTurn = 2;

// A failed GetState counts as not in game, so the local state value is used only after a
// successful read.
bool HomeInGame() {
  uint32_t state = 0;
  return GameFlowService::Instance().GetState(state) && state == kHomeInGameState;
}

// Without common game data the mode reads as 0, which matches neither kPracticeRangeMode (7) nor
// kTutorialMode (6).
uint32_t HomeSinglePlayerMode() {
  return CommonGameData::c_pTheInstance ? CommonGameData::c_pTheInstance->GetSinglePlayerMode() : 0;
}

// The pause the descriptor holds, undone exactly as it was taken.
class HomeDescriptor final : public ScreenStack {
 public:
  HomeDescriptor() : ScreenStack("Home Profile") {}
  // Each step is undone only if its flag was set. A menu pushed during a network match, for
  // example, never entered the pause and so must not leave it. The lock is dropped in every case,
  // since the push raises it in every case.
  ~HomeDescriptor() override {
    if (m_bPaused) PauseUtil::Leave();
    if (m_bHudOff) HudService::Instance().EnableHud(true);
    if (m_bBlurred) BackdropService::Instance().DestroyBlurEffect(UserProfileHomeScreen::kBlurSlot);
    if (m_bOverlay) GameFlowService::Instance().RemoveModalScreen();
    UserProfileHomeScreen::g_lock = false;
  }
  // Touches none of the flags, so building the screen again neither takes the pause a second time
  // nor gives it back early.
  void Create() override { BaseScreen::CreateScreen(CLSID_UserProfileHomeScreen); }

  // Each flag stays false until ScreenStackPush has done the matching step. A new step in the push
  // needs its own flag here and its own undo in the destructor.
  bool m_bPaused = false;
  bool m_bHudOff = false;
  bool m_bBlurred = false;
  bool m_bOverlay = false;
};
}  // namespace

// Takes hold of the game first and pushes the descriptor last. The flags are therefore complete
// before the stack receives the descriptor, which is not touched here afterwards.
void UserProfileHomeScreen::ScreenStackPush() {
  HomeDescriptor* pDescriptor = new HomeDescriptor();
  g_lock = true;
  if (HomeInGame()) {
    // A match in play is not paused, but the HUD, blur and overlay steps below still apply to it.
    if (!g_Network->IsMatchInPlay()) {
      PauseUtil::Enter();
      pDescriptor->m_bPaused = true;
    }
    if (HudService::Instance().HasHudMan()) {
      HudService::Instance().EnableHud(false);
      pDescriptor->m_bHudOff = true;
    }
    if (BackdropService* pBlur = BackdropService::Blur()) {
      pBlur->CreateBlurEffect(kBlurSlot, kBlurScene);
      pDescriptor->m_bBlurred = true;
    }
    if (GameFlowService* pFlow = GameFlowService::Running()) {
      pFlow->AddModalScreen();
      pDescriptor->m_bOverlay = true;
    }
  }
  // With a landscape wrapper present, the hint text is hidden and two frames are rendered before
  // the push, while the menu is not yet on the stack.
  if (LandscapeScreenWrapper::c_pTheInstance != nullptr) {
    if (FrontEndService* pMan = FrontEndService::Running()) pMan->ForceHideHintText();
    if (IXRenderManager* pRender = ZymGetRenderManager()) {
      pRender->RenderFrame(0);
      pRender->RenderFrame(0);
    }
  }
  BaseScreen::PushDescriptor(pDescriptor);
}

void UserProfileHomeScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  // Back from Options the pause menu stands on Options again.
  m_bKeepsCursor = true;
  // Only a box that is both active and visible is hidden. CleanUp does the reverse and shows an
  // active box that is not visible.
  if (TurnsService* pTurn = TurnsService::Running())
    if (pTurn->IsBriefingBoxActive() && pTurn->IsBriefingBoxVisible()) pTurn->HideBriefingBox();
  SetTitleString("Text.Pause");
  // Circle on the root window runs the same OnCancel as the Resume entry.
  if (BaseWindow* pRoot = GetRootWindow()) pRoot->SetCallbackOnCircle(FE::Bind(&UserProfileHomeScreen::OnCancel, this));
  Populate();
  g_App->HideHudCam(true);
}

// The factor 18 is the text size Populate gives its buttons, so the two must change together. If
// the widest text measures 6.0, the result is 6.0 * 18 + 25 = 133. With no usable font or no keys
// it is 25.
float UserProfileHomeScreen::MeasureColumn(const char* const* pKeys, uint32_t count) {
  float widest = 0.0f;
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  // The type is checked before the static cast. A descriptor of another type is treated like a
  // missing font.
  XTextDescriptor* pFont = pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Text
                               ? static_cast<XTextDescriptor*>(pDescriptor)
                               : nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    const XString text = TextMan::GetText(pKeys[i]);
    const float width = pFont ? pFont->GetUTF8Width(text.c_str()) * 18.0f : 0.0f;
    if (width > widest) widest = width;
  }
  return widest + 25.0f;
}

// Gathers the entries in a local array, measures their texts and then fills the grid. At most
// there are Resume, four range tools, Restart, Options and Quit. That makes 8 and fills
// kMaxEntries exactly, so a further entry needs a larger limit.
void UserProfileHomeScreen::Populate() {
  struct Entry {
    const char* m_pKey;
    void (UserProfileHomeScreen::*m_pCallback)();
  };
  Entry entries[kMaxEntries];
  uint32_t n = 0;
  const bool bInGame = HomeInGame();
  if (bInGame) entries[n++] = {"Text.Resume", &UserProfileHomeScreen::OnCancel};
  PracticeRangeService& range = PracticeRangeService::Instance();
  if (HomeSinglePlayerMode() == kPracticeRangeMode && range.HasPracticeRange()) {
    entries[n++] = {"Text.AddTargets", &UserProfileHomeScreen::AddTargets};
    entries[n++] = {"Text.AddDummies", &UserProfileHomeScreen::AddDummies};
    entries[n++] = {"Text.AdjustWind", &UserProfileHomeScreen::AdjustWind};
    entries[n++] = {"Text.AdjustWater", &UserProfileHomeScreen::AdjustWater};
    range.HidePracticeRangeTip();
  }
  // HasTurnLogic is tested before the turn state is read. The state must be above 2, so Restart
  // first appears at 3, and an active network match rules it out.
  if (TurnsService::Instance().HasTurnLogic() && TurnsService::Instance().GetTurnState() > kHomeTurnPreTurn &&
      !g_Network->IsMatchActive())
    entries[n++] = {"Text.Restart", &UserProfileHomeScreen::OnRestart};
  if (bInGame) {
    entries[n++] = {"FEText.Options", &UserProfileHomeScreen::OnOptions};
    entries[n++] = {"Text.Quit", &UserProfileHomeScreen::OnQuit};
  }
  const char* keys[kMaxEntries];
  for (uint32_t i = 0; i < n; ++i) keys[i] = entries[i].m_pKey;
  const float width = n ? MeasureColumn(keys, n) : 25.0f;

  GridList* pGrid = GetGridList();
  // The grid is created once, with the width of the entries at that moment. A later call reuses it
  // and replaces only its items.
  if (!pGrid) {
    // The left edge moves by half of the difference from 280. A width of 280 puts it at 170, and a
    // width of 100 puts it at 170 - 90 = 80.
    pGrid = CreateGridListBox("RuvaFoyerSelect", XVector3{170.0f - (280.0f - width) / 2.0f, 143.0f, 0.0f},
                              XVector2f{width, 204.0f}, 5.0f, 1.0f, nullptr);
    if (pGrid) {
      pGrid->ShowBackground(false);
      pGrid->SetSliderPosition(FE::kvScrollBarOffset, -1.0f);
    }
  }
  if (!pGrid) return;
  // Old items go first, otherwise a second call would list the entries twice.
  pGrid->ClearItems();
  for (uint32_t i = 0; i < n; ++i)
    pGrid->AddTranslatedTextButtonGridItem("MenuItem", XString(entries[i].m_pKey), 18.0f,
                                           FE::Bind(entries[i].m_pCallback, this), GridList::kNextIdentifier);
  SetCursor(pGrid);
}

int32_t UserProfileHomeScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (g_exit_after_save && !UserProfileWiz::IsBusy()) {
    // Cleared before DoQuit2, so a later update does not run the quit a second time.
    g_exit_after_save = false;
    DoQuit2();
  }
  return 16;
}

void UserProfileHomeScreen::CleanUp() {
  RuvaBaseScreen::CleanUp();
  if (TurnsService* pTurn = TurnsService::Running())
    if (pTurn->IsBriefingBoxActive() && !pTurn->IsBriefingBoxVisible()) pTurn->ShowBriefingBox();
  // The landscape preview narrows what is drawn; leaving the menu always
  // gives back the whole range, the clear colour and the layer count.
  m_nFirstLayer = 23;
  if (XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance) pGrm->SetSceneRenderRange(0, 40);
  g_App->ResetClearColour();
}

// ---- Entries --------------------------------------------------------------------

void UserProfileHomeScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }

namespace {
// Runs the tool, then pops the menu, then closes the weapons panel. Being a free function, it uses
// no menu member after the pop.
void HomeRangeStep(IPracticeRange::ePracticeRangeStep step) {
  PracticeRangeService::Instance().RunPracticeRangeStep(step);
  FrontEndService::Instance().ScreenStackPop(1);
  if (TurnsService* pTurn = TurnsService::Running()) pTurn->CloseWeaponsPanel();
}
}  // namespace

void UserProfileHomeScreen::AddTargets() { HomeRangeStep(IPracticeRange::kRangeStep_AddTargets); }
void UserProfileHomeScreen::AddDummies() { HomeRangeStep(IPracticeRange::kRangeStep_AddDummies); }
void UserProfileHomeScreen::AdjustWind() { HomeRangeStep(IPracticeRange::kRangeStep_AdjustWind); }
void UserProfileHomeScreen::AdjustWater() { HomeRangeStep(IPracticeRange::kRangeStep_AdjustWater); }

namespace {
// The prompts' callbacks: bound to this object, which lives as long as the
// program, not to the menu the prompt replaces.
struct HomePromptAnswers {
  void Restart() { UserProfileHomeScreen::DoRestart(); }
  void Quit() { UserProfileHomeScreen::DoQuit1(); }
};
HomePromptAnswers g_HomePromptAnswers;
}  // namespace

// Nothing restarts here. The prompt's answer reaches DoRestart through g_HomePromptAnswers.
void UserProfileHomeScreen::OnRestart() {
  PromptScreen::ScreenStackPush("Restart", "Prompt.Restart", "Prompt.Yes", "Prompt.No",
                                FE::Bind(&HomePromptAnswers::Restart, &g_HomePromptAnswers), nullptr);
}

void UserProfileHomeScreen::DoRestart() { GameFlowService::Instance().RestartGame(); }

void UserProfileHomeScreen::OnOptions() { Options_ZUB2Screen::ScreenStackPush(); }

void UserProfileHomeScreen::OnQuit() {
  PromptScreen::ScreenStackPush("Quit", "Prompt.Quit", "Prompt.Yes", "Prompt.No",
                                FE::Bind(&HomePromptAnswers::Quit, &g_HomePromptAnswers), nullptr);
}

// Leaving the intro wizard or the practice range starts a profile save and returns at once, with
// LogicUpdate left to call DoQuit2. Any other mode quits directly. The wizard is tested first, so
// it is left properly even when the mode is the practice range.
void UserProfileHomeScreen::DoQuit1() {
  if (IntroWizard::IsInProgress()) {
    IntroWizard::Leave();
    UserProfileWiz::Save(0, 0);
    g_exit_after_save = true;
    return;
  }
  if (HomeSinglePlayerMode() == kPracticeRangeMode) {
    UserProfileWiz::Save(0, 0);
    g_exit_after_save = true;
    return;
  }
  DoQuit2();
}

// The match is reset before the front-end state is requested, and the pop comes last. As a static
// function it needs no menu object to survive that pop.
void UserProfileHomeScreen::DoQuit2() {
  g_Network->ResetMatch(kHomeNetResetQuit);
  if (HomeSinglePlayerMode() == kTutorialMode && CommonGameData::c_pTheInstance)
    CommonGameData::c_pTheInstance->SetReturnScreen(0);
  GameFlowService::Instance().ChangeStateRequest(kHomeFrontendRequest);
  XApp::SetLogicalRandLog(nullptr);
  FrontEndService::Instance().ScreenStackPop(1);
}
