// Publishers answer a named request by writing into a stream (the pages of
// the debug console); the callback publisher forwards to a function.
#pragma once

#include "XBase/IUnknown.h"

class IXStream;

ZYM_DECLARE_GUID(IID_IXPublisher);
ZYM_DECLARE_GUID(IID_IXCallbackPublisher);

typedef ZRESULT (*ZymPublisherCallback)(const char* pRequest, IXStream* pOutput);

class IXPublisher : public IUnknown {
 public:
  virtual ZRESULT HandleRequest(const char* pRequest, IXStream* pOutput) = 0;
  virtual const void* GetPublisherInfo() = 0;

 protected:
  ~IXPublisher() = default;
};

class IXCallbackPublisher : public IXPublisher {
 public:
  virtual ZRESULT SetCallback(ZymPublisherCallback pCallback) = 0;

 protected:
  ~IXCallbackPublisher() = default;
};
