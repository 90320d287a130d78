/*
 * Turns the calls on one bitmap instance into writes to its entry in the sprite arrays of the
 * scene's shared sprite set. Create claims a sprite number through the descriptor's flag list, the
 * setters write at that number, and OnFinalRelease disables the sprite and frees the number for
 * reuse. Frame, position, enable and size arrays have an entry for each sprite, while rotations
 * and colours stay empty until an instance first needs them. The setters work only between Create
 * and OnFinalRelease, while the instance holds its shape.
 */
#include "Xrm/XBitmapInstance.h"

#include <cmath>
#include <numbers>

#include "XS/XSimpleShader.h"
#include "Xrm/XBitmapDescriptor.h"

uint32_t XBitmapInstance::c_uInstanceCount = 0;

namespace {

constexpr XColor4ub kWhite = {255, 255, 255, 255};

XSpriteSet* SpriteSetOf(XShape* pShape) {
  ZYM_ASSERT(pShape != nullptr);
  XGeometry* pGeometry = pShape->GetGeometry();
  ZYM_ASSERT(pGeometry != nullptr && pGeometry->GetClass()->IsA(XSpriteSet_GetRegistrationClass()));
  return static_cast<XSpriteSet*>(pGeometry);
}

// Entry i of the array, made writable at its current length.
template <class T>
T& Entry(ZymMF<T>& array, uint32_t i) {
  uint32_t count = array.GetCount();
  ZYM_ASSERT(i < count);
  return array.Edit(count)[i];
}

// A writable array of one entry per sprite, made with the value in every
// entry when it is empty.
template <class T>
T* PerSprite(ZymMF<T>& array, uint32_t sprites, const T& value) {
  // An array that already has entries is returned at its length; Create keeps it in step as
  // sprites are added.
  uint32_t count = array.GetCount();
  if (count != 0) return array.Edit(count);
  T* p = array.Edit(sprites);
  for (uint32_t i = 0; i < sprites; ++i) p[i] = value;
  return p;
}

}  // namespace

XBitmapInstance::~XBitmapInstance() {
  ZYM_ASSERT(!IsUsed());
  --c_uInstanceCount;
}

// With sprites 0 to 2 all taken, the new flag is number 3 and the arrays grow to 4 entries. Had
// sprite 1 been free, its entries would be overwritten and no array would grow.
ZRESULT XBitmapInstance::Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) {
  XResourceInstance::Create(pDescriptor, scene, bRealtime);
  ZYM_ASSERT(pDescriptor != nullptr);
  ZYM_ASSERT(pDescriptor->GetType() == kResourceDescriptorType_Bitmap);
  ZYM_ASSERT(pDescriptor->IsLoaded());
  SetDescriptor(pDescriptor);
  XBitmapDescriptor* pBitmap = static_cast<XBitmapDescriptor*>(pDescriptor);

  XShape* pShape = pBitmap->GetShape(scene);
  FlagList& flags = pBitmap->GetFlagList(scene);
  ZymPtr<XSpriteSet> pSet(SpriteSetOf(pShape));

  // The lowest free sprite is reused as it is; without one the arrays grow
  // by a sprite (rotations and colours only when the set has them).
  uint32_t sprite = 0;
  bool bReuse = flags.FindFirstFlag(false, sprite);
  if (bReuse) {
    flags.SetFlag(sprite, true);
  } else {
    sprite = flags.AddFlag(true);
  }
  // Gives null for an optional array that is empty, which leaves it empty; the writes below test
  // the counts before using those pointers.
  auto edit = [&](auto& array, bool bAlways) -> decltype(array.Edit(0)) {
    uint32_t count = array.GetCount();
    if (!bAlways && count == 0) return nullptr;
    pSet->SetSpritesChanged(1);
    return bReuse ? array.Edit(count) : array.Edit(1, kZymEditMF_Relative);
  };
  uint8_t* pFrames = edit(pSet->GetFrameNumber(), true);
  XCoord3f* pPositions = edit(pSet->GetPosition(), true);
  uint8_t* pEnable = edit(pSet->GetEnable(), true);
  XVector2f* pSizes = edit(pSet->GetSize(), true);
  float* pRotations = edit(pSet->GetRotation(), false);
  XColor4ub* pColors = edit(pSet->GetColor(), false);

  uint32_t n = pSet->GetFrameNumber().GetCount();
  // The sprite number comes from the flag list and the lengths from the arrays, so this catches
  // the two drifting apart.
  ZYM_ASSERT(sprite < n);
  ZYM_ASSERT(pSet->GetPosition().GetCount() == n && pSet->GetEnable().GetCount() == n &&
             pSet->GetSize().GetCount() == n);
  uint32_t nRotations = pSet->GetRotation().GetCount();
  uint32_t nColors = pSet->GetColor().GetCount();
  ZYM_ASSERT(nRotations == 0 || nRotations == n);
  ZYM_ASSERT(nColors == 0 || nColors == n);

  // The starting size is half the frame: a frame of 64 by 32 gives 32 by 16.
  XVector2f size = {(float)pBitmap->GetFrameWidth() * 0.5f, (float)pBitmap->GetFrameHeight() * 0.5f};
  pFrames[sprite] = 0;
  pPositions[sprite] = XCoord3f{0.0f, 0.0f, 0.0f};
  pEnable[sprite] = 1;
  if (nRotations) pRotations[sprite] = 0.0f;
  if (nColors) pColors[sprite] = kWhite;
  pSizes[sprite] = size;
  // Undoes the inactive mark that OnFinalRelease leaves on the set when its last sprite goes.
  pSet->SetContainerFlags((uint8_t)(pSet->GetContainerFlags() & ~kContainerFlag_Inactive));

  StoreScale({size.x, size.y, 0.0f});
  StorePosition({0.0f, 0.0f, 0.0f});
  StoreOrientation({0.0f, 0.0f, 0.0f});
  ZYM_ASSERT(sprite <= 0xFFFF);
  m_nSpriteIndex = sprite;
  StoreVisibility(true);
  m_pShape = pShape;
  // Colour and frame must match the entries written above, because SetColor and SetFrame return
  // early on an equal value. A value left from the pooled object's earlier use could suppress a
  // needed write.
  m_Color = kWhite;
  m_nFrame = 0;
  SetParent(nullptr);
  return ZYM_OK;
}

ZRESULT XBitmapInstance::OnFinalRelease() {
  ZRESULT r = XResourceInstance::OnFinalRelease();
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  ZYM_ASSERT(pDescriptor != nullptr && pDescriptor->GetType() == kResourceDescriptorType_Bitmap);
  XBitmapDescriptor* pBitmap = static_cast<XBitmapDescriptor*>(pDescriptor);

  // Held by its own reference, because the shape is dropped below and the set is still needed at
  // the end.
  ZymPtr<XSpriteSet> pSet(EditSet());
  // The entry stays in the arrays, switched off, until Create reuses the number; the arrays do not
  // shrink.
  Entry(pSet->GetEnable(), m_nSpriteIndex) = 0;
  m_pShape = nullptr;

  FlagList& flags = pBitmap->GetFlagList(GetSceneIndex());
  // Must come before DeleteInstance, which looks for remaining flags to decide whether to hide the
  // group.
  flags.SetFlag(m_nSpriteIndex, false);
  pBitmap->DeleteInstance(this);
  // The instance is back in the pool by now, so only locals are used from here on.
  uint32_t used = 0;
  if (!flags.FindFirstFlag(true, used))
    pSet->SetContainerFlags((uint8_t)(pSet->GetContainerFlags() | kContainerFlag_Inactive));
  return r;
}

// Marks the sprites as changed for the write that follows, so each setter must get the set through
// here.
XSpriteSet* XBitmapInstance::EditSet() {
  XSpriteSet* pSet = SpriteSetOf(m_pShape.Get());
  pSet->SetSpritesChanged(1);
  return pSet;
}

ZRESULT XBitmapInstance::InternalSetPosition(const XVector3& v) {
  ZymPtr<XSpriteSet> pSet(EditSet());
  Entry(pSet->GetPosition(), m_nSpriteIndex) = v;
  return ZYM_OK;
}

// A sprite is flat, so z is dropped.
ZRESULT XBitmapInstance::InternalSetScale(const XVector3& v) {
  ZymPtr<XSpriteSet> pSet(EditSet());
  Entry(pSet->GetSize(), m_nSpriteIndex) = XVector2f{v.x, v.y};
  return ZYM_OK;
}

// Only the turn about z applies. The first call makes the array with 0 for every sprite, so the
// others keep their look; the position array supplies the sprite count.
ZRESULT XBitmapInstance::InternalSetOrientation(const XVector3& v) {
  ZymPtr<XSpriteSet> pSet(EditSet());
  PerSprite(pSet->GetRotation(), pSet->GetPosition().GetCount(), 0.0f);
  Entry(pSet->GetRotation(), m_nSpriteIndex) = v.z;
  return ZYM_OK;
}

// The argument is ignored and GetVisibility() decides, so the visibility must be stored before
// this is called.
ZRESULT XBitmapInstance::InternalSetVisibility(bool) {
  ZymPtr<XSpriteSet> pSet(EditSet());
  Entry(pSet->GetEnable(), m_nSpriteIndex) = GetVisibility() ? 1 : 0;
  return ZYM_OK;
}

ZRESULT XBitmapInstance::SetFrame(const uint8_t& frame) {
  if (frame == m_nFrame) return ZYM_OK;
  m_nFrame = frame;
  ZymPtr<XSpriteSet> pSet(EditSet());
  Entry(pSet->GetFrameNumber(), m_nSpriteIndex) = frame;
  return ZYM_OK;
}

ZRESULT XBitmapInstance::SetColor(const XColor4ub& colour) {
  if (colour.r == m_Color.r && colour.g == m_Color.g && colour.b == m_Color.b && colour.a == m_Color.a) return ZYM_OK;
  m_Color = colour;
  ZymPtr<XSpriteSet> pSet(EditSet());
  // The first colour other than white makes the array, filled with white so that the other sprites
  // do not change.
  PerSprite(pSet->GetColor(), pSet->GetPosition().GetCount(), kWhite);
  Entry(pSet->GetColor(), m_nSpriteIndex) = colour;
  return ZYM_OK;
}

// Splits the matrix into turn, position and size, since a sprite has no matrix of its own.
ZRESULT XBitmapInstance::InternalSetMatrix(const XMatrix43& m) {
  // The images of the x and y axes under the 3x3 part.
  XVector3 u = {m.m11, m.m12, m.m13};
  XVector3 v = {m.m21, m.m22, m.m23};
  float angle = 0.0f;
  // atan covers only the right half plane, so half a turn is added when x is negative: u = (-1, 1)
  // gives -45 + 180 = 135 degrees.
  if (u.x != 0.0f) {
    angle = std::atan(u.y / u.x);
    if (u.x < 0.0f) angle += std::numbers::pi_v<float>;
  } else if (u.y != 0.0f) {
    angle = u.y > 0.0f ? std::numbers::pi_v<float> / 2.0f : -std::numbers::pi_v<float> / 2.0f;
  } else {
    // The x axis has no extent in the plane, so no angle exists; the sprite shrinks to nothing and
    // keeps its position and rotation.
    return InternalSetScale({0.0f, 0.0f, 0.0f});
  }
  ZRESULT r = InternalSetOrientation({0.0f, 0.0f, -angle});
  if (r < 0) return r;
  r = InternalSetPosition({m.m41, m.m42, m.m43});
  if (r < 0) return r;
  double ux = u.x, uy = u.y, uz = u.z, vx = v.x, vy = v.y, vz = v.z;
  double lengthU = std::sqrt(ux * ux + uy * uy + uz * uz);
  double lengthV = std::sqrt(vx * vx + vy * vy + vz * vz);
  // The sign of the cross product tells whether the matrix mirrors: u = (2, 0) and v = (0, -3)
  // give -6, so the size becomes (2, -3). Zero also takes the negative branch.
  float y = (float)(u.x * v.y - u.y * v.x > 0.0f ? lengthV : -lengthV);
  return InternalSetScale({(float)lengthU, y, 0.0f});
}

// Looks at stage 0 of the shader shared by the descriptor's instances, the stage LoadImage
// replaces. Null when the instance holds no shape or the stage is missing or of another class.
XOglTextureMap* XBitmapInstance::GetTexture() {
  if (!m_pShape) return nullptr;
  XShader* pShader = m_pShape->GetShader();
  ZYM_ASSERT(pShader != nullptr && pShader->GetClass()->IsA(XSimpleShader_GetRegistrationClass()));
  const ZymMF<XTextureStage*>& stages = static_cast<XSimpleShader*>(pShader)->GetTextureStages();
  if (stages.GetCount() == 0) return nullptr;
  XTextureStage* pStage = stages[0];
  if (!pStage || !pStage->GetClass()->IsA(XOglTextureMap_GetRegistrationClass())) return nullptr;
  return static_cast<XOglTextureMap*>(pStage);
}

XImage* XBitmapInstance::GetImage() {
  XOglTextureMap* pMap = GetTexture();
  return pMap ? pMap->GetTexture() : nullptr;
}
