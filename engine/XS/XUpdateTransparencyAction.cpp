/*
 * Walks a graph and records in the Flags of shapes, geo-sets and shaders how each has to be drawn.
 * The visited containers pass their findings through one shared value, the action's current
 * result: colour sets, blend modes and images set it, and the owner that dispatched them reads it
 * afterwards. An owner therefore has to reset it to 0 before it visits its parts. A shape runs its
 * shader first and its geometry second, keeps both results and merges them, and may then swap its
 * simple shader for a copy from the variant lists.
 */
#include "XS/XUpdateTransparencyAction.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XCtr/XAction.h"
#include "XS/XBlendModeGL.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCore.h"
#include "XS/XGeoSet.h"
#include "XS/XImage.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XMultiTexShader.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"

ZYM_DEFINE_CLASS_FULL(XUpdateTransparencyAction, XActionClass, XAction, XS, kCategory_Action, 0,
                      &XActionClass::InitClass, 0xA2E11A0C, 0x7870, 0x47A4, 0xAD4E, 0x1CAF77D02DF8);
ZYM_INTERFACE_MAP(XUpdateTransparencyAction, ZYM_INTERFACE(IXUpdateTransparencyAction), ZYM_INTERFACE(IXAction),
                  ZYM_INTERFACE(IXTypedObject));

// The methods are free functions that receive the action as a plain XActionBase; they reach the
// shared result through AsTransparency. Cores only pass the walk on.
ZYM_ACTION_METHODS(XUpdateTransparencyAction, ZYM_ACTION_METHOD_EX(XCore, ZymActionCore, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XSimpleShader, ZymUpdateTransparencySimpleShader, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XImage, ZymUpdateTransparencyImage, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XGeoSet, ZymUpdateTransparencyGeoSet, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XInterleavedGeoSet, ZymUpdateTransparencyInterleavedGeoSet,
                                        kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XColor4fSet, ZymUpdateTransparencyColor4fSet, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XColor4ubSet, ZymUpdateTransparencyColor4ubSet, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XShape, ZymUpdateTransparencyShape, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XMultiTexFont, ZymUpdateTransparencyMultiTexFont, kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XMultiTexFontPage, ZymUpdateTransparencyMultiTexFontPage,
                                        kActionBinding_Default, 0),
                   ZYM_ACTION_METHOD_EX(XBlendModeGL, ZymUpdateTransparencyBlendModeGL, kActionBinding_Default, 0));

namespace {

// Covers bits 1 and 2 of Flags. The other bits have other uses and must survive every write of a
// setting.
constexpr uint32_t kTransparencyMask = 0x6;
constexpr int32_t kTransparent = 1;

// The cast is unchecked, so it is valid only for methods bound in this action's own table. It has
// to stay a static_cast: XActionBase is the second base of the class, and the pointer may need
// adjusting.
XUpdateTransparencyAction* AsTransparency(XActionBase* pAction) {
  return static_cast<XUpdateTransparencyAction*>(pAction);
}

// Reads the setting back out of Flags: 0xD gives (0xD & 0x6) >> 1 = 2.
uint32_t SettingOf(uint32_t flags) { return (flags & kTransparencyMask) >> 1; }
// Replaces the two setting bits and keeps the rest: flags 0x9 with setting 2 become 0x9 | 0x4 =
// 0xD. The final mask stops a larger value from spilling into the neighbouring bits.
uint32_t WithSetting(uint32_t flags, uint32_t setting) {
  return (flags & ~kTransparencyMask) | ((setting << 1) & kTransparencyMask);
}

// Writes the result (1 when forced) into a geo-set's setting.
void WriteGeoSetSetting(XUpdateTransparencyAction* pAction, XGeoSet* pGeoSet) {
  pGeoSet->SetFlags(WithSetting(pGeoSet->GetFlags(), pAction->GetSettingToWrite()));
}

// Takes the base class XShader so that simple shaders, fonts and font pages can share it.
void WriteShaderSetting(XUpdateTransparencyAction* pAction, XShader* pShader) {
  pShader->SetFlags(WithSetting(pShader->GetFlags(), pAction->GetSettingToWrite()));
}

}  // namespace

int32_t XUpdateTransparencyAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

// Only the variant lists are reset here; the force switch keeps its value from one walk to the
// next.
int32_t XUpdateTransparencyAction::Start(XContainer*) {
  ClearVariants();
  return 0;
}

int32_t XUpdateTransparencyAction::Finish(XContainer*) {
  ClearVariants();
  return 0;
}

// The lists have to be emptied together, since an index is meaningful only while all three have
// the same length.
void XUpdateTransparencyAction::ClearVariants() {
  for (ZymRefArray<XSimpleShader>& list : m_Variants) list.ReleaseData();
}

ZRESULT XUpdateTransparencyAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XUpdateTransparencyAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XUpdateTransparencyAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}

ZRESULT XUpdateTransparencyAction::SetForceTransparency(bool bForce) {
  m_bForce = bForce;
  return ZYM_OK;
}

// Looks the shader up in the list of its own setting and returns the entry at the same position in
// the list of the wanted one. A variant made earlier is itself listed under its setting, so
// passing one in finds its siblings and makes no new copies.
XSimpleShader* XUpdateTransparencyAction::GetShaderVariant(XSimpleShader* pShader, uint32_t shaderSetting,
                                                           uint32_t setting) {
  // The two setting bits can hold 3, which has no list; the check keeps it from indexing past
  // m_Variants.
  if (shaderSetting >= kSettingCount) {
    g_Global_LogContext.Error() << "Unknown transparency setting\r\n";
    ZYM_ASSERT(!"shader transparency setting out of range");
    return nullptr;
  }
  ZYM_ASSERT(setting < kSettingCount && setting != shaderSetting);
  ZymRefArray<XSimpleShader>& source = m_Variants[shaderSetting];
  ZymRefArray<XSimpleShader>& target = m_Variants[setting];
  for (uint32_t k = 0; k < source.GetCount(); ++k)
    if (source[k] == pShader && k < target.GetCount() && target[k]) return target[k];
  // From here each list grows by exactly one entry, which keeps the positions parallel. For a
  // shader with setting 0, list 0 takes the shader itself and lists 1 and 2 take one copy each,
  // whichever of them was asked for.
  source.push_back(pShader);
  for (uint32_t other = 0; other < kSettingCount; ++other) {
    if (other == shaderSetting) continue;
    // The copy takes the shader's own class, so that a shader of a class
    // derived from XSimpleShader (a texture font) keeps its kind and
    // fields.
    ZymPtr<XSimpleShader> pCopy(static_cast<XSimpleShader*>(pShader->CreateClone()));
    ZYM_ASSERT(pCopy.Get() != nullptr);
    // Only the setting bits of the copy change; its other flags stay as cloned.
    pCopy->SetFlags(WithSetting(pCopy->GetFlags(), other));
    m_Variants[other].push_back(pCopy);
  }
  // The entry just added is the last one of the wanted list.
  return target[target.GetCount() - 1];
}

int32_t ZymUpdateTransparencyColor4ubSet(XActionBase* pAction, XContainer* pContainer) {
  XUpdateTransparencyAction* pThis = AsTransparency(pAction);
  // When forced, the colours need no scan, because the answer is already fixed.
  if (pThis->GetForceTransparency()) {
    pThis->SetResult(kTransparent);
    return 0;
  }
  const ZymMF<XColor4ub>& colors = static_cast<XColor4ubSet*>(pContainer)->GetColor();
  // An empty colour array ends with 0, opaque. The loop stops at the first partial alpha, as one
  // is enough.
  int32_t result = 0;
  // 254 still counts as opaque.
  for (uint32_t i = 0; i < colors.GetCount() && result == 0; ++i)
    if (colors[i].a <= 253) result = kTransparent;
  pThis->SetResult(result);
  return 0;
}

int32_t ZymUpdateTransparencyColor4fSet(XActionBase* pAction, XContainer* pContainer) {
  XUpdateTransparencyAction* pThis = AsTransparency(pAction);
  if (pThis->GetForceTransparency()) {
    pThis->SetResult(kTransparent);
    return 0;
  }
  const ZymMF<XColor4f>& colors = static_cast<XColor4fSet*>(pContainer)->GetColor();
  int32_t result = 0;
  // The comparison is exact, with no tolerance as for byte colours: an alpha of 0.999 or of 1.5
  // makes the set blended.
  for (uint32_t i = 0; i < colors.GetCount() && result == 0; ++i)
    if (colors[i].a != 1.0f) result = kTransparent;
  pThis->SetResult(result);
  return 0;
}

int32_t ZymUpdateTransparencyBlendModeGL(XActionBase* pAction, XContainer* pContainer) {
  XUpdateTransparencyAction* pThis = AsTransparency(pAction);
  XBlendModeGL* pBlend = static_cast<XBlendModeGL*>(pContainer);
  // Can only raise the result to 1. With neither factor at one, the value left by whatever was
  // visited before stands.
  if (pThis->GetForceTransparency() || pBlend->GetDestFactor() == kBlendFactorOne ||
      pBlend->GetSourceFactor() == kBlendFactorOne)
    pThis->SetResult(kTransparent);
  return 0;
}

int32_t ZymUpdateTransparencyImage(XActionBase* pAction, XContainer* pContainer) {
  XUpdateTransparencyAction* pThis = AsTransparency(pAction);
  // A result of 1 outranks anything the image could report, so the analysis is skipped. A result
  // of 0 or 2 is replaced by the image's own mode.
  if (pThis->GetResult() == kTransparent) return 0;
  XImage* pImage = static_cast<XImage*>(pContainer);
  // An image the analysis cannot read keeps the setting it has.
  pImage->AnalyzeTransparency();
  pThis->SetResult((int32_t)pImage->GetTransparencyMode());
  return 0;
}

// The setting is written whatever status the attribute walk returns, unlike in the shader methods,
// which leave Flags alone on a negative one.
int32_t ZymUpdateTransparencyGeoSet(XActionBase* pAction, XContainer* pContainer) {
  XUpdateTransparencyAction* pThis = AsTransparency(pAction);
  XGeoSet* pGeoSet = static_cast<XGeoSet*>(pContainer);
  pThis->SetResult(0);
  int32_t r = ZymActionGeoSet(pAction, pGeoSet);
  WriteGeoSetSetting(pThis, pGeoSet);
  return r;
}

int32_t ZymUpdateTransparencyInterleavedGeoSet(XActionBase* pAction, XContainer* pContainer) {
  XUpdateTransparencyAction* pThis = AsTransparency(pAction);
  XInterleavedGeoSet* pGeoSet = static_cast<XInterleavedGeoSet*>(pContainer);
  pThis->SetResult(0);
  const ZymMF<uint8_t>& data = pGeoSet->GetVertexData();
  const uint8_t* pData = data.GetData();
  const uint64_t size = data.GetCount();
  // Offsets are computed in 64 bits. With stride 16 and colour offset 12, vertex 2 has its colour
  // at 2 * 16 + 12 = 44, so its four bytes need a size of at least 48.
  const uint64_t stride = pGeoSet->GetStride();
  const uint64_t offset = pGeoSet->GetColorOffset();
  const ColorFormatEnum format = pGeoSet->GetColorFormat();
  // Only bytes inside VertexData are read: records that do not fit whole
  // colour values are not looked at.
  for (uint64_t v = 0; v < pGeoSet->GetNumVertices(); ++v) {
    // With a stride of 0 every record is the first one.
    if (stride == 0 && v > 0) break;
    uint64_t at = v * stride + offset;
    if (format == kColor4ub) {
      if (at + 4 > size) break;
      // Alpha is the fourth byte of the colour.
      if (pData[at + 3] != 255) {
        pThis->SetResult(kTransparent);
        break;
      }
    } else if (format == kColor4444) {
      if (at + 2 > size) break;
      // The two bytes are joined low byte first and alpha is the top four bits: bytes 0x34 0xF2
      // give 0xF234, whose alpha 0xF is opaque.
      uint16_t color = (uint16_t)(pData[at] | (pData[at + 1] << 8));
      if ((color >> 12) != 0xF) {
        pThis->SetResult(kTransparent);
        break;
      }
    } else {
      // In any other format there is no colour to examine, so the vertex data adds nothing to the
      // result.
      break;
    }
  }
  int32_t r = ZymActionGeoSet(pAction, pGeoSet);
  WriteGeoSetSetting(pThis, pGeoSet);
  return r;
}

int32_t ZymUpdateTransparencySimpleShader(XActionBase* pAction, XContainer* pContainer) {
  XUpdateTransparencyAction* pThis = AsTransparency(pAction);
  XSimpleShader* pShader = static_cast<XSimpleShader*>(pContainer);
  pThis->SetResult(0);
  // The attributes in order, then the first texture stage only.
  int32_t r = ZymActionSimpleShader(pAction, pShader);
  // A negative status returns before the write, so the shader keeps its earlier setting.
  if (r < 0) return r;
  WriteShaderSetting(pThis, pShader);
  return r;
}

int32_t ZymUpdateTransparencyMultiTexFont(XActionBase* pAction, XContainer* pContainer) {
  XUpdateTransparencyAction* pThis = AsTransparency(pAction);
  XMultiTexFont* pFont = static_cast<XMultiTexFont*>(pContainer);
  pThis->SetResult(0);
  // The attributes, then the pages.
  int32_t r = ZymActionMultiTexFont(pAction, pFont);
  if (r < 0) return r;
  WriteShaderSetting(pThis, pFont);
  return r;
}

int32_t ZymUpdateTransparencyMultiTexFontPage(XActionBase* pAction, XContainer* pContainer) {
  XUpdateTransparencyAction* pThis = AsTransparency(pAction);
  XMultiTexFontPage* pPage = static_cast<XMultiTexFontPage*>(pContainer);
  pThis->SetResult(0);
  // A font page without its texture stage is malformed.
  XTextureStage* pStage = pPage->GetTexture();
  ZYM_ASSERT(pStage != nullptr);
  // The result read below is the one the texture stage leaves behind.
  int32_t r = pAction->Dispatch(pStage);
  if (r < 0) return r;
  WriteShaderSetting(pThis, pPage);
  return r;
}

// Works out s for the shader and g for the geometry, merges them into the shape's setting and
// makes sure the shape's simple shader carries the same one. Without a shader the geometry is not
// visited, and the setting is 0 unless forced.
int32_t ZymUpdateTransparencyShape(XActionBase* pAction, XContainer* pContainer) {
  XUpdateTransparencyAction* pThis = AsTransparency(pAction);
  XShape* pShape = static_cast<XShape*>(pContainer);
  pThis->SetResult(0);
  XShader* pShader = pShape->GetShader();
  uint32_t s = 0;
  uint32_t g = 0;
  if (pShader) {
    pAction->Dispatch(pShader);
    s = (uint32_t)pThis->GetResult();
    // A multi-texture shader decides for the whole shape: its result stands for the geometry too,
    // which is not dispatched.
    if (pShader->GetClass()->IsA(&XMultiTexShader::c_class)) {
      g = s;
    } else {
      // Clears the shader's result, which would otherwise be credited to a geometry that sets
      // none.
      pThis->SetResult(0);
      if (XGeometry* pGeometry = pShape->GetGeometry()) pAction->Dispatch(pGeometry);
      g = (uint32_t)pThis->GetResult();
    }
  }
  uint32_t setting = 0;
  // Partial alpha anywhere wins: s = 2 with g = 1 gives 1, while s = 2 with g = 0 gives 2.
  if (pThis->GetForceTransparency() || s == 1 || g == 1)
    setting = 1;
  else if (s == 2 || g == 2)
    setting = 2;
  pShape->SetFlags(WithSetting(pShape->GetFlags(), setting));
  if (pShader && pShader->GetClass()->IsA(&XSimpleShader::c_class)) {
    // Read from Flags and not taken from s, because forcing writes 1 there even when s is 0. A
    // forced shape then matches its shader and needs no variant.
    uint32_t shaderSetting = SettingOf(pShader->GetFlags());
    if (shaderSetting != setting) {
      // For example, an opaque shader (0) on a geometry with partial alpha (1) is replaced by its
      // variant for 1, and other shapes can go on using the original.
      XSimpleShader* pVariant = pThis->GetShaderVariant(static_cast<XSimpleShader*>(pShader), shaderSetting, setting);
      if (!pVariant) return ZYM_E_FAIL;
      pShape->SetShader(pVariant);
    }
  }
  return 0;
}
