// A stand-alone publisher: answers each request by calling the function it
// was given (the request-handler pattern of the debug console's pages).
#pragma once

#include "XBase/IXPublisher.h"
#include "XBase/ZymObject.h"

ZYM_DECLARE_CLASS(XCallbackPublisher);

class XCallbackPublisher : public IXCallbackPublisher, public ZymObjectBase {
  ZYM_CLASS(XCallbackPublisher);

 public:
  // Forwards to the callback; 0x80004005 while none is set.
  ZRESULT HandleRequest(const char* pRequest, IXStream* pOutput) override;
  // A constant description record of the publisher class.
  const void* GetPublisherInfo() override;
  ZRESULT SetCallback(ZymPublisherCallback pCallback) override;

 private:
  ZymPublisherCallback m_pCallback = nullptr;
};
