// A TCP connection over a non-blocking socket, or a socket listening on the
// loopback address (127.0.0.1) only.
#pragma once

#include "XApp/IXConnection.h"
#include "XBase/ZymObject.h"

ZYM_DECLARE_CLASS(XSocketConnection);

class XSocketConnection : public IXConnection, public ZymObjectBase {
  ZYM_CLASS(XSocketConnection);

 public:
  // Takes over a connected socket (closed with the object).
  XSocketConnection(int socket, bool bListening);
  ~XSocketConnection() override;

  // Listens on 127.0.0.1 at the port; the connection goes to *ppListener
  // with a reference added. Fails (0x80004005) when the port cannot be had.
  static ZRESULT Listen(uint16_t port, IXConnection** ppListener);

  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  bool IsClosed() override;
  uint32_t GetAvailable() override;
  ZRESULT Accept(IXConnection** ppConnection) override;

 private:
  int m_nSocket;
  bool m_bListening;
  bool m_bClosed = false;
};
