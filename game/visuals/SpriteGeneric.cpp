/*
 * Wraps a sprite-set instance cut down to one sprite and writes its attributes straight into the
 * instance's arrays. Initialize must succeed before the setters have an effect: it obtains the
 * instance, fetches one pointer per attribute and then uses the setters for the starting values.
 * The pointers belong to the instance, so they are kept and dropped together with it.
 */
#include "visuals/SpriteGeneric.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(SpriteGeneric, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xBCD8CE56,
                      0x8CE8, 0x473F, 0xB3F7, 0x0EA8BF28CC32);
ZYM_INTERFACE_MAP(SpriteGeneric, ZYM_INTERFACE(IXSerializable));

SpriteGeneric::SpriteGeneric() = default;

SpriteGeneric::~SpriteGeneric() = default;

// The raw pointers do not keep the instance alive, so they must be cleared whenever it is
// released, or the setters would write into freed memory.
void SpriteGeneric::Clear() {
  m_pSpriteSet = nullptr;
  m_pPosition = nullptr;
  m_pSize = nullptr;
  m_pColour = nullptr;
  m_pOrientation = nullptr;
  m_pVisibility = nullptr;
  m_pFrame = nullptr;
}

bool SpriteGeneric::Initialize(const char* pName, unsigned char scene) {
  ZymPtr<IXResourceInstance> pInstance;
  // A null name becomes an empty string, so the log line below always has a string to print.
  const char* pResource = pName ? pName : "";
  ZRESULT r = GRM::CreateInstance(pResource, pInstance, scene, false);
  // The resource may exist but be of another kind; the type test is what makes the cast below
  // valid.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Error().PrintF("SpriteGeneric: no sprite-set instance of \"%s\"\n", pResource);
    Clear();
    return false;
  }
  m_pSpriteSet = static_cast<XSpriteSetInstance*>(pInstance.Get());
  m_pSpriteSet->SetNumFrames(1);
  // The count is set before the arrays are fetched, as each pointer addresses the first element
  // and needs one sprite to be there.
  m_pSpriteSet->SetNumSprites(1);
  m_pPosition = m_pSpriteSet->EditSpritePositions();
  m_pSize = m_pSpriteSet->EditSpriteSizes();
  m_pColour = m_pSpriteSet->EditSpriteColors();
  m_pVisibility = m_pSpriteSet->EditSpriteVisibilities();
  m_pOrientation = m_pSpriteSet->EditSpriteOrientations();
  m_pFrame = m_pSpriteSet->EditSpriteFrames();
  SetSize(1.0f, 1.0f);
  SetColour(XColor4ub{255, 255, 255, 255});
  SetPosition(XCoord3f{0.0f, 0.0f, 0.0f});
  SetVisible(true);
  SetOrientation(0.0f);
  SetFrame(0);
  return true;
}

void SpriteGeneric::SetNumFrames(uint32_t count) {
  if (m_pSpriteSet) m_pSpriteSet->SetNumFrames(count);
}

void SpriteGeneric::SetPosition(const XCoord3f& position) {
  if (m_pPosition) *m_pPosition = position;
}

void SpriteGeneric::SetSize(float width, float height) {
  if (m_pSize) *m_pSize = XVector2f{width, height};
}

void SpriteGeneric::SetColour(const XColor4ub& colour) {
  if (m_pColour) *m_pColour = colour;
}

void SpriteGeneric::SetOrientation(float radians) {
  if (m_pOrientation) *m_pOrientation = radians;
}

void SpriteGeneric::SetVisible(bool bVisible) {
  if (m_pVisibility) *m_pVisibility = bVisible ? 1 : 0;
}

void SpriteGeneric::SetFrame(uint8_t frame) {
  if (m_pFrame) *m_pFrame = frame;
}
