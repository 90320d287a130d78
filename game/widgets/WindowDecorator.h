// WindowDecorator: a plain structure (not a window) that lays the sprites of
// a themed frame or list decoration around a rectangle: corners, edges and,
// for a list with centre pieces, the centre; stacked list rows repeat the
// pieces row by row downwards. Grid menus and some boxes own one.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XSpriteSetInstance.h"

class WindowDecorator {
 public:
  enum TypeEnum : uint32_t {
    kType_None = 0,
    kType_Frame = 1,
    kType_List = 3,
    kType_StackedList = 4,
  };
  // The sprites each row writes, in order.
  static constexpr uint32_t kNumRowSprites = 8;
  static constexpr uint32_t kSpriteCentre = 8;

  // Directions, scaled by the size, that put the edge and corner pieces at
  // the sides.
  static const XVector3 kvLeft;
  static const XVector3 kvRight;
  static const XVector3 kvTop;
  static const XVector3 kvBottom;

  WindowDecorator() = default;
  ~WindowDecorator() = default;
  WindowDecorator(const WindowDecorator&) = delete;
  WindowDecorator& operator=(const WindowDecorator&) = delete;

  // Takes the theme colour, stores the values, makes the sprite set of the
  // type (frame for 1, list for 3 and 4, none otherwise) and lays it out.
  void Init(uint32_t type, const XVector3& position, const XVector2f& size, uint32_t layer, int32_t count);
  void SetPosition(const XVector3& position);
  void SetSize(const XVector2f& size);
  // Writes every row's pieces; nothing without sprites.
  void Update();

  const XVector3& GetPosition() const { return m_vPosition; }
  const XVector2f& GetSize() const { return m_vSize; }
  uint32_t GetType() const { return m_uType; }
  int32_t GetCount() const { return m_nCount; }
  uint32_t GetLayer() const { return m_uLayer; }
  const XColor4ub& GetColour() const { return m_Colour; }
  XSpriteSetInstance* GetSprites() const { return m_pSprites.Get(); }

 private:
  XVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
  XVector2f m_vSize = {0.0f, 0.0f};
  uint32_t m_uType = kType_None;
  int32_t m_nCount = 0;
  uint32_t m_uLayer = 0;
  XColor4ub m_Colour = {255, 255, 255, 255};
  ZymPtr<XSpriteSetInstance> m_pSprites;
};
