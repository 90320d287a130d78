/*
 * Gives the attribute containers their common base: the value names of their enum fields, the slot
 * an instance takes at construction, and the field-by-field equality behind IsEqualTo. The slot
 * comes through one function pointer shared by all attributes, so it has to be installed before an
 * attribute that needs its slot is constructed. Equality runs over the class's field descriptors,
 * so a derived class takes part by declaring its fields.
 */
#include "XS/XAttribute.h"

#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// The list gives names without values, so a name stands for its position, counted from 0
// (kCompareFunctionAlways is 7); keep the order in step with the enum.
ZYM_DEFINE_ENUM_SUBTYPE(CompareFunction, "kCompareFunctionNever", "kCompareFunctionLess", "kCompareFunctionEqual",
                        "kCompareFunctionLessEqual", "kCompareFunctionGreater", "kCompareFunctionNotEqual",
                        "kCompareFunctionGreaterEqual", "kCompareFunctionAlways");
ZYM_DEFINE_ENUM_SUBTYPE(BlendFactor, "kBlendFactorZero", "kBlendFactorOne", "kBlendFactorDestColor",
                        "kBlendFactorOneMinusDestColor", "kBlendFactorSrcColor", "kBlendFactorOneMinusSrcColor",
                        "kBlendFactorSrcAlpha", "kBlendFactorOneMinusSrcAlpha", "kBlendFactorDestAlpha",
                        "kBlendFactorOneMinusDestAlpha", "kBlendFactorSrcAlphaSaturate", "kBlendFactorMinusOne");
ZYM_DEFINE_ENUM_SUBTYPE(CullMode, "kCullModeOff", "kCullModeFront", "kCullModeBack", "kCullModeForceFront",
                        "kCullModeForceBack");
ZYM_DEFINE_ENUM_SUBTYPE(StencilOp, "kStencilOpKeep", "kStencilOpZero", "kStencilOpReplace", "kStencilOpIncrClamp",
                        "kStencilOpDecrClamp", "kStencilOpInvert", "kStencilOpIncrWrap", "kStencilOpDecrWrap");
ZYM_DEFINE_ENUM_SUBTYPE(NormalizeMode, "kNormalizeNever", "kNormalizeAlways", "kNormalizeIfRequired");
ZYM_DEFINE_ENUM_SUBTYPE(MaterialColorSource, "kMaterialColorSourceMaterial", "kMaterialColorSourceColor1",
                        "kMaterialColorSourceColor2");
ZYM_DEFINE_ENUM_SUBTYPE(ShadeMode, "kShadeModeInvalid", "kShadeModeFlat", "kShadeModeSmooth", "kShadeModePhong");
ZYM_DEFINE_ENUM_SUBTYPE(FillMode, "kFillModeInvalid", "kFillModePoint", "kFillModeWireFrame", "kFillModeSolid");
ZYM_DEFINE_CONTAINER_SUBTYPE(XAttribute);

ZYM_DEFINE_CONTAINER(XAttribute, XContainer, XS, 0, 0x8CB8D55A, 0x66B7, 0x4FC6, 0x8635, 0xE74C3CEC029B);
// The attribute id is not declared as a field, so CompareContainers does not look at it.
ZYM_CONTAINER_FIELDS(XAttribute);

namespace {
// Installing a source later does not renumber existing attributes: the constructor asks once and
// stores the answer.
XAttribute::AttributeIdSourceFn l_pAttributeIdSource = nullptr;
}  // namespace

void XAttribute::SetAttributeIdSource(AttributeIdSourceFn pSource) { l_pAttributeIdSource = pSource; }

// The attribute id is the slot that the render-state manager's table gives
// the attribute's class (XStateManager::GetAttributeId of the container id).
XAttribute::XAttribute(uint32_t id)
    : XContainer(id), m_nAttributeId((uint16_t)(l_pAttributeIdSource ? l_pAttributeIdSource(id) : 0)) {}

// The class check has to come first, because CompareContainers reads both objects through the
// field list of the first.
bool XAttribute::IsEqualTo(XAttribute* pOther) { return IsSameClass(pOther) && CompareContainers(this, pOther); }

bool XAttribute::CompareContainers(XContainer* pA, XContainer* pB) {
  const XContainerClass* pClass = pA->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
    const XFieldDescriptor* pField = pClass->GetEnumField(i);
    // Obsolete fields are passed over like transient ones, so a difference in them alone leaves
    // two attributes equal.
    if (pField->IsTransient() || pField->IsObsolete()) continue;
    ZYM_ASSERT(pField->GetType() != &XCtr::ContainerTypeInfo::c_class);
    if (!pField->Compare(pA, pB)) return false;
  }
  // Also reached when the class lists no field to compare; two such containers are equal.
  return true;
}
