// The instance of a sprite-set resource: a graph-based instance whose root
// group holds a clone of the resource's shape, drawing a sprite set of its
// own with a private copy of the resource's texture font. The caller sizes
// the set and writes the per-sprite arrays and the font's frame table
// directly; the edit operations unshare an array before handing it out.
#pragma once

#include "XS/XShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexFont.h"
#include "Xrm/XGraphBasedInstance.h"

class XSpriteSetInstance : public XGraphBasedInstance {
 public:
  // Constructed sprite-set instances, and those currently created.
  static uint32_t g_uInstanceCount;
  static uint32_t g_uActiveInstanceCount;

  XSpriteSetInstance() { ++g_uInstanceCount; }
  // The instance must be free.
  ~XSpriteSetInstance() override;

  uint32_t GetResourceType() override { return kResourceDescriptorType_SpriteSet; }
  const char* GetResourceTypeName() override { return "XSpriteSetInstance"; }
  // Clones the resource's shape with an empty sprite set of the same kind
  // and a private font, and hangs it under the root in the scene's node.
  ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) override;
  ZRESULT Update(float) override { return ZYM_OK; }
  // Takes the subtree out of its scene, gives the instance back to the
  // descriptor's pool and drops the shape.
  ZRESULT OnFinalRelease() override;

  // n sprites at the origin with frame 0, all enabled; sizes, colours and
  // rotations emptied. Nothing changes when n is the current count. The set
  // is hidden while it has no sprites.
  void SetNumSprites(uint32_t n);
  uint32_t GetNumSprites();

  uint8_t* EditSpriteFrames();
  XCoord3f* EditSpritePositions();
  uint8_t* EditSpriteVisibilities();
  // These three make an empty array as long as the visibilities (whose
  // entries the caller then writes); null when there are no sprites.
  XVector2f* EditSpriteSizes();
  XColor4ub* EditSpriteColors();
  float* EditSpriteOrientations();

  // The private font's frame table.
  void SetNumFrames(uint32_t n);
  XCoord2f* EditFramePositions();
  XVector2f* EditFrameSizes();

  XShape* GetShape() const { return m_pShape.Get(); }
  XSpriteSet* GetSpriteSet();
  XTexFont* GetFont();

 private:
  // Marks the sprite data changed before an array is handed out.
  XSpriteSet* EditSet();
  template <class T>
  T* EditSized(ZymMF<T>& array);

  ZymPtr<XShape> m_pShape;
};
