// ControlMappingItem: the key bindings of the fifteen game actions and the
// controls screen's item that shows and captures one action's binding.
//
// A binding is a 24-byte record (SControlMappingInfo); a key map is three
// sets of fifteen records, 1080 bytes: set 0 the game's keyboard bindings,
// set 1 the front end's keyboard bindings, set 2 the game's joystick
// bindings. Three key maps live for the whole run: the live bindings the
// input translator matches messages against (also stored in "keyboard.dat"),
// the pending copy the controls screen edits, and the PC key bindings that
// only travel inside the profile save blob.
//
// An item waits, once selected, for the next key, button, axis or hat
// message (SwallowInput), stores it into the pending copy for its set and
// action, and swaps it with any other action of the set that used the same
// control, so that no control is bound twice in a set.
//
// The controls screen that holds the items is reached through g_Screens,
// the front end and the text service through g_FrontEnd, the input
// translator that feeds the items through g_Input.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class Message;
class ControlMappingItem;

class ControlMappingItem {
 public:
  // The actions, in key map order.
  enum EControlMapping : uint32_t {
    ShootActivate = 0,
    ClubPanal,
    UtilPanal,
    RequestReplay,
    Pause,
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
    LookLeft,
    LookRight,
    LookUp,
    LookDown,
    ZoomIn,
    ZoomOut,
  };

  static constexpr uint32_t kNumSets = 3;
  static constexpr uint32_t kNumActions = 15;
  static constexpr uint32_t kRecordSize = 24;
  static constexpr uint32_t kKeyMapSize = kNumSets * kNumActions * kRecordSize;  // 1080

  // Sets of a key map.
  enum : uint32_t { kSet_GameKeyboard = 0, kSet_FrontendKeyboard = 1, kSet_Joystick = 2 };
  // Devices and controls of a record.
  enum : int32_t { kDevice_Keyboard = 0, kDevice_Joystick = 2, kDevice_None = 5 };
  enum : int32_t { kControl_Button = 0, kControl_Axis = 1, kControl_Hat = 3, kControl_None = 6 };

  // Ticks of the controls screen to wait after a capture ends.
  static constexpr uint32_t kPostChangeWait = 50;
  // An axis must be pushed at least this far to count.
  static constexpr float kAxisThreshold = 0.7f;

  // One binding, six little-endian 32-bit integers in a file.
  struct SControlMappingInfo {
    int32_t m_nDevice;
    int32_t m_nControl;
    // The Mac virtual key code, the joystick button or the axis; 0 for a hat.
    int32_t m_nIndex;
    // Axis: only the sign counts. Hat: the horizontal component.
    int32_t m_nDirection;
    // Hat: the vertical component.
    int32_t m_nDirection2;
    // Hat: the angle in whole degrees.
    int32_t m_nAngle;

    bool operator==(const SControlMappingInfo& o) const = default;
  };
  static constexpr SControlMappingInfo kUnbound = {kDevice_None, kControl_None, 0, 0, 0, 0};

  typedef SControlMappingInfo KeyMap[kNumSets][kNumActions];

  // The pad target of each action: a button bit number, or with the 0xF00
  // bits an axis (bit 0: axis 1) driven to +127 (0xF0 bits set) or -127.
  static const uint32_t uMappedActions[kNumActions];
  // The text key of each action's label on the controls screen.
  static const char* const c_LabelTextKeys[kNumActions];

  // The live bindings (unbound until InitializeControlMap), the pending copy
  // the controls screen edits (unbound at first) and the PC key bindings.
  static KeyMap s_ControlMappingInfo;
  static KeyMap c_DummyControlChanges;
  static KeyMap s_ControlMappingInfoPC;
  // Per action: "[" + the display string of its pending set-0 binding + "]".
  static XString s_strFullMapping[kNumActions];
  // A binding is being waited for; ticks still to wait after a change.
  static bool c_bAwaitingNewMapping;
  static uint32_t c_uPostChangeWaitTick;

  // ---- The key maps ---------------------------------------------------
  static void SetMappingInfoDefaults(KeyMap& map);
  // live := defaults.
  static void InitializeControlMap();
  // pending := defaults, then the screen's items are refreshed.
  static void ResetToDefaultMappings();
  // pending := live.
  static void PrepareControlMappingDummy();
  // pending := live, then the screen's items are refreshed.
  static void InitializeDummyControlMap();
  // live := pending.
  static void ApplyPendingControlChanges();

  // A key map as the 1080 bytes of its file form, and back.
  static void KeyMapToBytes(const KeyMap& map, uint8_t* pOut);
  static void KeyMapFromBytes(const uint8_t* pIn, KeyMap& map);
  // Whether every keyboard record's index is a key of the key-name table
  // (0..126). A key map read from outside is used only when this holds, so
  // that no stored index reaches a table lookup unchecked.
  static bool IsKeyMapValid(const KeyMap& map);

  // ---- Matching and display -------------------------------------------
  // Device, control and index equal; each non-zero stored direction must
  // agree in sign with the incoming one (loose: product >= 0, strict: > 0).
  static bool ControlMappingsMatch(const SControlMappingInfo& stored, const SControlMappingInfo& incoming, bool bLoose);
  // Fills the record's fields for a key, joystick button, axis or hat
  // message and tells whether it was pressed; false for other messages, a
  // centred hat, and with bStrict a weak axis or a diagonal hat. The caller
  // starts from an unbound record.
  static bool ControlMappingInfoFromMsg(const Message* pMessage, SControlMappingInfo& info, bool& bPressed,
                                        bool bStrict);
  // The control's name, with the axis or hat direction; nothing for an
  // unbound record.
  static void GetDisplayStringFromControlMappingInfo(const SControlMappingInfo& info, XString& out);
  static void UpdateFullMappingString(uint32_t action);
  // The action's string as the last update made it; empty for an action
  // outside the table.
  static const XString& FullMappingString(uint32_t action);

  // ---- Capture state --------------------------------------------------
  // A binding is awaited or the post-change wait runs.
  static bool IsBusy();
  // Once per update of the controls screen.
  static void OnParentScreenTick();

  // ---- The item -------------------------------------------------------
  ControlMappingItem(EControlMapping action, uint32_t set, const char* pLabelKey);
  ~ControlMappingItem();
  ControlMappingItem(const ControlMappingItem&) = delete;
  ControlMappingItem& operator=(const ControlMappingItem&) = delete;

  // Cross or left mouse button on the item: starts waiting for a binding,
  // or cancels the wait when it already runs.
  void SelectCallback();
  // Every input message while the item is the capture item; true ends the
  // capture.
  bool SwallowInput(const Message* pMessage);
  // The binding text from the pending copy, then the full-mapping string.
  void UpdateMappingString();
  void LockScreen(bool bLock);

  EControlMapping GetAction() const { return m_eAction; }
  uint32_t GetSet() const { return m_nSet; }
  const char* GetLabelKey() const { return m_pLabelKey; }
  bool IsAwaitingMapping() const { return m_bAwaitingMapping; }
  const XString& GetBindingText() const { return m_BindingText; }

 private:
  // Ends a capture: flags cleared, wait started, screen unlocked and told,
  // front-end pad cleared.
  void FinishCapture();

  EControlMapping m_eAction;
  uint32_t m_nSet;
  const char* m_pLabelKey;
  bool m_bAwaitingMapping = false;
  XString m_BindingText;
};
