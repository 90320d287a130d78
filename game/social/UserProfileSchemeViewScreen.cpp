/*
 * Lists one gamer's stored schemes by slot and moves schemes between the network storage and the
 * current profile. Populate decodes the stored file names into rows and remembers each name in
 * m_Files, which later downloads and replacements use. A row's callback shows a confirmation and
 * sets m_pStep; LogicUpdate runs that step once per update until it sets the next step or null.
 * Uploads go from OnUpload through the chooser and OnScheme, downloads start at OnDownload, and
 * both share the alert, m_File and m_uSlot, so one transfer runs at a time.
 */
#include "social/UserProfileSchemeViewScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/DataSource.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/TextMan.h"
#include "net/tStorageIter.h"
#include "profile/UserProfileMan.h"
#include "screens/setup/CustomiseSchemeScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(UserProfileSchemeViewScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x1D7A4C52, 0xE83B, 0x4F60, 0x9B21, 0x5A0C7E93D4B8);
ZYM_INTERFACE_MAP(UserProfileSchemeViewScreen, ZYM_INTERFACE(IXSerializable));

UserProfileSchemeViewScreen::UserProfileSchemeViewScreen() { m_iLayoutFile = kLayoutFileIndex; }

// A transfer may still be running when the screen goes, so the file is stopped with Kill before
// its handle is let go.
UserProfileSchemeViewScreen::~UserProfileSchemeViewScreen() {
  m_File.Kill();
  m_File.Done();
  m_Storage.Done();
}

void UserProfileSchemeViewScreen::ScreenStackPush(const net::hGamer& gamer) {
  BaseScreen::PushDescriptor(NewScreenDescriptor<UserProfileSchemeViewScreen>(
      "SchemeView Profile", [](UserProfileSchemeViewScreen& screen, const net::hGamer& who) { screen.SetGamer(who); },
      gamer));
}

std::string UserProfileSchemeViewScreen::GetSlotName(uint32_t slot) const {
  // A slot outside the table and a slot without a stored name both give an empty string, so a null
  // text is not passed to std::string.
  if (slot >= SharedSchemeCode::kNumSlots) return "";
  const char* p = m_Files[slot].GetText();
  return p ? p : "";
}

void UserProfileSchemeViewScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = GetRootWindow();
  m_pListBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild(kListId)) : nullptr;
  m_pChooser = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild(kChooserId)) : nullptr;
  // A list without a menu is treated like a missing list. The pointer becomes null, and later code
  // has to test just the pointer before it calls pMenu.
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Error().PrintF("UserProfileSchemeViewScreen: the layout has no list \"%s\"\n", kListId);
    m_pListBox = nullptr;
  } else {
    m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileSchemeViewScreen::OnCancel, this));
  }
  if (m_pChooser && !m_pChooser->pMenu()) m_pChooser = nullptr;
  if (!m_pChooser)
    g_PlobsVAZ_LogContext.Error().PrintF("UserProfileSchemeViewScreen: the layout has no list \"%s\"\n", kChooserId);
  Populate();
  PopulateSchemeSelector();
  // The chooser is filled here but stays hidden until OnUpload shows it.
  if (m_pChooser) m_pChooser->Hide();
}

void UserProfileSchemeViewScreen::CleanUp() {
  // Both lists were found in the layout's window tree and are not owned here, so the pointers are
  // cleared before the base class cleans up.
  m_pListBox = nullptr;
  m_pChooser = nullptr;
  BaseScreen::CleanUp();
}

void UserProfileSchemeViewScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }

// Turns a row identifier back into its number, or -1. With a count of 8, a space (32) gives 0, an
// apostrophe (39) gives 7 and "(" (40) is refused. The empty identifier of filler rows starts with
// 0 and is refused too.
int32_t UserProfileSchemeViewScreen::IndexOf(const char* pId, uint32_t count) {
  if (!pId || pId[0] < 32 || pId[0] >= 32 + (int32_t)count) return -1;
  return pId[0] - 32;
}

void UserProfileSchemeViewScreen::Populate() {
  constexpr uint32_t kSlots = SharedSchemeCode::kNumSlots;
  constexpr uint32_t kColumns = SharedSchemeCode::kNumColumns;
  std::string columns[kSlots][kColumns];
  bool occupied[kSlots] = {};
  net::tStorageIter it;
  it.Init(m_Gamer);
  for (; !it.Null(); it.Next()) {
    const net::hString name = it.Name();
    SharedSchemeCode::Row row;
    // A stored file whose name does not decode is no shared scheme and is passed over.
    if (!SharedSchemeCode::Decode(name.GetText(), row)) continue;
    const uint32_t slot = (uint32_t)row.m_nSlot;
    // The full stored name is kept, since a download asks for the file by it and an upload
    // compares it with the new name.
    m_Files[slot] = name;
    // The row translates the keys; the times and healths are no keys and
    // show as they are.
    for (uint32_t c = 0; c < row.m_uColumns; ++c) columns[slot][c] = row.m_Columns[c];
    if (row.m_uColumns > 0) occupied[slot] = true;
  }
  // The test comes after the loop, so that m_Files is filled even when the layout has no list to
  // show it in.
  if (!m_pListBox) return;
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  pMenu->ClearItems();
  const net::hString title = m_Gamer.GetName();
  m_pListBox->SetTitle(title.GetText() ? title.GetText() : "");
  TabularTextTemplate layout(400.0f);
  // The six shares add up to 1.0. Of the width 400 they come to 100, 20, 80, 80, 40 and 80.
  for (float share : {0.25f, 0.05f, 0.2f, 0.2f, 0.1f, 0.2f}) layout.AddColumn(share, kTextJustification_Left, 15.0f);
  const bool bLocal = m_Gamer.IsLocal();
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    const char id[2] = {(char)(32 + slot), 0};
    // Choosing an occupied row downloads it, whoever the gamer is. The triangle callback for
    // uploading is added for the local gamer alone.
    if (occupied[slot]) {
      const char* texts[kColumns];
      for (uint32_t c = 0; c < kColumns; ++c) texts[c] = columns[slot][c].c_str();
      TabularTextItem* pRow = pMenu->AddTabularTextItem(id, layout, texts, kColumns,
                                                        FE::Bind(&UserProfileSchemeViewScreen::OnDownload, this));
      if (pRow && bLocal) pRow->SetCallbackOnTriangle(FE::Bind(&UserProfileSchemeViewScreen::OnUpload, this));
    } else {
      // An empty slot has nothing to download, so it gets no choose callback. For the local gamer
      // it still takes an upload; for another gamer it is disabled.
      TextMenuItem* pRow = pMenu->AddTextItem(id, "Net.Txt.Empty", 15.0f, {});
      if (!pRow) continue;
      if (bLocal)
        pRow->SetCallbackOnTriangle(FE::Bind(&UserProfileSchemeViewScreen::OnUpload, this));
      else
        pRow->Disable();
    }
  }
  pMenu->SetCursor(0);
}

void UserProfileSchemeViewScreen::PopulateSchemeSelector() {
  // The choices are collected even without a chooser menu, so m_pChoices and m_uChoices match the
  // profile in both cases.
  m_uChoices = 0;
  UserProfileMan::SchemeIter it(UserProfileMan::kDataAccess_Current);
  ScrolledMenu* pMenu = m_pChooser ? m_pChooser->pMenu() : nullptr;
  if (pMenu) pMenu->ClearItems();
  for (SchemeData* pScheme = it.Next(); pScheme && m_uChoices < kMaxChoices; pScheme = it.Next()) {
    // Schemes from other data sources are not offered. They do not count towards kMaxChoices
    // either, and the identifiers stay without gaps: the third scheme offered has the character
    // 34.
    if (pScheme->GetDataSource() != kDataSource_Profile) continue;
    m_pChoices[m_uChoices] = pScheme;
    const char id[2] = {(char)(32 + m_uChoices), 0};
    const char* pTitle = pScheme->GetTitle() ? pScheme->GetTitle()->GetName().c_str() : "";
    if (pMenu) pMenu->AddTextItem(id, pTitle, 15.0f, FE::Bind(&UserProfileSchemeViewScreen::OnScheme, this));
    ++m_uChoices;
  }
  if (!pMenu) return;
  if (m_uChoices == 0) {
    if (TextMenuItem* p = pMenu->AddTextItem("", "Net.Txt.Empty", 15.0f, {})) p->Disable();
  }
  // Blank rows keep the chooser's height.
  for (uint32_t n = m_uChoices; n < 9; ++n) pMenu->AddTextItem("", " ", 15.0f, {});
  m_pChooser->SetCallbackOnCircle(FE::Bind(&UserProfileSchemeViewScreen::OnBack, this));
}

void UserProfileSchemeViewScreen::ShowAlert(const char* pKey) {
  GenericScreen::ShowAlertEx(kAlert, TextMan::GetText(pKey).c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

int32_t UserProfileSchemeViewScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

void UserProfileSchemeViewScreen::OnBack() {
  if (m_pChooser) m_pChooser->Hide();
  if (m_pListBox) {
    // Puts the cursor back on the slot for which the chooser was opened.
    m_pListBox->pMenu()->SetCursor(m_uSlot);
    SetCursor(m_pListBox);
  }
}

// ---- Upload -----------------------------------------------------------------

void UserProfileSchemeViewScreen::OnUpload(const char* pId) {
  const int32_t slot = IndexOf(pId, SharedSchemeCode::kNumSlots);
  // Refused while a step is pending, because the slot and the alert belong to that request, and
  // for a gamer who is not the local one.
  if (m_pStep || slot < 0 || !m_Gamer.IsLocal()) return;
  m_uSlot = (uint32_t)slot;
  // The chooser is rebuilt at each opening: m_pChoices holds plain pointers into the profile,
  // whose schemes may have changed since the last time.
  PopulateSchemeSelector();
  if (m_pChooser) {
    m_pChooser->Show();
    m_pChooser->pMenu()->SetCursor(0);
    SetCursor(m_pChooser);
  }
}

void UserProfileSchemeViewScreen::OnScheme(const char* pId) {
  const int32_t index = IndexOf(pId, m_uChoices);
  if (index < 0) return;
  m_uChosen = (uint32_t)index;
  ShowAlert("WiFi.Req.Schemesave");
  m_pStep = &UserProfileSchemeViewScreen::Update_Okay_Upload;
}

void UserProfileSchemeViewScreen::Update_Okay_Upload() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  // No returns to the chooser, which is still open, so another scheme can be picked for the same
  // slot.
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
    return;
  }
  if (answer != 1) return;
  GenericScreen::HideAlertEx(kAlert);
  SchemeData* pScheme = m_uChosen < m_uChoices ? m_pChoices[m_uChosen] : nullptr;
  const std::string name =
      pScheme ? SharedSchemeCode::Encode(SharedSchemeCode::FieldsOf(*pScheme), m_uSlot) : std::string();
  // An empty name stands for no scheme or one that cannot be encoded. Testing it first also keeps
  // a null pScheme from being dereferenced.
  m_uArchiveSize = name.empty() ? 0 : SharedSchemeCode::WriteScheme(*pScheme, m_Archive, sizeof(m_Archive));
  if (m_uArchiveSize == 0) {
    // A scheme off the name tables or too large to archive is not sent.
    if (m_pChooser) m_pChooser->Hide();
    ShowAlert("WiFi.Err.Schemesave");
    m_pStep = &UserProfileSchemeViewScreen::Update_Wait_User;
    return;
  }
  net::hString& entry = m_Files[m_uSlot];
  // The file name describes the scheme, so a different scheme gets a different name. The old file
  // is removed first, or the slot would have two files. With an unchanged name there is nothing to
  // remove.
  if (entry.GetText() && entry.GetText()[0] && name != entry.GetText()) {
    m_Storage.Init(m_Gamer);
    m_Storage.Remove(entry);
  }
  entry.Init(name.c_str());
  // m_Archive is a member and not a local, so the bytes are still there while the upload runs over
  // later updates.
  m_File.Init(m_Gamer, entry, m_Archive, m_uArchiveSize);
  ShowAlert("WiFi.Pen.Schemesave");
  m_pStep = &UserProfileSchemeViewScreen::Update_Wait_Upload;
}

void UserProfileSchemeViewScreen::Update_Wait_Upload() {
  // The removal of the old file and the upload run side by side, and both have to end before the
  // result is shown.
  if (m_File.IsBusy() || m_Storage.IsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  if (m_pChooser) m_pChooser->Hide();
  // IsDead is read before Kill and Done below, which let go of the file that knows the outcome.
  ShowAlert(m_File.IsDead() ? "WiFi.Err.Schemesave" : "WiFi.Ack.Schemesave");
  m_pStep = &UserProfileSchemeViewScreen::Update_Wait_User;
  m_Storage.Done();
  m_File.Kill();
  m_File.Done();
}

// ---- Download ---------------------------------------------------------------

void UserProfileSchemeViewScreen::OnDownload(const char* pId) {
  const int32_t slot = IndexOf(pId, SharedSchemeCode::kNumSlots);
  if (slot < 0) return;
  // A running request is replaced; its alert goes first.
  if (m_pStep) GenericScreen::HideAlertEx(kAlert);
  m_File.Kill();
  m_File.Done();
  m_uSlot = (uint32_t)slot;
  if (m_pChooser) m_pChooser->Hide();
  // A full profile changes the text of the question and nothing else: Yes starts the download in
  // both cases.
  ShowAlert(UserProfileMan::GetSchemeCount(UserProfileMan::kDataAccess_Shared) == kFullSchemeCount
                ? "WiFi.Den.Schemeload"
                : "WiFi.Req.Schemeload");
  m_pStep = &UserProfileSchemeViewScreen::Update_Okay_Download;
}

void UserProfileSchemeViewScreen::Update_Okay_Download() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  } else if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    // The name Populate stored for the slot says which of the gamer's files to fetch.
    m_File.Init(m_Gamer, m_Files[m_uSlot]);
    m_pStep = &UserProfileSchemeViewScreen::Update_Wait_Download;
  }
}

void UserProfileSchemeViewScreen::Update_Wait_Download() {
  if (m_File.IsBusy()) return;
  ZymPtr<SchemeData> pScheme;
  if (!m_File.IsDead())
    pScheme = SharedSchemeCode::ReadScheme(static_cast<const uint8_t*>(m_File.GetData()), m_File.GetSize());
  // Comes after ReadScheme, which needs the bytes that m_File holds.
  m_File.Kill();
  m_File.Done();
  if (!pScheme) {
    // A file that did not arrive, or bytes that hold no scheme.
    ShowAlert("WiFi.Err.Schemeload");
    m_pStep = &UserProfileSchemeViewScreen::Update_Wait_User;
    return;
  }
  pScheme->SetIdent(0);
  // The screen is idle before the editor is pushed on top, so nothing is pending when the player
  // comes back to it.
  m_pStep = nullptr;
  ZymPtr<UserProfileData> pCopy = UserProfileMan::CloneProfile();
  CustomiseSchemeScreen::ScreenStackPush(pCopy.Get(), pScheme.Get());
}

void UserProfileSchemeViewScreen::Update_Wait_User() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  // The storage is listed again after a finished or failed transfer, so the rows show what is
  // stored and not what was attempted.
  Populate();
  m_pStep = nullptr;
}
