/*
 * Runs the profile menu and the waiting that a switch or a creation may need. The work is a small
 * state machine: m_pStep points to the member function that LogicUpdate calls on each update, and
 * null means idle. StartAction stores the wanted action, which then passes through sign-out, the
 * save-or-discard question and perhaps a save before Init_Action pushes the next screen. While a
 * step is set, the menu's own entries and its cancel do nothing.
 */
#include "screens/profile/UserProfileMainScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/UserProfileData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "frontend/WindowsService.h"
#include "online/api/IOnlineAccount.h"
#include "profile/MemStickUtil.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/profile/UserProfileChangeScreen.h"
#include "screens/profile/UserProfileDeleteScreen.h"
#include "screens/profile/UserProfileEditScreen.h"
#include "shell/api/IApplication.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(UserProfileMainScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xF291021C, 0xB535, 0x42DC, 0x800E, 0xAC222F4BDCA1);
ZYM_INTERFACE_MAP(UserProfileMainScreen, ZYM_INTERFACE(IXSerializable));

namespace {
// The text of the key with the current profile's display name in place of
// its "PROFILE" placeholder.
XString WithProfileName(const char* pKey) {
  return TextMan::SearchReplace(TextMan::GetText(pKey), "PROFILE", UserProfileMan::GetDisplayName().c_str());
}
}  // namespace

UserProfileMainScreen::UserProfileMainScreen() { m_iLayoutFile = kLayoutFileIndex; }

UserProfileMainScreen::~UserProfileMainScreen() = default;

// Finds the layout's list box and adds four entries, disabling those that cannot apply. A guest
// can be neither edited nor deleted, creation stops at kMaxProfiles, and deletion needs at least
// two profiles. With a single guest stored, Edit and Delete are off while Select and Create stay
// on.
void UserProfileMainScreen::Initialize() {
  BaseScreen::Initialize();
  // The cast gives null for a child of another type, so that case ends in the same warning as a
  // missing child.
  m_pListBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("UserProfileMain")) : nullptr;
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileMainScreen: the layout has no list box \"UserProfileMain\"\n");
    m_pListBox = nullptr;
    return;
  }
  m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileMainScreen::OnCancel, this));
  m_pListBox->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  const bool bGuest = UserProfileMan::GetIsGuest();
  const uint32_t count = UserProfileMan::GetProfileCount();
  if (TextMenuItem* p = UserProfileChangeScreen::AddShownItem(pMenu, "Net.Opt.Edit", WithProfileName("Net.Opt.Edit"),
                                                              FE::Bind(&UserProfileMainScreen::OnEdit, this));
      p && bGuest)
    p->Disable();
  pMenu->AddTextItem("Net.Opt.Select", "Net.Opt.Select", 15.0f, FE::Bind(&UserProfileMainScreen::OnSelect, this));
  if (TextMenuItem* p = pMenu->AddTextItem("Net.Opt.Create", "Net.Opt.Create", 15.0f,
                                           FE::Bind(&UserProfileMainScreen::OnCreate, this));
      p && count >= kMaxProfiles)
    p->Disable();
  if (TextMenuItem* p = pMenu->AddTextItem("Net.Opt.Delete", "Net.Opt.Delete", 15.0f,
                                           FE::Bind(&UserProfileMainScreen::OnDelete, this));
      p && (bGuest || count < 2))
    p->Disable();
  SetCursor(m_pListBox);
}

void UserProfileMainScreen::OnCancel() {
  if (m_pStep) return;
  FrontEndService::Instance().ScreenStackPop(1);
}

void UserProfileMainScreen::OnEdit() {
  if (m_pStep) return;
  // The edit screen is handed a clone and not the current profile itself. With no clone there is
  // nothing to edit, and no screen is pushed.
  ZymPtr<UserProfileData> pCopy = UserProfileMan::CloneProfile();
  if (!pCopy) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileMainScreen: no current profile to edit\n");
    return;
  }
  UserProfileEditScreen::ScreenStackPush(pCopy.Get());
}

void UserProfileMainScreen::OnSelect() {
  if (!m_pStep) StartAction(kAction_Switch);
}

void UserProfileMainScreen::OnCreate() {
  if (!m_pStep) StartAction(kAction_Create);
}

void UserProfileMainScreen::OnDelete() {
  if (m_pStep) return;
  UserProfileDeleteScreen::ScreenStackPush();
}

// The action is stored first because Init_Action reads it, possibly many updates later. Without a
// sign-out to wait for, the question or the action follows in this same call.
void UserProfileMainScreen::StartAction(Action action) {
  m_eAction = action;
  if (g_OnlineAccount->IsLocalGamerSignedIn()) {
    g_OnlineAccount->StartOnlineSignOut();
    m_pStep = &UserProfileMainScreen::Update_SignOut;
    return;
  }
  if (!Init_SaveOrDiscard()) Init_Action();
}

// Polled until the sign-out is no longer busy. Only then does the signed-in test tell whether it
// worked.
void UserProfileMainScreen::Update_SignOut() {
  if (g_OnlineAccount->IsOnlineSignOutBusy()) return;
  if (g_OnlineAccount->IsLocalGamerSignedIn()) {
    // Still signed in: the action is dropped.
    m_pStep = nullptr;
    return;
  }
  // Cleared before the call, because Init_SaveOrDiscard sets a new step when it opens the box and
  // clearing afterwards would lose it.
  m_pStep = nullptr;
  if (!Init_SaveOrDiscard()) Init_Action();
}

// Returns true only when the box is open and its callbacks will carry on. False tells the caller
// to run the action now, either because nothing was modified or because the box could not be made.
bool UserProfileMainScreen::Init_SaveOrDiscard() {
  if (!UserProfileMan::IsProfileModified()) return false;
  FrontEndService* pMan = FrontEndService::Running();
  // Remembered so that ClosePopUp can return the cursor to it. The climb below finds its topmost
  // parent, which becomes the parent of the box, with this screen's own root as the fallback.
  m_pReturnWindow = pMan ? WindowsService::Instance().GetFocusedWindow() : nullptr;
  BaseWindow* pTop = m_pReturnWindow.Get();
  while (pTop && pTop->GetParent()) pTop = pTop->GetParent();
  if (!pTop) pTop = GetRootWindow();
  BaseScreen* pScreen = pMan && pMan->GetActiveScreen() ? pMan->GetActiveScreen() : this;
  m_pPopUp = ListBox::Create("arse", g_App->GetHudCentre(), "", XVector2f{100.0f, 100.0f}, TextJustificationEnum(0),
                             false, pTop, pScreen);
  ScrolledMenu* pMenu = m_pPopUp ? m_pPopUp->pMenu() : nullptr;
  if (!pMenu) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileMainScreen: the save-or-discard box could not be made\n");
    m_pPopUp = nullptr;
    m_pReturnWindow = nullptr;
    return false;
  }
  m_pPopUp->SetScrollable(false);
  m_pPopUp->SetCallbackOnCircle(FE::Bind(&UserProfileMainScreen::OnUserCancel, this));
  if (TextMenuItem* p = UserProfileChangeScreen::AddShownItem(pMenu, "", WithProfileName("FEText.Ms.S"),
                                                              FE::Bind(&UserProfileMainScreen::OnUserSave, this))) {
    p->SetVisible(true);
    if (UserProfileMan::GetIsGuest()) p->Disable();
  }
  if (TextMenuItem* p = UserProfileChangeScreen::AddShownItem(pMenu, "", WithProfileName("FEText.Ms.D"),
                                                              FE::Bind(&UserProfileMainScreen::OnUserDiscard, this)))
    p->SetVisible(true);
  if (TextMenuItem* p =
          pMenu->AddTextItem("", "FEText.Ms.C", 15.0f, FE::Bind(&UserProfileMainScreen::OnUserCancel, this)))
    p->SetVisible(true);
  // The cursor starts on the last item, the cancel entry. With three items that is index 2.
  pMenu->SetCursor(pMenu->CountItems() - 1);
  pScreen->SetCursor(m_pPopUp.Get());
  m_pStep = &UserProfileMainScreen::Update_SaveOrDiscard;
  return true;
}

// Empty on purpose: as a non-null step it keeps the menu's entries blocked while the box waits for
// one of the OnUser callbacks.
void UserProfileMainScreen::Update_SaveOrDiscard() {}

// Shared by all three answers. It leaves the step null, so a caller that has more to do must set
// its step afterwards, as OnUserSave does.
void UserProfileMainScreen::ClosePopUp() {
  if (m_pPopUp) {
    m_pPopUp->Close();
    m_pPopUp = nullptr;
  }
  if (m_pReturnWindow) {
    FrontEndService* pMan = FrontEndService::Running();
    BaseScreen* pScreen = pMan && pMan->GetActiveScreen() ? pMan->GetActiveScreen() : this;
    pScreen->SetCursor(m_pReturnWindow.Get());
  }
  m_pStep = nullptr;
}

void UserProfileMainScreen::OnUserCancel() { ClosePopUp(); }

void UserProfileMainScreen::OnUserSave() {
  ClosePopUp();
  UserProfileWiz::Save(0, 0);
  m_pStep = &UserProfileMainScreen::Update_Save;
}

// IsOkay is read only once the save is no longer busy, since the result is not settled before
// that.
void UserProfileMainScreen::Update_Save() {
  if (UserProfileWiz::IsBusy()) return;
  if (!UserProfileWiz::IsOkay()) {
    // The save failed: the action is dropped.
    m_pStep = nullptr;
    return;
  }
  Init_Action();
}

void UserProfileMainScreen::OnUserDiscard() {
  ClosePopUp();
  // The back-up is restored first, so the automatic saving and the volumes below are set from the
  // restored values and not from the discarded ones.
  UserProfileMan::RestoreBackUp();
  MemStickUtil::EnableAuto(UserProfileMan::GetIsAutoSave());
  g_App->SetZymVolumes(UserProfileMan::GetMusicVolume(), UserProfileMan::GetSoundVolume());
  Init_Action();
}

void UserProfileMainScreen::Init_Action() {
  // The step is cleared first: the pushes below may rebuild the front end.
  m_pStep = nullptr;
  if (m_eAction == kAction_Create) {
    ZymPtr<UserProfileData> pNew = UserProfileMan::CreateProfile();
    // If no profile could be created, nothing is pushed and the menu is idle again.
    if (pNew) UserProfileEditScreen::ScreenStackPush(pNew.Get());
  } else {
    UserProfileChangeScreen::ScreenStackPush();
  }
}

int32_t UserProfileMainScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // One step runs per update. A step may replace m_pStep, and the new one gets its first call on
  // the next update.
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

// Closes a box still open and drops the window pointers before the base class cleans up, without
// moving the cursor as ClosePopUp would.
void UserProfileMainScreen::CleanUp() {
  m_pStep = nullptr;
  if (m_pPopUp) {
    m_pPopUp->Close();
    m_pPopUp = nullptr;
  }
  m_pReturnWindow = nullptr;
  m_pListBox = nullptr;
  BaseScreen::CleanUp();
}
