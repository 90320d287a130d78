// KeyboardInputHelper: the mix-in that lets a screen or box take text typed
// on the physical keyboard (profile, team and golfer names, file names, chat
// lines). It holds the edited text (UTF-8; lengths and positions count
// characters), a caret position and a scrolled visible window, applies a
// length limit and a width limit, turns key codes into characters through
// the current keyboard layout, repeats a held key after 500 ms every 50 ms
// and blinks a caret. The owner answers accept, cancel and its front-end
// layer, and calls TickKeyboard from its logic update.
//
// The most recently constructed editor is the current one
// (c_pTheInstance); the input translator hands it every key message while
// no alert shows, and turns the key bindings off meanwhile.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"

class KeyboardMessage;
class StaticText;

class KeyboardInputHelper {
 public:
  // Key codes the editor knows by name (Mac virtual key codes).
  enum : uint32_t {
    kKey_Space = 49,
    kKey_Return = 36,
    kKey_Backspace = 51,
    kKey_Escape = 53,
    kKey_NumpadEnter = 76,
    kKey_Home = 115,
    kKey_Delete = 117,
    kKey_Left = 123,
    kKey_Right = 124,
    kKey_None = 255,
  };
  // Milliseconds before the first repeat, and between repeats.
  static constexpr uint32_t kRepeatDelay = 500;
  static constexpr uint32_t kRepeatInterval = 50;
  // Front-end sounds (bank 17).
  enum : uint32_t { kSound_Edit = 0, kSound_Accept = 2, kSound_Cancel = 6 };

  static KeyboardInputHelper* c_pTheInstance;

  // The millisecond clock of presses, repeats and the caret's blink (the
  // engine clock unless a test replaces it); returns the previous one. Null
  // restores the engine clock.
  typedef uint32_t (*ClockFn)();
  static ClockFn SetClock(ClockFn pClock);

  KeyboardInputHelper();
  virtual ~KeyboardInputHelper();
  KeyboardInputHelper(const KeyboardInputHelper&) = delete;
  KeyboardInputHelper& operator=(const KeyboardInputHelper&) = delete;

  // Edits for one key; true when the key was taken and may repeat.
  virtual bool HandleKeyPress(uint32_t key);
  virtual void KeyboardOkay() = 0;
  virtual void KeyboardCancel() = 0;
  // The front-end layer of the owner.
  virtual uint8_t GetLayer() = 0;

  // Keys that neither type nor edit (Tab, the modifiers, most function
  // keys, Page Up and Down, End...).
  static bool ShouldIgnore(uint32_t key);
  // The opposite test.
  static bool HandleKeyRelease(uint32_t key) { return !ShouldIgnore(key); }
  // The keypad as a navigation pad; other codes are returned unchanged.
  static uint32_t ForcedKeyMapping(uint32_t key);

  // Creates the caret in scene GetLayer() + 2 (none, with a warning, while
  // the graphical resource manager has no "Font").
  void InitKeyboard();
  void SetTextItem(StaticText* pItem);
  void SetText(const char* pText);
  void SetMaxLength(uint32_t length);
  void SetMaxWidth(float width);
  void SetExtendedWidth(float width) { m_fExtendedWidth = width; }
  // A key message from the input translator.
  void HandleInput(const KeyboardMessage* pMessage);
  void TickKeyboard();
  void UpdateVisibleString();

  const XString& GetText() const { return m_Text; }
  uint32_t GetCursor() const { return m_uCursor; }
  int32_t GetScrollStart() const { return m_nScrollStart; }
  uint32_t GetMaxLength() const { return m_uMaxLength; }
  float GetMaxWidth() const { return m_fMaxWidth; }
  uint32_t GetHeldKey() const { return m_uHeldKey; }
  bool IsKeyHeld() const { return m_bKeyHeld != 0; }
  bool IsRepeating() const { return m_bRepeating != 0; }
  StaticText* GetTextItem() const { return m_pTextItem; }
  IXResourceInstance* GetCaret() const { return m_pCaret.Get(); }

 protected:
  XString m_Text;
  int32_t m_nScrollStart = 0;
  uint32_t m_uCursor = 0;
  uint32_t m_uMaxLength = 0;
  float m_fMaxWidth = 300.0f;
  uint32_t m_uHeldKey = kKey_None;
  uint8_t m_bKeyHeld = 0;
  uint8_t m_bRepeating = 0;
  uint32_t m_uPressTime = 0;
  uint32_t m_uLastRepeat = 0;
  ZymPtr<IXResourceInstance> m_pCaret;
  float m_fExtendedWidth = 0.0f;
  StaticText* m_pTextItem = nullptr;
  // The Carbon modifier word of the key message being handled (kept for
  // the held key's repeats): a key is typed with the modifiers that were
  // down when it was pressed, not with those of a later change.
  uint32_t m_uKeyModifiers = 0;

 private:
  static ClockFn c_pClock;

  static uint32_t Now();
  // The modifier word handed to the keyboard layout.
  uint32_t LayoutModifiers() const;
  // Types the characters the layout gives for the key.
  bool TypeKey(uint32_t key);
  void SetLabel(const char* pText);
  uint32_t CharsInWidth(float width) const;
};
