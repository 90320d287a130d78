// SpriteGeneric: one instance of a sprite-set resource reduced to a single
// sprite, for screens that show a picture without a mesh. The owner writes
// the sprite's position, size, colour, rotation, visibility and frame
// through the pointers into the instance's arrays (or the setters). Without
// its resource the entity stays empty: the pointers are null and the
// setters do nothing.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "Xrm/XSpriteSetInstance.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(SpriteGeneric);

class SpriteGeneric : public BaseEntity {
  ZYM_CLASS_EX(SpriteGeneric, XEntityClass);

 public:
  SpriteGeneric();
  ~SpriteGeneric() override;

  using BaseEntity::Initialize;
  // An instance of the sprite-set resource in the scene, with one frame and
  // one sprite: size (1, 1), white, at the origin, shown, unturned, frame
  // 0. False (logged, and the entity empty) when the resource gives no
  // sprite-set instance.
  bool Initialize(const char* pName, unsigned char scene);
  // The instance's number of animation frames.
  void SetNumFrames(uint32_t count);

  void SetPosition(const XCoord3f& position);
  void SetSize(float width, float height);
  void SetColour(const XColor4ub& colour);
  void SetOrientation(float radians);
  void SetVisible(bool bVisible);
  void SetFrame(uint8_t frame);

  ZymPtr<XSpriteSetInstance> m_pSpriteSet;
  XCoord3f* m_pPosition = nullptr;
  XVector2f* m_pSize = nullptr;
  XColor4ub* m_pColour = nullptr;
  float* m_pOrientation = nullptr;
  uint8_t* m_pVisibility = nullptr;
  uint8_t* m_pFrame = nullptr;

 private:
  // Forgets the instance and the pointers into it.
  void Clear();
};
