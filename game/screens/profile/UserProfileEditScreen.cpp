/*
 * Edits the profile held in m_pProfile through a menu whose handlers write to that object at once
 * and flag it as needing a save. The store sees the result only in OnSaveAndExit, which inserts
 * the profile, selects it and saves. Dialogs and online requests run as steps: a handler shows an
 * alert and sets m_pStep, LogicUpdate calls the step on each update, and the step polls the answer
 * or the request, then moves on or clears m_pStep. Most handlers do nothing while a step is set.
 * SetProfile has to come before Initialize, because Populate builds nothing without a profile.
 */
#include "screens/profile/UserProfileEditScreen.h"

#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XLogContext.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/FlagData.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/TextMan.h"
#include "online/api/IOnlineAccount.h"
#include "online/api/IOnlineScreens.h"
#include "profile/MemStickUtil.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/profile/CustomiseChatScreen.h"
#include "screens/profile/LocationScreen.h"
#include "screens/profile/MedalCabinetScreen.h"
#include "screens/profile/UserProfileChangeScreen.h"
#include "social/api/IGamerProfiles.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(UserProfileEditScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x9B03F1ED, 0xD061, 0x42DC, 0x9FAC, 0xAE8EB84E749D);
ZYM_INTERFACE_MAP(UserProfileEditScreen, ZYM_INTERFACE(IXSerializable));

namespace {
const char* l_SkinModes[] = {"FEText.Opt.Skinning1", "FEText.Opt.Skinning2", "FEText.Opt.Skinning3"};
const char* l_OnOff[] = {"FEText.On", "FEText.Off"};
constexpr uint32_t kNumSkinModes = 3;

void PopFrontEnd() { FrontEndService::Instance().ScreenStackPop(1); }
}  // namespace

UserProfileEditScreen::UserProfileEditScreen() { m_iLayoutFile = kLayoutFileIndex; }

UserProfileEditScreen::~UserProfileEditScreen() {
  m_pKeyboard = nullptr;
  // Automatic saving goes back to the current profile's setting when the screen dies. The check
  // skips this when there is no current profile.
  if (UserProfileMan::GetCurrent()) MemStickUtil::EnableAuto(UserProfileMan::GetIsAutoSave());
}

void UserProfileEditScreen::ScreenStackPush(UserProfileData* pProfile) {
  if (!pProfile) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileEditScreen: no profile to edit\n");
    return;
  }
  // The descriptor keeps its own reference to the profile and hands it over through SetProfile
  // once the screen exists.
  BaseScreen::PushDescriptor(NewScreenDescriptor<UserProfileEditScreen>(
      "Edit Profile",
      [](UserProfileEditScreen& screen, const ZymPtr<UserProfileData>& pData) { screen.SetProfile(pData.Get()); },
      ZymPtr<UserProfileData>(pProfile)));
}

bool UserProfileEditScreen::WriteFlag(const UserProfileData* pProfile, uint8_t (&buffer)[kFlagBufferSize],
                                      uint32_t& size) {
  // The size is zeroed first, so every false return leaves it at 0.
  size = 0;
  FlagData* pFlag = pProfile ? pProfile->GetFlagData() : nullptr;
  if (!pFlag) return false;
  // The archive is made in a growing stream and copied only when it fits,
  // so nothing is ever written past the buffer.
  ZymPtr<XMemoryStream> pStream(ZymCreate<XMemoryStream>());
  ZymPtr<XBinaryObjectOut> pWriter(ZymCreate<XBinaryObjectOut>());
  if (!pStream || !pWriter || pWriter->AttachStream(pStream) < 0 || pWriter->WriteObject(pFlag, nullptr) < 0)
    return false;
  // The writer is released before the stream is measured, so the size is read when nothing is
  // writing to it any more.
  pWriter = nullptr;
  XStreamStats stats = {};
  XMemoryMappedFileData map = {};
  if (pStream->Stat(&stats) < 0 || pStream->GetMapData(&map) < 0) return false;
  const uint32_t written = stats.m_nSize;
  // An archive of exactly 4096 bytes still fits; 4097 bytes is refused before the copy.
  if (written > kFlagBufferSize) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileEditScreen: the flag takes %u bytes, more than %u; not sent\n",
                                           written, kFlagBufferSize);
    return false;
  }
  std::memcpy(buffer, map.m_pData, written);
  size = written;
  return true;
}

bool UserProfileEditScreen::IsSignedIn() const { return g_OnlineAccount->IsLocalGamerSignedIn(); }

void UserProfileEditScreen::Initialize() {
  BaseScreen::Initialize();
  m_pListBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("UserProfileEdit")) : nullptr;
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileEditScreen: the layout has no list box \"UserProfileEdit\"\n");
    m_pListBox = nullptr;
    return;
  }
  m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileEditScreen::OnCancel, this));
  Populate();
}

// Rebuilds the menu and the members behind it from the profile. It runs at the start, after a
// rename and after a closing notice, so item states such as a disabled upload follow the profile's
// data.
void UserProfileEditScreen::Populate() {
  if (!m_pListBox || !m_pProfile) return;
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  pMenu->ClearItems();
  // ClearItems has just emptied the menu, so the old item pointer must not be kept.
  m_pSaveItem = nullptr;
  const StringName* pTitle = m_pProfile->GetTitle();
  m_CurrentName = !pTitle                     ? XString()
                  : pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str())
                                              : pTitle->GetName();
  // Emptiness is recorded before the default name is put in its place; afterwards the length would
  // no longer show that the profile has no name of its own.
  m_bNameEmpty = m_CurrentName.GetLength() == 0;
  if (m_bNameEmpty) m_CurrentName = TextMan::GetText("Net.Def.ProfileName");
  // A stored mode outside the three texts is shown as the first one, so 7 becomes 0. The profile
  // keeps its own value until OnSkinMode writes the choice back.
  m_uSkinning = m_pProfile->GetSkinColourMode() < kNumSkinModes ? m_pProfile->GetSkinColourMode() : 0;
  // The option index runs opposite to the mode, since entry 0 of the texts is On: mode 0 selects
  // index 1 (Off), and any other mode selects index 0.
  m_uAutopass = m_pProfile->GetPassMode() == 0 ? 1 : 0;
  const bool bSignedIn = IsSignedIn();
  auto add = [&](const char* pId, const char* pText, void (UserProfileEditScreen::*handler)(), bool bDisabled) {
    TextMenuItem* p = pMenu->AddTextItem(pId, pText, 15.0f, FE::Bind(handler, this));
    if (p && bDisabled) p->Disable();
    return p;
  };
  // The name goes in as shown text, so a typed name is not looked up as a text key. Guests and
  // online profiles cannot be renamed here.
  if (TextMenuItem* p = UserProfileChangeScreen::AddShownItem(pMenu, "", m_CurrentName,
                                                              FE::Bind(&UserProfileEditScreen::OnRename, this));
      p && (m_pProfile->GetIsGuest() || m_pProfile->GetIsOnlineProfile()))
    p->Disable();
  add("", "Net.Opt.AccRepass", &UserProfileEditScreen::OnRepass, !bSignedIn);
  add("", "FEText.MedalCabinet", &UserProfileEditScreen::OnMedalCabinet, false);
  add("", "WiFi.Opt.Lsnapshot", &UserProfileEditScreen::OnSnapshotView, !bSignedIn);
  add("", "WiFi.Opt.Summary", &UserProfileEditScreen::OnSummaryView, !bSignedIn);
  add("", "WiFi.Opt.Landview", &UserProfileEditScreen::OnLandView, !bSignedIn);
  add("", "WiFi.Opt.Schemeview", &UserProfileEditScreen::OnSchemeView, !bSignedIn);
  add("", "FEText.CustomiseChat", &UserProfileEditScreen::OnCustomiseChat, false);
  add("Location", "FEText.EditLocation", &UserProfileEditScreen::OnLocation, false);
  // The item gets the address of m_uSkinning, and OnSkinMode reads the choice from that member.
  // Left and right share the handler because it needs the resulting index, not the direction.
  if (OptionMenuItem* p = pMenu->AddMenuItem("", "FEText.Hdr.Skinning", l_SkinModes, kNumSkinModes, 325.0f,
                                             &m_uSkinning, 15.0f, nullptr, nullptr, 0.5f)) {
    p->SetCallbackOnLeft(FE::Bind(&UserProfileEditScreen::OnSkinMode, this));
    p->SetCallbackOnRight(FE::Bind(&UserProfileEditScreen::OnSkinMode, this));
  }
  add("Flag", "FEText.FlagEditor", &UserProfileEditScreen::OnFlagEditor, false);
  const FlagData* pFlag = m_pProfile->GetFlagData();
  // A profile without a flag leaves this item enabled when signed in; WriteFlag then fails and the
  // player gets the error notice.
  add("Flag", "Net.Opt.Upflag", &UserProfileEditScreen::OnUploadFlag,
      !bSignedIn || (pFlag && pFlag->GetUploaded() != 0));
  if (OptionMenuItem* p = pMenu->AddOptionItem("Autopass", "FEText.Autopass", l_OnOff, 2, 250.0f, &m_uAutopass, 15.0f,
                                               nullptr, FE::Bind(&UserProfileEditScreen::OnAutopass, this), 0.5f);
      p && m_pProfile->GetIsGuest())
    p->Disable();
  // Saving stays blocked while the profile has no name of its own, even though the default name is
  // shown.
  m_pSaveItem = add("e", "FEText.SaveAndExit", &UserProfileEditScreen::OnSaveAndExit, m_bNameEmpty);
  m_LastEnteredName = m_CurrentName;
  SetCursor(m_pListBox);
}

// ---- Name ---------------------------------------------------------------------

void UserProfileEditScreen::OnRename() {
  // An open keyboard does not set m_pStep, so it needs a check of its own to prevent a second one.
  if (m_pStep || m_pKeyboard) return;
  // When the name shown is the default, the keyboard starts empty, so the player need not erase
  // the default first.
  const bool bDefault = m_CurrentName == TextMan::GetText("Net.Def.ProfileName");
  OpenNameKeyboard(bDefault ? XString() : m_CurrentName);
}

void UserProfileEditScreen::OpenNameKeyboard(const XString& text) {
  FrontEndService* pMan = FrontEndService::Running();
  // The keyboard is opened on the active screen if the service is running and has one, otherwise
  // on this screen. CloseNameKeyboard therefore asks the keyboard for its parent instead of
  // assuming this screen.
  BaseScreen* pScreen = pMan && pMan->GetActiveScreen() ? pMan->GetActiveScreen() : this;
  m_pKeyboard = SWKeyboard2::Create("Net.Req.ProfileName", FE::Bind(&UserProfileEditScreen::OnNameEntered, this),
                                    pScreen, FE::Bind(&UserProfileEditScreen::Update_Cancel_EnterName, this));
  if (!m_pKeyboard) return;
  m_EnteredName = text;
  // The width limit first: it cuts what is typed from here on, not the name
  // the keyboard starts with.
  m_pKeyboard->SetMaxWidth(kNameWidth);
  m_pKeyboard->SetText(m_EnteredName.c_str());
  m_pKeyboard->FitToTitle();
  m_pKeyboard->Show();
  pScreen->SetCursor(m_pKeyboard.Get());
}

void UserProfileEditScreen::CloseNameKeyboard() {
  if (!m_pKeyboard) return;
  m_pKeyboard->Hide();
  if (BaseWindow* pParent = m_pKeyboard->GetParent()) pParent->RemoveChildWindow(m_pKeyboard.Get());
  // The reference is dropped only after the keyboard has left its parent, since the lines above
  // still use it. A null m_pKeyboard is also what lets OnRename open a new one.
  m_pKeyboard = nullptr;
  if (m_pListBox) SetCursor(m_pListBox);
}

void UserProfileEditScreen::Update_Cancel_EnterName() {
  CloseNameKeyboard();
  m_pStep = nullptr;
}

void UserProfileEditScreen::OnNameEntered() {
  if (!m_pKeyboard) return;
  // The text is copied out before closing, which drops the screen's reference to the keyboard.
  m_EnteredName = m_pKeyboard->GetText();
  CloseNameKeyboard();
  Update_Okay_EnterName();
}

void UserProfileEditScreen::Update_Okay_EnterName() {
  m_LastEnteredName = m_EnteredName;
  m_pStep = nullptr;
  // An unchanged name ends here, before the lookup for names in use and without flagging the
  // profile for a save.
  if (m_EnteredName == m_CurrentName) return;
  if (UserProfileMan::IsProfileTitleInUse(m_EnteredName.c_str())) {
    const XString text =
        TextMan::SearchReplace(TextMan::GetText("Net.Err.ProfileUsed"), "PROFILE", m_EnteredName.c_str());
    GenericScreen::ShowAlertEx(kNameAlert, text.c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
    m_pStep = &UserProfileEditScreen::Update_Okay_Reenter;
    return;
  }
  ZymPtr<StringName> pTitle(ZymCreate<StringName>());
  pTitle->SetName(m_EnteredName);
  // A typed name is literal text. Marked translatable, it would be looked up as a key when
  // Populate shows it.
  pTitle->SetTranslatable(false);
  m_pProfile->SetTitle(pTitle.Get());
  m_pProfile->SetNeedsSaved(true);
  // Populate reads the new title back and works out again whether the name is empty, so an empty
  // entry brings back the default name and the disabled save item.
  Populate();
  if (m_pSaveItem && !m_bNameEmpty) m_pSaveItem->Enable();
}

// The refused name is still in m_LastEnteredName because Populate, which would overwrite it with
// the current name, does not run on this path. No leaves the profile's title as it was.
void UserProfileEditScreen::Update_Okay_Reenter() {
  const int32_t answer = GenericScreen::GetOptionEx(kNameAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kNameAlert);
    m_pStep = nullptr;
  } else if (answer == 1) {
    GenericScreen::HideAlertEx(kNameAlert);
    m_pStep = nullptr;
    // Yes lets the player type again, starting from the refused name.
    OpenNameKeyboard(m_LastEnteredName);
  }
}

// ---- Options and pushes ---------------------------------------------------------

void UserProfileEditScreen::OnSkinMode() {
  if (m_pStep) return;
  m_pProfile->SetSkinColourMode(static_cast<unsigned char>(m_uSkinning));
  m_pProfile->SetNeedsSaved(true);
}

void UserProfileEditScreen::OnAutopass() {
  if (m_pStep) return;
  m_pProfile->SetNeedsSaved(true);
  // Turns the option index back into the mode, the reverse of Populate: index 0 (On) stores 1 and
  // index 1 (Off) stores 0.
  m_pProfile->SetPassMode(static_cast<unsigned char>(1 - (m_uAutopass ? 1 : 0)));
}

void UserProfileEditScreen::OnRepass() {
  if (!m_pStep) g_OnlineAccount->ChangeOnlinePassword();
}

void UserProfileEditScreen::OnMedalCabinet() {
  if (!m_pStep) MedalCabinetScreen::ScreenStackPush(g_GamerProfiles->GetLocalGamerView(), m_pProfile.Get());
}

void UserProfileEditScreen::OnLandView() {
  if (!m_pStep) g_GamerProfiles->PushLandViewOf(g_GamerProfiles->GetLocalGamerView());
}

void UserProfileEditScreen::OnSchemeView() {
  if (!m_pStep) g_GamerProfiles->PushSchemeViewOf(g_GamerProfiles->GetLocalGamerView());
}

void UserProfileEditScreen::OnCustomiseChat() {
  if (!m_pStep) CustomiseChatScreen::ScreenStackPush(m_pProfile.Get());
}

void UserProfileEditScreen::OnLocation() {
  if (!m_pStep) LocationScreen::ScreenStackPush(g_GamerProfiles->GetLocalGamerView(), m_pProfile.Get());
}

void UserProfileEditScreen::OnFlagEditor() {}

// Requests, progress notices and results share the one alert identifier, so a step hides the old
// alert before the next is shown, and the following step polls the same identifier.
void UserProfileEditScreen::ShowAlert(const XString& text) {
  GenericScreen::ShowAlertEx(kAlert, text.c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

// ---- Flag upload ------------------------------------------------------------------

void UserProfileEditScreen::OnUploadFlag() {
  if (m_pStep) return;
  ShowAlert(TextMan::GetText("Net.Req.Upflag"));
  m_pStep = &UserProfileEditScreen::Update_Okay_UploadFlag;
}

// Yes leads to the upload, No ends the step, and any other value waits for the next update. A flag
// that cannot be written and an upload that does not start end in the same error notice.
void UserProfileEditScreen::Update_Okay_UploadFlag() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
    return;
  }
  if (answer != 1) return;
  GenericScreen::HideAlertEx(kAlert);
  uint32_t size = 0;
  // The order matters: WriteFlag fills the buffer and size that the upload is given, and the
  // upload is not tried if it fails. The buffer is a member, so its bytes stay in place while
  // later steps poll.
  if (!WriteFlag(m_pProfile.Get(), m_FlagBuffer, size) || !g_GamerProfiles->StartFlagUpload(m_FlagBuffer, size)) {
    ShowAlert(TextMan::GetText("Net.Err.Upflag"));
    m_pStep = &UserProfileEditScreen::Update_Wait_User;
    return;
  }
  ShowAlert(TextMan::GetText("Net.Pen.Upflag"));
  m_pStep = &UserProfileEditScreen::Update_Wait_UploadFlag;
}

void UserProfileEditScreen::Update_Wait_UploadFlag() {
  if (g_GamerProfiles->IsFlagUploadBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  if (g_GamerProfiles->HasFlagUploadFailed()) {
    ShowAlert(TextMan::GetText("Net.Err.Upflag"));
  } else {
    // The flag is marked only after the upload has succeeded, and the profile is flagged so that
    // the mark gets saved. The Populate in Update_Wait_User then shows the upload item disabled.
    if (FlagData* pFlag = m_pProfile->GetFlagData()) pFlag->SetUploaded(1);
    m_pProfile->SetNeedsSaved(true);
    ShowAlert(TextMan::GetText("Net.Ack.Upflag"));
  }
  m_pStep = &UserProfileEditScreen::Update_Wait_User;
}

// Closes a notice on either button, as there is nothing left to decide, and refreshes the menu.
void UserProfileEditScreen::Update_Wait_User() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  m_pStep = nullptr;
  Populate();
}

// ---- Board snapshots and the summary ------------------------------------------------

void UserProfileEditScreen::OnSnapshotView() {
  if (m_pStep) return;
  ShowAlert(TextMan::GetText("WiFi.Req.Dsnapshot"));
  m_pStep = &UserProfileEditScreen::Update_Okay_Snapshots;
}

void UserProfileEditScreen::Update_Okay_Snapshots() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  } else if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    ShowAlert(TextMan::GetText("WiFi.Pen.Dsnapshot"));
    g_OnlineScreens->StartBoardSnapshotDownloads(g_GamerProfiles->GetLocalGamer());
    m_pStep = &UserProfileEditScreen::Update_Wait_Snapshots;
  }
}

void UserProfileEditScreen::Update_Wait_Snapshots() {
  // The notice is not polled for an answer here; it stays until the downloads are no longer busy.
  if (g_OnlineScreens->AreBoardSnapshotDownloadsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  // The step is cleared before the push so that it cannot push the snapshot screen again on a
  // later update.
  m_pStep = nullptr;
  g_OnlineScreens->PushBoardSnapshotScreen();
}

void UserProfileEditScreen::OnSummaryView() {
  if (m_pStep) return;
  ShowAlert(TextMan::GetText("WiFi.Req.Fetching"));
  m_pStep = &UserProfileEditScreen::Update_Okay_Summary;
}

void UserProfileEditScreen::Update_Okay_Summary() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  } else if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    // The fetch runs on its own; the notice stays until the player answers.
    ShowAlert(TextMan::GetText("WiFi.Pen.Fetching"));
    g_OnlineScreens->StartStatsSummary(g_GamerProfiles->GetLocalGamer());
    m_pStep = &UserProfileEditScreen::Update_Wait_User;
  }
}

// ---- Leaving --------------------------------------------------------------------

void UserProfileEditScreen::OnSaveAndExit() {
  if (m_pStep) return;
  // The step is set before the pop, so if the screen gets further input while it is leaving,
  // handlers that check m_pStep ignore it.
  m_pStep = &UserProfileEditScreen::Update_Wait_SaveAndExit;
  // The profile is held past the pop, which may free the screen.
  ZymPtr<UserProfileData> pProfile = m_pProfile;
  PopFrontEnd();
  // An unchanged profile just leaves the screen: nothing is inserted, selected or saved.
  if (!pProfile || !pProfile->GetNeedsSaved()) return;
  // This comes after the pop because the destructor, if the pop runs it, applies the current
  // profile's setting, which would otherwise replace the edited one.
  MemStickUtil::EnableAuto(pProfile->GetIsAutoSave());
  UserProfileData* pStored = UserProfileMan::InsertProfile(pProfile.Get());
  if (!pStored) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileEditScreen: the profile could not be stored\n");
    return;
  }
  // The selection uses the pointer InsertProfile returned, not the edited object. The insert has
  // to succeed first; on failure the current profile stays selected and no save starts.
  UserProfileMan::SelectProfile(pStored);
  UserProfileMan::CreateBackUp();
  UserProfileWiz::Save(0, 0);
}

// Does nothing on purpose of its own: being set keeps m_pStep non-null, so the screen does not
// count as idle again after saving.
void UserProfileEditScreen::Update_Wait_SaveAndExit() {}

void UserProfileEditScreen::OnCancel() {
  // Cancel is also ignored while the profile wizard is busy.
  if (m_pStep || UserProfileWiz::IsBusy()) return;
  if (!m_pProfile || !m_pProfile->GetNeedsSaved()) {
    PopFrontEnd();
    return;
  }
  ShowAlert(TextMan::SearchReplace(TextMan::GetText("Net.Req.Discard"), "PROFILE", m_CurrentName.c_str()));
  m_pStep = &UserProfileEditScreen::Update_Cancel;
}

void UserProfileEditScreen::Update_Cancel() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    // The step is cleared before the pop, after which the screen may be gone. The edits are not
    // undone in the profile object; they are simply never inserted into the store.
    m_pStep = nullptr;
    PopFrontEnd();
  } else if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  }
}

int32_t UserProfileEditScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // A step may pop the screen, so nothing of it is touched after the step.
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

void UserProfileEditScreen::CleanUp() {
  // The keyboard is closed first, while m_pListBox is still set, because closing hands the cursor
  // back to the list box.
  CloseNameKeyboard();
  m_pStep = nullptr;
  m_pSaveItem = nullptr;
  m_pListBox = nullptr;
  BaseScreen::CleanUp();
}
