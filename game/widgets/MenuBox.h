// MenuBox: the framed panel of the front end, drawn behind menu items, grid
// cells, grids and windows, and the track and thumb of a scroll bar. One box
// drives one instance of the sprite set "FE_menus" with 21 sprites: a dark
// background, a nine-slice highlight frame, a nine-slice normal frame, a
// faint overlay rectangle and the scroll thumb (the ball). Owners only set
// properties; each setter records the value and raises a dirty bit, and the
// next logic update rebuilds just the affected sprite data. A highlighted
// box breathes: its whole sprite set is scaled by a small factor that follows
// a cosine of time.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(MenuBox);

class MenuBox : public BaseEntity {
  ZYM_CLASS_EX(MenuBox, XEntityClass);

 public:
  // The box's styles: each picks its own regions of the one texture.
  enum BoxTypeEnum : uint32_t {
    // Window boxes and grid backgrounds; the only type with the overlay.
    kBoxType_Window = 0,
    // Grid cells.
    kBoxType_GridCell = 1,
    // Menu items, and some grid cells and windows.
    kBoxType_MenuItem = 2,
    // A panel whose bottom row mirrors its top row.
    kBoxType_Mirrored = 3,
    // Scroll bars of scrolled menus and grids; never pulses.
    kBoxType_ScrollBar = 4,
    kBoxType_Last = kBoxType_ScrollBar,
  };
  static constexpr uint32_t kNumBoxTypes = kBoxType_Last + 1;

  static constexpr uint32_t kNumSprites = 21;
  // The sprites by role; sprite i always shows frame i.
  static constexpr uint32_t kSpriteDarkBackground = 0;
  static constexpr uint32_t kSpriteHighlightFirst = 1;  // nine slices, reading order
  static constexpr uint32_t kSpriteNormalFirst = 10;    // nine slices, reading order
  static constexpr uint32_t kSpriteOverlay = 19;
  static constexpr uint32_t kSpriteBall = 20;

  // Dirty bits.
  static constexpr uint32_t kDirtyLayout = 0x001;
  static constexpr uint32_t kDirtyScene = 0x002;
  static constexpr uint32_t kDirtyVisibility = 0x004;
  static constexpr uint32_t kDirtyPosition = 0x008;
  static constexpr uint32_t kDirtyColour = 0x010;
  static constexpr uint32_t kDirtyPulse = 0x040;
  static constexpr uint32_t kDirtyBallPosition = 0x080;
  static constexpr uint32_t kDirtyOverlay = 0x100;

  // Style bits.
  static constexpr uint32_t kStyleHighlighted = 0x1;
  static constexpr uint32_t kStylePulse = 0x2;

  // The fixed square the overlay covers: its centre in front-end units and
  // its size.
  static const XVector3 c_vOverlayPosition;
  static const XVector2f c_vOverlaySize;

  MenuBox();
  ~MenuBox() override;

  // A box made by class with the type; type 4 also clears the style word,
  // so that a scroll bar never pulses. Null (logged) when the class cannot
  // make one. The creator then initialises it, hangs it under its owner
  // task and attaches it to a graphic.
  static ZymPtr<MenuBox> Create(BoxTypeEnum type);

  // ---- Task operations -----------------------------------------------------
  // Makes the "FE_menus" instance in the box's scene layer with 21 sprites
  // and their frames; without it the box only records values from then on.
  void Initialize() override;
  // Follows the box's world position for the overlay, rebuilds what is
  // dirty; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Stores the time for the pulse; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6: logic and graphic updates.
  int32_t GetUpdateType() override;
  // Lets the sprite set go.
  void CleanUp() override;

  // ---- Setters: record the value and raise dirty bits ----------------------
  // A width below 10 becomes 5, a height below 5 becomes 5.
  void SetSize(float width, float height);
  void SetPosition(const XVector3& position);
  void SetColour(const XColor4ub& colour);
  // The plain white colour of list boxes.
  void SetAsListBox();
  // When false the frames and the ball get alpha 0 but keep their
  // visibility.
  void SetDisplayFlag(bool bDisplay);
  void SetHighlight(bool bHighlight);
  void SetVisibility(bool bVisible);
  void ShowBall(bool bShow);
  // 0 puts the ball at the top of the box, 1 at the bottom.
  void SetBallPosition(float position);
  void SetScene(unsigned char scene);
  // Sets the dark background's visibility at once (with the box's).
  void DisplayDarkBackground(bool bDisplay);

  // ---- Graphics --------------------------------------------------------------
  // Appends the box's sprite set as a child of the graphic.
  void AttachToGraphic(IXResourceInstance* pGraphic);
  // Appends a graphic to, or removes one from, the box's sprite set, so
  // that it moves and scales with the box.
  void AttachChild(IXResourceInstance* pChild);
  void RemoveChild(IXResourceInstance* pChild);
  // The box's sprite set (null without one).
  IXResourceInstance* pResource() const;
  XSpriteSetInstance* GetSprites() const { return m_pSprites.Get(); }

  // ---- Rebuild -----------------------------------------------------------------
  // Applies the dirty bits in their order, then the pulse scale.
  void UpdateFrames(unsigned int time);
  // Clips the fixed overlay square to the inner area of a type-0 box.
  void UpdateOverlay();

  // ---- State -----------------------------------------------------------------
  BoxTypeEnum GetBoxType() const { return m_eBoxType; }
  float GetWidth() const { return m_fWidth; }
  float GetHeight() const { return m_fHeight; }
  const XVector3& GetPosition() const { return m_vPosition; }
  const XColor4ub& GetColour() const { return m_Colour; }
  unsigned char GetScene() const { return m_nScene; }
  uint32_t GetDirty() const { return m_uDirty; }
  uint32_t GetStyle() const { return m_uStyle; }
  bool IsVisible() const { return m_bVisible; }
  bool IsHighlighted() const { return (m_uStyle & kStyleHighlighted) != 0; }
  bool GetDisplayFlag() const { return m_bDisplay; }
  bool IsBallShown() const { return m_bShowBall; }
  float GetBallPosition() const { return m_fBallPosition; }
  bool IsDarkBackgroundShown() const { return m_bDarkBackground; }
  bool IsOverlayShown() const { return m_bOverlayShown; }

 private:
  // Sets the type (before Initialize).
  void SetBoxType(BoxTypeEnum type);
  // Lays one nine-slice frame (first sprite, rectangle, minimum width) out.
  void LayoutNineSlice(uint32_t first, float width, float height, float minimum);
  // Places and sizes the ball from the size and ball position.
  void PlaceBall();
  // Turns the overlay off, raising the visibility bit when it was on.
  void OverlayOff();

  ZymPtr<XSpriteSetInstance> m_pSprites;
  float m_fWidth = 20.0f;
  float m_fHeight = 20.0f;
  XVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
  unsigned char m_nScene = 22;
  uint32_t m_uDirty = 0;
  uint32_t m_uStyle = kStylePulse;
  bool m_bVisible = false;
  XColor4ub m_Colour = {255, 255, 255, 255};
  bool m_bDisplay = true;
  BoxTypeEnum m_eBoxType = kBoxType_Window;
  bool m_bShowBall = false;
  float m_fBallPosition = 0.0f;
  uint32_t m_uTime = 0;
  bool m_bDarkBackground = false;
  bool m_bOverlayShown = false;
  XVector3 m_vLastWorldOffset = {0.0f, 0.0f, 0.0f};
};
