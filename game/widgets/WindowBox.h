// WindowBox: a window with a framed box graphic behind its children and a
// title label centred just above the frame. The base of the list, dual list and
// grid boxes and of the other framed content boxes; layout files make
// plain window boxes. Each box takes the next scene layer of its screen
// while it lives.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "frontend/BaseWindow.h"
#include "widgets/MenuBox.h"

class BaseScreen;
class StaticText;

ZYM_DECLARE_CLASS(WindowBox);

class WindowBox : public BaseWindow {
  ZYM_CLASS_EX(WindowBox, XEntityClass);

 public:
  // The title label's inactive background colour.
  static const XColor4ub cBlack;
  // The gap between the frame's top and the title label's centre line.
  static constexpr float kTitleGap = 3.0f;
  static constexpr float kTitleSize = 20.0f;
  // The identifier a window has until one is given.
  static constexpr const char* kNotSet = "NOT_SET";

  // The number of live window boxes.
  static uint32_t c_uInstanceCount;

  WindowBox();
  ~WindowBox() override;

  // A new box: placed, its size argument stored, sized, titled, named, its
  // screen recorded and its layer the screen's count of layers in use (0
  // without a screen; the layer argument is not used), then added to the
  // parent as a child window, which initialises it. Null, with a log line,
  // without a parent or when the class makes no box.
  static ZymPtr<WindowBox> Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                  const XVector2f& size, float sizeArgument, unsigned char layer, BaseWindow* pParent,
                                  BaseScreen* pScreen);

  // ---- Task operations ---------------------------------------------------
  // The window's update, then the frame follows the box and the title sits
  // just above the frame in the theme's text colour. 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The window's graphic update; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6: logic and graphic updates.
  int32_t GetUpdateType() override;
  // The window's set-up, InitSprites, the title label, and one more screen
  // layer in use.
  void Initialize() override;
  // Gives the screen layer back, then the window's clean-up.
  void CleanUp() override;

  // ---- Window operations -------------------------------------------------
  // Each dimension raised to the minimum size; a changed size marks the
  // layout changed.
  void SetSize(const XVector2f& size) override;
  void Show() override;
  // The box's graphic.
  IXResourceInstance* pResource() const override;

  // ---- Added operations --------------------------------------------------
  // Marks the layout changed unless bKeepLayout.
  virtual void SetRelativePosition(const XVector3& position, bool bKeepLayout);
  // Stores the minimum and applies it through SetSize.
  virtual void SetMinSize(const XVector2f& size);
  // The frame takes the box's size, highlight and visibility.
  virtual void UpdateBackground();
  // The box's graphic (an instance of "NULL") and its MenuBox frame.
  virtual void InitSprites();
  using BaseWindow::SetRelativePosition;

  // Stores the key and, once the label exists, shows it.
  void SetTitle(const char* pTitleKey);
  void SetHighlightWhenActive(bool bFlag) { m_bHighlightWhenActive = bFlag; }
  void SetFrameTransparent(bool bFlag) { m_bFrameTransparent = bFlag; }
  // A box of a fixed width whose titles may be long: the title, centred
  // over the box, is shown at the title size when it fits between the
  // frame's edges (less half a frame corner either side) and shrunk to that
  // room otherwise, every update, so that each new title starts again from
  // the title size.
  void SetTitleFitsFrame(bool bFlag) { m_bTitleFitsFrame = bFlag; }
  void SetBoxType(MenuBox::BoxTypeEnum type) { m_eBoxType = type; }

  // ---- State -------------------------------------------------------------
  const XString& GetTitleKey() const { return m_strTitle; }
  StaticText* GetTitle() const { return m_pTitle; }
  MenuBox* GetFrame() const { return m_pFrame.Get(); }
  const XVector2f& GetMinSize() const { return m_vMinSize; }
  float GetSizeArgument() const { return m_fSizeArgument; }
  float GetTitleSize() const { return m_fTitleSize; }
  bool IsLayoutChanged() const { return m_bLayoutChanged; }
  void ClearLayoutChanged() { m_bLayoutChanged = false; }
  bool IsFrameTransparent() const { return m_bFrameTransparent; }
  bool IsHighlightWhenActive() const { return m_bHighlightWhenActive; }
  bool IsTitleFitsFrame() const { return m_bTitleFitsFrame; }
  // The width the title, centred over the box, may take to stay inside the
  // frame (0 for a box too narrow to hold any).
  float GetTitleRoom();
  MenuBox::BoxTypeEnum GetBoxType() const { return m_eBoxType; }

 protected:
  float m_fSizeArgument = 0.0f;
  XVector2f m_vMinSize = {0.0f, 0.0f};
  XString m_strTitle = "WindowBoxCtor";
  bool m_bHighlightWhenActive = false;
  ZymPtr<IXResourceInstance> m_pGraphic;
  ZymPtr<MenuBox> m_pFrame;
  MenuBox::BoxTypeEnum m_eBoxType = MenuBox::kBoxType_Window;
  StaticText* m_pTitle = nullptr;
  float m_fTitleSize = 0.0f;
  bool m_bLayoutChanged = false;
  bool m_bFrameTransparent = false;
  bool m_bTitleFitsFrame = false;
  // Whether Initialize took a screen layer that CleanUp gives back.
  bool m_bLayerTaken = false;
};
