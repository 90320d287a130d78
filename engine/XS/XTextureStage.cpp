/*
 * Registers the texture stage, the names of its two enumerations and its field table, and releases
 * the generator on destruction. The table mixes live fields, which are bound to a member with its
 * getter and setter, with obsolete ones that have no member left. Version limits attached to
 * single fields let older archives still load.
 */
#include "XS/XTextureStage.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XTextureStage);

// The names stand in the order of the AddressMode values, which count up from 0, so a new mode has
// to go at the same position in both lists.
ZYM_DEFINE_ENUM_SUBTYPE(AddressMode, "kAddressModeInvalid", "kAddressModeRepeat", "kAddressModeMirror",
                        "kAddressModeClamp", "kAddressModeBorder");
ZYM_DEFINE_ENUM_SUBTYPE(FilterMode, "kFilterModeNone", "kFilterModeNearest", "kFilterModeLinear",
                        "kFilterModeAnisotropic", "kFilterMode_Count");

// These limits tie in with the version 2 given to ZYM_DEFINE_CONTAINER: the obsolete fields belong
// to records below it, TextureGen to records from it on.
ZYM_FIELD_OBSOLETE(FourCC, 2);
ZYM_FIELD_OBSOLETE(MaxMipMapLevel, 2);
ZYM_FIELD_OBSOLETE(Matrix, 2);
ZYM_FIELD_SCHEMA(TextureGen, 2);

ZYM_DEFINE_CONTAINER(XTextureStage, XContainer, XS, 2, 0x73798F07, 0x9792, 0x4DDE, 0xAD87, 0x76D1AEA37684);
// The defaults given here repeat the member initialisers of the class, for example 1.0f for
// MaxAnisotropy and kFilterModeNone for MipFilter. Change both together, or the table and a new
// stage disagree.
ZYM_CONTAINER_FIELDS(XTextureStage,
                     ZYM_FIELD(ApiHandle, m_nApiHandle, XSFUint32Descriptor, 0x0C, nullptr, GetApiHandle, SetApiHandle,
                               0),
                     ZYM_FIELD(MaxAnisotropy, m_fMaxAnisotropy, XSFFloat32Descriptor, 0x08, nullptr, GetMaxAnisotropy,
                               SetMaxAnisotropy, 1.0f),
                     ZYM_OBSOLETE_FIELD(FourCC, XSFUint32Descriptor, 0x28, l_FourCC_AttributeSpecs),
                     ZYM_FIELD(Enable, m_bEnable, XSFBoolDescriptor, 0x08, nullptr, GetEnable, SetEnable, false),
                     ZYM_FIELD(TexCoordIndex, m_nTexCoordIndex, XSFUint8Descriptor, 0x08, nullptr, GetTexCoordIndex,
                               SetTexCoordIndex, 0),
                     ZYM_OBSOLETE_FIELD(MaxMipMapLevel, XSFUint8Descriptor, 0x28, l_MaxMipMapLevel_AttributeSpecs),
                     ZYM_FIELD(AddressModeS, m_eAddressModeS, XSFEnumDescriptor, 0x08, nullptr, GetAddressModeS,
                               SetAddressModeS, kAddressModeRepeat, &g_SubType_AddressMode),
                     ZYM_FIELD(AddressModeT, m_eAddressModeT, XSFEnumDescriptor, 0x08, nullptr, GetAddressModeT,
                               SetAddressModeT, kAddressModeRepeat, &g_SubType_AddressMode),
                     ZYM_FIELD(MagFilter, m_eMagFilter, XSFEnumDescriptor, 0x08, nullptr, GetMagFilter, SetMagFilter,
                               kFilterModeLinear, &g_SubType_FilterMode),
                     ZYM_FIELD(MinFilter, m_eMinFilter, XSFEnumDescriptor, 0x08, nullptr, GetMinFilter, SetMinFilter,
                               kFilterModeLinear, &g_SubType_FilterMode),
                     ZYM_FIELD(MipFilter, m_eMipFilter, XSFEnumDescriptor, 0x08, nullptr, GetMipFilter, SetMipFilter,
                               kFilterModeNone, &g_SubType_FilterMode),
                     ZYM_OBSOLETE_FIELD(Matrix, XSFMatrix4fDescriptor, 0x28, l_Matrix_AttributeSpecs),
                     ZYM_FIELD(TextureGen, m_pTextureGen, XSFCtrDescriptor, 0x08, l_TextureGen_AttributeSpecs,
                               GetTextureGen, SetTextureGen, &g_SubType_XTextureGen));

XTextureStage::~XTextureStage() {
  // The stage owns one reference to its generator, taken by SetTextureGen; a stage without one has
  // nothing to release.
  if (m_pTextureGen) m_pTextureGen->Release();
}
