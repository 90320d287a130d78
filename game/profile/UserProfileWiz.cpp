/*
 * Runs the profile storage as a stack of member-function states: each LogicUpdate calls the
 * handler on top, which returns to wait, replaces itself, pushes a chain or pops. The static
 * request calls only record a request number in the live instance, and a handler picks it up on a
 * later step. State_Clear lies under each running chain, so a chain that pops ends its request
 * there and a waiting save takes its place before State_Open looks again. Boot, load and save
 * share c_FileOp and m_pBuffer, so only one storage operation may be under way; the wait states
 * poll MemStickUtil until it is done.
 */
#include "profile/UserProfileWiz.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClass.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/api/IFrontEnd.h"
#include "profile/ControlMappingItem.h"
#include "profile/UserProfileMan.h"
#include "screens/api/IScreens.h"

ZYM_DEFINE_CLASS_FULL(UserProfileWiz, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x8E41D2B7,
                      0x6C35, 0x4F1A, 0xB2D8, 0x3A97C1E5F046);
ZYM_INTERFACE_MAP(UserProfileWiz, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

const char* const UserProfileWiz::c_NameList[1] = {"Profile"};
const char UserProfileWiz::c_FileName[] = "PROFILES.DAT";
const char UserProfileWiz::c_KeyboardFileName[] = "keyboard.dat";

UserProfileWiz* UserProfileWiz::g_instance = nullptr;
bool UserProfileWiz::c_bOkay = false;
bool UserProfileWiz::c_bOpened = false;
int32_t UserProfileWiz::c_nPopsOnSuccess = 0;
int32_t UserProfileWiz::c_nPopsOnFailure = 0;
bool UserProfileWiz::c_bSavePending = false;
int32_t UserProfileWiz::c_nPendingPopsOnSuccess = 0;
int32_t UserProfileWiz::c_nPendingPopsOnFailure = 0;
MemStickUtil::tFileOp UserProfileWiz::c_FileOp = {};

UserProfileWiz::UserProfileWiz() {
  // LogicUpdate skips null slots. Slot 0 then takes the state that waits for the first open,
  // matching the initial depth of 0.
  for (StateHandler& h : m_States) h = nullptr;
  m_States[0] = &UserProfileWiz::State_Null;
  g_instance = this;
}

UserProfileWiz::~UserProfileWiz() {
  FreeBuffer();
  if (g_instance == this) g_instance = nullptr;
}

uint32_t UserProfileWiz::GetUpdateType() { return kUpdateTimed; }

int32_t UserProfileWiz::LogicUpdate(uint32_t time) {
  Service::LogicUpdate(time);
  // The handler is fetched before the call because it may change the stack; a state it installs
  // first runs on the next step.
  StateHandler handler = m_States[m_nDepth];
  if (handler) (this->*handler)();
  return 16;
}

// ---- Requests

void UserProfileWiz::Open() {
  c_bOpened = true;
  c_bOkay = false;
  if (g_instance) g_instance->m_nRequest = kRequest_Open;
}

void UserProfileWiz::Load() {
  c_bOkay = false;
  if (g_instance) g_instance->m_nRequest = kRequest_Load;
}

void UserProfileWiz::Save(int32_t popsOnSuccess, int32_t popsOnFailure) {
  c_bOkay = false;
  if (!g_instance) return;
  if (g_instance->m_nRequest != kRequest_None) {
    // Another request runs or waits: the save follows it instead of
    // being lost.
    c_bSavePending = true;
    // There is one waiting slot: a second save asked for during the same chain overwrites these
    // counts, and one write serves both.
    c_nPendingPopsOnSuccess = popsOnSuccess;
    c_nPendingPopsOnFailure = popsOnFailure;
    return;
  }
  // Set only when no request is under way, so a running save keeps its own counts until
  // State_Wait_Save uses them.
  c_nPopsOnSuccess = popsOnSuccess;
  c_nPopsOnFailure = popsOnFailure;
  g_instance->m_nRequest = kRequest_Save;
}

bool UserProfileWiz::IsBusy() { return g_instance && g_instance->m_nRequest != kRequest_None; }

void UserProfileWiz::ResetClassState() {
  c_bOkay = false;
  c_bOpened = false;
  c_nPopsOnSuccess = 0;
  c_nPopsOnFailure = 0;
  c_bSavePending = false;
  c_nPendingPopsOnSuccess = 0;
  c_nPendingPopsOnFailure = 0;
  c_FileOp = {};
}

// ---- The state stack

void UserProfileWiz::Push(StateHandler handler) {
  // m_nDepth is the index of the top state, not a count. With 8 slots it may reach 7; a push at 7
  // fails because 7 + 1 is not below 8.
  ZYM_ASSERT(m_nDepth + 1 < (int32_t)kMaxStates);
  m_States[++m_nDepth] = handler;
}

void UserProfileWiz::Pop() {
  ZYM_ASSERT(m_nDepth > 0);
  --m_nDepth;
}

void UserProfileWiz::FillFileOp(uint8_t* pData) {
  // The size starts as the whole buffer, 0xA5000 or 675,840 bytes, and the wait states read it
  // again after the operation as the bytes really moved.
  c_FileOp = {};
  c_FileOp.m_ppNameList = c_NameList;
  c_FileOp.m_nNameIndex = 0;
  c_FileOp.m_pFileName = c_FileName;
  c_FileOp.m_pData = pData;
  c_FileOp.m_nSize = kBufferSize;
}

void UserProfileWiz::FreeBuffer() {
  delete[] m_pBuffer;
  m_pBuffer = nullptr;
}

void UserProfileWiz::ShowProfileChoice() {
  UserProfileMan::InitSoldShopItems(nullptr);
  g_FrontEnd->ReturnFromGame();
  // The profile choice stands on the front-end manager.
  if (g_FrontEnd->HasFrontendMan()) g_Screens->PushProfileSelectScreen();
}

bool UserProfileWiz::KeyboardFilePath(char* pPath, uint32_t capacity) {
  int n = std::snprintf(pPath, capacity, "%s%s", ZymGetUserDocPath(), c_KeyboardFileName);
  // snprintf returns the length it wanted, without the terminator, so a result equal to the
  // capacity is already cut short: 10 characters need 11 bytes.
  if (n <= 0 || (uint32_t)n >= capacity) {
    if (capacity) pPath[0] = 0;
    return false;
  }
  return true;
}

void UserProfileWiz::ReadKeyboardFile() {
  char path[MemStickUtil::kMaxPath];
  uint8_t bytes[ControlMappingItem::kKeyMapSize];
  uint32_t read = 0;
  // A file with a key outside the key-name table is refused whole, like one
  // that cannot be read: the live bindings stay as they are.
  ControlMappingItem::KeyMap map;
  if (!KeyboardFilePath(path, sizeof(path)) || !MemStickUtil::ReadWholeFile(path, bytes, sizeof(bytes), &read) ||
      read != sizeof(bytes)) {
    ControlMappingItem::ResetToDefaultMappings();
    return;
  }
  // The bytes are decoded into a local map and checked there, so s_ControlMappingInfo gets either
  // every key of the file or none.
  ControlMappingItem::KeyMapFromBytes(bytes, map);
  if (!ControlMappingItem::IsKeyMapValid(map)) {
    g_Global_LogContext.Error().PrintF(
        "UserProfileWiz: keyboard.dat holds a key outside the key-name table: ignored\n");
    ControlMappingItem::ResetToDefaultMappings();
    return;
  }
  for (uint32_t set = 0; set < ControlMappingItem::kNumSets; ++set)
    for (uint32_t a = 0; a < ControlMappingItem::kNumActions; ++a)
      ControlMappingItem::s_ControlMappingInfo[set][a] = map[set][a];
}

void UserProfileWiz::WriteKeyboardFile() {
  char path[MemStickUtil::kMaxPath];
  uint8_t bytes[ControlMappingItem::kKeyMapSize];
  ControlMappingItem::KeyMapToBytes(ControlMappingItem::s_ControlMappingInfo, bytes);
  if (KeyboardFilePath(path, sizeof(path))) MemStickUtil::WriteWholeFile(path, bytes, sizeof(bytes));
}

// ---- The states

void UserProfileWiz::State_Null() {
  if (m_nRequest == kRequest_Save || m_nRequest == kRequest_Load) {
    // The storage has not been opened: nothing can be read or written
    // yet, so the request fails at once instead of waiting for an open
    // that may never come. A save waiting behind it fails with it.
    g_Global_LogContext.Error().PrintF("UserProfileWiz: %s asked for before the profile storage was opened: failed\n",
                                       m_nRequest == kRequest_Save ? "a save" : "a load");
    // Kept before the request is cleared, since only a save has screens to pop. Save(1, 2)
    // followed by Save(1, 3) before the open pops 2 and then 3.
    const bool bSave = m_nRequest == kRequest_Save;
    m_nRequest = kRequest_None;
    c_bOkay = false;
    if (bSave) g_FrontEnd->ScreenStackPop(c_nPopsOnFailure);
    if (c_bSavePending) {
      c_bSavePending = false;
      g_FrontEnd->ScreenStackPop(c_nPendingPopsOnFailure);
    }
    return;
  }
  if (m_nRequest != kRequest_Open) return;
  // Replace must come before Push: it acts on the top slot, and State_Clear has to end up below
  // the boot chain to finish the request.
  Replace(&UserProfileWiz::State_Clear);
  Push(&UserProfileWiz::State_Init_Boot);
}

void UserProfileWiz::State_Init_Boot() {
  FillFileOp(nullptr);
  MemStickUtil::Boot(&c_FileOp);
  Replace(&UserProfileWiz::State_Wait_Boot);
}

void UserProfileWiz::State_Wait_Boot() {
  if (MemStickUtil::IsBusy()) return;
  if (MemStickUtil::IsOkay()) {
    Replace(&UserProfileWiz::State_Init_Load);
    return;
  }
  // A failed boot still leads to the profile choice, with c_bOkay left false.
  ShowProfileChoice();
  Pop();
}

void UserProfileWiz::State_Init_Load() {
  FreeBuffer();
  // When the allocation fails no load starts; State_Wait_Load sees the null buffer, skips the
  // result and still ends the chain.
  m_pBuffer = new (std::nothrow) uint8_t[kBufferSize];
  FillFileOp(m_pBuffer);
  if (m_pBuffer) MemStickUtil::Load(&c_FileOp);
  Replace(&UserProfileWiz::State_Wait_Load);
}

void UserProfileWiz::State_Wait_Load() {
  if (MemStickUtil::IsBusy()) return;
  if (m_pBuffer) {
    bool bAccepted = false;
    if (MemStickUtil::IsOkay() && c_FileOp.m_nSize != 0) {
      // The store replaces its set only when the blob passes every check.
      UserProfileDataSet* pBefore = UserProfileMan::GetList();
      UserProfileMan::SetRaw(m_pBuffer, c_FileOp.m_nSize);
      // A changed list pointer is the sign that the store took the blob.
      bAccepted = UserProfileMan::GetList() != pBefore;
      c_bOkay = bAccepted;
      UserProfileMan::SetProfileModified(false);
      UserProfileMan::CreateBackUp();
      // Reached once the profile file gave some bytes, even if the store refused them; otherwise
      // the current bindings stay.
      ReadKeyboardFile();
    }
    // A profile file that is there but gave no profile goes aside, where
    // no later save overwrites it.
    if (!bAccepted) MemStickUtil::KeepAside(&c_FileOp);
  }
  FreeBuffer();
  // The request still reads as open here because State_Clear has not run yet; a plain load leaves
  // the screens alone.
  if (m_nRequest == kRequest_Open && g_FrontEnd->HasFrontendMan()) ShowProfileChoice();
  ControlMappingItem::InitializeDummyControlMap();
  Pop();
}

void UserProfileWiz::State_Clear() {
  // Clearing and promoting happen in one step, so IsBusy stays true between steps when a save was
  // waiting behind a load.
  m_nRequest = kRequest_None;
  if (c_bSavePending) {
    c_bSavePending = false;
    c_nPopsOnSuccess = c_nPendingPopsOnSuccess;
    c_nPopsOnFailure = c_nPendingPopsOnFailure;
    m_nRequest = kRequest_Save;
  }
  Replace(&UserProfileWiz::State_Open);
}

void UserProfileWiz::State_Open() {
  switch (m_nRequest) {
    case kRequest_Open:
      // The storage is already booted at this point, so another open only refreshes the front end
      // and reads no file.
      UserProfileMan::InitSoldShopItems(nullptr);
      g_FrontEnd->ReturnFromGame();
      Replace(&UserProfileWiz::State_Clear);
      break;
    case kRequest_Save:
      Replace(&UserProfileWiz::State_Clear);
      Push(&UserProfileWiz::State_Init_Save);
      break;
    case kRequest_Load:
      Replace(&UserProfileWiz::State_Clear);
      Push(&UserProfileWiz::State_Init_Load);
      break;
    default:
      break;
  }
}

void UserProfileWiz::State_Init_Save() { Replace(&UserProfileWiz::State_Kick_Save); }

void UserProfileWiz::State_Kick_Save() {
  m_nSaveSize = 0;
  if (!UserProfileMan::GetIsGuest()) {
    FreeBuffer();
    // Cleared, so that the bytes behind the blob are the same on every save.
    m_pBuffer = new (std::nothrow) uint8_t[kBufferSize]();
    FillFileOp(m_pBuffer);
    // A blob that could not be made (its archive does not fit) is not
    // written: the profile file keeps the last good save.
    if (m_pBuffer && UserProfileMan::GetRaw(m_pBuffer, kBufferSize) != 0) {
      // The whole buffer is written, not just the blob, so 675,840 bytes are expected whatever
      // length GetRaw returned.
      m_nSaveSize = c_FileOp.m_nSize;
      MemStickUtil::Save(&c_FileOp);
    } else {
      c_FileOp.m_nSize = 0;
    }
    // Written even when no blob could be made, and without any effect on the save's outcome. A
    // guest writes neither file.
    WriteKeyboardFile();
  }
  Replace(&UserProfileWiz::State_Wait_Save);
}

void UserProfileWiz::State_Wait_Save() {
  if (MemStickUtil::IsBusy()) return;
  bool bGuest = UserProfileMan::GetIsGuest();
  if (!bGuest) FreeBuffer();
  Pop();
  // Success only when every byte reached the file.
  bool bSuccess = bGuest || (MemStickUtil::IsOkay() && m_nSaveSize != 0 && c_FileOp.m_nSize == m_nSaveSize);
  // A guest wrote nothing and counts as a success. When no blob was made both sizes are 0 and
  // would match, so the test for a nonzero m_nSaveSize is what makes that save fail.
  if (bSuccess) {
    g_FrontEnd->ScreenStackPop(c_nPopsOnSuccess);
    c_bOkay = true;
    UserProfileMan::SetProfileModified(false);
    UserProfileMan::CreateBackUp();
  } else {
    g_FrontEnd->ScreenStackPop(c_nPopsOnFailure);
  }
}
