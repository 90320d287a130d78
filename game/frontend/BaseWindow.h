// BaseWindow: the base of every element of a front-end screen (texts, menu
// items, grid cells, boxes, lists, hot areas and the screen's own root
// window). A window is a game task hung under its parent window and, through
// its window part, a node of the scene graph under its parent's node. It
// carries an identifier by which screens find it, a size, visibility, enable
// and selectability flags, a layer, colours, four button-hint texts, up to
// 600 child windows and twenty event slots. The event handlers never call
// screen code: they queue their slot's callback, stamped with the window's
// identifier, for the front-end manager to run at a safe point.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/FECallbackEnum.h"
#include "frontend/FrontEndCallback.h"
#include "tasks/BaseEntity.h"

class BaseScreen;

ZYM_DECLARE_CLASS(BaseWindow);

class BaseWindow : public BaseEntity {
  ZYM_CLASS_EX(BaseWindow, XEntityClass);

 public:
  static constexpr uint32_t kMaxChildren = 600;
  static constexpr uint32_t kNumButtonTexts = 4;
  // The index a window's event handlers stamp their callbacks with.
  static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
  // A sound index that plays nothing.
  static constexpr uint8_t kSilent = 255;
  // The text colour of a disabled window: a light grey that reads on a box's
  // dark blue panel (about 6 to 1) and by the OCR reader, and still stands
  // plainly below the normal text's near white. The darker mid grey the
  // windows had (128) stood only 2.8 to 1 on the panel.
  static constexpr XColor4ub kDisabledColour = {192, 192, 192, 255};

  BaseWindow();
  ~BaseWindow() override;

  // ---- Task operations ---------------------------------------------------
  // Empties the child places, clears the buttons held, sets the cross sound
  // to 6 and the circle sound to 2.
  void Initialize() override;
  // 16; nothing else.
  int32_t LogicUpdate(uint32_t time) override;
  // Draws the debug outline while "/SHOWMENUOUTLINE" is on; stores the time
  // as the last frame time; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 2.
  int32_t GetUpdateType() override;
  // Forgets the children's parent link; a focused window hands the focus to
  // its parent.
  void CleanUp() override;

  // ---- Virtual operations, in slot order ---------------------------------
  virtual const XVector2f& GetSize();
  virtual void SetSize(const XVector2f& size);
  // Whether the point lies in the rectangle of GetCorners (edges inside,
  // z ignored).
  virtual bool IsUnder(const XVector3& point);
  // The corners at the window's z: top left, top right, bottom right,
  // bottom left.
  virtual std::array<XVector3, 4> GetCorners();
  // Selectable and IsVisible; the enabled flag does not count.
  virtual bool IsSelectable() const;
  virtual void SetVisible(bool bVisible);
  // Removes the window from its parent's list and kills its task subtree.
  virtual void Close();
  virtual void Show();
  virtual bool HasCursorOver() const;
  virtual bool IsUsedInScreenCalculations();
  virtual void Enable();
  virtual void Disable();
  // Whether a parent exists and another of its children is selectable.
  virtual bool CanSelectSibling() const;
  virtual void OnCursorOver();
  virtual void OnCursorOut();
  // Passes the cursor from this container to its last visible child.
  virtual void WindowSelected();
  virtual void OnUp();
  virtual void OnDown();
  virtual void OnLeft();
  virtual void OnRight();
  virtual void OnLeftTrigger();
  virtual void OnRightTrigger();
  virtual void OnStart();
  virtual void OnSelect();
  virtual void OnLMB();
  virtual void OnRMB();
  virtual void OnMouseWheelUp();
  virtual void OnMouseWheelDown();
  virtual void OnMouseMoved();
  virtual void OnMouseDragged();
  virtual void OnSquare();
  virtual void OnCircle();
  virtual void OnTriangle();
  virtual void OnCross();
  virtual void OnCrossDown();
  virtual void SetCallbackOn(FE::CallbackEnum event, const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnCursorOver(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnCursorOut(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnSelect(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnUp(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnDown(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnLeft(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnRight(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnSquare(const ZymPtr<FrontEndCallback>& pCallback);
  // Fills Circle, then Select.
  virtual void SetCallbackOnCircle(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnTriangle(const ZymPtr<FrontEndCallback>& pCallback);
  // Fills Cross, then Start.
  virtual void SetCallbackOnCross(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnStart(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnL(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnR(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnLMB(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnRMB(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnMouseWheelUp(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnMouseWheelDown(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnMouseMoved(const ZymPtr<FrontEndCallback>& pCallback);
  virtual void SetCallbackOnMouseDragged(const ZymPtr<FrontEndCallback>& pCallback);
  // The root node's position relative to the parent's node.
  virtual void SetRelativePosition(const XVector3& position);
  virtual void SetAbsolutePosition(const XVector3& position);
  virtual void SetGraphicOffset(const XVector3& offset);
  virtual void SetGraphicVelocity(const XVector3& velocity);
  // OnCursorOut here, then Deactivate on each child in order.
  virtual void Deactivate();
  // The last child, in child order, that IsVisible; null when none.
  virtual BaseWindow* ChildWindow() const;
  // The resource of the nearest ancestor that has one; null without a
  // parent.
  virtual IXResourceInstance* pResource() const;
  virtual void SetColour(const XColor4ub& colour);
  virtual void SetBackColour(const XColor4ub& colour);
  // Places the descendant "BackButton" at (-190, -86, 0).
  virtual void UpdateBackButton();
  // Pad button bookkeeping on the window of the subtree that holds the
  // cursor, else on every child.
  virtual void ButtonDown(unsigned int button);
  virtual void ButtonUp(unsigned int button);
  // Circle sets the circle sound, Cross the cross sound.
  virtual void SetSoundOn(FE::CallbackEnum event, unsigned char sound);
  // Hangs the child's node under this one, makes this its parent,
  // initialises it, hangs it under this task and stores it; refused (with a
  // log line) when all 600 places are taken.
  virtual void AddChildWindow(BaseWindow* pChild);
  virtual bool HasChildren() const;
  // The window of the subtree (never this one) that holds the cursor.
  virtual BaseWindow* pCurrentCursor() const;
  virtual bool IsActive() const;
  virtual void NotifyOfNewlyFocusedChild(BaseWindow* pChild);

  // ---- Tree --------------------------------------------------------------
  void RemoveChildWindow(BaseWindow* pChild);
  void RemoveChildWindow(const char* pIdentifier);
  // Kills the children from the last to the first.
  void ClearChildren();
  BaseWindow* GetChild(unsigned int index) const;
  uint32_t GetChildCount() const { return m_uChildCount; }
  BaseWindow* GetParent() const { return m_pParent; }
  // Depth-first, pre-order search of the descendants (not this window).
  BaseWindow* FindChild(const char* pIdentifier) const;
  // The first window of the subtree at root, in pre-order and including
  // root, whose cursor-over flag is set.
  static BaseWindow* HasCursorOver(BaseWindow* pRoot);
  // SetVisible(false) here and on every descendant in pre-order.
  void HideTree();
  // Raises the layer to the highest layer of the subtree's leaves.
  void GetLeafLayer(unsigned char& layer) const;

  // ---- Identity and state ------------------------------------------------
  void SetIdentifier(const char* pIdentifier);
  const XString& GetIdentifier() const { return m_strIdentifier; }
  void SetScreen(BaseScreen* pScreen) { m_pScreen = pScreen; }
  BaseScreen* GetScreen() const { return m_pScreen; }
  void SetLayer(unsigned char layer) { m_nLayer = layer; }
  unsigned char GetLayer() const { return m_nLayer; }
  bool IsEnabled() const { return m_bEnabled; }
  void SetSelectable(bool bSelectable) { m_bSelectable = bSelectable; }
  // The visible flag of this window and of every ancestor.
  bool IsVisible() const;
  void Hide();
  // The cursor-over flag (the focus helper's operation).
  void AcceptInput(bool bAccept) { m_bCursorOver = bAccept; }
  bool IsButtonDown(unsigned int button) const;
  ZymPtr<FrontEndCallback>& GetCallbackOn(FE::CallbackEnum event);
  // Whether at least one event slot holds a callback.
  bool HasCallback() const { return m_Impl.HasCallback(); }
  const XColor4ub& GetColour() const { return m_Colour; }
  const XColor4ub& GetBackColour() const { return m_BackColour; }
  const XColor4ub& GetDisabledColour() const { return m_DisabledColour; }
  void ReEnableWithAllChildren();
  void AddBackButton(const ZymPtr<FrontEndCallback>& pCallback);
  void SetBackButtonOffsets(int32_t first, int32_t second);
  bool IsModal() const { return m_bMouseScope; }
  void SetModal(bool bModal) { m_bMouseScope = bModal; }
  unsigned char GetCrossSound() const { return m_nCrossSound; }
  unsigned char GetCircleSound() const { return m_nCircleSound; }
  uint32_t GetLastFrameTime() const { return m_uLastFrameTime; }
  const XVector3& GetGraphicOffset() const { return m_vGraphicOffset; }
  const XVector3& GetGraphicVelocity() const { return m_vGraphicVelocity; }
  // A plain selectable window with the callbacks: on select as LMB and
  // Cross (and Start), on cursor over and on cursor out; null when none
  // could be made.
  BaseWindow* AddHotArea(const char* pIdentifier, const XVector2f& position, const XVector2f& size,
                         const ZymPtr<FrontEndCallback>& pOnSelect, const ZymPtr<FrontEndCallback>& pOnCursorOver,
                         const ZymPtr<FrontEndCallback>& pOnCursorOut);

  // ---- Geometry ----------------------------------------------------------
  XVector3 RelativePosition() const { return m_Impl.GetPosition(); }
  XVector3 AbsolutePosition() const { return m_Impl.GetAbsolutePosition(); }
  XVector3 GraphicAbsolutePosition() const { return m_Impl.GetAbsolutePosition(); }
  void SetScale(const XVector3& scale) { m_Impl.SetScale(scale); }
  BaseWindowImpl& GetWindowPart() { return m_Impl; }

  // ---- Button-hint texts -------------------------------------------------
  // Empties the four texts; then text 0 = the localised texts of the count
  // keys that follow (char const*), joined by four blanks.
  void SetDefButtonText(int count, ...);
  // Text 0 = the text; texts 1 to 3 empty.
  void SetDefButtonText(XString text);
  // Text index = the key's localised text, or the key when that is empty;
  // indices above 3 change nothing.
  void SetDefButtonText(XString key, unsigned int index);
  // A copy of text index (empty above 3).
  XString GetDefButtonText(unsigned int index) const;

 protected:
  // Queues the slot's callback stamped with the identifier when the
  // condition holds and the slot is filled; plays the sound (unless 255)
  // only when it queued. Whether it queued.
  bool QueueSlot(FE::CallbackEnum event, bool bCondition, unsigned char sound);
  // Takes the child out of the list (last child into the gap) and kills its
  // task subtree.
  void RemoveChildAt(uint32_t index);
  // Takes the child out of the list only.
  void TakeOutAt(uint32_t index);
  // Raises the layer to this window's when it is a leaf, else to the
  // leaves' below it.
  void RaiseToLeafLayer(unsigned char& layer) const;

  BaseWindowImpl m_Impl;
  XVector2f m_vSize = {0.0f, 0.0f};
  bool m_bSelectable = true;
  bool m_bEnabled = true;
  bool m_bVisible = true;
  XString m_strIdentifier;
  bool m_bCursorOver = false;
  bool m_bMouseScope = false;
  int32_t m_iBackButtonOffsets[2] = {-10, 10};
  XVector3 m_vGraphicOffset = {0.0f, 0.0f, 0.0f};
  XVector3 m_vGraphicVelocity = {0.0f, 0.0f, 0.0f};
  XColor4ub m_Colour = {255, 255, 255, 255};
  XColor4ub m_BackColour = {0, 0, 0, 255};
  XColor4ub m_DisabledColour = kDisabledColour;
  uint32_t m_uLastFrameTime = 0;
  uint8_t m_nLayer = 22;
  XString m_strButtonTexts[kNumButtonTexts];
  BaseWindow* m_pParent = nullptr;
  BaseScreen* m_pScreen = nullptr;
  uint8_t m_nCrossSound = 6;
  uint8_t m_nCircleSound = 2;
  uint32_t m_uChildCount = 0;
  BaseWindow* m_pChildren[kMaxChildren] = {};
  uint32_t m_uButtonsHeld = 0;
};
