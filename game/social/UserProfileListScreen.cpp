/*
 * Gives the social list screens their shared list handling, while each derived class supplies its
 * rows through Populate. Initialize finds the list box and then calls Populate, which can use
 * BeginRows, the row helpers and PlaceCursor in that order. Row identifiers made by RowId are
 * turned back into entry indices by IndexOf, so the two must change together. The helpers reach
 * the menu through GetMenu and do nothing when the list is missing.
 */
#include "social/UserProfileListScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "social/UserProfileGamerScreen.h"
#include "social/UserProfileMessageScreen.h"
#include "social/UserProfileUtils.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_ABSTRACT_CLASS_FULL(UserProfileListScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                               0x4B2E91C7, 0x6D3A, 0x4F85, 0xA1C4, 0x93E07B52D816);
ZYM_INTERFACE_MAP(UserProfileListScreen, ZYM_INTERFACE(IXSerializable));

void UserProfileListScreen::PushGamerActions(const net::hString& name) {
  UserProfileGamerScreen::ScreenStackPush(name);
}

void UserProfileListScreen::OpenEventPopUp(BaseScreen* pOver, const net::hEvent& event) {
  // The window tree owns the pop-up and it closes itself; one that could
  // not be made is logged where it is made.
  UserProfileMessageScreen::Create(pOver, event);
}

bool UserProfileListScreen::IsEventPopUpOpen() { return UserProfileMessageScreen::g_another_fe_workaround; }

void UserProfileListScreen::StartBuddyInvitation(const net::hString& name) { UserProfileUtils::Binvite(name); }

void UserProfileListScreen::StartBlock(const net::hString& name) { UserProfileUtils::Block(name); }

// Only the pointer to the list identifier is kept, so the text must outlive the screen; a string
// literal does.
UserProfileListScreen::UserProfileListScreen(int32_t layoutFile, const char* pListId) : m_pListId(pListId) {
  m_iLayoutFile = layoutFile;
}

// Entry 3 gets character 35 and entry 95 gets 127, the highest a signed character holds.
XString UserProfileListScreen::RowId(uint32_t index) {
  if (index >= kMaxChoosable) {
    // The byte 32 + index no longer fits a signed character: it reads back
    // as a negative index. One such byte stands for them all, so that no
    // later entry wraps round onto an early one.
    const char id[2] = {(char)0x80, 0};
    return XString(id);
  }
  const char id[2] = {(char)(kFirstRowCode + index), 0};
  return XString(id);
}

int32_t UserProfileListScreen::IndexOf(const char* pId, uint32_t count) {
  if (!pId) return -1;
  // Reading the byte as signed turns the shared 0x80 into -128, hence index -160 and the result
  // -1. The empty identifier of a blank row gives -32 and is refused too.
  const int32_t index = (int32_t)(signed char)pId[0] - kFirstRowCode;
  if (index < 0 || (uint32_t)index >= count) return -1;
  return index;
}

ScrolledMenu* UserProfileListScreen::GetMenu() const { return m_pListBox ? m_pListBox->pMenu() : nullptr; }

void UserProfileListScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = GetRootWindow();
  m_pListBox = pRoot && m_pListId ? dynamic_cast<ListBox*>(pRoot->FindChild(m_pListId)) : nullptr;
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Error().PrintF("UserProfileListScreen: the layout has no list \"%s\"\n",
                                         m_pListId ? m_pListId : "");
    m_pListBox = nullptr;
  } else {
    m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileListScreen::OnCancel, this));
  }
  // Runs even without a list, so a Populate override must cope with a null menu.
  Populate();
}

void UserProfileListScreen::CleanUp() {
  m_pListBox = nullptr;
  BaseScreen::CleanUp();
}

int32_t UserProfileListScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void UserProfileListScreen::MarkLeaving() {
  if (bool* p = LeavingFlag()) *p = true;
}

// The flag is set first because popping may destroy this screen, and LeavingFlag is a virtual call
// on it.
void UserProfileListScreen::OnCancel() {
  MarkLeaving();
  FrontEndService::Instance().ScreenStackPop(1);
}

// The cursor has to be read before ClearItems empties the menu. Pass the result to PlaceCursor
// once the new rows are in.
uint32_t UserProfileListScreen::BeginRows() {
  ScrolledMenu* pMenu = GetMenu();
  if (!pMenu) return 0;
  const uint32_t remembered = pMenu->GetCursor();
  pMenu->ClearItems();
  return remembered;
}

TextMenuItem* UserProfileListScreen::AddEntryRow(uint32_t index, const XString& text, float size,
                                                 const ZymPtr<FrontEndCallback>& pCallback) {
  ScrolledMenu* pMenu = GetMenu();
  if (!pMenu) return nullptr;
  return pMenu->AddTextItem(RowId(index).c_str(), text.c_str(), size, pCallback);
}

TextMenuItem* UserProfileListScreen::AddEmptyRow(const char* pId, bool bDisable) {
  ScrolledMenu* pMenu = GetMenu();
  if (!pMenu) return nullptr;
  TextMenuItem* p = pMenu->AddTextItem(pId, "Net.Txt.Empty", kTextSize, {});
  if (p && bDisable) p->Disable();
  return p;
}

// Tops the menu up and leaves a list that is already long enough alone: 6 items with rows at 9 get
// 3 blanks.
void UserProfileListScreen::FillBlankRows(uint32_t rows, const char* pText) {
  ScrolledMenu* pMenu = GetMenu();
  if (!pMenu) return;
  while (pMenu->CountItems() < rows) {
    TextMenuItem* p = pMenu->AddTextItem("", pText, kTextSize, {});
    // A failed add leaves the count unchanged, so without this return the loop would never end.
    if (!p) return;
    p->SetNavigable(false);
  }
}

// With 5 entries, a remembered row 2 stays at 2 and a remembered row 7 becomes 4. Zero entries are
// handled first because count - 1 would wrap to the largest unsigned value.
void UserProfileListScreen::PlaceCursor(uint32_t remembered, uint32_t count) {
  ScrolledMenu* pMenu = GetMenu();
  if (!pMenu) return;
  if (count == 0)
    pMenu->SetCursor(0);
  else if (remembered < count - 1)
    pMenu->SetCursor(remembered);
  else
    pMenu->SetCursor(count - 1);
}
