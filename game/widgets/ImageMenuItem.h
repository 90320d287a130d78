// ImageMenuItem: a menu row drawn as one sprite of a sprite set that a
// whole palette of rows shares; each row drives its own sprite of the set.
// The arrays of the set written last are kept class-wide, so that a
// palette drawn row after row fetches them once. SetupSpriteSet cuts a
// sprite set's texture into a grid of frames for such a palette.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XSpriteSetInstance.h"
#include "widgets/BaseMenuItem.h"

ZYM_DECLARE_CLASS(ImageMenuItem);

class ImageMenuItem : public BaseMenuItem {
  ZYM_CLASS_EX(ImageMenuItem, XEntityClass);

 public:
  ImageMenuItem();
  ~ImageMenuItem() override;

  // A new row made by class, its properties set and added to the parent
  // (which initialises it). Refused (null, with a log line) without a
  // parent or a sprite set, or when the sprite index is not below the set's
  // sprite count. The offset has no effect.
  static ZymPtr<ImageMenuItem> Create(const char* pIdentifier, const char* pTextKey,
                                      const ZymPtr<XSpriteSetInstance>& pSprites, unsigned spriteIndex, unsigned frame,
                                      const XVector2f& size, const XVector3& offset, unsigned char layer,
                                      BaseWindow* pParent);
  // The settings of Create: identifier, button hint (the key's text), the
  // sprite, frame and index, the half-size, the owner and the layer; item
  // height and padding twice the half-height; the set shown.
  void SetProperties(const char* pIdentifier, const char* pTextKey, const ZymPtr<XSpriteSetInstance>& pSprites,
                     unsigned spriteIndex, unsigned frame, const XVector2f& size, const XVector3& offset,
                     unsigned char layer, BaseWindow* pParent);

  // Cuts the texture of the set's resource into columns x rows frames of
  // the cell size, each trimmed by the inset (texels) on every side; rows
  // count from the top of the texture. Gives the set the sprite count.
  // False, with a log line, when the set or its texture is missing.
  static bool SetupSpriteSet(const ZymPtr<XSpriteSetInstance>& pSprites, unsigned spriteCount, unsigned columns,
                             unsigned rows, const XVector2f& cellSize, float inset);
  static bool SetupSpriteSet(const ZymPtr<XSpriteSetInstance>& pSprites, unsigned spriteCount, unsigned columns,
                             unsigned rows, unsigned cellSize, float inset);

  int32_t LogicUpdate(uint32_t time) override;
  // The window's graphic update, then the sprite; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  // Forgets the class-wide arrays, then the base item's clean-up.
  void CleanUp() override;
  // From half a height above to one and a half below the position, a
  // half-width either side.
  std::array<XVector3, 4> GetCorners() override;
  void OnCursorOver() override;
  bool HasChildren() const override;
  // Twice the half-width.
  float GetWidth() const override;

  // Writes this row's sprite: half-size, place, visibility, colour, frame.
  void UpdateSprite();

  XSpriteSetInstance* GetSprites() const { return m_pSprites.Get(); }
  uint32_t GetSpriteIndex() const { return m_uSpriteIndex; }
  uint32_t GetFrame() const { return m_uFrame; }
  void SetFrame(uint32_t frame) { m_uFrame = frame; }
  const XString& GetTextKey() const { return m_strTextKey; }

  // The set whose arrays are held below, and the arrays.
  static XSpriteSetInstance* s_pCurrentSpriteSet;
  static XCoord3f* s_pCurrentPositions;
  static XVector2f* s_pCurrentSizes;
  static uint8_t* s_pCurrentVis;
  static XColor4ub* s_pCurrentColours;
  static uint8_t* s_pCurrentFrames;

 private:
  XString m_strTextKey;
  ZymPtr<XSpriteSetInstance> m_pSprites;
  uint32_t m_uFrame = 0;
  uint32_t m_uSpriteIndex = 0;
  // The sprite count of the set when its arrays were fetched.
  static uint32_t s_uCurrentCount;
};
