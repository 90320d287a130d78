// A byte connection that is polled, never waited on: reads take what has
// arrived, writes send what the connection accepts at once. A listening
// connection hands out the connections that arrive at it.
#pragma once

#include "XBase/IUnknown.h"

ZYM_DECLARE_GUID(IID_IXConnection);

class IXConnection : public IUnknown {
 public:
  // Reads up to count bytes that have arrived; *pDone gets the number read
  // (0 when none are there).
  virtual ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) = 0;
  // Writes up to count bytes without waiting; *pDone gets the number
  // written. Fails once the connection is closed.
  virtual ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) = 0;
  // Whether the other end has closed the connection (and every byte it
  // sent has been read) or the connection has failed.
  virtual bool IsClosed() = 0;
  // Number of bytes that can be read now.
  virtual uint32_t GetAvailable() = 0;
  // For a listening connection: the next arrived connection with a
  // reference added, or null and 1 when none is waiting.
  virtual ZRESULT Accept(IXConnection** ppConnection) = 0;

 protected:
  ~IXConnection() = default;
};
