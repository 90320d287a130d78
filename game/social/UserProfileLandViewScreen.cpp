/*
 * Lists one gamer's stored landscapes by slot and runs a download or an upload as a chain of
 * steps, one step per LogicUpdate. The row callbacks start a chain by setting m_pStep, and each
 * step polls a file, the memory stick or the alert, then names the next step or clears the
 * pointer. The step, slot, file names, buffer and cursor sit in a single static State shared by
 * every instance, so only one operation runs at a time. Both chains report through the one alert
 * kAlert, and messages that need an answer end in Update_Wait_User, which rebuilds the list.
 */
#include "social/UserProfileLandViewScreen.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/TextMan.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "landscape/LandscapeUtils.h"
#include "net/hFile.h"
#include "net/hStorage.h"
#include "net/hString.h"
#include "net/tStorageIter.h"
#include "profile/MemStickUtil.h"
#include "screens/landscape/SharedLandCode.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(UserProfileLandViewScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x6B0E93A1, 0x52C4, 0x4D1F, 0x8A07, 0x3C94E1B7D25F);
ZYM_INTERFACE_MAP(UserProfileLandViewScreen, ZYM_INTERFACE(IXSerializable));

namespace landview {

using Step = void (UserProfileLandViewScreen::*)();

// The running operation, kept apart from the screen so that it survives the
// screen being re-created from its descriptor.
struct State {
  // Null means idle. It is a member pointer without an object, so whichever screen instance is
  // current can carry on with the step.
  Step m_pStep = nullptr;
  uint32_t m_uSlot = 0;
  // Indexed by slot. Populate fills in the names found in storage and an upload replaces the name
  // of its own slot.
  net::hString m_Files[SharedLandCode::kNumSlots];
  net::hStorage m_Storage;
  // Serves both directions: the download reads from it and the upload writes through it, which the
  // single running step makes possible.
  net::hFile m_File;
  // Holds the local landscape during an upload. It is allocated by the first OnUpload, and a later
  // one reuses it if it is still there.
  std::unique_ptr<uint8_t[]> m_pBuffer;
  uint32_t m_uSize = 0;
  uint32_t m_uCursor = 0;
};

// Built on the first call, so it does not depend on the order in which static objects of other
// source files are constructed.
State& TheState() {
  static State s_state;
  return s_state;
}

void KillFile(net::hFile& file) {
  file.Kill();
  file.Done();
}

// Reads four bytes, lowest first, at any alignment: 00 F0 00 00 gives 240 * 256 = 61440. The top
// byte is widened to unsigned before the shift because a value of 128 or more would not fit a
// signed int.
uint32_t ReadWord(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

}  // namespace landview

using landview::KillFile;
using landview::ReadWord;
using landview::State;
using landview::TheState;

bool UserProfileLandViewScreen::c_bContinue = false;

UserProfileLandViewScreen::UserProfileLandViewScreen() { m_iLayoutFile = kLayoutFileIndex; }

UserProfileLandViewScreen::~UserProfileLandViewScreen() = default;

// The first lambda hands the gamer to a screen made from the descriptor, which otherwise starts
// with a default m_Gamer. The second clears the shared state on leaving, so the next gamer's
// screen does not inherit slot names or a running step.
void UserProfileLandViewScreen::ScreenStackPush(const net::hGamer& gamer) {
  BaseScreen::PushDescriptor(NewLeavingScreenDescriptor<UserProfileLandViewScreen>(
      "LandView Profile", [](UserProfileLandViewScreen& screen, const net::hGamer& who) { screen.SetGamer(who); },
      [] { ResetState(); }, gamer));
}

// The file is killed before the buffer is freed, because a running upload was given a pointer into
// that buffer.
void UserProfileLandViewScreen::ResetState() {
  State& s = TheState();
  s.m_pStep = nullptr;
  s.m_uSlot = 0;
  for (net::hString& name : s.m_Files) name.Done();
  s.m_Storage.Done();
  KillFile(s.m_File);
  s.m_pBuffer.reset();
  s.m_uSize = 0;
  s.m_uCursor = 0;
}

bool UserProfileLandViewScreen::IsIdle() { return TheState().m_pStep == nullptr; }
uint32_t UserProfileLandViewScreen::GetSize() { return TheState().m_uSize; }
// Gives an empty string for a slot out of range as well as for one without a name, so a caller
// cannot tell the two apart.
std::string UserProfileLandViewScreen::GetSlotName(uint32_t slot) {
  if (slot >= SharedLandCode::kNumSlots) return "";
  const char* p = TheState().m_Files[slot].GetText();
  return p ? p : "";
}

// Without a usable list the screen logs the error and stays up with m_pListBox null, which
// LogicUpdate and Populate both test for.
void UserProfileLandViewScreen::Initialize() {
  BaseScreen::Initialize();
  m_pListBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListId)) : nullptr;
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Error().PrintF("UserProfileLandViewScreen: the layout has no list \"%s\"\n", kListId);
    m_pListBox = nullptr;
    return;
  }
  m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileLandViewScreen::OnCancel, this));
  Populate();
}

void UserProfileLandViewScreen::CleanUp() {
  m_pListBox = nullptr;
  BaseScreen::CleanUp();
}

void UserProfileLandViewScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }

// Turns a row identifier back into its slot: character 34 gives slot 2. Null, an empty string and
// characters outside the slot range give -1, which both callbacks ignore.
int32_t UserProfileLandViewScreen::SlotOf(const char* pId) {
  if (!pId || pId[0] < 32 || pId[0] >= 32 + (int32_t)SharedLandCode::kNumSlots) return -1;
  return pId[0] - 32;
}

// Works in two passes: it first collects the stored names by slot, then builds one row for every
// slot whether it is occupied or not. The names are refreshed even when there is no list to show
// them.
void UserProfileLandViewScreen::Populate() {
  State& s = TheState();
  std::string columns[SharedLandCode::kNumSlots][SharedLandCode::kNumColumns];
  bool occupied[SharedLandCode::kNumSlots] = {};
  net::tStorageIter it;
  it.Init(m_Gamer);
  for (; !it.Null(); it.Next()) {
    const net::hString name = it.Name();
    SharedLandCode::Row row;
    // Storage may hold names that are no landscape entries; these are skipped. The decoded slot is
    // used directly as an index below, so Decode must accept only slots under kNumSlots.
    if (!SharedLandCode::Decode(name.GetText(), row)) continue;
    const uint32_t slot = (uint32_t)row.m_nSlot;
    // If two names decode to the same slot, the one the iterator reaches last is the one a
    // download will fetch.
    s.m_Files[slot] = name;
    // The row translates the keys; the counts and percentages are no keys
    // and show as they are.
    for (uint32_t c = 0; c < row.m_uColumns; ++c) columns[slot][c] = row.m_Columns[c];
    if (row.m_uColumns > 0) occupied[slot] = true;
  }
  if (!m_pListBox) return;
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  pMenu->ClearItems();
  const net::hString title = m_Gamer.GetName();
  m_pListBox->SetTitle(title.GetText() ? title.GetText() : "");
  TabularTextTemplate layout(400.0f);
  // The six shares add up to 1.0, one for each text column of an occupied row.
  for (float share : {0.25f, 0.05f, 0.2f, 0.2f, 0.1f, 0.2f}) layout.AddColumn(share, kTextJustification_Left, 15.0f);
  const bool bLocal = m_Gamer.IsLocal();
  for (uint32_t slot = 0; slot < SharedLandCode::kNumSlots; ++slot) {
    const char id[2] = {(char)(32 + slot), 0};
    if (occupied[slot]) {
      const char* texts[SharedLandCode::kNumColumns];
      for (uint32_t c = 0; c < SharedLandCode::kNumColumns; ++c) texts[c] = columns[slot][c].c_str();
      TabularTextItem* pRow = pMenu->AddTabularTextItem(id, layout, texts, SharedLandCode::kNumColumns,
                                                        FE::Bind(&UserProfileLandViewScreen::OnDownload, this));
      // Only the local gamer's rows take Triangle. OnUpload tests IsLocal again, so the rule does
      // not rest on the binding alone.
      if (pRow && bLocal) pRow->SetCallbackOnTriangle(FE::Bind(&UserProfileLandViewScreen::OnUpload, this));
    } else {
      // An empty slot has nothing to download and so gets no Cross callback. For another gamer it
      // has no use at all and is disabled.
      TextMenuItem* pRow = pMenu->AddTextItem(id, "Net.Txt.Empty", 15.0f, {});
      if (!pRow) continue;
      if (bLocal)
        pRow->SetCallbackOnTriangle(FE::Bind(&UserProfileLandViewScreen::OnUpload, this));
      else
        pRow->Disable();
    }
  }
  // ClearItems emptied the menu, so the cursor is put back from the shared state, which also
  // restores it on a re-created screen.
  pMenu->SetCursor(s.m_uCursor);
}

void UserProfileLandViewScreen::ShowAlert(const char* pKey) {
  GenericScreen::ShowAlertEx(kAlert, TextMan::GetText(pKey).c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

// The cursor is stored before the step runs, because Update_Wait_User calls Populate, which clears
// the menu and then reads the stored value.
int32_t UserProfileLandViewScreen::LogicUpdate(uint32_t time) {
  State& s = TheState();
  if (m_pListBox && m_pListBox->pMenu()) s.m_uCursor = m_pListBox->pMenu()->GetCursor();
  BaseScreen::LogicUpdate(time);
  if (s.m_pStep) (this->*s.m_pStep)();
  return 16;
}

// ---- Download ---------------------------------------------------------------

void UserProfileLandViewScreen::OnDownload(const char* pId) {
  State& s = TheState();
  const int32_t slot = SlotOf(pId);
  if (s.m_pStep || slot < 0) return;
  s.m_uSlot = (uint32_t)slot;
  ShowAlert("WiFi.Req.LandloadAnon");
  s.m_pStep = &UserProfileLandViewScreen::Update_Okay_Download;
}

// The alert answers 1 for Yes and 2 for No; with any other value the step stays and asks again on
// the next tick.
void UserProfileLandViewScreen::Update_Okay_Download() {
  State& s = TheState();
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    c_bContinue = false;
    s.m_pStep = nullptr;
  } else if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    // The Yes is the go-ahead to keep what arrives.
    c_bContinue = true;
    ShowAlert("WiFi.Pen.Landload");
    // Starts fetching the slot's stored name. Update_Wait_Download polls the file until it is no
    // longer busy.
    s.m_File.Init(m_Gamer, s.m_Files[s.m_uSlot]);
    s.m_pStep = &UserProfileLandViewScreen::Update_Wait_Download;
  }
}

void UserProfileLandViewScreen::Update_Wait_Download() {
  State& s = TheState();
  if (s.m_File.IsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  if (s.m_File.IsDead()) {
    ShowAlert("WiFi.Err.Landload");
    s.m_pStep = &UserProfileLandViewScreen::Update_Wait_User;
    return;
  }
  // The preview gets the file's own data, and the file stays open because the next step validates
  // and saves those same bytes.
  if (FrontEndService* pMan = FrontEndService::Running())
    pMan->StartLandscapePreview(true, s.m_File.GetData(), s.m_File.GetSize());
  s.m_pStep = &UserProfileLandViewScreen::Update_Save_Download;
}

void UserProfileLandViewScreen::Update_Save_Download() {
  State& s = TheState();
  // The flag is public and is read again here, a tick after the preview was started. If it has
  // been cleared, the data are dropped unsaved.
  if (!c_bContinue) {
    KillFile(s.m_File);
    s.m_pStep = nullptr;
    return;
  }
  const uint8_t* pData = static_cast<const uint8_t*>(s.m_File.GetData());
  const uint32_t size = s.m_File.GetSize();
  SharedLandCode::Fields fields;
  // What arrives is a stranger's blob: it is saved only when its header,
  // placements and reference record read back, and its picture section
  // lies inside it.
  if (!pData || !SharedLandCode::FieldsFromBlob(pData, size, fields)) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileLandViewScreen: the downloaded landscape is unreadable\n");
    KillFile(s.m_File);
    ShowAlert("WiFi.Err.Landload");
    s.m_pStep = &UserProfileLandViewScreen::Update_Wait_User;
    return;
  }
  // Bytes 4 to 11 hold the picture's offset and size. They are read only after FieldsFromBlob has
  // accepted the blob.
  const uint32_t pictureAt = ReadWord(pData + 4);
  const uint32_t pictureSize = ReadWord(pData + 8);
  // Subtracting instead of adding keeps huge values from wrapping round. With size 1000, offset
  // 900 and picture size 200, 200 exceeds the remaining 100, so Save gets a null picture of size
  // 0.
  const bool bPicture = pictureAt <= size && pictureSize <= size - pictureAt;
  XString first, second;
  if (LandscapeService* pMan = LandscapeService::Running()) pMan->GenerateSaveFileInfo(&first, &second);
  LandscapeUtils::Save(pData, size, bPicture ? pData + pictureAt : nullptr, bPicture ? pictureSize : 0, first.c_str(),
                       second.c_str());
  s.m_pStep = &UserProfileLandViewScreen::Update_Done_Download;
}

// Save was given pointers into the file's data, so the file is released only once the memory stick
// is idle.
void UserProfileLandViewScreen::Update_Done_Download() {
  State& s = TheState();
  if (MemStickUtil::IsBusy()) return;
  KillFile(s.m_File);
  s.m_pStep = nullptr;
}

// ---- Upload -----------------------------------------------------------------

void UserProfileLandViewScreen::OnUpload(const char* pId) {
  State& s = TheState();
  const int32_t slot = SlotOf(pId);
  if (s.m_pStep || slot < 0 || !m_Gamer.IsLocal()) return;
  s.m_uSlot = (uint32_t)slot;
  if (!s.m_pBuffer) s.m_pBuffer = std::make_unique<uint8_t[]>(kBufferSize);
  // Starts reading the local landscape into the buffer; its size is asked for only after the
  // memory stick has finished.
  LandscapeUtils::Load(s.m_pBuffer.get(), kBufferSize);
  s.m_pStep = &UserProfileLandViewScreen::Update_Load_Upload;
}

// Sorts the result by size: 0 ends silently, 1 to 61440 bytes asks the player, 61441 to 307199 is
// refused with an alert, and 307200 counts as a failed read.
void UserProfileLandViewScreen::Update_Load_Upload() {
  State& s = TheState();
  if (MemStickUtil::IsBusy()) return;
  s.m_uSize = LandscapeUtils::GetSize();
  if (s.m_uSize == 0 || s.m_uSize >= kBufferSize) {
    // Nothing saved, or a read that failed, which reports the whole
    // capacity: nothing to share, and nothing said.
    if (s.m_uSize) g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileLandViewScreen: no saved landscape to share\n");
    s.m_uSize = 0;
    s.m_pStep = nullptr;
  } else if (s.m_uSize <= kMaxUploadSize) {
    if (FrontEndService* pMan = FrontEndService::Running())
      pMan->StartLandscapePreview(true, s.m_pBuffer.get(), s.m_uSize);
    // The player's Yes to the request is the go-ahead for the upload.
    ShowAlert("WiFi.Req.Landsave");
    s.m_pStep = &UserProfileLandViewScreen::Update_Okay_Upload;
  } else {
    ShowAlert("WiFi.Den.Landsave");
    s.m_pStep = &UserProfileLandViewScreen::Update_Wait_User;
  }
}

// Waits while the answer is 0. Only 1 goes on to send; any other answer ends the operation.
void UserProfileLandViewScreen::Update_Okay_Upload() {
  State& s = TheState();
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 0) return;
  GenericScreen::HideAlertEx(kAlert);
  c_bContinue = answer == 1;
  s.m_pStep = c_bContinue ? &UserProfileLandViewScreen::Update_Send_Upload : nullptr;
}

void UserProfileLandViewScreen::Update_Send_Upload() {
  State& s = TheState();
  if (!c_bContinue) {
    s.m_pStep = nullptr;
    return;
  }
  if (FrontEndService* pMan = FrontEndService::Running()) {
    // Stays in this step while the front end is changing screens, so the alert and the transfer
    // start once the change is over.
    if (pMan->IsScreenChanging()) return;
  }
  SharedLandCode::Fields fields;
  if (!SharedLandCode::FieldsFromBlob(s.m_pBuffer.get(), s.m_uSize, fields)) {
    // A saved landscape whose reference record cannot be read is not sent.
    ShowAlert("WiFi.Err.Landsave");
    s.m_pBuffer.reset();
    s.m_uSize = 0;
    s.m_pStep = &UserProfileLandViewScreen::Update_Wait_User;
    return;
  }
  ShowAlert("WiFi.Pen.Landsave");
  const std::string name = SharedLandCode::Encode(fields, s.m_uSlot);
  net::hString& entry = s.m_Files[s.m_uSlot];
  // The name is encoded from the landscape's fields, so new content can mean a new name. The old
  // entry is then removed, or the slot would have two files; an equal name is simply written
  // again.
  if (entry.GetText() && entry.GetText()[0] && name != entry.GetText()) {
    s.m_Storage.Init(m_Gamer);
    s.m_Storage.Remove(entry);
  }
  // Must follow the removal, which still needs the old name held in this entry.
  entry.Init(name.c_str());
  s.m_File.Init(m_Gamer, entry, s.m_pBuffer.get(), s.m_uSize);
  s.m_pStep = &UserProfileLandViewScreen::Update_Wait_Upload;
}

// Waits for the removal as well as the transfer. The file was given a pointer into m_pBuffer, so
// the buffer is freed only after both have finished.
void UserProfileLandViewScreen::Update_Wait_Upload() {
  State& s = TheState();
  if (s.m_Storage.IsBusy() || s.m_File.IsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  // IsDead is asked before KillFile, while the file still holds the result of the transfer.
  ShowAlert(s.m_File.IsDead() ? "WiFi.Err.Landsave" : "WiFi.Ack.Landsave");
  KillFile(s.m_File);
  s.m_Storage.Done();
  s.m_pBuffer.reset();
  s.m_uSize = 0;
  s.m_pStep = &UserProfileLandViewScreen::Update_Wait_User;
}

// Common end of failures, refusals and the upload's success message. Yes and No both just dismiss
// the alert, and the list is read again so that a new upload shows.
void UserProfileLandViewScreen::Update_Wait_User() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  Populate();
  TheState().m_pStep = nullptr;
}
