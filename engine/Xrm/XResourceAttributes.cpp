/*
 * Makes small render attributes with ZymCreate, sets them up and returns them with no reference
 * held, so the caller must take the first one.
 */
#include "Xrm/XResourceAttributes.h"

#include "XBase/ZymObject.h"
#include "XCtr/XContainer.h"

XDepthTest* XResourceAttributes::DepthTest(CompareFunction compare) {
  XDepthTest* p = ZymCreate<XDepthTest>();
  p->SetCompareFunction(compare);
  p->SetEnable(true);
  return p;
}

XBlendModeGL* XResourceAttributes::BlendMode(BlendFactor source, BlendFactor dest) {
  XBlendModeGL* p = ZymCreate<XBlendModeGL>();
  p->SetSourceFactor(source);
  p->SetDestFactor(dest);
  return p;
}

XZBufferWriteEnable* XResourceAttributes::ZWrite(bool bEnable) {
  XZBufferWriteEnable* p = ZymCreate<XZBufferWriteEnable>();
  p->SetEnable(bEnable);
  return p;
}

void XResourceAttributes::MarkShared(XContainer* pAttribute) {
  // The new bits are or-ed into the existing flags, so flags set earlier stay.
  pAttribute->SetContainerFlags(
      (uint8_t)(pAttribute->GetContainerFlags() | kContainerFlag_Constant | kContainerFlag_Changed));
}
