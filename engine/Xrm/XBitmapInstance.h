// The instance of a bitmap resource: one textured, framed and tinted quad.
// It owns no graph of its own but one sprite (one slot of the arrays) of
// the sprite set that its descriptor keeps for the instance's scene.
// Moving, scaling, turning, tinting, hiding or changing the frame writes
// that sprite's entries; the instance's scale holds the sprite's half
// extents. Its last release disables the sprite and gives the slot back to
// the descriptor's flag list for the next instance.
#pragma once

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSpriteSet.h"
#include "Xrm/XResourceInstance.h"

class XBitmapDescriptor;

class XBitmapInstance : public XResourceInstance {
 public:
  // Constructed bitmap instances.
  static uint32_t c_uInstanceCount;

  XBitmapInstance() { ++c_uInstanceCount; }
  // The instance must be free.
  ~XBitmapInstance() override;

  uint32_t GetResourceType() override { return kResourceDescriptorType_Bitmap; }
  const char* GetResourceTypeName() override { return "XBitmapInstance"; }
  // Takes the lowest free sprite of the descriptor's sprite set for the
  // scene (a new one when all are in use) and starts it at the origin with
  // frame 0, white and the frame's size. The descriptor must be a loaded
  // bitmap descriptor.
  ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) override;
  ZRESULT Update(float) override { return ZYM_OK; }
  // Disables the sprite, frees its slot and hands the instance back to the
  // descriptor; the set is hidden when no sprite of it is in use.
  ZRESULT OnFinalRelease() override;

  // Another frame of the sheet; nothing when it is the current one.
  ZRESULT SetFrame(const uint8_t& frame);
  // Tints the sprite; nothing when the colour is the current one. A set
  // without colours gets a white entry for every sprite first.
  ZRESULT SetColor(const XColor4ub& colour);
  // Texture stage 0 of the shape's shader when it is an XOglTextureMap,
  // else null (also while the instance is free).
  XOglTextureMap* GetTexture();
  // The image of that texture map, or null.
  XImage* GetImage();

  uint32_t GetSpriteIndex() const { return m_nSpriteIndex; }
  XShape* GetShape() const { return m_pShape.Get(); }
  const XColor4ub& GetColor() const { return m_Color; }
  uint8_t GetFrame() const { return m_nFrame; }

 protected:
  ZRESULT InternalSetPosition(const XVector3& v) override;
  // The rotation about the view axis (z) becomes the sprite's rotation.
  ZRESULT InternalSetOrientation(const XVector3& v) override;
  // Reduces the matrix to a 2D sprite: the angle of its x axis, its
  // translation and the lengths of its x and y axes (y negative when the
  // matrix mirrors).
  ZRESULT InternalSetMatrix(const XMatrix43& m) override;
  // x and y become the sprite's half size.
  ZRESULT InternalSetScale(const XVector3& v) override;
  ZRESULT InternalSetVisibility(bool bVisible) override;

 private:
  // The sprite set of the shape, marked as having changed sprites (every
  // caller edits an array next); the sprite must be within its arrays.
  XSpriteSet* EditSet();

  XColor4ub m_Color = {255, 255, 255, 255};
  uint32_t m_nSpriteIndex = 0;
  ZymPtr<XShape> m_pShape;
  uint8_t m_nFrame = 0;
};
