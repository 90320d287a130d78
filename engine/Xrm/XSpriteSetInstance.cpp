/*
 * Builds and edits one free-standing sprite set in a scene. Create clones the descriptor's shape,
 * gives the clone an empty sprite set and its own font, and hangs it under a new root in the
 * scene. Callers then size the set with SetNumSprites and fill the arrays returned by the Edit
 * methods. Per-sprite data lives in the geometry and the frame table in the font, so the two are
 * edited through separate paths.
 */
#include "Xrm/XSpriteSetInstance.h"

#include "XS/XBillboardSpriteSet.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "Xrm/XSpriteSetDescriptor.h"

uint32_t XSpriteSetInstance::g_uInstanceCount = 0;
// Raised at the end of a successful Create and lowered in OnFinalRelease, unlike the count above,
// which falls when the object itself is destroyed.
uint32_t XSpriteSetInstance::g_uActiveInstanceCount = 0;

XSpriteSetInstance::~XSpriteSetInstance() {
  ZYM_ASSERT(!IsUsed());
  --g_uInstanceCount;
}

// Requires a loaded sprite-set descriptor with a shape whose shader is a texture font; these
// conditions are asserted, not returned as errors.
ZRESULT XSpriteSetInstance::Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) {
  ZRESULT r = XGraphBasedInstance::Create(pDescriptor, scene, bRealtime);
  if (r < 0) return r;
  ZYM_ASSERT(pDescriptor != nullptr);
  ZYM_ASSERT(pDescriptor->GetType() == kResourceDescriptorType_SpriteSet);
  ZYM_ASSERT(pDescriptor->IsLoaded());
  SetDescriptor(pDescriptor);
  XSpriteSetDescriptor* pSprites = static_cast<XSpriteSetDescriptor*>(pDescriptor);

  ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
  ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
  pRoot->SetCore(pTransform.Get());

  XShape* pSource = pSprites->GetShape();
  ZYM_ASSERT(pSource != nullptr);
  XContainer* pCopy = pSource->CreateClone();
  ZYM_ASSERT(pCopy != nullptr && pCopy->GetClass()->IsA(XShape_GetRegistrationClass()));
  m_pShape = static_cast<XShape*>(pCopy);

  // An empty set of the kind the resource's geometry is.
  XGeometry* pGeometry = m_pShape->GetGeometry();
  ZymPtr<XSpriteSet> pSet;
  if (pGeometry && pGeometry->GetClass()->IsA(XBillboardSpriteSet_GetRegistrationClass()))
    pSet = ZymCreate<XBillboardSpriteSet>();
  else if (pGeometry && pGeometry->GetClass()->IsA(XPlaneAlignedSpriteSet_GetRegistrationClass()))
    pSet = ZymCreate<XPlaneAlignedSpriteSet>();
  else
    pSet = ZymCreate<XSpriteSet>();

  // A private font whose frame table edits stay with this instance.
  XShader* pShader = m_pShape->GetShader();
  ZYM_ASSERT(pShader != nullptr && pShader->GetClass()->IsA(XTexFont_GetRegistrationClass()));
  XContainer* pFontCopy = pShader->CreateClone();
  ZYM_ASSERT(pFontCopy != nullptr);
  ZymPtr<XTexFont> pFont(static_cast<XTexFont*>(pFontCopy));
  pFont->GetCharCoords().Edit(pFont->GetCharCoords().GetCount());
  pFont->GetCharSizes().Edit(pFont->GetCharSizes().GetCount());

  // The raw geometry and shader pointers above come from the shape, so they are replaced only
  // after the set's kind has been chosen and the font cloned.
  m_pShape->SetGeometry(pSet.Get());
  m_pShape->SetShader(pFont.Get());
  pRoot->GetChildren().Append(m_pShape.Get());
  SetRoot(pRoot.Get());
  SceneNode(scene)->GetChildren().Append(pRoot.Get());

  ResetPlacement(pTransform.Get());
  ++g_uActiveInstanceCount;
  return ZYM_OK;
}

ZRESULT XSpriteSetInstance::OnFinalRelease() {
  ZRESULT r = XGraphBasedInstance::OnFinalRelease();
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  ZYM_ASSERT(pDescriptor != nullptr);
  // This object is still used after the call, so DeleteInstance must give the slot back without
  // destroying the instance.
  pDescriptor->DeleteInstance(this);
  --g_uActiveInstanceCount;
  m_pShape = nullptr;
  return r;
}

XSpriteSet* XSpriteSetInstance::GetSpriteSet() {
  ZYM_ASSERT(m_pShape);
  XGeometry* pGeometry = m_pShape->GetGeometry();
  ZYM_ASSERT(pGeometry != nullptr && pGeometry->GetClass()->IsA(XSpriteSet_GetRegistrationClass()));
  return static_cast<XSpriteSet*>(pGeometry);
}

XTexFont* XSpriteSetInstance::GetFont() {
  ZYM_ASSERT(m_pShape);
  XShader* pShader = m_pShape->GetShader();
  ZYM_ASSERT(pShader != nullptr && pShader->GetClass()->IsA(XTexFont_GetRegistrationClass()));
  return static_cast<XTexFont*>(pShader);
}

// Marks the sprites as changed before handing out the set, so an accessor that goes through here
// needs no notification after its writes.
XSpriteSet* XSpriteSetInstance::EditSet() {
  XSpriteSet* pSet = GetSpriteSet();
  pSet->SetSpritesChanged(1);
  return pSet;
}

// An unchanged count returns early and keeps all sprite data. Any other count resets every sprite:
// going from 3 to 5 puts all five at the origin, visible and on frame 0, not just the two new
// ones.
void XSpriteSetInstance::SetNumSprites(uint32_t n) {
  XSpriteSet* pSet = GetSpriteSet();
  if (n == pSet->GetFrameNumber().GetCount()) return;
  pSet->SetSpritesChanged(1);
  uint8_t* pFrames = pSet->GetFrameNumber().Edit(n);
  XCoord3f* pPositions = pSet->GetPosition().Edit(n);
  uint8_t* pEnable = pSet->GetEnable().Edit(n);
  for (uint32_t i = 0; i < n; ++i) {
    pFrames[i] = 0;
    pPositions[i] = XCoord3f{0.0f, 0.0f, 0.0f};
    pEnable[i] = 1;
  }
  // Rotation, size and colour are optional and are emptied here; EditSized gives them entries
  // again when they are first edited.
  pSet->GetRotation().Edit(0);
  pSet->GetSize().Edit(0);
  pSet->GetColor().Edit(0);
  uint8_t flags = pSet->GetContainerFlags();
  // A set without sprites is marked inactive, and the mark is cleared once there are some; the
  // other container flags are kept.
  pSet->SetContainerFlags((uint8_t)(n > 0 ? (flags & ~kContainerFlag_Inactive) : (flags | kContainerFlag_Inactive)));
}

uint32_t XSpriteSetInstance::GetNumSprites() { return GetSpriteSet()->GetFrameNumber().GetCount(); }

uint8_t* XSpriteSetInstance::EditSpriteFrames() {
  ZymMF<uint8_t>& a = EditSet()->GetFrameNumber();
  return a.Edit(a.GetCount());
}

XCoord3f* XSpriteSetInstance::EditSpritePositions() {
  ZymMF<XCoord3f>& a = EditSet()->GetPosition();
  return a.Edit(a.GetCount());
}

uint8_t* XSpriteSetInstance::EditSpriteVisibilities() {
  ZymMF<uint8_t>& a = EditSet()->GetEnable();
  return a.Edit(a.GetCount());
}

// Opens an optional array, first giving an empty one an entry per sprite, counted from the enable
// array. After SetNumSprites(4), the first call for colours makes 4 entries and later calls keep
// them. New entries get no values here, so the caller should fill them all. With no sprites the
// result is null.
template <class T>
T* XSpriteSetInstance::EditSized(ZymMF<T>& array) {
  uint32_t count = array.GetCount();
  if (count == 0) {
    count = GetSpriteSet()->GetEnable().GetCount();
    if (count == 0) return nullptr;
  }
  return array.Edit(count);
}

XVector2f* XSpriteSetInstance::EditSpriteSizes() { return EditSized(EditSet()->GetSize()); }

XColor4ub* XSpriteSetInstance::EditSpriteColors() { return EditSized(EditSet()->GetColor()); }

float* XSpriteSetInstance::EditSpriteOrientations() { return EditSized(EditSet()->GetRotation()); }

// Keeps the two frame arrays equally long. Only this instance's font is resized, and no values are
// filled in, so positions and sizes have to be written for added frames.
void XSpriteSetInstance::SetNumFrames(uint32_t n) {
  XTexFont* pFont = GetFont();
  pFont->GetCharCoords().Edit(n);
  pFont->GetCharSizes().Edit(n);
}

XCoord2f* XSpriteSetInstance::EditFramePositions() {
  ZymMF<XCoord2f>& a = GetFont()->GetCharCoords();
  return a.Edit(a.GetCount());
}

XVector2f* XSpriteSetInstance::EditFrameSizes() {
  ZymMF<XVector2f>& a = GetFont()->GetCharSizes();
  return a.Edit(a.GetCount());
}
