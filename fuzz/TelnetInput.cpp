// What a telnet client sends to the debug console: any bytes, in any
// pieces, at the menu and on a terminal. The console must take them without
// overrunning its buffers, keep command lines within their limit and its
// queues bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "XApp/TelnetObject.h"

namespace TelnetInputFuzz {

namespace {

// A connection that delivers the input in pieces and swallows the output.
// Not an engine object: counting is plain.
class FuzzConnection final : public IXConnection {
 public:
  FuzzConnection(const uint8_t* pData, size_t size, uint32_t piece) : m_pData(pData), m_nSize(size), m_nPiece(piece) {}
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  uint32_t Release() override { return --m_nRefs; }
  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override {
    uint32_t n = count < GetAvailable() ? count : GetAvailable();
    std::memcpy(pBuffer, m_pData + m_nPos, n);
    m_nPos += n;
    *pDone = n;
    return ZYM_OK;
  }
  ZRESULT Write(const void*, uint32_t count, uint32_t* pDone) override {
    if (pDone) *pDone = count;
    return ZYM_OK;
  }
  bool IsClosed() override { return false; }
  uint32_t GetAvailable() override {
    size_t left = m_nSize - m_nPos;
    return (uint32_t)(left < m_nPiece ? left : m_nPiece);
  }
  ZRESULT Accept(IXConnection** pp) override {
    *pp = nullptr;
    return 1;
  }
  bool Done() const { return m_nPos == m_nSize; }

 private:
  const uint8_t* m_pData;
  size_t m_nSize;
  size_t m_nPos = 0;
  uint32_t m_nPiece;
  uint32_t m_nRefs = 0;
};

}  // namespace

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 2 || size > 16384) return 0;
  if (!TelnetObject::c_bInitialised) {
    // Port 0: any free loopback port.
    if (TelnetObject::Initialise(0) < 0) abort();
    TelnetObject::RegisterService("Fuzz");
  }
  uint32_t piece = 1 + pData[0];
  bool bEcho = pData[1] & 1;
  pData += 2;
  size -= 2;

  // At the menu: keys, telnet commands and noise; a key may attach it.
  FuzzConnection waiting(pData, size, piece);
  TelnetObject::c_pWaitingConnections[0] = &waiting;
  for (int i = 0; i < 200 && !waiting.Done() && TelnetObject::c_pWaitingConnections[0]; ++i) TelnetObject::Update(0);
  TelnetObject::c_pWaitingConnections[0] = nullptr;
  TelnetObject::c_pTerminal[0] = nullptr;

  // On a terminal.
  FuzzConnection terminal(pData, size, piece);
  // Taken: the terminal handed out a character or a command line.
  bool bTaken = false;
  TelnetObject::c_pTerminal[0] = &terminal;
  TelnetObject::Echo(0, bEcho);
  for (int i = 0; i < 400 && TelnetObject::c_pTerminal[0]; ++i) {
    if (i % 3 == 0 && TelnetObject::GetNextCharacter(0) != 0) bTaken = true;
    while (TelnetObject::IsCommandAvailable(0)) {
      const char* pCommand = TelnetObject::GetNextCommand(0);
      if (!pCommand || std::strlen(pCommand) > TelnetObject::kMaxCommandLength) abort();
      bTaken = true;
    }
    if (TelnetObject::c_CommandLines[0].size() > TelnetObject::kMaxQueuedCommands) abort();
    if (TelnetObject::c_pTerminalBuffer[0]->GetDataAvailable() > TelnetObject::kReceiveSize) abort();
  }
  // Ctrl-C may have moved it to the menu.
  TelnetObject::c_pTerminal[0] = nullptr;
  for (auto& p : TelnetObject::c_pWaitingConnections) p = nullptr;
  TelnetObject::c_CommandLines[0].clear();
  Fuzz::CountTaken(bTaken);
  return 0;
}

}  // namespace TelnetInputFuzz

ZYM_FUZZ_TARGET(TelnetInput, TelnetInputFuzz::TestOneInput, nullptr);
