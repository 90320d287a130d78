/*
 * Passes each request to a plain function pointer held in m_pCallback, and returns that function's
 * status unchanged.
 */
#include "XBase/XCallbackPublisher.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_CLASS(XCallbackPublisher, XCallbackPublisher, XBase, kCategory_Object, 0x4D935890, 0x930C, 0x4F12, 0x83AF,
                 0x295F648617BC);
ZYM_INTERFACE_MAP(XCallbackPublisher, ZYM_INTERFACE(IXCallbackPublisher), ZYM_INTERFACE(IXPublisher));

namespace {
// Description of the publisher class; nothing in the engine reads it.
struct XPublisherInfo {
  const char* m_pName;
};
const XPublisherInfo c_CallbackPublisherInfo = {"XCallbackPublisher"};
}  // namespace

ZRESULT XCallbackPublisher::HandleRequest(const char* pRequest, IXStream* pOutput) {
  if (!m_pCallback) return ZYM_E_FAIL;
  return m_pCallback(pRequest, pOutput);
}

const void* XCallbackPublisher::GetPublisherInfo() { return &c_CallbackPublisherInfo; }

// Replaces any earlier function; passing null clears it, after which HandleRequest fails until
// another is set.
ZRESULT XCallbackPublisher::SetCallback(ZymPublisherCallback pCallback) {
  m_pCallback = pCallback;
  return ZYM_OK;
}
