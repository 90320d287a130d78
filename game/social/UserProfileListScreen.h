// UserProfileListScreen: the base of the social list screens (buddies,
// blocked players, gamers met, the inbox, a clan's members and the crowd
// shells). It finds the screen's list box by identifier, sends back to
// OnCancel, and builds the rows the family shares: one row per entry whose
// one-character identifier is 32 plus the entry's index, the empty row,
// the blank filler rows and the cursor that stays near where it was. A
// screen with a leaving flag does not rebuild once it has asked to leave.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndCallback.h"
#include "net/hEvent.h"
#include "net/hString.h"

class ListBox;
class ScrolledMenu;
class TextMenuItem;

ZYM_DECLARE_CLASS(UserProfileListScreen);

class UserProfileListScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileListScreen, XEntityClass);

 public:
  // The code of the identifier of entry 0; one character carries the
  // entries 0 to 95.
  static constexpr int32_t kFirstRowCode = 32;
  static constexpr uint32_t kMaxChoosable = 96;
  // The rows a gamer list holds at least (blank rows fill up to it).
  static constexpr uint32_t kMinRows = 9;
  static constexpr float kTextSize = 15.0f;

  // The row identifier of an entry index (empty past the last choosable).
  static XString RowId(uint32_t index);
  // The entry index an identifier stands for, or -1 when it is none of the
  // first count entries (read as a signed byte, as every caller does).
  static int32_t IndexOf(const char* pId, uint32_t count);

  // The layout's windows, the list, back to OnCancel, then Populate.
  void Initialize() override;
  void CleanUp() override;
  int32_t LogicUpdate(uint32_t time) override;

  // Rebuilds the rows.
  virtual void Populate() = 0;
  // Sets the leaving flag and pops the screen. `this` is gone afterwards.
  void OnCancel();

  // Where the family leaves for the gamer actions screen, the event pop-up
  // and the social machine's buddy invitation and block: each is the one
  // place that reaches that screen or operation.
  static void PushGamerActions(const net::hString& name);
  static void OpenEventPopUp(BaseScreen* pOver, const net::hEvent& event);
  static void StartBuddyInvitation(const net::hString& name);
  static void StartBlock(const net::hString& name);
  // The event pop-up is open (the inbox does not rebuild meanwhile).
  static bool IsEventPopUpOpen();

  ListBox* GetListBox() const { return m_pListBox; }
  ScrolledMenu* GetMenu() const;
  // The class-wide leaving flag of the screen's class (null: it has none).
  virtual bool* LeavingFlag() { return nullptr; }
  bool IsLeaving() {
    bool* p = LeavingFlag();
    return p && *p;
  }

 protected:
  UserProfileListScreen(int32_t layoutFile, const char* pListId);

  // Sets the leaving flag (when the class has one).
  void MarkLeaving();
  // Remembers the cursor and empties the menu; the remembered cursor.
  uint32_t BeginRows();
  // An entry's row: the identifier for the index, the text (shown as it
  // is), the callback; null when the menu could not take it.
  TextMenuItem* AddEntryRow(uint32_t index, const XString& text, float size, const ZymPtr<FrontEndCallback>& pCallback);
  // The "Net.Txt.Empty" row with the identifier and no callback.
  TextMenuItem* AddEmptyRow(const char* pId, bool bDisable);
  // Blank, not navigable rows until the menu holds the rows (a blank has
  // the text given, empty or a single space).
  void FillBlankRows(uint32_t rows, const char* pText = "");
  // The cursor at 0 without entries, else at the remembered row while it
  // is below the last entry, else on the last entry.
  void PlaceCursor(uint32_t remembered, uint32_t count);

  ListBox* m_pListBox = nullptr;
  const char* m_pListId = nullptr;
};
