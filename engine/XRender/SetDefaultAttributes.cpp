#include "XRender/SetDefaultAttributes.h"

#include <cstdio>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4f.h"
#include "XS/IXDrawAction.h"
#include "XS/XCullFace.h"
#include "XS/XFillMode.h"
#include "XS/XIgnoreVertexAlpha.h"
#include "XS/XResourceManager.h"
#include "XS/XShadeMode.h"
#include "XS/XStencilTest.h"
#include "XSOGLES/IXRenderContext.h"

namespace XRender {

namespace {

// The flag that marks an attribute as one of the draw action's defaults.
constexpr uint8_t kDefaultAttributeFlag = 0x01;

template <class A>
A* CreateAttribute() {
  return static_cast<A*>(ZymFromPrimaryInterface<XContainer>(ZymInternalCreateInstance(CLSID_OF(A))));
}

// Marks the attribute changed and makes it a default of the draw action.
template <class A>
void AddDefault(IXDrawAction* pDrawAction, A* pAttribute) {
  if (!pAttribute) return;
  ZymPtr<A> hold(pAttribute);
  pAttribute->SetContainerFlags((uint8_t)(pAttribute->GetContainerFlags() | kContainerFlag_Changed));
  pDrawAction->AddDefaultAttribute(pAttribute);
}

}  // namespace

void SetDefaultAttributes(IXRenderContext* pContext, IXDrawAction* pDrawAction) {
  std::printf("Set Def Att\n");
  const XColor4f black = {0.0f, 0.0f, 0.0f, 1.0f};
  if (pContext) pContext->SetClearColor(&black);
  if (!pDrawAction) return;

  if (XCullFace* p = CreateAttribute<XCullFace>()) {
    p->SetCullMode(kCullModeBack);
    AddDefault(pDrawAction, p);
  }
  if (XShadeMode* p = CreateAttribute<XShadeMode>()) {
    p->SetShadeMode(kShadeModeSmooth);
    AddDefault(pDrawAction, p);
  }
  if (XFillMode* p = CreateAttribute<XFillMode>()) {
    p->SetFillMode(kFillModeSolid);
    AddDefault(pDrawAction, p);
  }
  if (XIgnoreVertexAlpha* p = CreateAttribute<XIgnoreVertexAlpha>()) {
    p->SetEnable(false);
    AddDefault(pDrawAction, p);
  }
  if (XStencilTest* p = CreateAttribute<XStencilTest>()) {
    p->SetEnable(false);
    AddDefault(pDrawAction, p);
  }

  // Every default is replaced by the one shared copy of it, so that equal
  // attributes elsewhere in the scenes are the same objects.
  ZymIfPtr<IXResourceManager, &IID_IXResourceManager> pManager(ZymGetVezed()->GetSingleton(CLSID_XResourceManager));
  unsigned int count = 0;
  XAttribute* const* ppDefaults = pDrawAction->GetDefaultAttributes(count);
  std::vector<ZymPtr<XAttribute>> shared;
  shared.reserve(count);
  for (unsigned int i = 0; i < count; ++i) {
    XAttribute* pAttribute = ppDefaults[i];
    if (!pAttribute) continue;
    pAttribute->SetContainerFlags((uint8_t)(pAttribute->GetContainerFlags() | kDefaultAttributeFlag));
    XAttribute* pShared = pManager ? pManager->AddSharedAttribute(pAttribute) : pAttribute;
    shared.emplace_back(pShared);
  }
  for (const ZymPtr<XAttribute>& p : shared) pDrawAction->AddDefaultAttribute(p.Get());
}

}  // namespace XRender
