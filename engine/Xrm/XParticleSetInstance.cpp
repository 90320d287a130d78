/*
 * Gives each particle-set instance its own drawable copy of the descriptor's pattern shape. Create
 * clones the shape, replaces its geometry and font with private ones and hangs the result under a
 * root with a transform in the scene's node. GetParticleSet and GetFont then reach those private
 * objects through m_pShape, until OnFinalRelease returns the instance to the descriptor's pool.
 */
#include "Xrm/XParticleSetInstance.h"

#include "Xrm/XParticleSetDescriptor.h"

uint32_t XParticleSetInstance::g_uInstanceCount = 0;
uint32_t XParticleSetInstance::g_uActiveInstanceCount = 0;

XParticleSetInstance::~XParticleSetInstance() {
  ZYM_ASSERT(!IsUsed());
  --g_uInstanceCount;
  m_pShape = nullptr;
}

ZRESULT XParticleSetInstance::Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) {
  ZRESULT r = XGraphBasedInstance::Create(pDescriptor, scene, bRealtime);
  if (r < 0) return r;
  ZYM_ASSERT(pDescriptor != nullptr);
  ZYM_ASSERT(pDescriptor->GetType() == kResourceDescriptorType_ParticleSet);
  ZYM_ASSERT(pDescriptor->IsLoaded());
  // Needed by OnFinalRelease to find the pool.
  SetDescriptor(pDescriptor);
  XParticleSetDescriptor* pParticles = static_cast<XParticleSetDescriptor*>(pDescriptor);

  ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
  ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
  pRoot->SetCore(pTransform.Get());

  XShape* pSource = pParticles->GetShape();
  ZYM_ASSERT(pSource != nullptr);
  XContainer* pCopy = pSource->CreateClone();
  ZYM_ASSERT(pCopy != nullptr && pCopy->GetClass()->IsA(XShape_GetRegistrationClass()));
  m_pShape = static_cast<XShape*>(pCopy);

  ZymPtr<XParticleSet> pSet(ZymCreate<XParticleSet>());

  // A private font: the clone's frame arrays are rewritten as copies of the
  // resource font's, so that edits of one instance's frames stay with it.
  XShader* pShader = m_pShape->GetShader();
  ZYM_ASSERT(pShader != nullptr && pShader->GetClass()->IsA(XTexFont_GetRegistrationClass()));
  // A bare pointer to the shader that the cloned shape holds at this point. The frame arrays must
  // be copied before SetShader below puts the private font in its place.
  const XTexFont* pSourceFont = static_cast<const XTexFont*>(pShader);
  XContainer* pFontCopy = pShader->CreateClone();
  ZYM_ASSERT(pFontCopy != nullptr);
  ZymPtr<XTexFont> pFont(static_cast<XTexFont*>(pFontCopy));
  // The arrays are counted separately. Load makes them equally long, but a font that came in
  // through Initialize was not checked for that.
  const uint32_t nCoords = pSourceFont->GetCharCoords().GetCount();
  const uint32_t nSizes = pSourceFont->GetCharSizes().GetCount();
  // The old contents are discarded, so the loop has to write every element.
  XCoord2f* pCoords = pFont->GetCharCoords().Edit(nCoords, kZymEditMF_Discard);
  for (uint32_t i = 0; i < nCoords; ++i) pCoords[i] = pSourceFont->GetCharCoords()[i];
  XVector2f* pSizes = pFont->GetCharSizes().Edit(nSizes, kZymEditMF_Discard);
  for (uint32_t i = 0; i < nSizes; ++i) pSizes[i] = pSourceFont->GetCharSizes()[i];

  m_pShape->SetGeometry(pSet.Get());
  m_pShape->SetShader(pFont.Get());
  pRoot->GetChildren().Append(m_pShape.Get());
  SetRoot(pRoot.Get());
  SceneNode(scene)->GetChildren().Append(pRoot.Get());

  ResetPlacement(pTransform.Get());
  ++g_uActiveInstanceCount;
  return ZYM_OK;
}

ZRESULT XParticleSetInstance::OnFinalRelease() {
  ZRESULT r = XGraphBasedInstance::OnFinalRelease();
  // The base release has to leave the descriptor in place, as it is still needed to give the slot
  // back.
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  ZYM_ASSERT(pDescriptor != nullptr);
  pDescriptor->DeleteInstance(this);
  --g_uActiveInstanceCount;
  m_pShape = nullptr;
  return r;
}

XParticleSet* XParticleSetInstance::GetParticleSet() const {
  // There is no shape before Create or after the final release.
  if (!m_pShape) return nullptr;
  XGeometry* pGeometry = m_pShape->GetGeometry();
  ZYM_ASSERT(pGeometry != nullptr && pGeometry->GetClass()->IsA(XParticleSet_GetRegistrationClass()));
  return static_cast<XParticleSet*>(pGeometry);
}

// The font belongs to this instance, so edits to its frame cells do not reach the descriptor's
// font. The shader type is only asserted, whereas the descriptor's GetFont returns null for
// another type.
XTexFont* XParticleSetInstance::GetFont() const {
  if (!m_pShape) return nullptr;
  XShader* pShader = m_pShape->GetShader();
  ZYM_ASSERT(pShader != nullptr && pShader->GetClass()->IsA(XTexFont_GetRegistrationClass()));
  return static_cast<XTexFont*>(pShader);
}
