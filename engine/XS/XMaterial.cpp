/*
 * Registers the lighting material as an attribute with nine fields: four colours, a source for
 * each colour and the specular power. The table names the getter and setter of each field, and
 * those setters mark the attribute changed.
 */
#include "XS/XMaterial.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XMaterial, XAttribute, XS, 0, 0x38CC48EC, 0x6CAF, 0x41FD, 0xB74E, 0xED5C9E610BAE);
// The colours are listed without a default, so their starting values stand in the header's member
// initialisers. The sources and the power name their defaults here as well, so a changed default
// has to be edited in both places. Each source also carries the enum subtype of
// MaterialColorSource.
ZYM_CONTAINER_FIELDS(XMaterial,
                     ZYM_FIELD(Diffuse, m_Diffuse, XSFColor4fDescriptor, 0x08, nullptr, GetDiffuse, SetDiffuse),
                     ZYM_FIELD(Ambient, m_Ambient, XSFColor4fDescriptor, 0x08, nullptr, GetAmbient, SetAmbient),
                     ZYM_FIELD(Specular, m_Specular, XSFColor4fDescriptor, 0x08, nullptr, GetSpecular, SetSpecular),
                     ZYM_FIELD(Emissive, m_Emissive, XSFColor4fDescriptor, 0x08, nullptr, GetEmissive, SetEmissive),
                     ZYM_FIELD(DiffuseSource, m_eDiffuseSource, XSFEnumDescriptor, 0x08, nullptr, GetDiffuseSource,
                               SetDiffuseSource, kMaterialColorSourceMaterial, &g_SubType_MaterialColorSource),
                     ZYM_FIELD(AmbientSource, m_eAmbientSource, XSFEnumDescriptor, 0x08, nullptr, GetAmbientSource,
                               SetAmbientSource, kMaterialColorSourceMaterial, &g_SubType_MaterialColorSource),
                     ZYM_FIELD(SpecularSource, m_eSpecularSource, XSFEnumDescriptor, 0x08, nullptr, GetSpecularSource,
                               SetSpecularSource, kMaterialColorSourceMaterial, &g_SubType_MaterialColorSource),
                     ZYM_FIELD(EmissiveSource, m_eEmissiveSource, XSFEnumDescriptor, 0x08, nullptr, GetEmissiveSource,
                               SetEmissiveSource, kMaterialColorSourceMaterial, &g_SubType_MaterialColorSource),
                     ZYM_FIELD(Power, m_fPower, XSFFloat32Descriptor, 0x08, nullptr, GetPower, SetPower, 0.0f));
