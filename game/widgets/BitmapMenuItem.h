// BitmapMenuItem: a window that shows a bitmap resource by name, with a
// normal and a highlighted frame and a click sound. Screens change the
// name and call CreateResource to swap the picture in place (achievement
// icons, player avatars). Settings made while no bitmap exists wait for
// the next graphic update; a bitmap that cannot be made leaves the window
// with its size and handlers, drawing nothing.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "Xrm/XBitmapInstance.h"
#include "frontend/BaseWindow.h"

ZYM_DECLARE_CLASS(BitmapMenuItem);

class BitmapMenuItem : public BaseWindow {
  ZYM_CLASS_EX(BitmapMenuItem, XEntityClass);

 public:
  // The sound of a click, in the front end's bank.
  static constexpr uint32_t kClickSound = 3;
  static constexpr uint8_t kDefaultLayer = 39;

  BitmapMenuItem();
  ~BitmapMenuItem() override;

  // Applies the settings waiting for a bitmap (size, visibility, frame),
  // then the window's graphic update; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // Makes the bitmap, hangs it on the window's graphic, makes the window
  // selectable and names it "BitmapMenuItem".
  void Initialize() override;
  // The window's clean-up (the window leaves its parent's list and the
  // focus).
  void CleanUp() override;
  // Twice the bitmap's scale while it exists, else the stored size.
  const XVector2f& GetSize() override;
  // Stores the full size; the bitmap's scale is half of it.
  void SetSize(const XVector2f& size) override;
  void Show() override;
  void OnCursorOver() override;
  void OnCursorOut() override;
  // Plays the click sound while enabled, then the window's handler.
  void OnLMB() override;

  // Replaces the bitmap by one of the bitmap name, in place of the old one
  // (same parent graphic and position). False, with a log line, when it
  // cannot be made.
  bool CreateResource();
  void Hide();
  void SetFrames(uint8_t normal, uint8_t highlighted);

  XBitmapInstance* GetBitmap() const { return m_pBitmap.Get(); }
  bool IsSizePending() const { return m_bSizePending; }
  bool IsVisibilityPending() const { return m_bVisibilityPending; }
  bool IsFramePending() const { return m_bFramePending; }
  bool IsWantedVisible() const { return m_bWantVisible; }

  // Set by creators before Initialize or CreateResource.
  XString m_strBitmapName;
  uint8_t m_nBitmapLayer = kDefaultLayer;

 private:
  // Shows the frame of the cursor state on the bitmap.
  void ApplyFrame();

  ZymPtr<XBitmapInstance> m_pBitmap;
  XVector2f m_vBitmapSize = {0.0f, 0.0f};
  XVector2f m_vReported = {0.0f, 0.0f};
  bool m_bWantVisible = true;
  bool m_bBitmapCursorOver = false;
  bool m_bSizePending = false;
  bool m_bVisibilityPending = false;
  bool m_bFramePending = false;
  uint8_t m_nHighlightedFrame = 0;
  uint8_t m_nNormalFrame = 0;
};
