// ControllerScreenPC: the controls screen. A list of the fifteen game
// actions with their keys, and an entry that restores the default keys.
// Choosing a row captures the next key into a pending copy of the bindings
// (a key bound to another action of the category swaps with it); leaving
// asks whether to keep the changes, which are then applied and saved with
// the profile, or dropped.
#pragma once

#include <cstdint>
#include <memory>

#include "XBase/ZymPtr.h"
#include "profile/ControlMappingItem.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class ListBox;
class ScrolledMenu;
class StaticGraphic;
class TabularTextItem;

ZYM_DECLARE_CLASS(ControllerScreenPC);

class ControllerScreenPC : public RuvaBaseScreen {
  ZYM_CLASS_EX(ControllerScreenPC, XEntityClass);

 public:
  static constexpr uint32_t kNumCategories = ControlMappingItem::kNumSets;
  static constexpr uint32_t kNumActions = ControlMappingItem::kNumActions;
  // No category shown yet.
  static constexpr uint32_t kNoCategory = 99;
  static constexpr uint32_t kPadCategory = 2;
  static constexpr const char* kResetAlert = "RtDC";
  static constexpr const char* kExitAlert = "Exit";
  // The row names, in action order.
  static const char* const kRowNames[kNumActions];

  // The screen while it exists.
  static ControllerScreenPC* s_pInstance;
  // The category shown.
  static uint32_t m_uCurrentCat;

  ControllerScreenPC();
  ~ControllerScreenPC() override;

  // Pushes the descriptor "ControllerScreenPC".
  static void ScreenStackPush();
  // Every row of the screen rebuilds its binding text.
  static void UpdateMappingDisplays();
  // Whether an input message of the type may become a binding in the
  // category shown: keys on the keyboard categories, pad buttons, axes and
  // hats on the pad's.
  static bool IsRelevantInput(unsigned short type);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  virtual void OnLeftTrigger();
  virtual void OnRightTrigger();
  virtual void OnLeft();
  virtual void OnRight();
  virtual void SwitchToTab(unsigned int category);

  // Makes the list, the back button and the tabs unselectable while a row
  // captures (true), and selectable again (false).
  void LockScreen(bool bLock);
  void SetKeyChanged(bool bChanged) { m_bKeyChanged = bChanged; }
  bool IsKeyChanged() const { return m_bKeyChanged; }

  void ExitScreen();
  void ResetToDefault();
  // Cross or a click on the row of the action.
  void OnRow(int32_t action);

  TabularTextItem* GetRow(uint32_t category, uint32_t action) const;
  ControlMappingItem* GetItem(uint32_t category, uint32_t action) const;
  ScrolledMenu* GetMenu() const { return m_pMenu; }
  StaticGraphic* GetKeyboardTab() const { return m_pKeyboardTab; }

 private:
  // Lists the category and shows its tab.
  void ShowCategory(uint32_t category);
  void PopulateControlsList();
  // How a row shows: its colours and its box by whether it captures or has
  // the cursor, its binding (blinking while it captures). A row is changed
  // only when what it shows changes.
  void ShowBinding(uint32_t category, uint32_t action, uint32_t time);
  // Every row of the category shown.
  void ShowBindings(uint32_t time);

  TabularTextItem* m_pRows[kNumCategories][kNumActions] = {};
  std::unique_ptr<ControlMappingItem> m_pItems[kNumCategories][kNumActions];
  ZymPtr<ListBox> m_pControls;
  ScrolledMenu* m_pMenu = nullptr;
  StaticGraphic* m_pKeyboardTab = nullptr;
  StaticGraphic* m_pJoyPadTab = nullptr;
  // What each row of the category shown last showed: its state (one of
  // kRowNormal, kRowCursor, kRowCapture; kRowUnknown after the list was
  // made) and its binding text.
  enum RowState : uint8_t { kRowUnknown, kRowNormal, kRowCursor, kRowCapture };
  RowState m_eShown[kNumActions] = {};
  XString m_strShown[kNumActions];
  bool m_bKeyChanged = false;
  bool m_bTabsEnabled = false;
  bool m_bKeepCursor = false;
  uint32_t m_uTime = 0;
};
