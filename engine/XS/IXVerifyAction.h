// The interface of the verify action, a diagnostic walk that writes
// warnings and errors about malformed graph content to a stream.
#pragma once

#include <cstdint>

#include "XCtr/IXAction.h"

class IXSequentialStream;

ZYM_DECLARE_GUID(IID_IXVerifyAction);

class IXVerifyAction : public IXAction {
 public:
  // Where the messages go; keeps a reference. Returns 0.
  virtual ZRESULT SetStream(IXSequentialStream* pStream) = 0;
  // The stream (no reference added).
  virtual IXSequentialStream* GetStream() = 0;
  virtual uint32_t GetErrorCount() = 0;
  virtual uint32_t GetWarningCount() = 0;

 protected:
  ~IXVerifyAction() = default;
};
