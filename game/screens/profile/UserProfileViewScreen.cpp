/*
 * Builds a menu of views for one gamer, with a flag sprite placed beside it, and opens the chosen
 * view. ScreenStackPush stores the gamer and flag in a descriptor, SetGamer puts them into the
 * screen, and Initialize finds the list box, sets the title and fills the menu. The snapshot and
 * summary items ask a question first: their handlers set m_pStep, a pointer to the method that
 * LogicUpdate then runs on each update until the player has answered or the work is done. Handlers
 * that go to another screen call Leave first, which raises c_bLeaving and so stops both the step
 * and the preview's placement.
 */
#include "screens/profile/UserProfileViewScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/FlagData.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/TextMan.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "online/api/IOnlineAccount.h"
#include "online/api/IOnlineScreens.h"
#include "profile/UserProfileMan.h"
#include "screens/profile/LocationScreen.h"
#include "screens/profile/MedalCabinetScreen.h"
#include "social/api/IGamerProfiles.h"
#include "tasks/TaskMan.h"
#include "visuals/Dizudive.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(UserProfileViewScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x3D56E2AC, 0xD32A, 0x4A55, 0x959B, 0xAE2EDBD3D134);
ZYM_INTERFACE_MAP(UserProfileViewScreen, ZYM_INTERFACE(IXSerializable));

bool UserProfileViewScreen::c_bLeaving = false;

UserProfileViewScreen::UserProfileViewScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  // The flag is static and only the constructor clears it, so without this line a new screen would
  // inherit true from the last one left and LogicUpdate would do nothing of its own.
  c_bLeaving = false;
}

UserProfileViewScreen::~UserProfileViewScreen() = default;

void UserProfileViewScreen::ScreenStackPush(uint64_t gamer, FlagData* pFlag) {
  // The first lambda hands the stored pair to the screen through SetGamer; the second releases the
  // viewed gamer in g_GamerProfiles. The flag travels in a ZymPtr, so the descriptor holds its own
  // reference.
  BaseScreen::PushDescriptor(NewLeavingScreenDescriptor<UserProfileViewScreen>(
      "View Profile",
      [](UserProfileViewScreen& screen, uint64_t uGamer, const ZymPtr<FlagData>& pData) {
        screen.SetGamer(uGamer, pData.Get());
      },
      [](uint64_t uGamer, const ZymPtr<FlagData>&) { g_GamerProfiles->ReleaseViewedGamer(uGamer); }, gamer,
      ZymPtr<FlagData>(pFlag)));
}

void UserProfileViewScreen::SetGamer(uint64_t gamer, FlagData* pFlag) {
  m_uGamer = gamer;
  m_pFlag = pFlag;
}

void UserProfileViewScreen::Initialize() {
  BaseScreen::Initialize();
  // The cast gives null both for a missing child and for one of another type, so one test below
  // covers the two cases.
  m_pListBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("UserProfileView")) : nullptr;
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileViewScreen: the layout has no list box \"UserProfileView\"\n");
    // A list box without a menu is dropped as well, so that a non-null m_pListBox implies a usable
    // menu in Populate and PlacePreview.
    m_pListBox = nullptr;
    return;
  }
  m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileViewScreen::OnCancel, this));
  if (g_GamerProfiles->IsGamerValid(m_uGamer)) {
    m_Title = g_GamerProfiles->GetGamerIcons(m_uGamer);
    m_Title += g_GamerProfiles->GetGamerName(m_uGamer);
  } else {
    m_Title = UserProfileMan::GetDisplayName();
  }
  m_pListBox->SetTitle(m_Title.c_str());
  Populate();
}

void UserProfileViewScreen::Populate() {
  // The sprite set is made once and reused if the menu is filled again; Leave and CleanUp drop it.
  if (!m_pPreview) {
    ZymPtr<IXResourceInstance> pInstance;
    // The resource type is tested before the static_cast, which checks nothing by itself. On
    // failure m_pPreview stays null and the menu works without a flag.
    if (GRM::CreateInstance(kPreviewName, pInstance, kPreviewScene, false) == ZYM_OK && pInstance &&
        pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
      m_pPreview = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
      m_pPreview->SetNumSprites(1);
      m_pPreview->SetNumFrames(1);
      // The single sprite starts with visibility 0 and frame 0. Each Edit call may yield null, so
      // every pointer is tested before its first element is written.
      if (uint8_t* pVisible = m_pPreview->EditSpriteVisibilities()) pVisible[0] = 0;
      if (uint8_t* pFrames = m_pPreview->EditSpriteFrames()) pFrames[0] = 0;
      if (XVector2f* pSizes = m_pPreview->EditSpriteSizes()) pSizes[0] = XVector2f{kPreviewSize, kPreviewSize};
      if (XCoord3f* pAt = m_pPreview->EditSpritePositions()) pAt[0] = XCoord3f{0.0f, 0.0f, 0.0f};
    } else {
      g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileViewScreen: no sprite set \"%s\"; no flag preview\n",
                                             kPreviewName);
    }
  }
  if (m_pPreview) Dizudive::FannyFlag(m_pFlag, m_Colours, m_pPreview);
  if (!m_pListBox) return;
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  pMenu->ClearItems();
  const bool bSignedIn = g_OnlineAccount->IsLocalGamerSignedIn();
  uint32_t state = 0;
  // GetState reports success and writes the value through its argument, so a failed query counts
  // as not being in the front end.
  const bool bInFrontEnd = GameFlowService::Instance().GetState(state) && state == kFrontEndState;
  // The landscape and scheme items need the front end with no landscape running. With state 3 and
  // a running landscape, for example, bNoViews is true and both are disabled.
  const bool bNoViews = LandscapeService::Instance().IsRunning() || !bInFrontEnd;
  auto add = [&](const char* pId, const char* pKey, void (UserProfileViewScreen::*handler)(), bool bDisabled) {
    // The item is added even when it is unavailable, then disabled, so the menu keeps the same
    // entries in the same order. A null item is skipped.
    if (TextMenuItem* p = pMenu->AddTextItem(pId, pKey, 15.0f, FE::Bind(handler, this)); p && bDisabled) p->Disable();
  };
  add("", "FEText.MedalCabinet", &UserProfileViewScreen::OnMedalCabinet, false);
  add("", "WiFi.Opt.Lsnapshot", &UserProfileViewScreen::OnSnapshotView, !bSignedIn);
  add("", "WiFi.Opt.Summary", &UserProfileViewScreen::OnSummaryView, !bSignedIn);
  add("Location", "FEText.ViewLocation", &UserProfileViewScreen::OnLocation, false);
  add("", "WiFi.Opt.Landview", &UserProfileViewScreen::OnLandscapeView, bNoViews);
  add("", "WiFi.Opt.Schemeview", &UserProfileViewScreen::OnSchemeView, bNoViews);
  SetCursor(m_pListBox);
}

// Runs on each update, so the flag follows the list box if it moves or changes size. Taking the
// box's position as its centre, it steps half the width left and half the height up in y, then
// adds a fixed inset: a 200 by 100 box at (0, 0) puts the sprite at (-78, 61).
void UserProfileViewScreen::PlacePreview() {
  if (!m_pPreview || !m_pListBox) return;
  const XVector2f size = m_pListBox->GetSize();
  const XVector3 at = m_pListBox->GraphicAbsolutePosition();
  if (XCoord3f* pAt = m_pPreview->EditSpritePositions())
    pAt[0] = XCoord3f{at.x - 0.5f * size.x + 22.0f, at.y + 0.5f * size.y + 11.0f, 0.0f};
}

// Must come before the push or pop, so that a LogicUpdate still to come on this screen finds the
// flag set. The preview is released here and not left until CleanUp.
void UserProfileViewScreen::Leave() {
  c_bLeaving = true;
  m_pPreview = nullptr;
}

void UserProfileViewScreen::OnCancel() {
  // A pending step owns the open alert, so going back is ignored until the step has ended.
  if (m_pStep) return;
  Leave();
  FrontEndService::Instance().ScreenStackPop(1);
}

void UserProfileViewScreen::OnMedalCabinet() {
  if (m_pStep) return;
  Leave();
  MedalCabinetScreen::ScreenStackPush(m_uGamer, nullptr);
}

void UserProfileViewScreen::OnLocation() {
  Leave();
  LocationScreen::ScreenStackPush(m_uGamer, nullptr);
}

void UserProfileViewScreen::OnLandscapeView() {
  Leave();
  g_GamerProfiles->PushLandViewOf(m_uGamer);
}

void UserProfileViewScreen::OnSchemeView() {
  Leave();
  g_GamerProfiles->PushSchemeViewOf(m_uGamer);
}

// All questions and notices share the id kAlert, so just one can be open at a time and the step
// methods know which one to query. The message is translated here, while the button labels are
// passed as keys.
void UserProfileViewScreen::ShowAlert(const char* pKey) {
  GenericScreen::ShowAlertEx(kAlert, TextMan::GetText(pKey).c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

void UserProfileViewScreen::OnSnapshotView() {
  if (m_pStep) return;
  ShowAlert("WiFi.Req.Dsnapshot");
  // The handler returns at once; the answer is picked up by later updates through this step.
  m_pStep = &UserProfileViewScreen::Update_Okay_Snapshots;
}

void UserProfileViewScreen::Update_Okay_Snapshots() {
  // Answer 2 drops the request and 1 accepts it. Any other value means no choice yet, so the step
  // stays set and asks again on the next update.
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  } else if (answer == 1) {
    // The question is taken down before the notice goes up, because both use the same alert id.
    GenericScreen::HideAlertEx(kAlert);
    ShowAlert("WiFi.Pen.Dsnapshot");
    g_OnlineScreens->StartBoardSnapshotDownloads(m_uGamer);
    m_pStep = &UserProfileViewScreen::Update_Wait_Snapshots;
  }
}

void UserProfileViewScreen::Update_Wait_Snapshots() {
  // Only the end of the downloads finishes this step; the notice's own buttons are not read here.
  if (g_OnlineScreens->AreBoardSnapshotDownloadsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  // The step is cleared before leaving, so IsIdle is true again when the snapshot screen is
  // pushed.
  m_pStep = nullptr;
  Leave();
  g_OnlineScreens->PushBoardSnapshotScreen();
}

void UserProfileViewScreen::OnSummaryView() {
  if (m_pStep) return;
  ShowAlert("WiFi.Req.Fetching");
  m_pStep = &UserProfileViewScreen::Update_Okay_Summary;
}

void UserProfileViewScreen::Update_Okay_Summary() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  } else if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    ShowAlert("WiFi.Pen.Fetching");
    // Unlike the snapshots, the summary is not waited for and no screen is pushed from here, so
    // c_bLeaving stays false and the menu can be used again after the notice.
    g_OnlineScreens->StartStatsSummary(m_uGamer);
    // The notice stays until the player answers it.
    m_pStep = &UserProfileViewScreen::Update_Wait_Notice;
  }
}

void UserProfileViewScreen::Update_Wait_Notice() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  // Either button closes the notice.
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  m_pStep = nullptr;
}

int32_t UserProfileViewScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (!c_bLeaving) {
    // The step may replace or clear m_pStep while it runs; a new step is first called on the next
    // update.
    if (m_pStep) (this->*m_pStep)();
    // A step may have left the screen.
    if (!c_bLeaving) PlacePreview();
  }
  return 16;
}

void UserProfileViewScreen::CleanUp() {
  // The references and the raw list box pointer are dropped before the base class cleans up, so
  // none of them outlives the windows it belongs to.
  m_pPreview = nullptr;
  m_pStep = nullptr;
  m_pListBox = nullptr;
  BaseScreen::CleanUp();
}
