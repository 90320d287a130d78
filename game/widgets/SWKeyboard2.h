// SWKeyboard2: the text-entry box screens open when the player types a
// short text (a golfer's name, a profile name, a chat phrase). A framed
// window box with a title above the frame, the typed text inside it and a
// blinking caret, over a dark backdrop in the middle of the screen. It is
// also the keyboard text editor that the input translator hands every key
// message while it exists: Return or Enter queues the accept callback,
// Escape the cancel callback, both stamped "Keyboard" and index -1; the
// opener then reads the text, hides the box and removes it. While a box
// exists only it takes the mouse, and the back buttons and static meshes of
// other windows hide.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/FrontEndCallback.h"
#include "input/KeyboardInputHelper.h"
#include "widgets/MenuBox.h"
#include "widgets/WindowBox.h"

class BaseScreen;

ZYM_DECLARE_CLASS(SWKeyboard2);

class SWKeyboard2 : public WindowBox, public KeyboardInputHelper {
  ZYM_CLASS_EX(SWKeyboard2, XEntityClass);

 public:
  static constexpr const char* kIdentifier = "Keyboard";
  static constexpr const char* kTextIdentifier = "keyboard_text";
  // The box's layers: backdrop, frame and title, text, caret.
  static constexpr uint8_t kBackdropLayer = 26;
  static constexpr uint8_t kBoxLayer = 27;
  static constexpr uint8_t kTextLayer = 28;
  static constexpr uint32_t kMaxLength = 7;
  static constexpr float kMaxTextWidth = 215.0f;
  static constexpr float kLabelMaxWidth = 280.0f;
  static constexpr float kWidth = 270.0f;
  static constexpr float kHeight = 40.0f;
  // The title wider than the box widens it to its width plus this.
  static constexpr float kTitleMargin = 50.0f;

  // The box that exists, or null.
  static SWKeyboard2* c_pTheInstance;

  SWKeyboard2();
  ~SWKeyboard2() override;

  // A new box with the title key and the two callbacks (either may be null)
  // under the screen's root window, initialised. Null, with a log line,
  // without a screen or its root window.
  static ZymPtr<SWKeyboard2> Create(const char* pTitleKey, const ZymPtr<FrontEndCallback>& pAccept, BaseScreen* pScreen,
                                    const ZymPtr<FrontEndCallback>& pCancel);

  // ---- Task operations ---------------------------------------------------
  // The box's update, then the key repeat and the caret; 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override { return 6; }
  // Layer 27, the frame and title, the caret, the limits, the backdrop and
  // the text label.
  void Initialize() override;
  void CleanUp() override;

  // ---- Window operations -------------------------------------------------
  void Show() override;
  void WindowSelected() override {}
  BaseWindow* pCurrentCursor() const override { return nullptr; }
  void Hide() { BaseWindow::Hide(); }
  // Widens the box to the title's width plus 50 when the title is wider.
  void FitToTitle();

  // ---- Keyboard editor ---------------------------------------------------
  uint8_t GetLayer() override;
  // Queue the accept or cancel callback ("Keyboard", -1) when it is set.
  void KeyboardOkay() override;
  void KeyboardCancel() override;

  MenuBox* GetBackdrop() const { return m_pBackdrop.Get(); }
  const ZymPtr<FrontEndCallback>& GetAcceptCallback() const { return m_pAccept; }
  const ZymPtr<FrontEndCallback>& GetCancelCallback() const { return m_pCancel; }

 private:
  ZymPtr<FrontEndCallback> m_pAccept;
  ZymPtr<FrontEndCallback> m_pCancel;
  ZymPtr<MenuBox> m_pBackdrop;
};
