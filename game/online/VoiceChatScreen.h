// VoiceChatScreen: the game's slots with a voice mute toggle each: a list
// with one row per controlled slot titled with the slot's title, a click on
// a row (slots 0 to 3) muting or unmuting that slot's voice, and a tick or
// a cross drawn over each row's first column. Registered at start-up;
// nothing in the game opens it.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class BackButton;
class ListBox;
class ScrolledMenu;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(VoiceChatScreen);

class VoiceChatScreen : public BaseScreen {
  ZYM_CLASS_EX(VoiceChatScreen, XEntityClass);

 public:
  static constexpr const char* kTickCross = "TickCross";
  static constexpr float kRowWidth = 200.0f;
  static constexpr float kMarkSize = 7.5f;
  static constexpr uint32_t kToggleSlots = 4;

  VoiceChatScreen();
  ~VoiceChatScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  // Places one mark per controlled slot over its row's first column,
  // showing the slot's mute flag.
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;

  // Re-fills the list from the game's slots.
  void Populate();
  void OnToggleSlot(uint32_t slot);
  void OnToggleSlot0() { OnToggleSlot(0); }
  void OnToggleSlot1() { OnToggleSlot(1); }
  void OnToggleSlot2() { OnToggleSlot(2); }
  void OnToggleSlot3() { OnToggleSlot(3); }
  void OnCancel();

  // ---- State read by tests ---------------------------------------------------
  ScrolledMenu* GetMenu() const { return m_pMenu; }
  // The slots of the rows, in row order.
  const std::vector<uint32_t>& GetRowSlots() const { return m_RowSlots; }
  // The frame each row's mark shows (as the last graphic update drew it).
  const std::vector<uint8_t>& GetMarkFrames() const { return m_MarkFrames; }

 private:
  ListBox* m_pList = nullptr;
  ScrolledMenu* m_pMenu = nullptr;
  ZymPtr<BackButton> m_pBack;
  ZymPtr<XSpriteSetInstance> m_pMarks;
  std::vector<uint32_t> m_RowSlots;
  std::vector<uint8_t> m_MarkFrames;
  // The two columns of the row template.
  uint32_t m_uMarkColumn = 0;
  uint32_t m_uTitleColumn = 1;
};
