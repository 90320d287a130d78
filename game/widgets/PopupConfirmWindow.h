// PopupConfirmWindow: a pop-up window with an animated pointer mesh beside
// the child window that has the cursor. The direction keys queue their
// callbacks as on any window and then move the pointer to the window that
// has the cursor now.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "widgets/PopupWindow.h"

class BaseMesh;

ZYM_DECLARE_CLASS(PopupConfirmWindow);

class PopupConfirmWindow : public PopupWindow {
  ZYM_CLASS_EX(PopupConfirmWindow, XEntityClass);

 public:
  static constexpr const char* kPointerName = "pointer";
  static constexpr const char* kPointerLoop = "pointerloop";
  static constexpr float kPointerScale = 50.0f;
  // The pointer's scene above the pop-up's level.
  static constexpr uint8_t kPointerSceneOffset = 34;
  // The pointer sits this far right of the lit window's right edge.
  static constexpr float kPointerGap = 10.0f;

  PopupConfirmWindow();
  ~PopupConfirmWindow() override;

  // ---- Task and window operations ----------------------------------------
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The pop-up window's set-up, then the pointer: the "pointer" mesh on the
  // pop-up's text scene, hung on the pop-up's wipe mesh, visible, scaled
  // (50, 50, 1) and looping "pointerloop"; then it goes beside the window
  // with the cursor.
  void Initialize() override;
  // Lets the pointer go, then the pop-up window's clean-up.
  void CleanUp() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  // Places the pointer beside the first child window with the cursor:
  // (x + width / 2 + 10, y, z) of its relative position. Nothing without
  // a pointer or such a child.
  void UpdatePointer();

  BaseMesh* GetPointer() const { return m_pPointer.Get(); }

 private:
  ZymPtr<BaseMesh> m_pPointer;
};
