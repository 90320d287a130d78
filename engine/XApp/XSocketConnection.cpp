/*
 * Wraps one socket descriptor, either a listener made by Listen or a connected stream made by
 * Accept. Calls return at once, and a connection found ended or broken sets m_bClosed, after which
 * reads and writes fail without touching the socket. The descriptor stays open until the object is
 * destroyed.
 */
#include "XApp/XSocketConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "XApp/XAppUnit.h"

ZYM_DEFINE_ABSTRACT_CLASS(XSocketConnection, XSocketConnection, XApp, kCategory_Object, 0x8A4F2D61, 0xB3E7, 0x4C05,
                          0x9F18, 0x2D6C0B7E94A3);
ZYM_INTERFACE_MAP(XSocketConnection, ZYM_INTERFACE(IXConnection));

namespace {

// Errors that mean "try again later" and must not mark the connection closed.
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

XSocketConnection::XSocketConnection(int socket, bool bListening) : m_nSocket(socket), m_bListening(bListening) {}

XSocketConnection::~XSocketConnection() {
  if (m_nSocket >= 0) close(m_nSocket);
}

ZRESULT XSocketConnection::Listen(uint16_t port, IXConnection** ppListener) {
  ZYM_ASSERT(ppListener != nullptr);
  *ppListener = nullptr;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return ZYM_E_FAIL;
  int on = 1;
  // Lets the port be bound again soon after a restart, while old connections on it are still in
  // TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return ZYM_E_FAIL;
  }
  XSocketConnection* p = ZymCreate<XSocketConnection>(fd, true);
  // The object closes the descriptor once it exists, so only a failed creation has to close it
  // here.
  if (!p) {
    close(fd);
    return ZYM_E_FAIL;
  }
  p->AddRef();
  *ppListener = p;
  return ZYM_OK;
}

// Success with 0 bytes can mean that nothing has arrived or that the peer ended the stream;
// IsClosed tells the two apart.
ZRESULT XSocketConnection::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  if (pDone) *pDone = 0;
  if (m_bListening || m_bClosed) return ZYM_E_FAIL;
  if (count == 0) return ZYM_OK;
  ssize_t n = recv(m_nSocket, pBuffer, count, MSG_DONTWAIT);
  if (n > 0) {
    if (pDone) *pDone = (uint32_t)n;
    return ZYM_OK;
  }
  if (n < 0 && WouldBlock(errno)) return ZYM_OK;
  // End of the stream or a failed connection.
  m_bClosed = true;
  return n == 0 ? ZYM_OK : ZYM_E_FAIL;
}

// Sends as much as the socket takes now. If it takes 500 of 800 bytes and then would block, the
// result is ZYM_OK with *pDone at 500, and the caller must keep the other 300.
ZRESULT XSocketConnection::Write(const void* pBuffer, uint32_t count, uint32_t* pDone) {
  if (pDone) *pDone = 0;
  if (m_bListening || m_bClosed) return ZYM_E_FAIL;
  const char* p = static_cast<const char*>(pBuffer);
  uint32_t total = 0;
  while (total < count) {
    // No SIGPIPE for a peer that has gone.
    ssize_t n = send(m_nSocket, p + total, count - total, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      total += (uint32_t)n;
      continue;
    }
    // Must come before the WouldBlock test, which also accepts EINTR and would end the loop early.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && WouldBlock(errno)) break;
    m_bClosed = true;
    if (pDone) *pDone = total;
    return ZYM_E_FAIL;
  }
  if (pDone) *pDone = total;
  return ZYM_OK;
}

// Peeks one byte without consuming it, so a later Read still gets it. While unread data remains,
// an orderly close by the peer does not show yet. A listener always reports false.
bool XSocketConnection::IsClosed() {
  if (m_bClosed || m_bListening) return m_bClosed;
  char c;
  ssize_t n = recv(m_nSocket, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n == 0 || (n < 0 && !WouldBlock(errno))) m_bClosed = true;
  return m_bClosed;
}

uint32_t XSocketConnection::GetAvailable() {
  if (m_bListening || m_bClosed) return 0;
  int available = 0;
  if (ioctl(m_nSocket, FIONREAD, &available) != 0 || available < 0) return 0;
  return (uint32_t)available;
}

ZRESULT XSocketConnection::Accept(IXConnection** ppConnection) {
  ZYM_ASSERT(ppConnection != nullptr);
  *ppConnection = nullptr;
  if (!m_bListening) return ZYM_E_FAIL;
  int fd = accept4(m_nSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  // Returns 1, not a failure, when no client is waiting or one left before it was accepted;
  // *ppConnection is then null.
  if (fd < 0) return WouldBlock(errno) || errno == ECONNABORTED ? 1 : ZYM_E_FAIL;
  XSocketConnection* p = ZymCreate<XSocketConnection>(fd, false);
  if (!p) {
    close(fd);
    return ZYM_E_FAIL;
  }
  p->AddRef();
  *ppConnection = p;
  return ZYM_OK;
}
