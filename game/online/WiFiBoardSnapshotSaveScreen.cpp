/*
 * Writes a snapshot buffer into one of four storage slots, one step per LogicUpdate. m_pStep holds
 * the step to run, and null means idle. OnSlot starts at Update_Upload_0 for an empty slot and at
 * Update_Upload_3, which asks first, for a filled one; after that 0 starts the write, 1 waits for
 * the handle, and 2 waits for an answer to the result and pops the screen. SetFiles has to come
 * before Initialize, which builds the menu from the handles, and SetSnapshot before a slot is
 * chosen.
 */
#include "online/WiFiBoardSnapshotSaveScreen.h"

#include <cstdio>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "net/hString.h"
#include "net/net.h"
#include "online/WiFiBoardSnapshotLoadScreen.h"
#include "online/WiFiBoardSnapshotViewScreen.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WiFiBoardSnapshotSaveScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x59E0A7C3, 0x3B1F, 0x4C72, 0x8E46, 0x0D92B6F1A7E3);
ZYM_INTERFACE_MAP(WiFiBoardSnapshotSaveScreen, ZYM_INTERFACE(IXSerializable));

const char* const WiFiBoardSnapshotSaveScreen::g_slots[kSlots] = {"0", "1", "2", "3"};

WiFiBoardSnapshotSaveScreen::WiFiBoardSnapshotSaveScreen() { m_iLayoutFile = kLayoutFileIndex; }

WiFiBoardSnapshotSaveScreen::~WiFiBoardSnapshotSaveScreen() = default;

void WiFiBoardSnapshotSaveScreen::SetFiles(const net::hFile* pFiles) {
  for (uint32_t i = 0; pFiles && i < kSlots; ++i) m_files[i] = pFiles[i];
}

bool WiFiBoardSnapshotSaveScreen::SetSnapshot(const void* pData, uint32_t size) {
  // Exactly kMaxSize bytes still fit; one more is refused, and the snapshot set earlier stays as
  // it was. Null data passes only with size 0, which stores an empty snapshot and skips the
  // memcpy.
  if ((!pData && size > 0) || size > kMaxSize) {
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "WiFiBoardSnapshotSaveScreen: a snapshot of %u bytes does not fit the %u-byte buffer\n", size, kMaxSize);
    return false;
  }
  if (size > 0) std::memcpy(m_buffer, pData, size);
  m_size = size;
  return true;
}

void WiFiBoardSnapshotSaveScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardSnapshotSaveScreen: the layout has no list box \"%s\"\n",
                                           kListName);
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiBoardSnapshotSaveScreen::OnCancel, this));
  m_pList->SetDefButtonText(3, "FEText.Select", "WiFi.Opt.ViewSnapshot", "FEText.Back");
  Populate();
}

void WiFiBoardSnapshotSaveScreen::Populate() {
  ScrolledMenu* pMenu = m_pList->pMenu();
  WiFiBoardSnapshotLoadScreen::AddSlots(pMenu, m_files, this, FE::Bind(&WiFiBoardSnapshotSaveScreen::OnSlot, this));
  // AddSlots has just rebuilt the menu with one item per slot in order, so GetItem(i) is the item
  // of slot i. Only filled slots get the Triangle handler.
  for (uint32_t i = 0; i < kSlots; ++i)
    if (!m_files[i].IsDead())
      if (BaseMenuItem* pItem = pMenu->GetItem(i))
        pItem->SetCallbackOnTriangle(FE::Bind(&WiFiBoardSnapshotSaveScreen::OnView, this));
  SetCursor(pMenu);
}

int32_t WiFiBoardSnapshotSaveScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // The step may replace m_pStep while it runs; the new one is called on the next update, not in
  // this one.
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

void WiFiBoardSnapshotSaveScreen::CleanUp() { BaseScreen::CleanUp(); }

void WiFiBoardSnapshotSaveScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }

void WiFiBoardSnapshotSaveScreen::ShowAlert(const char* pText) {
  // The question, the pending note and the result share the one key kAlert, so a step hides the
  // alert on show before it raises the next, and GetOptionEx reads the answer to the current one.
  GenericScreen::ShowAlertEx(kAlert, pText, "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

void WiFiBoardSnapshotSaveScreen::OnSlot(const char* pIdentifier) {
  // A save under way blocks a new choice, since the steps keep using m_slot until they finish.
  if (m_pStep) return;
  const int32_t slot = pIdentifier ? int32_t(pIdentifier[0]) - '0' : -1;
  if (slot < 0 || slot >= int32_t(kSlots)) return;
  m_slot = uint32_t(slot);
  if (m_files[slot].IsDead()) {
    ShowAlert(TextMan::GetText("WiFi.Pen.Usnapshot").c_str());
    // The write itself starts on the next LogicUpdate, after the pending alert has been raised.
    m_pStep = &WiFiBoardSnapshotSaveScreen::Update_Upload_0;
    return;
  }
  // The question names the snapshot about to be replaced: its stored title takes the place of
  // TITLE in the text.
  const XString title = WiFiBoardSnapshotLoadScreen::StoredTitle(m_files[slot].GetData(), m_files[slot].GetSize());
  ShowAlert(TextMan::SearchReplace(TextMan::GetText("WiFi.Req.Osnapshot"), "TITLE", title.c_str()).c_str());
  m_pStep = &WiFiBoardSnapshotSaveScreen::Update_Upload_3;
}

void WiFiBoardSnapshotSaveScreen::OnView(const char* pIdentifier) {
  if (m_pStep) return;
  const int32_t slot = pIdentifier ? int32_t(pIdentifier[0]) - '0' : -1;
  if (slot < 0 || slot >= int32_t(kSlots) || m_files[slot].IsDead()) return;
  WiFiBoardSnapshotViewScreen::ScreenStackPush(m_files[slot]);
}

void WiFiBoardSnapshotSaveScreen::Update_Upload_3() {
  // Answer 1 goes on to the write and 2 returns to idle with the slot untouched; any other value
  // leaves the alert up and asks again on the next update.
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    ShowAlert(TextMan::GetText("WiFi.Pen.Usnapshot").c_str());
    m_pStep = &WiFiBoardSnapshotSaveScreen::Update_Upload_0;
  } else if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  }
}

void WiFiBoardSnapshotSaveScreen::Update_Upload_0() {
  char name[32];
  // Slot 2 gives "public:\scoreboard2.dat", 23 characters and the terminator, which fits the 32
  // bytes.
  std::snprintf(name, sizeof(name), "public:\\scoreboard%u.dat", m_slot);
  net::hString storageName;
  storageName.Init(name);
  // This reuses the slot's own handle, so from here on m_files[m_slot] stands for the new file,
  // and Update_Upload_1 polls it for the outcome.
  m_files[m_slot].Init(net::gamer, storageName, m_buffer, m_size);
  m_pStep = &WiFiBoardSnapshotSaveScreen::Update_Upload_1;
}

void WiFiBoardSnapshotSaveScreen::Update_Upload_1() {
  // IsDead is read as the result only once the handle is no longer busy: dead means the write
  // failed, otherwise it succeeded.
  if (m_files[m_slot].IsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert(TextMan::GetText(m_files[m_slot].IsDead() ? "WiFi.Err.Usnapshot" : "WiFi.Ack.Usnapshot").c_str());
  m_pStep = &WiFiBoardSnapshotSaveScreen::Update_Upload_2;
}

void WiFiBoardSnapshotSaveScreen::Update_Upload_2() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  // Either button closes the result, and the screen is popped after a failure as well as after a
  // success.
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  m_pStep = nullptr;
  FrontEndService::Instance().ScreenStackPop(1);
}
