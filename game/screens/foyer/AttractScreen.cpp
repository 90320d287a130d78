/*
 * Runs the press-start screen as a small state machine held in a member function pointer:
 * Update_Init starts the input delay, Update_Wait holds until the loading screen is down and then
 * builds the prompt, Update_Auto waits for a reason to leave, and Update_Dead does nothing. Logic
 * and graphic updates both run the current state. ProcessInput does not leave by itself; it raises
 * the static g_leave, which Update_Auto acts on. The static g_skip outlives the screen and turns
 * later pushes into opening the profile storage.
 */
#include "screens/foyer/AttractScreen.h"

#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "Xrm/GRM.h"
#include "Xrm/XTextInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "flow/GameFlowService.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "input/RawInputTranslator.h"
#include "input/VPadStatus.h"
#include "online/api/ILobby.h"
#include "online/api/INetwork.h"
#include "online/api/IOnlineScreens.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "shell/api/IApplication.h"

ZYM_DEFINE_CLASS_FULL(AttractScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7E2A91D5,
                      0x1C4B, 0x4A83, 0x9E20, 0x3F6B18C7D245);
ZYM_INTERFACE_MAP(AttractScreen, ZYM_INTERFACE(IXSerializable));

bool AttractScreen::g_skip = false;
bool AttractScreen::g_leave = false;
uint32_t AttractScreen::c_uChosenPad = 0;

namespace {
const XVector3 kPromptPosition = {240.0f, 10.0f, 0.0f};
const XColor4ub kPromptColour = {255, 255, 255, 255};
constexpr uint32_t kLeaveButtons = VPadStatus::kSelect | VPadStatus::kCross;
}  // namespace

AttractScreen::AttractScreen() = default;

AttractScreen::~AttractScreen() = default;

void AttractScreen::ScreenStackPush() {
  if (g_skip) {
    UserProfileWiz::Open();
    return;
  }
  BaseScreen::ScreenStackPushT(ClsInfo<AttractScreen>(), "AttractScreen");
}

void AttractScreen::Initialize() {
  BaseScreen::Initialize();
  BackdropService::Instance().SetMenuBackdrop("Lobby");
  BackdropService::Instance().HideFrontendLogo();
  if (m_pRootWindow) {
    m_pRootWindow->SetSelectable(false);
    m_pRootWindow->SetDefButtonText(0);
  }
  // The flag is static, so a leave from an earlier showing would otherwise end this one at once.
  // An accepted invitation has to be tested after the reset.
  g_leave = false;
  m_pUpdate = &AttractScreen::Update_Init;
  if (g_Network->HasAcceptedInvitation()) g_leave = true;
}

int32_t AttractScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  (this->*m_pUpdate)();
  // Nothing of the object is used after the state call, since Update_Auto may have ended the
  // screen.
  return 16;
}

// States advance here as well, so a state must not count its calls as logic steps.
int32_t AttractScreen::GraphicUpdate(uint32_t) {
  (this->*m_pUpdate)();
  return 0;
}

bool AttractScreen::IsLoadingShown() { return GameFlowService::Instance().IsLoadingScreenUp(); }

void AttractScreen::ProcessInput(uint32_t time, uint32_t mask, uint32_t flags) {
  (void)flags;
  // A press during the delay or behind the loading screen is not read at all, so it cannot leave
  // the screen later.
  if (ZymGetSystemTime() < m_uInputStartTime || IsLoadingShown()) return;
  // All four pads are read before one is judged, so stopping at the first press does not leave the
  // later records out of date. If pads 1 and 3 press in the same call, pad 1 is chosen.
  for (uint32_t pad = 0; pad < kNumPads; ++pad) m_Pads[pad].GetPhysicalInput(mask, pad, this);
  for (uint32_t pad = 0; pad < kNumPads; ++pad) {
    if (!(m_Pads[pad].m_uPressed & kLeaveButtons)) continue;
    c_uChosenPad = pad;
    if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetAutoPlay(false);
    g_leave = true;
    break;
  }
  BaseScreen::ProcessInput(time, mask, 0);
}

void AttractScreen::CleanUp() {
  // ProcessInput clears auto-play only for a pad press; leaving by key, "/SKIPLOGO" or invitation
  // relies on this.
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetAutoPlay(false);
  m_pPrompt = nullptr;
  BaseScreen::CleanUp();
}

void AttractScreen::Update_Init() {
  // The delay counts from the first update and not from Initialize, so time spent between the two
  // does not shorten it. With the clock at 5000, input opens at 6000.
  m_uInputStartTime = ZymGetSystemTime() + kInputDelay;
  m_pUpdate = &AttractScreen::Update_Wait;
}

void AttractScreen::Update_Wait() {
  if (ZymGetSystemTime() < m_uInputStartTime) return;
  // The game flow's first load holds the loading screen up until the front
  // end has its first screen: the hold is let go here and the screen taken
  // down, and the wait goes on until it is down (the hold would otherwise
  // keep it up for good).
  GameFlowService::Instance().ReleaseLoadingHold();
  if (IsLoadingShown()) return;
  // From here on the work is done once: the returns above keep this state, and the end of the
  // method moves on to Update_Auto.
  BackdropService::Instance().ShowFrontendSplash();
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetAutoPlay(true);
  ZymPtr<IXResourceInstance> pText;
  // The resource type is tested because the cast below is static and would accept an instance of
  // another kind.
  if (GRM::CreateInstance("Font", pText, kPromptScene, false) == ZYM_OK && pText &&
      pText->GetResourceType() == kResourceDescriptorType_Text) {
    m_pPrompt = ZymPtr<XTextInstance>(static_cast<XTextInstance*>(pText.Get()));
    m_pPrompt->SetUTF8String(TextMan::GetText(kPromptKey).c_str(), nullptr);
    m_pPrompt->SetShadowing(true);
    m_pPrompt->SetColor(kPromptColour);
    m_pPrompt->SetPosition(kPromptPosition, true);
    m_pPrompt->SetScale(XVector3{kPromptSize, kPromptSize, kPromptSize}, true);
    m_pPrompt->SetVisibility(true);
  } else {
    // Only the prompt is lost: the screen still waits for a press.
    g_PlobsVAZ_LogContext.Warning().PrintF("AttractScreen: no \"Font\" for the press-start prompt\n");
  }
  if (m_pRootWindow) m_pRootWindow->OnCursorOver();
  m_pUpdate = &AttractScreen::Update_Auto;
}

// Called again at each update until the storage is no longer busy, so it opens the storage only if
// it is not open yet.
bool AttractScreen::LeaveForInvitation() {
  if (!UserProfileWiz::IsOpened()) UserProfileWiz::Open();
  if (UserProfileWiz::IsBusy()) return false;
  UserProfileMan::ProfileIter it;
  const size_t prefix = std::strlen(kInvitedProfilePrefix);
  while (UserProfileData* pProfile = it.Next()) {
    const StringName* pTitle = pProfile->GetTitle();
    // Compares just the first seven characters, with case: "Profile 2" matches, "profile 2" does
    // not. Untitled profiles are passed over. If none matches, the selection stays as it was and
    // the screen still leaves.
    if (!pTitle || std::strncmp(pTitle->GetName().c_str(), kInvitedProfilePrefix, prefix) != 0) continue;
    UserProfileMan::SelectProfile(pProfile);
    break;
  }
  return true;
}

void AttractScreen::Update_Auto() {
  const RawInputTranslator* pTranslator = RawInputTranslator::GetInstance();
  if ((pTranslator && pTranslator->IsPadChanged()) || g_bSkipLogo) g_leave = true;
  // A pending lobby without an invitation takes the ordinary way out, through the profile storage
  // and the pop.
  if (g_Lobby->GetPendingLobbyID() != 0) g_leave = true;
  const bool bInvited = g_Network->HasAcceptedInvitation();
  if (bInvited) {
    // Stored before the profile wait below, so the lobby is on record by the time the multiplayer
    // screen is pushed.
    g_Lobby->SetPendingLobbyID(g_Lobby->GetInvitationLobbyID());
    g_leave = true;
  } else if (!g_leave) {
    return;
  }
  if (m_pPrompt) m_pPrompt->SetVisibility(false);
  // While the storage is busy the state stays Update_Auto and g_skip is not yet set, so the next
  // update tries again, with the prompt already hidden.
  if (bInvited && !LeaveForInvitation()) return;
  // The screen is done before it leaves: the push or pop below may end it at
  // once, so nothing of it is touched after them.
  g_skip = true;
  m_pUpdate = &AttractScreen::Update_Dead;
  if (bInvited) {
    g_OnlineScreens->PushPCMultiPlayerScreen();
    return;
  }
  g_App->SetZymVolumes(UserProfileMan::GetMusicVolume(), UserProfileMan::GetSoundVolume());
  UserProfileWiz::Open();
  FrontEndService::Instance().ScreenStackPop(1);
}

// Without an empty last state, an update arriving after the leave would push or pop a second time.
void AttractScreen::Update_Dead() {}
