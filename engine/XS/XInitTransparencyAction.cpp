/*
 * Decides for each simple shader whether it is drawn opaque, blended or alpha-tested, and gives it
 * the render attributes that go with the choice. The constructor prepares those attributes once
 * and swaps them for the resource manager's shared instances. The shader method and the image
 * method communicate through the action's m_nTransparencyMode: the image method writes it, the
 * shader method resets it first, reads it afterwards and stores the outcome in the shader's flags.
 */
#include "XS/XInitTransparencyAction.h"

#include "XBase/Vezed.h"
#include "XS/XCore.h"
#include "XS/XImage.h"
#include "XS/XResourceManager.h"
#include "XS/XSUnit.h"
#include "XS/XSimpleShader.h"
#include "XS/XUpdateTransparencyAction.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"

ZYM_DEFINE_CLASS_FULL(XInitTransparencyAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0x23611ED7, 0x085E, 0x44CD, 0xB528, 0x9766F46DD6A4);
ZYM_INTERFACE_MAP(XInitTransparencyAction, ZYM_INTERFACE(IXInitTransparencyAction), ZYM_INTERFACE(IXGraphFilterAction),
                  ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XInitTransparencyAction, ZYM_ACTION_METHOD(XCore, ZymActionCore),
                   ZYM_ACTION_METHOD(XSimpleShader, ZymInitTransparencySimpleShader),
                   ZYM_ACTION_METHOD(XImage, ZymInitTransparencyImage));

namespace {

// Transparency modes as bits 1 and 2 of the flags.
constexpr uint32_t kModeMask = 0x6;

}  // namespace

XInitTransparencyAction::XInitTransparencyAction() {
  m_pBlend = ZymCreate<XBlendModeGL>();
  m_pBlend->SetSourceFactor(kBlendFactorSrcAlpha);
  m_pBlend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);

  // Factors one and zero leave the source colour alone, the same result as no blending; the
  // inactive flag is added to the container flags already there.
  m_pNoBlend = ZymCreate<XBlendModeGL>();
  m_pNoBlend->SetSourceFactor(kBlendFactorOne);
  m_pNoBlend->SetDestFactor(kBlendFactorZero);
  m_pNoBlend->SetContainerFlags((uint8_t)(m_pNoBlend->GetContainerFlags() | kContainerFlag_Inactive));

  m_pNoDepthWrite = ZymCreate<XZBufferWriteEnable>();
  m_pNoDepthWrite->SetEnable(false);

  // Created and held; the methods here do not use it.
  ZymIfPtr<IXUpdateTransparencyAction, &IID_IXUpdateTransparencyAction> update(
      ZymInternalCreateInstance(CLSID_XUpdateTransparencyAction));
  m_pUpdateTransparencyAction = update.Get();

  // The soft test drops only alpha up to 0.1, while the hard test below passes only alpha of at
  // least 1.0: a pixel of alpha 0.5 passes the first and fails the second.
  m_pSoftAlphaTest = ZymCreate<XAlphaTest>();
  m_pSoftAlphaTest->SetEnable(true);
  m_pSoftAlphaTest->SetCompareFunction(kCompareFunctionGreater);
  m_pSoftAlphaTest->SetRefValue(0.1f);

  m_pHardAlphaTest = ZymCreate<XAlphaTest>();
  m_pHardAlphaTest->SetEnable(true);
  m_pHardAlphaTest->SetCompareFunction(kCompareFunctionGreaterEqual);
  m_pHardAlphaTest->SetRefValue(1.0f);

  // Every shader that receives one of these gets the one shared instance
  // that the scene resource manager keeps of it.
  ZymIfPtr<IXResourceManager, &IID_IXResourceManager> pManager(ZymGetVezed()->GetSingleton(CLSID_XResourceManager));
  // Sharing comes after all values are set, since the manager may hand back another instance in
  // place of the one passed in. Without a manager the action keeps its own objects.
  if (pManager) {
    m_pBlend = static_cast<XBlendModeGL*>(pManager->AddSharedAttribute(m_pBlend));
    m_pNoBlend = static_cast<XBlendModeGL*>(pManager->AddSharedAttribute(m_pNoBlend));
    m_pNoDepthWrite = static_cast<XZBufferWriteEnable*>(pManager->AddSharedAttribute(m_pNoDepthWrite));
    m_pSoftAlphaTest = static_cast<XAlphaTest*>(pManager->AddSharedAttribute(m_pSoftAlphaTest));
    m_pHardAlphaTest = static_cast<XAlphaTest*>(pManager->AddSharedAttribute(m_pHardAlphaTest));
  }
}

int32_t XInitTransparencyAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

ZRESULT XInitTransparencyAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XInitTransparencyAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XInitTransparencyAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}

// ---- Per-class methods

namespace {

XInitTransparencyAction* InitTransparency(XActionBase* pAction) {
  // The cast is unchecked, so the per-class methods must be called with this action and no other.
  return static_cast<XInitTransparencyAction*>(pAction);
}

// The shader's first attribute of the class or a class derived from it.
XAttribute* FindAttribute(XSimpleShader* pShader, const ZymClass* pClass) {
  const ZymMF<XAttribute*>& attributes = pShader->GetAttributes();
  // Array order decides which attribute counts when several match; null entries are skipped.
  for (uint32_t i = 0; i < attributes.GetCount(); ++i) {
    XAttribute* p = attributes[i];
    if (p && p->GetClass()->IsA(pClass)) return p;
  }
  return nullptr;
}

// Source alpha added onto what is drawn.
bool IsAdditive(const XBlendModeGL* pBlend) {
  return pBlend->GetDestFactor() == kBlendFactorOne && pBlend->GetSourceFactor() == kBlendFactorSrcAlpha;
}

}  // namespace

// Passes the image's mode back to the shader method through the action. Flags of 0x4 give (0x4 &
// 0x6) >> 1 = 2, alpha-tested.
int32_t ZymInitTransparencyImage(XActionBase* pAction, XContainer* pContainer) {
  XImage* pImage = static_cast<XImage*>(pContainer);
  InitTransparency(pAction)->m_nTransparencyMode = (pImage->GetFlags() & kModeMask) >> 1;
  return 0;
}

// Works in three steps: find the mode, add the attributes it needs, then let an additive blend
// override it.
int32_t ZymInitTransparencySimpleShader(XActionBase* pAction, XContainer* pContainer) {
  XInitTransparencyAction* a = InitTransparency(pAction);
  XSimpleShader* pShader = static_cast<XSimpleShader*>(pContainer);

  // Cleared first, so that a shader whose images are not reached counts as opaque instead of
  // inheriting the previous shader's mode.
  a->m_nTransparencyMode = 0;
  uint32_t shaderMode = (pShader->GetFlags() & kModeMask) >> 1;
  if (shaderMode == 0) {
    // The image of the first texture stage sets the working mode.
    int32_t r = ZymActionSimpleShader(pAction, pContainer);
    // On failure the shader's attributes and flags have not been touched by this method.
    if (r < 0) return r;
  } else {
    a->m_nTransparencyMode = shaderMode;
  }

  if (a->m_nTransparencyMode == 1) {
    // A blend the shader already has is kept; depth writes are turned off either way.
    if (!FindAttribute(pShader, &XBlendModeGL::c_class)) pShader->ReplaceAttributes(a->GetBlend());
    pShader->ReplaceAttributes(a->GetNoDepthWrite());
  } else if (a->m_nTransparencyMode == 2 && !FindAttribute(pShader, &XAlphaTest::c_class)) {
    // Reached only when the shader has no alpha test of its own. An existing blend stays and
    // merely selects the test; without one, the hard test comes with the inactive blend.
    if (XAttribute* pBlend = FindAttribute(pShader, &XBlendModeGL::c_class)) {
      bool bAdditive = IsAdditive(static_cast<XBlendModeGL*>(pBlend));
      pShader->ReplaceAttributes(bAdditive ? a->GetSoftAlphaTest() : a->GetHardAlphaTest());
    } else {
      pShader->ReplaceAttributes(a->GetHardAlphaTest());
      pShader->ReplaceAttributes(a->GetNoBlend());
    }
  }

  // Searched again because the steps above may have added a blend. This runs for every mode, so an
  // opaque shader with an additive blend also ends as mode 1, and so does an alpha-tested one,
  // which keeps its test.
  XAttribute* pBlend = FindAttribute(pShader, &XBlendModeGL::c_class);
  if (pBlend && IsAdditive(static_cast<XBlendModeGL*>(pBlend))) {
    pShader->ReplaceAttributes(a->GetNoDepthWrite());
    a->m_nTransparencyMode = 1;
  }

  // Only bits 1 and 2 change: flags 0x0B with mode 2 become 0x09 | 0x04 = 0x0D.
  pShader->SetFlags((pShader->GetFlags() & ~kModeMask) | ((a->m_nTransparencyMode << 1) & kModeMask));
  return 0;
}
