// The render attribute: the base of the containers that describe one piece
// of fixed-function drawing state (alpha test, blending, depth and stencil
// tests, material ...). A shader carries a list of them; the render-state
// manager applies each to the context and sends a state only when it
// changes. Every attribute carries its attribute id, the state slot its
// class occupies, and answers IsEqualTo, so that equal attributes can be
// shared. This header also holds the enumerations of the attribute fields.
#pragma once

#include <cstdint>

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

// The test functions of the alpha, depth and stencil tests.
enum CompareFunction : uint32_t {
  kCompareFunctionNever,
  kCompareFunctionLess,
  kCompareFunctionEqual,
  kCompareFunctionLessEqual,
  kCompareFunctionGreater,
  kCompareFunctionNotEqual,
  kCompareFunctionGreaterEqual,
  kCompareFunctionAlways,
};

// Source and destination factors of blending.
enum BlendFactor : uint32_t {
  kBlendFactorZero,
  kBlendFactorOne,
  kBlendFactorDestColor,
  kBlendFactorOneMinusDestColor,
  kBlendFactorSrcColor,
  kBlendFactorOneMinusSrcColor,
  kBlendFactorSrcAlpha,
  kBlendFactorOneMinusSrcAlpha,
  kBlendFactorDestAlpha,
  kBlendFactorOneMinusDestAlpha,
  kBlendFactorSrcAlphaSaturate,
  kBlendFactorMinusOne,
};

// Which faces are culled.
enum CullMode : uint32_t {
  kCullModeOff,
  kCullModeFront,
  kCullModeBack,
  kCullModeForceFront,
  kCullModeForceBack,
};

// What the stencil test does to the stencil value.
enum StencilOp : uint32_t {
  kStencilOpKeep,
  kStencilOpZero,
  kStencilOpReplace,
  kStencilOpIncrClamp,
  kStencilOpDecrClamp,
  kStencilOpInvert,
  kStencilOpIncrWrap,
  kStencilOpDecrWrap,
};

// When lighting renormalises normals.
enum NormalizeMode : uint32_t {
  kNormalizeNever,
  kNormalizeAlways,
  kNormalizeIfRequired,
};

// Where a material colour comes from: the material or a vertex colour.
enum MaterialColorSource : uint32_t {
  kMaterialColorSourceMaterial,
  kMaterialColorSourceColor1,
  kMaterialColorSourceColor2,
};

enum ShadeMode : uint32_t {
  kShadeModeInvalid,
  kShadeModeFlat,
  kShadeModeSmooth,
  kShadeModePhong,
};

enum FillMode : uint32_t {
  kFillModeInvalid,
  kFillModePoint,
  kFillModeWireFrame,
  kFillModeSolid,
};

// The value names of the enumerations, for their field descriptors.
ZYM_DECLARE_SUBTYPE(CompareFunction);
ZYM_DECLARE_SUBTYPE(BlendFactor);
ZYM_DECLARE_SUBTYPE(CullMode);
ZYM_DECLARE_SUBTYPE(StencilOp);
ZYM_DECLARE_SUBTYPE(NormalizeMode);
ZYM_DECLARE_SUBTYPE(MaterialColorSource);
ZYM_DECLARE_SUBTYPE(ShadeMode);
ZYM_DECLARE_SUBTYPE(FillMode);
// References to attributes (a shader's attribute list).
ZYM_DECLARE_SUBTYPE(XAttribute);

ZYM_DECLARE_CLASS(XAttribute);

class XAttribute : public XContainer {
  ZYM_CONTAINER(XAttribute);

 public:
  explicit XAttribute(uint32_t id = c_class.GetId());

  // True when the other attribute describes the same state: an attribute of
  // the same class whose fields all compare equal. False for null or for an
  // attribute of another class.
  virtual bool IsEqualTo(XAttribute* pOther);

  // The state slot of the attribute's class (0 to 255).
  uint16_t GetAttributeId() const { return m_nAttributeId; }

  // Where a new attribute takes its slot from: the render-state manager's
  // table of slots by container id (XStateManager::GetAttributeId), which
  // the back end installs while that manager exists and removes (null) when
  // it goes. Without it every attribute carries slot 0, which no attribute
  // class is given.
  typedef uint32_t (*AttributeIdSourceFn)(uint32_t containerId);
  static void SetAttributeIdSource(AttributeIdSourceFn pSource);

 protected:
  // Every setter of an attribute stores its value and marks the attribute
  // changed, so that the render-state manager applies it again.
  void MarkChanged() { SetContainerFlags(GetContainerFlags() | kContainerFlag_Changed); }

  bool IsSameClass(XAttribute* pOther) { return pOther && pOther->GetClass() == GetClass(); }
  // Both attributes carry the constant mark (0x01): the render-state
  // manager's default instances and shared attributes.
  bool BothConstant(const XAttribute* pOther) const {
    return (GetContainerFlags() & kContainerFlag_Constant) && (pOther->GetContainerFlags() & kContainerFlag_Constant);
  }
  // Field-by-field equality of two containers of one class: every declared
  // field that is not transient must compare equal. Attributes hold no
  // container references; a reference field here is an invariant violation.
  static bool CompareContainers(XContainer* pA, XContainer* pB);

 private:
  uint16_t m_nAttributeId;
};
