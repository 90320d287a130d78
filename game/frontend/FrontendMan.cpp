/*
 * Runs the front end: it owns the stack of screen descriptors, builds and kills the screens they
 * describe, and drives the camera, input, pointer and overlay texts. A push or pop requests a
 * transition, which ScreenStackForceTransition carries out at once or LogicUpdate turns into a
 * camera pan. During a pan the old screen lives on as the previous screen while the new one is
 * already built. Queued callbacks wait until the transition has settled, and input is refused
 * while a pan runs. Popped descriptors wait in a deletion list until a transition ends.
 */
#include "frontend/FrontendMan.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "XMath/XMatrix43.h"
#include "XS/IXCamera.h"
#include "XSOGLES/DisplaySettings.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "backdrop/BackdropService.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "data/CommonGameData.h"
#include "flow/FlowEngine.h"
#include "flow/GameFlowService.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/CallbackQueue.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "input/KeyboardUtil.h"
#include "input/RawInputTranslator.h"
#include "online/api/INetwork.h"
#include "profile/Medals.h"
#include "profile/MemStickUtil.h"
#include "profile/UserProfileWiz.h"
#include "screens/api/IScreens.h"
#include "shell/api/IApplication.h"
#include "sound/SoundMan.h"
#include "tasks/SafeArea.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "tutorials/api/ITutorials.h"
#include "visuals/BaseMesh.h"
#include "widgets/api/IAlerts.h"
#include "widgets/api/IMenus.h"

ZYM_DEFINE_CLASS_FULL(FrontendMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xBBE94E96,
                      0x4102, 0x4174, 0xB541, 0x08306907A752);
ZYM_INTERFACE_MAP(FrontendMan, ZYM_INTERFACE(IXSerializable));

// Set by the constructor; the destructor clears it only if it still names the object being
// destroyed, so a newer instance is not lost.
FrontendMan* FrontendMan::c_pTheInstance = nullptr;
const XVector3 FrontendMan::c_vStageCentre = {0.0f, 0.0f, 214.0f};
// The three stage points are equal and have x at 0, which makes CameraPanStarted place the camera
// on its target instead of playing a clip.
const XVector3 FrontendMan::c_vStageLeft = {0.0f, 0.0f, 214.0f};
const XVector3 FrontendMan::c_vStageRight = {0.0f, 0.0f, 214.0f};
XVector3 FrontendMan::c_vOldMousePosition = {0.0f, 0.0f, 0.0f};
uint32_t FrontendMan::c_uMouseStationaryCount = 0;
// Nesting counts, not flags: BlockInput changes entry 0 for mask bit 1 and entry 1 for mask bit 2.
// ProcessInput stops while entry 0 is not zero.
int32_t FrontendMan::g_iBlock[2] = {0, 0};
uint32_t FrontendMan::m_eSkin = 0;
XString FrontendMan::m_sSkin("FEgfx");
// Set when a manager is destroyed and read by the next constructor, so that LeaveMatchLock is
// called only after a destructor has called EnterMatchLock.
uint8_t FrontendMan::g_bBecauseItsNotThere = 0;
uint8_t FrontendMan::g_bShowMenuStack = 0;

namespace {

// The position is the skin number. The count below follows the table, so an added name widens the
// range SetSkin accepts.
constexpr const char* kSkinNames[] = {"FEgfx", "FEgfx_dark", "FEgfx_light"};
constexpr uint32_t kNumSkins = sizeof(kSkinNames) / sizeof(kSkinNames[0]);

// The front-end sounds by index: bank and sound number.
struct SoundEntry {
  uint32_t m_uBank;
  uint32_t m_uSound;
};
// Marks an entry that PlaySound skips silently, such as index 4 below.
constexpr uint32_t kNoBank = 255;
// Callers pass the position in this table, so entries must not be reordered. If kNumSounds grew
// without a new entry, the extra one would be filled with zeros and name bank 0, sound 0.
constexpr SoundEntry kSounds[FrontendMan::kNumSounds] = {{SoundMan::kBank_FrontEnd, 2},
                                                         {SoundMan::kBank_FrontEnd, 0},
                                                         {SoundMan::kBank_FrontEnd, 6},
                                                         {SoundMan::kBank_FrontEnd, 5},
                                                         {kNoBank, 4},
                                                         {SoundMan::kBank_FrontEnd, 255},
                                                         {SoundMan::kBank_FrontEnd, 3},
                                                         {SoundMan::kBank_Misc, 41},
                                                         {SoundMan::kBank_FrontEnd, 1},
                                                         {SoundMan::kBank_Shop, 0},
                                                         {SoundMan::kBank_Shop, 1}};

// The pan sound.
constexpr uint32_t kPanSound = 255;
// The alert the manager dismisses when it reports option 1.
constexpr const char* kMessageAlert = "mwn";
constexpr const char* kCameraLocator = "CameraLocator";
constexpr const char* kLocatorNode = "locator1";
constexpr const char* kClipLeftToRight = "LeftToRight";
constexpr const char* kClipRightToLeft = "RightToLeft";
constexpr const char* kPointerSprite = "pointerHand";

// Where a button-hint text stands and how it is anchored there.
struct HintPlace {
  XVector3 m_vPosition;
  TextJustificationEnum m_eJustification;
};
constexpr const char* kNoticeKey = "Text.NIMessage";
constexpr float kStageDepth = 214.0f;
// Below this the shake is the decay's rounding residue, not a shake.
constexpr float kShakeResidue = 0.001f;
constexpr float kPointerAlphaFull = 255.0f;
constexpr float kPointerAlphaDim = 112.0f;
constexpr uint32_t kNoticePeriod = 1000;
constexpr uint32_t kNoticeOnTime = 750;
// Turn-logic states in which the pointer is in full use without a screen.
constexpr uint32_t kPointerTurnStates[] = {5, 7, 8, 10, 11};

bool IsLoadingBusy() { return GameFlowService::Instance().IsLoadingScreenUp(); }

XVector3 Sub(const XVector3& a, const XVector3& b) { return XVector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
XVector3 Add(const XVector3& a, const XVector3& b) { return XVector3{a.x + b.x, a.y + b.y, a.z + b.z}; }

}  // namespace

FrontendMan::FrontendMan() {
  // The rest position is where UpdateCameraShake brings the camera back to; the camera position is
  // where a pan starts.
  m_vCameraRestPosition = c_vStageLeft;
  m_vCameraPosition = c_vStageRight;
  m_vPanDelta = XVector3{0.0f, 0.0f, 0.0f};
  m_vPanTarget = c_vStageCentre;
  m_vPanStart = XVector3{0.0f, 0.0f, 0.0f};
  m_vStageOffset = XVector3{0.0f, 0.0f, 0.0f};
  m_Pad.Clear();
  for (GamePad& pad : m_PlayerPads) pad.Clear();
  if (g_bBecauseItsNotThere) g_Network->LeaveMatchLock();
  m_pCallbackQueue = new CallbackQueue(kCallbackQueueSize);
  // Published last, after the callback queue exists, so code that finds the instance can already
  // add callbacks.
  c_pTheInstance = this;
}

FrontendMan::~FrontendMan() {
  // Callbacks still waiting die with the queue, unrun.
  delete m_pCallbackQueue;
  m_pCallbackQueue = nullptr;
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  g_Network->EnterMatchLock();
  g_bBecauseItsNotThere = 1;
  // The top fields hold the index of the last used slot and -1 when empty, so both loops do
  // nothing after CleanUp.
  for (int32_t i = m_nStackTop; i >= 0; --i) delete m_Stack[i];
  for (int32_t i = m_nDeletionTop; i >= 0; --i) delete m_DeletionList[i];
}

// ---- Screen stack ----------------------------------------------------------

ScreenStack* FrontendMan::GetStackEntry(int32_t index) const {
  return index >= 0 && index <= m_nStackTop ? m_Stack[index] : nullptr;
}

// Takes ownership of the descriptor. On a full stack it is deleted here, so the caller must not
// touch it after the call.
void FrontendMan::ScreenStackPush(ScreenStack* pDescriptor) {
  if (!pDescriptor) return;
  if (m_nStackTop + 1 >= kMaxScreens) {
    g_Global_LogContext.Error().PrintF("Screen stack full (%d screens): %s is not pushed\n", kMaxScreens,
                                       pDescriptor->GetName());
    delete pDescriptor;
    return;
  }
  // Must come before the forced transition, which returns at once when the state is settled.
  m_nTransitionState = kTransition_Requested;
  // The screen going under keeps its cursor in its descriptor for when it
  // comes back.
  if (m_nStackTop >= 0 && m_pCurrentScreen) m_Stack[m_nStackTop]->SetKeptCursor(m_pCurrentScreen->GetCursorToKeep());
  m_Stack[++m_nStackTop] = pDescriptor;
  // Outside a game the first screen, at index 0, waits for LogicUpdate and its pan. A second push
  // makes the top 1 and is built inside this call, as is any push during a game.
  if (m_nStackTop > 0 || m_bInGame) ScreenStackForceTransition(false);
}

void FrontendMan::ScreenStackPop() {
  if (m_nStackTop < 0) return;
  m_nTransitionState = kTransition_Requested;
  ScreenStack* pTop = m_Stack[m_nStackTop];
  m_Stack[m_nStackTop--] = nullptr;
  if (m_nDeletionTop + 1 >= kMaxScreens) {
    // No screen refers to a popped descriptor: with the list full it goes
    // at once.
    g_Global_LogContext.Error().PrintF("Screen deletion list full: %s is freed at once\n", pTop->GetName());
    delete pTop;
  } else {
    // Freed later by FlushDeletionList, when a transition is forced or a pan ends.
    m_DeletionList[++m_nDeletionTop] = pTop;
  }
  // Going from three screens to two leaves the top at 1 and builds it now. Going from two to one
  // leaves it at 0, so outside a game LogicUpdate builds it. An emptied stack outside a game keeps
  // its request pending until something is pushed.
  if (m_nStackTop > 0 || m_bInGame) ScreenStackForceTransition(false);
}

void FrontendMan::ScreenStackClear() {
  while (m_nStackTop >= 0) ScreenStackPop();
}

// Lowers the top as it frees, so calling it on an empty list is harmless.
void FrontendMan::FlushDeletionList() {
  while (m_nDeletionTop >= 0) {
    delete m_DeletionList[m_nDeletionTop];
    m_DeletionList[m_nDeletionTop--] = nullptr;
  }
}

void FrontendMan::KillScreen(BaseScreen* pScreen) {
  // Screens are child tasks of this manager. Callers clear their own pointer before the call, so
  // no member still names a screen that is being killed.
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillChild(this, pScreen);
}

void FrontendMan::CreateTopScreen() {
  if (m_nStackTop < 0) return;
  ScreenStack* pTop = m_Stack[m_nStackTop];
  g_Global_LogContext.Message().PrintF("Front end builds screen %s\n", pTop->GetName());
  SafeAreaStart();
  pTop->Create();
  SafeAreaEnd();
  // A screen come back to from one pushed over it gets its cursor back;
  // the pointer, which has not moved meanwhile, does not take it.
  const uint32_t kept = pTop->GetKeptCursor();
  if (kept != ScreenStack::kNoCursor) {
    // Cleared before it is used, so the kept cursor is restored once and not again on a later
    // build.
    pTop->SetKeptCursor(ScreenStack::kNoCursor);
    // Both callers reset m_pCurrentScreen before coming here, so a screen found now was set while
    // the descriptor built it.
    if (m_pCurrentScreen) {
      m_pCurrentScreen->RestoreKeptCursor(kept);
      m_bMouseDirty = 0;
    }
  }
}

// Replaces the screen at once, without a pan. The argument is ignored. It acts only on a pending
// request, so a second call in a row does nothing.
void FrontendMan::ScreenStackForceTransition(bool) {
  if (m_nTransitionState == kTransition_Settled) return;
  // Settled before anything is built: a push made while the new screen is created then raises a
  // fresh request and is handled by its own call.
  m_nTransitionState = kTransition_Settled;
  FlushDeletionList();
  m_vPanTarget = c_vStageCentre;
  m_vStageOffset = XVector3{0.0f, 0.0f, 0.0f};
  m_vCameraPosition = Add(m_vStageOffset, c_vStageCentre);
  // A pan still running would never be stepped again (the logic update
  // steps it only while a transition is pending) and would hold input and
  // callbacks for good: it ends here.
  if (m_bPanActive) {
    m_bPanActive = 0;
    // The same flip UpdateCamera makes when a pan ends, so the next pan still uses the other clip.
    m_nPanParity = (m_nPanParity + 1) % 2;
    if (m_pCameraLocator) m_pCameraLocator->StopAnim(false);
  }
  // Callbacks queued before the change are dropped unrun, so none acts on a screen about to be
  // killed.
  m_pCallbackQueue->Clear();
  m_FocusHelper.IgnoreChildrenOf(nullptr);
  if (m_pCurrentScreen) {
    BaseScreen* pScreen = m_pCurrentScreen;
    // The pointer is cleared and the change counted before the kill, so code run by the kill no
    // longer finds this screen as current.
    m_pCurrentScreen = nullptr;
    ++m_uScreenChanges;
    KillScreen(pScreen);
    m_FocusHelper.FocusOn(nullptr, false);
  }
  if (m_pPreviousScreen) {
    BaseScreen* pScreen = m_pPreviousScreen;
    m_pPreviousScreen = nullptr;
    KillScreen(pScreen);
  }
  CreateTopScreen();
}

void FrontendMan::SetActiveScreen(BaseScreen* pScreen) {
  // While the alert screen is being constructed the call is ignored, so the screen beneath stays
  // current.
  if (g_Alerts->IsAlertScreenBeingConstructed()) return;
  if (pScreen != m_pCurrentScreen) ++m_uScreenChanges;
  m_pCurrentScreen = pScreen;
}

void FrontendMan::InGame() {
  m_FocusHelper.FocusOn(nullptr, false);
  // From here on a push or pop is carried out at once, even for the bottom screen.
  m_bInGame = 1;
}

void FrontendMan::ReturnFromGame() {
  uint32_t value = 0;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (pData) {
    value = pData->GetReturnScreen();
    // Read once and reset, so the next return does not repeat this one. Without game data the
    // value stays 0 and just the foyer is pushed.
    pData->SetReturnScreen(0);
  }
  g_Global_LogContext.Message().PrintF("Front end returns from the game to return screen %u\n", value);
  // These values lead back to screens that go on with the same teams; for the others the teams are
  // cleared before a screen is pushed.
  const bool bKeepTeams = value == 1 || value == 15 || value == 18 || value == 22 || value == 23 || value == 24;
  if (pData && !bKeepTeams) pData->ClearGameTeams();
  BackdropService::Instance().ShowFrontendBackground();

  IScreens& screens = g_Screens.Get();
  // The foyer goes in first, as the bottom of the stack. Value 16, for example, then adds the
  // single-player and campaign screens in that order.
  screens.PushRuvaFoyerScreen();
  switch (value) {
    case 1:
      screens.PushRuvaMultiplayerScreen();
      screens.PushGameSetUp();
      break;
    case 15:
      screens.PushNextHoleScreen(-1, false);
      break;
    case 16:
      screens.PushRuvaSinglePlayerScreen();
      screens.PushCampaignScreen();
      break;
    case 17:
      screens.PushRuvaSinglePlayerScreen();
      screens.PushTournamentScreen();
      break;
    case 18:
      screens.PushNextHoleScreen(pData ? pData->GetNextChallenge() : -1, false);
      // Cleared after the push has received the number; the other order would lose it.
      if (pData) pData->ClearNextChallenge();
      break;
    case 19:
      screens.PushNextHoleScreen(-1, true);
      break;
    case 20:
      screens.PushRuvaSinglePlayerScreen();
      screens.PushCareerScreen();
      screens.PushSelectHoleScreen();
      break;
    case 21:
      screens.PushRuvaSinglePlayerScreen();
      screens.PushRuvaChallengeTypeScreen();
      screens.PushRuvaChallengeHoleScreen();
      break;
    case 22:
      screens.PushMultiHotSeatScreen();
      screens.PushMultiGameTypeScreen();
      break;
    case 23:
      // Set before the push, so the state is in place by the time the screen is created.
      screens.SetRestartStandardMatch();
      screens.PushNextHoleScreen(-1, false);
      break;
    case 24:
      screens.SetReplayCareerHole();
      screens.PushNextHoleScreen(-1, false);
      break;
    default:
      break;
  }
  // Skipped for value 0, which is also what a return without game data gives.
  if (value != 0) Medals::Update();
}

// ---- Callbacks and input ---------------------------------------------------

void FrontendMan::AddCallback(const ZymPtr<FrontEndCallback>& pCallback) {
  // The callback runs from LogicUpdate once the transition has settled; a transition that starts
  // first discards it. A null one is ignored.
  if (pCallback) m_pCallbackQueue->PushBack(pCallback);
}

// Blocks nest, so calls must balance: two blocks and one release leave the count at 1 and input
// closed. Mask 3 changes both counts. The result is the step, +1 or -1.
int32_t FrontendMan::BlockInput(bool bOn, uint32_t mask) {
  const int32_t step = bOn ? 1 : -1;
  if (mask & 2) g_iBlock[1] += step;
  if (mask & 1) g_iBlock[0] += step;
  return step;
}

bool FrontendMan::CanAcceptInput(BaseWindow* pWindow) const {
  // An on-screen keyboard takes the input alone, and it does so before the pan and alert tests, so
  // it works during both.
  if (BaseWindow* pKeyboard = g_Menus->GetOnScreenKeyboard()) return pWindow == pKeyboard;
  if (m_bPanActive || g_Alerts->IsAlertOnScreen()) return false;
  // Climbs to the nearest ancestor that has a screen, and that screen must be the current one. A
  // window without such an ancestor, or a null one, is accepted only while there is no current
  // screen.
  for (BaseWindow* w = pWindow; w; w = w->GetParent())
    if (BaseScreen* pScreen = w->GetScreen()) return pScreen == m_pCurrentScreen;
  return m_pCurrentScreen == nullptr;
}

bool FrontendMan::IsMouseVisible() const { return m_pPointerSprite && m_pPointerSprite->GetVisibility(); }

// Reading clears the flag, so of two callers in a row just the first learns of the change.
bool FrontendMan::IsMouseDirty() {
  const bool bDirty = m_bMouseDirty != 0;
  m_bMouseDirty = 0;
  return bDirty;
}

void FrontendMan::ProcessInput(uint32_t time, uint32_t mask, uint32_t flags) {
  if (m_bPanActive) return;
  // Read before the blocking tests below, so the pointer flags stay current while input is
  // blocked.
  m_Pad.GetPhysicalInput(mask, kPhysicalPlayerID, this);
  // The mouse buttons and the wheel (L and R) are the pointer's; any other
  // press is the keys' or the pad's.
  constexpr uint32_t kPointerButtons = (1u << 16) | (1u << 17) | (1u << 18) | (1u << 7) | (1u << 8);
  if (m_Pad.m_uPressed & ~kPointerButtons) m_bPointerInUse = 0;
  // Tested after the other buttons, so when both kinds are pressed in one update the pointer wins.
  if (m_Pad.m_uPressed & kPointerButtons) m_bPointerInUse = 1;
  // A click takes the cursor to the window under the pointer even when the
  // pointer has not moved since the screen came.
  constexpr uint32_t kClickButtons = (1u << 16) | (1u << 17);
  if (m_Pad.m_uPressed & kClickButtons) m_bMouseDirty = 1;
  g_Alerts->EnsureAlertScreen();
  if (g_iBlock[0] != 0 || MemStickUtil::IsBusy() || KeyboardUtil::IsBusy() || g_Network->IsOnlineUtilsBusy()) return;
  // A modal box that takes the input ends the update here: neither the focused window nor the
  // players' own pads get it.
  if (g_Menus->GiveInputToModalLocationBox(time, mask, flags)) return;
  m_FocusHelper.ProcessInput(time, mask, flags);
  for (uint32_t i = 0; i < 4; ++i) m_PlayerPads[i].GetPhysicalInput(mask, i, this);
}

// ---- Presentation ----------------------------------------------------------

void FrontendMan::PlaySound(uint32_t index) {
  // The range test must come before the table access. While the loading screen is up, sounds are
  // dropped, not delayed.
  if (index >= kNumSounds || IsLoadingBusy()) return;
  const SoundEntry& entry = kSounds[index];
  if (entry.m_uBank == kNoBank) return;
  SoundMan::PlaySound((SoundMan::BankID)entry.m_uBank, entry.m_uSound);
}

void FrontendMan::ApplyCameraShake(float amount) {
  // Shakes add up to a ceiling; UpdateCameraShake takes the amount down again step by step.
  m_fShakeAmount += amount;
  if (m_fShakeAmount > kMaxShake) m_fShakeAmount = kMaxShake;
}

void FrontendMan::InitCamera(IXCamera* pCamera) {
  if (!pCamera) return;
  m_pBackgroundCamera = pCamera;
  pCamera->SetPosition(XVector3{0.0f, 0.0f, 59.0f});
  // One unit in front of the position, so the camera looks straight along negative z.
  pCamera->SetLookAt(XVector3{0.0f, 0.0f, 58.0f});
  pCamera->SetViewUp(XVector3{0.0f, 1.0f, 0.0f});
  // With x at 0 the next CameraPanStarted places the camera on its target instead of playing a
  // clip.
  m_vCameraPosition.x = 0.0f;
}

void FrontendMan::SetSkin(uint32_t skin) {
  if (skin >= kNumSkins) {
    // An unknown number leaves the present skin and its name in place.
    g_Global_LogContext.Error().PrintF("Front-end skin %u does not exist\n", skin);
    return;
  }
  m_eSkin = skin;
  m_sSkin = XString(kSkinNames[skin]);
}

void FrontendMan::ForceHideHintText() {
  for (ZymPtr<LimitedSizeText>& pText : m_pHintTexts)
    if (pText) pText->SetVisibility(false);
}

LimitedSizeText* FrontendMan::GetHintText(uint32_t index) const {
  return index < kNumHintTexts ? m_pHintTexts[index].Get() : nullptr;
}

void FrontendMan::ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1,
                             const XString& positive2, const XString& negative,
                             const ZymPtr<FrontEndCallback>& pPositive1, const ZymPtr<FrontEndCallback>& pPositive2,
                             const ZymPtr<FrontEndCallback>& pNegative) {
  g_Menus->ShowPrompt(pIdentifier, text, positive1, positive2, negative, pPositive1, pPositive2, pNegative);
}

void FrontendMan::SetPromptData(const char* pName, const char* pTextKey, const char* pOption1, const char* pOption2,
                                const ZymPtr<FrontEndCallback>& pPositive, const ZymPtr<FrontEndCallback>& pNegative) {
  // Only stores the prompt; nothing is shown here. Null strings are kept as empty ones.
  m_strPromptName = pName ? pName : "";
  m_strPromptText = pTextKey ? pTextKey : "";
  m_strPromptOption1 = pOption1 ? pOption1 : "";
  m_strPromptOption2 = pOption2 ? pOption2 : "";
  m_pPromptPositive = pPositive;
  m_pPromptNegative = pNegative;
}

void FrontendMan::OnClosePrompt() { g_Menus->OnClosePrompt(); }

float FrontendMan::GetPointerFade(uint32_t stationaryCount) {
  // Fades linearly from 1 to 0 between the two limits: halfway between them gives 0.5. The two
  // early returns also keep the unsigned subtraction below from wrapping.
  if (stationaryCount <= kMouseFadeStart) return 1.0f;
  if (stationaryCount >= kMouseIdleMax) return 0.0f;
  return (float)(kMouseIdleMax - stationaryCount) / (float)(kMouseIdleMax - kMouseFadeStart);
}

XSpriteSetInstance* FrontendMan::GetPointerSprite() const { return m_pPointerSprite.Get(); }

void FrontendMan::SetPointerFrame(uint32_t frame) {
  if (!m_pPointerSprite) return;
  if (frame >= kNumPointerFrames) {
    g_Global_LogContext.Error().PrintF("FrontendMan: the pointer has no frame %u\n", (unsigned)frame);
    return;
  }
  if (uint8_t* pFrames = m_pPointerSprite->EditSpriteFrames()) pFrames[0] = (uint8_t)frame;
}

// ---- Task operations -------------------------------------------------------

bool FrontendMan::IsFlowInFrontEnd() {
  // Both parts are needed: a failed query answers false instead of comparing a state that was not
  // delivered.
  uint32_t state = 0;
  return GameFlowService::Instance().GetState(state) && state == kFlowState_FrontEnd;
}

void FrontendMan::Initialize() {
  if (XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance)
    for (uint32_t layer = kFirstUnsortedLayer; layer <= kLastUnsortedLayer; ++layer)
      pGrm->EnableSceneSorting((unsigned char)layer, false);

  g_Alerts->EnsureAlertScreen();
  if (TaskObject* pChat = g_Network->CreateChatManager()) {
    ZymPtr<TaskObject> pHold(pChat);
    // Gives up the reference that came with the returned pointer. The holder must have taken its
    // own first, or this could free the object before it is initialized and added.
    pChat->Release();
    pChat->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pChat);
  }

  // Zero means no update has run yet; UpdateMouseIdle tests for it.
  m_uLastUpdateTime = 0;
  m_nPointerMode = 0;
  m_fShakeAmount = 0.0f;
  m_bInGame = 0;
  m_vStageOffset = XVector3{0.0f, 0.0f, 0.0f};
  m_bPanActive = 0;
  m_vCameraPosition = c_vStageRight;
  m_vPanTarget = c_vStageCentre;
  m_nPanParity = 0;
  // The parity is 0 or 1, so 3 stands for no pan started yet.
  m_nPanParityAtStart = 3;

  // The locator and the background exist only when the flow is in the front end, which is why the
  // camera code tests the locator for null.
  if (IsFlowInFrontEnd()) {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
    m_pCameraLocator = pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr;
    if (m_pCameraLocator) {
      m_pCameraLocator->Initialize();
      m_pCameraLocator->InitialiseMesh(kCameraLocator);
      if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pCameraLocator.Get());
      m_pCameraLocator->CreateMesh(BaseMesh::kOwnScene);
      // A negative result is kept as it is; CameraPanStarted then plays no clip.
      m_nClipLeftToRight = m_pCameraLocator->GetAnimID(kClipLeftToRight);
      m_nClipRightToLeft = m_pCameraLocator->GetAnimID(kClipRightToLeft);
    }
    ZymPtr<IUnknown> pBackground = ZymInternalCreateInstance(CLSID_RuvaBackgroundMan);
    if (RuvaBackgroundMan* pMan =
            pBackground ? ZymFromPrimaryInterface<RuvaBackgroundMan>(pBackground.Get()) : nullptr) {
      pMan->Initialize();
      if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pMan);
    }
  }

  // The button hints, empty: bottom centre, bottom right, bottom left and
  // above the centre.
  static const HintPlace kHintPlaces[kNumHintTexts] = {{{240.0f, 10.0f, 0.0f}, kTextJustification_Centre},
                                                       {{480.0f, 10.0f, 0.0f}, kTextJustification_Right},
                                                       {{0.0f, 10.0f, 0.0f}, kTextJustification_Left},
                                                       {{240.0f, 30.0f, 0.0f}, kTextJustification_Centre}};
  for (uint32_t i = 0; i < kNumHintTexts; ++i) {
    m_pHintTexts[i] =
        LimitedSizeText::Create("", kHintTextWidth, kHintTextSize, kHintTextLayer, kHintPlaces[i].m_vPosition,
                                XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
    // A hint that could not be created stays null, which GetHintText passes on and
    // ForceHideHintText skips.
    if (!m_pHintTexts[i]) continue;
    m_pHintTexts[i]->SetJustification(kHintPlaces[i].m_eJustification);
    m_pHintTexts[i]->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pHintTexts[i].Get());
  }

  m_pPointerSprite = nullptr;
  ZymPtr<IXResourceInstance> pPointer = FlowEngine::CreateInstance(kPointerSprite, kPointerLayer);
  // A missing or different resource leaves the pointer null, and the pointer methods then do
  // nothing.
  if (XSpriteSetInstance* pSet = dynamic_cast<XSpriteSetInstance*>(pPointer.Get())) {
    m_pPointerSprite = pSet;
    // The count is set first so that entry 0 of the arrays edited below exists.
    pSet->SetNumSprites(1);
    if (uint8_t* pFrames = pSet->EditSpriteFrames()) pFrames[0] = kPointerFramePoint;
    if (uint8_t* pVisible = pSet->EditSpriteVisibilities()) pVisible[0] = 1;
    if (XVector3* pPositions = pSet->EditSpritePositions()) pPositions[0] = XVector3{-20.0f, 0.0f, 0.0f};
    if (XVector2f* pSizes = pSet->EditSpriteSizes()) pSizes[0] = XVector2f{12.0f, 12.0f};
  }
  m_nPointerMode = 0;
}

void FrontendMan::CleanUp() {
  for (XString& text : m_HintStrings) text = XString("");
  for (ZymPtr<LimitedSizeText>& pText : m_pHintTexts) pText = nullptr;
  // Deletes the descriptors directly instead of popping them: a pop could force a transition and
  // build the screen underneath during shutdown.
  while (m_nStackTop >= 0) {
    delete m_Stack[m_nStackTop];
    m_Stack[m_nStackTop--] = nullptr;
  }
  FlushDeletionList();
}

void FrontendMan::UpdateMouseIdle(uint32_t time) {
  RawInputTranslator* pTranslator = RawInputTranslator::GetInstance();
  if (!pTranslator || !pTranslator->IsTrackingMouse()) return;
  const XVector3 position{(float)m_Pad.m_nMouseX, (float)m_Pad.m_nMouseY, 0.0f};
  if (position.x == c_vOldMousePosition.x && position.y == c_vOldMousePosition.y &&
      position.z == c_vOldMousePosition.z) {
    // The first update has no previous one to measure from (the last
    // update time is 0, not a moment the pointer was seen).
    if (m_uLastUpdateTime != 0) c_uMouseStationaryCount += time - m_uLastUpdateTime;
    // The cap limits how many moving updates are needed to bring back a pointer that has been idle
    // for long.
    if (c_uMouseStationaryCount > kMouseIdleMax) c_uMouseStationaryCount = kMouseIdleMax;
  } else {
    if (m_uLastUpdateTime != 0) m_bPointerInUse = 1;
    // Movement takes off one step per update instead of resetting the count, so a faded pointer
    // returns gradually. The test stops the unsigned count from wrapping below zero.
    c_uMouseStationaryCount = c_uMouseStationaryCount >= kMouseWakeStep ? c_uMouseStationaryCount - kMouseWakeStep : 0;
    c_vOldMousePosition = position;
  }
}

int32_t FrontendMan::LogicUpdate(uint32_t time) {
  // Must run before the time is stored, because it measures the idle time from the previous
  // update.
  UpdateMouseIdle(time);
  m_uLastUpdateTime = time;
  UpdateFlasher();

  if (m_nTransitionState == kTransition_Settled && !m_bPanActive) {
    while (!m_pCallbackQueue->IsEmpty()) {
      // Taken off the queue before it runs, and held by the local pointer meanwhile. A callback
      // that adds another has it run in this same loop; one that forces a transition empties the
      // queue and so ends the loop.
      ZymPtr<FrontEndCallback> pCallback = m_pCallbackQueue->PopFront();
      if (pCallback) pCallback->execute();
    }
  }

  // The request simply waits while the profile wizard is busy or the stack is empty.
  if (m_nTransitionState != kTransition_Settled && m_nStackTop >= 0 && !UserProfileWiz::IsBusy()) {
    if (m_bPanActive) {
      UpdateCamera();
      // UpdateCamera has just cleared the flag, so the pan is over and the old screen and the
      // popped descriptors can go.
      if (!m_bPanActive) {
        FlushDeletionList();
        if (m_pPreviousScreen) {
          BaseScreen* pScreen = m_pPreviousScreen;
          m_pPreviousScreen = nullptr;
          KillScreen(pScreen);
        }
        // A push or pop during the pan may have set the state back to requested. It is then left
        // alone, and the next update starts another transition.
        if (m_nTransitionState == kTransition_Running) m_nTransitionState = kTransition_Settled;
        g_Screens->ResumeIntroWizard();
      }
    } else {
      m_nTransitionState = kTransition_Running;
      m_nPanParityAtStart = m_nPanParity;
      m_vPanTarget = Add(m_vStageOffset, c_vStageCentre);
      m_pCallbackQueue->Clear();
      // The outgoing screen stays up during the pan, so its windows are barred from taking the
      // focus.
      m_FocusHelper.IgnoreChildrenOf(m_pCurrentScreen ? m_pCurrentScreen->GetRootWindow() : nullptr);
      // Kept before the top is created, since building it sets a new current screen. The old one
      // is killed when the pan ends.
      m_pPreviousScreen = m_pCurrentScreen;
      m_pCurrentScreen = nullptr;
      ++m_uScreenChanges;
      CreateTopScreen();
      CameraPanStarted();
    }
  }

  UpdateCameraShake();
  if (g_Tutorials->IsBaseLessonRunning()) g_Alerts->EnsureAlertScreen();
  if (g_Alerts->GetAlertOption(kMessageAlert) == 1) g_Alerts->HideAlert(kMessageAlert);
  if (g_bShowMenuStack) UpdateMenuStackDisplay();
  return 16;
}

void FrontendMan::PlaceBackgroundCamera(const XVector3& position) {
  if (!m_pBackgroundCamera) return;
  m_pBackgroundCamera->SetPosition(position);
  // The target is the position minus the stage centre, so the view direction stays fixed: from (5,
  // 3, 214) the camera looks at (5, 3, 0).
  m_pBackgroundCamera->SetLookAt(Sub(position, c_vStageCentre));
}

void FrontendMan::CameraPanStarted() {
  // An x of exactly 0 skips clip and sound and starts the pan on its target. With no clip running,
  // the next UpdateCamera ends it.
  if (m_vCameraPosition.x != 0.0f) {
    if (m_pCameraLocator) {
      const int32_t clip = m_nPanParityAtStart != 0 ? m_nClipLeftToRight : m_nClipRightToLeft;
      if (clip >= 0) m_pCameraLocator->PlayAnim((uint32_t)clip, 1.0f, false, false, 0.0f, false);
    }
    if (!IsLoadingBusy()) SoundMan::PlaySound(SoundMan::kBank_FrontEnd, kPanSound);
  } else {
    m_vCameraPosition = m_vPanTarget;
  }
  m_vPanStart = m_vCameraPosition;
  m_vCameraPosition.z = m_vPanTarget.z;
  // Taken from the start kept above, so the new z does not affect it.
  m_vPanDelta = Sub(m_vPanTarget, m_vPanStart);
  // Height gained per unit of x: from (100, 20) to (0, 0) the delta is (-100, -20) and the slope
  // 0.2. A vertical path gets 0 to avoid dividing by zero.
  m_fPanSlope = m_vPanDelta.x != 0.0f ? m_vPanDelta.y / m_vPanDelta.x : 0.0f;
  m_bPanActive = 1;
}

void FrontendMan::UpdateCamera() {
  if (!m_bPanActive) return;
  const bool bClipRunning = m_pCameraLocator && m_pCameraLocator->GetCurrentAnim() != BaseMesh::kNoAnim;
  // The clip sets the length of the pan. Without a locator or a running clip the pan ends at once,
  // so it cannot hold up input for good.
  if (!bClipRunning) {
    m_vCameraPosition = m_vPanTarget;
    m_nPanParity = (m_nPanParity + 1) % 2;
    m_bPanActive = 0;
  } else {
    // Keeps the camera on the straight line: with start (100, 20), slope 0.2 and x at 50, y is -50
    // * 0.2 + 20 = 10. The x is the one read in the previous update, since the node is queried
    // further down.
    m_vCameraPosition.y = (m_vCameraPosition.x - m_vPanStart.x) * m_fPanSlope + m_vPanStart.y;
  }
  if (m_pCameraLocator && m_pCameraLocator->m_pMesh) {
    XMatrix43 transform;
    // On a level path, slope 0, the node is ignored and x stays put until the pan ends.
    if (m_pCameraLocator->m_pMesh->QueryNodeTransform(kLocatorNode, transform) >= 0 && m_fPanSlope != 0.0f)
      m_vCameraPosition.x = transform.GetTranslation().x;
  }
  if (m_vCameraPosition.y < kMinCameraY) m_vCameraPosition.y = kMinCameraY;
  // Stored after the height limit, so the camera returns from a shake to a point within it.
  m_vCameraRestPosition = m_vCameraPosition;
  if (m_vCameraRestPosition.z == 0.0f) m_vCameraRestPosition.z = kStageDepth;
  PlaceBackgroundCamera(m_vCameraPosition);
}

void FrontendMan::UpdateCameraShake() {
  if (!IsFlowInFrontEnd()) return;
  XVector3 p = m_pBackgroundCamera ? m_pBackgroundCamera->GetPosition() : m_vCameraPosition;
  if (m_fShakeAmount > 0.0f) {
    const float r1 = XApp::SSRLogicalRandFloat();
    const float r2 = XApp::SSRLogicalRandFloat();
    // Maps a random number from 0 to 1 onto plus or minus half the shake amount: 0.75 with an
    // amount of 2 gives 0.5.
    p.x += (2.0f * r1 - 1.0f) * m_fShakeAmount * 0.5f;
    p.y += (2.0f * r2 - 1.0f) * m_fShakeAmount * 0.5f;
    m_fShakeAmount -= kShakeDecay;
    // The decay's rounding leaves a residue of a few millionths after the
    // last whole step; it ends the shake there rather than one update late.
    if (m_fShakeAmount < kShakeResidue) m_fShakeAmount = 0.0f;
  } else {
    const XVector3 d = Sub(m_vCameraRestPosition, p);
    const float distance2 = d.x * d.x + d.y * d.y + d.z * d.z;
    // Comes back one unit per update: an offset of (3, 4, 0) has length 5, so the step is (0.6,
    // 0.8, 0). Within one unit it lands exactly, which also avoids dividing by a zero distance.
    if (distance2 > 1.0f) {
      const float scale = 1.0f / std::sqrt(distance2);
      p.x += d.x * scale;
      p.y += d.y * scale;
      p.z += d.z * scale;
    } else {
      p = m_vCameraRestPosition;
    }
  }
  if (!m_bInGame && m_vCameraRestPosition.y < kMinCameraY) m_vCameraRestPosition.y = kMinCameraY;
  if (!m_pBackgroundCamera) return;
  PlaceBackgroundCamera(p);
}

void FrontendMan::UpdateFlasher() {
  const uint32_t revision = g_Network->GetInboxRevision();
  // The inbox is asked for unread events only when its revision changes; between changes the
  // stored answer is used.
  if (revision != m_uInboxRevision) {
    m_uInboxRevision = revision;
    m_bUnread = g_Network->HasUnreadInboxEvents() ? 1 : 0;
  }
  if (!m_bNoticeCreated) {
    // Set before the attempt, so a font that cannot be created is not tried again on every update.
    m_bNoticeCreated = 1;
    ZymPtr<IXResourceInstance> pText = FlowEngine::CreateInstance("Font", kNoticeLayer);
    if (XTextInstance* pNotice = dynamic_cast<XTextInstance*>(pText.Get())) {
      m_pNewMessageText = pNotice;
      pNotice->SetUTF8String(TextMan::GetText(kNoticeKey).c_str(), nullptr);
      pNotice->SetScale(XVector3{20.0f, 20.0f, 1.0f}, false);
      pNotice->SetPosition(XVector3{465.0f, 15.0f, 0.0f}, false);
      pNotice->SetJustification(kTextJustification_Centre);
      pNotice->SetVisibility(false);
    }
  }
  if (!m_pNewMessageText) return;
  // Blinks by the system clock: time 1740 leaves 740 and shows the notice, 1750 leaves 750 and
  // hides it. It is also hidden during a transition.
  const bool bShow = m_bUnread && !IsChanging() && ZymGetSystemTime() % kNoticePeriod < kNoticeOnTime;
  m_pNewMessageText->SetVisibility(bShow);
}

void FrontendMan::UpdateMenuStackDisplay() {
  const XFrustum* pFrustum = g_App->GetFrontendFrustum();
  if (!pFrustum) return;
  const uint32_t levels = (uint32_t)kMaxScreens;
  // Creates one line per possible level and keeps them for later calls. After a failure the next
  // call goes on from the lines already made.
  while (m_MenuStackTexts.size() < levels) {
    ZymPtr<IXResourceInstance> pText = FlowEngine::CreateInstance("Font", kNoticeLayer);
    XTextInstance* pLine = dynamic_cast<XTextInstance*>(pText.Get());
    if (!pLine) return;
    pLine->SetScale(XVector3{10.0f, 10.0f, 1.0f}, false);
    pLine->SetColor(XColor4ub{192, 192, 192, 255});
    pLine->SetJustification((TextJustificationEnum)(kTextJustification_Left | kTextJustification_Top));
    m_MenuStackTexts.push_back(ZymPtr<XTextInstance>(pLine));
  }
  for (uint32_t level = 0; level < levels; ++level) {
    XTextInstance* pLine = m_MenuStackTexts[level].Get();
    // Lines are 12 units apart below a margin of 10: level 2 stands 34 under the top edge.
    pLine->SetPosition(XVector3{pFrustum->Left + 10.0f, pFrustum->Top - ((float)level * 12.0f + 10.0f), 0.0f}, false);
    // Levels above the top get an empty text, so the name of a popped screen disappears.
    const char* pName = (int32_t)level <= m_nStackTop ? m_Stack[level]->GetName() : "";
    pLine->SetAsciiString(pName);
  }
}

void FrontendMan::UpdatePointer() {
  if (!m_pPointerSprite) return;
  XVector3 pointer{0.0f, 0.0f, 0.0f};
  if (RawInputTranslator* pTranslator = RawInputTranslator::GetInstance()) pointer = pTranslator->GetMouseLocation();
  m_pPointerSprite->SetPosition(XVector3{pointer.x + 1.5f, pointer.y - 10.0f, 0.0f}, false);
  const float f = GetPointerFade(c_uMouseStationaryCount);
  bool bShow = f != 0.0f;
  if (bShow && m_bInGame) {
    const XRender::DisplaySettings* pSettings = XRender::GetActiveDisplaySettings();
    // During a game the pointer is drawn only in full-screen mode; without display settings it
    // stays hidden.
    bShow = pSettings && pSettings->m_bFullScreen != 0;
  }
  m_pPointerSprite->SetVisibility(bShow);
  if (!bShow) return;
  // Mode 1 is dimmed and modes above it are full. Mode 0 is full with a screen; without one the
  // turn state below decides, and no running turn service means full.
  bool bFullUse = (m_nPointerMode == 0 && m_pCurrentScreen) || (m_nPointerMode != 0 && m_nPointerMode != 1);
  if (!bFullUse && m_nPointerMode == 0 && !m_pCurrentScreen) {
    TurnsService* pTurn = TurnsService::Running();
    bFullUse = !pTurn;
    if (pTurn)
      for (uint32_t state : kPointerTurnStates) bFullUse = bFullUse || pTurn->GetTurnState() == state;
  }
  if (g_Menus->GetNumActivePopUps() != 0) bFullUse = true;
  // The fade scales either level: at 0.5 a dimmed pointer gets alpha 56 and a full one 127. An
  // open pop-up counts as full use whatever the mode.
  const float alpha = f * (bFullUse ? kPointerAlphaFull : kPointerAlphaDim);
  if (XColor4ub* pColours = m_pPointerSprite->EditSpriteColors())
    pColours[0] = XColor4ub{255, 255, 255, (uint8_t)alpha};
}

int32_t FrontendMan::GraphicUpdate(uint32_t time) {
  if (IXCamera* pCamera = g_App->GetFrontendCamera()) {
    XVector3 position = pCamera->GetPosition();
    // Takes the camera back towards the middle by a fixed share per call, whatever the time
    // passed: 10 becomes 7, then 4.9.
    position.x *= 0.7f;
    position.y *= 0.7f;
    pCamera->SetPosition(position);
    pCamera->SetLookAt(XVector3{position.x, position.y, 0.0f});
  }
  UpdatePointer();
  BaseManager::GraphicUpdate(time);
  return 0;
}
