/*
 * Registers the multi-page sprite set: six per-character arrays, the render hints and four
 * gradient fields. It also implements the check that the array lengths agree with the number of
 * characters.
 */
#include "XS/XMultiPageSpriteSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// The names follow the order of the GradientFlags values, 0 to 3, and have to stay in step with
// that enum.
ZYM_DEFINE_ENUM_SUBTYPE(GradientFlags, "kGradientNone", "kGradientTop", "kGradientBottom", "kGradientBoth");

// Version 2 here matches the container's version below; each schema is attached to its field in
// the table through the AttributeSpecs name.
ZYM_FIELD_SCHEMA(GradientSettings, 2);
ZYM_FIELD_SCHEMA(TopColor, 2);
ZYM_FIELD_SCHEMA(BottomColor, 2);
ZYM_FIELD_SCHEMA(FirstGradientCharacter, 2);

ZYM_DEFINE_CONTAINER(XMultiPageSpriteSet, XGeometry, XS, 2, 0xF345786F, 0x5CF1, 0x43AB, 0xAB41, 0x0E40776D0897);
ZYM_CONTAINER_FIELDS(
    XMultiPageSpriteSet, ZYM_ARRAY_FIELD(FrameNumber, m_FrameNumber, XMFUint16Descriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Position, m_Position, XMFCoord3fDescriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Rotation, m_Rotation, XMFFloat32Descriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Size, m_Size, XMFVector2fDescriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Color, m_Color, XMFColor4ubDescriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Enable, m_Enable, XMFUint8Descriptor, 0x09, nullptr),
    ZYM_FIELD(RenderHints, m_nRenderHints, XSFUint8Descriptor, 0x08, nullptr, GetRenderHints, SetRenderHints, 0),
    ZYM_FIELD(GradientSettings, m_eGradientSettings, XSFEnumDescriptor, 0x08, l_GradientSettings_AttributeSpecs,
              GetGradientSettings, SetGradientSettings, kGradientNone, &g_SubType_GradientFlags),
    ZYM_FIELD(TopColor, m_TopColor, XSFColor4ubDescriptor, 0x08, l_TopColor_AttributeSpecs, GetTopColor, SetTopColor),
    ZYM_FIELD(BottomColor, m_BottomColor, XSFColor4ubDescriptor, 0x08, l_BottomColor_AttributeSpecs, GetBottomColor,
              SetBottomColor),
    ZYM_FIELD(FirstGradientCharacter, m_nFirstGradientCharacter, XSFUint32Descriptor, 0x08,
              l_FirstGradientCharacter_AttributeSpecs, GetFirstGradientCharacter, SetFirstGradientCharacter, 0));

// FrameNumber sets the count and the other arrays are checked against it. With 10 characters,
// Position must have 10 entries, Rotation and Enable 0 or 10, and Size and Color 0, 1 or 10. An
// empty set gives 0, and Size and Color may then still hold one shared entry.
uint32_t XMultiPageSpriteSet::GetCharacterCount() const {
  const uint32_t n = m_FrameNumber.GetCount();
  ZYM_ASSERT(m_Position.GetCount() == n);
  ZYM_ASSERT(m_Rotation.GetCount() == 0 || m_Rotation.GetCount() == n);
  ZYM_ASSERT(m_Enable.GetCount() == 0 || m_Enable.GetCount() == n);
  ZYM_ASSERT(m_Size.GetCount() <= 1 || m_Size.GetCount() == n);
  ZYM_ASSERT(m_Color.GetCount() <= 1 || m_Color.GetCount() == n);
  return n;
}
