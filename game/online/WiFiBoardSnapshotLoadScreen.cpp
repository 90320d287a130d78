/*
 * Shows four snapshot slots as a menu and opens the viewer for a filled one. ScreenStackPush keeps
 * copies of the handles in a descriptor, which hands them to the new screen as m_files; Initialize
 * finds the list box and Populate turns the handles into labelled items. An item's identifier is
 * its slot digit, which OnSlot turns back into an index into m_files. The save screen calls
 * AddSlots and StoredTitle too, so a change to either shows on both screens.
 */
#include "online/WiFiBoardSnapshotLoadScreen.h"

#include <array>
#include <cstring>
#include <utility>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "online/WiFiBoardSnapshotViewScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(WiFiBoardSnapshotLoadScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x0C5B93F2, 0x7E41, 0x4802, 0xA6DB, 0x3F71C5E8B294);
ZYM_INTERFACE_MAP(WiFiBoardSnapshotLoadScreen, ZYM_INTERFACE(IXSerializable));

// OnSlot subtracts '0' from the identifier to get the slot, so an entry must be the single digit
// of its own index.
const char* const WiFiBoardSnapshotLoadScreen::g_slots[kSlots] = {"0", "1", "2", "3"};

WiFiBoardSnapshotLoadScreen::WiFiBoardSnapshotLoadScreen() { m_iLayoutFile = kLayoutFileIndex; }

WiFiBoardSnapshotLoadScreen::~WiFiBoardSnapshotLoadScreen() = default;

void WiFiBoardSnapshotLoadScreen::ScreenStackPush(const net::hFile* pFiles) {
  // Holds copies of the four handles until the screen is made.
  std::array<net::hFile, kSlots> files;
  // A null array skips the loop and leaves the handles default-constructed; any other array must
  // have kSlots elements.
  for (uint32_t i = 0; pFiles && i < kSlots; ++i) files[i] = pFiles[i];
  BaseScreen::PushDescriptor(NewScreenDescriptor<WiFiBoardSnapshotLoadScreen>(
      "Board SnapshotLoad",
      [](WiFiBoardSnapshotLoadScreen& screen, const std::array<net::hFile, kSlots>& kept) {
        for (uint32_t i = 0; i < kSlots; ++i) screen.m_files[i] = kept[i];
      },
      std::move(files)));
}

XString WiFiBoardSnapshotLoadScreen::StoredTitle(const void* pData, uint32_t size) {
  const char* p = static_cast<const char*>(pData);
  // Five bytes are the least that can hold a title: the four-byte tag and a terminator. "GAME"
  // followed by "Top" and its NUL is 8 bytes and gives "Top"; "CLAN" and a lone NUL give an empty
  // title.
  if (!p || size < 5) return XString();
  if (std::memcmp(p, "GAME", 4) != 0 && std::memcmp(p, "CLAN", 4) != 0) return XString();
  // The title only when its terminator lies within the file.
  if (!std::memchr(p + 4, 0, size - 4)) return XString();
  return XString(p + 4);
}

XString WiFiBoardSnapshotLoadScreen::SlotLabel(const net::hFile& file) {
  if (file.IsDead()) return TextMan::GetText("Net.Txt.Empty");
  // A file without a readable title still gets a label: the title part is empty and the text
  // starts at " - " before the date.
  const XString title = StoredTitle(file.GetData(), file.GetSize());
  return WiFiBoardSnapshotViewScreen::DatedTitle(title.c_str(), file.GetLastModificationTime());
}

void WiFiBoardSnapshotLoadScreen::AddSlots(ScrolledMenu* pMenu, const net::hFile* pFiles, BaseScreen*,
                                           const ZymPtr<FrontEndCallback>& pOnSlot) {
  // Clearing first keeps item i equal to slot i, also when the menu already had items; the save
  // screen fetches items by slot index.
  pMenu->ClearItems();
  for (uint32_t i = 0; i < kSlots; ++i) pMenu->AddTextItem(g_slots[i], SlotLabel(pFiles[i]).c_str(), 15.0f, pOnSlot);
}

void WiFiBoardSnapshotLoadScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardSnapshotLoadScreen: the layout has no list box \"%s\"\n",
                                           kListName);
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiBoardSnapshotLoadScreen::OnCancel, this));
  // The labels are built here from m_files, so the handles must be set before Initialize runs.
  Populate();
}

void WiFiBoardSnapshotLoadScreen::Populate() {
  AddSlots(m_pList->pMenu(), m_files, this, FE::Bind(&WiFiBoardSnapshotLoadScreen::OnSlot, this));
  SetCursor(m_pList->pMenu());
}

int32_t WiFiBoardSnapshotLoadScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WiFiBoardSnapshotLoadScreen::CleanUp() { BaseScreen::CleanUp(); }

void WiFiBoardSnapshotLoadScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }

void WiFiBoardSnapshotLoadScreen::OnSlot(const char* pIdentifier) {
  // Only the first character counts: "2" gives slot 2, while a null or empty identifier ends up
  // negative and is dropped below, as is an empty slot.
  const int32_t slot = pIdentifier ? int32_t(pIdentifier[0]) - '0' : -1;
  if (slot < 0 || slot >= int32_t(kSlots) || m_files[slot].IsDead()) return;
  WiFiBoardSnapshotViewScreen::ScreenStackPush(m_files[slot]);
}
