/*
 * Runs a polled telnet server in which each new connection first sees a menu and then picks a
 * service by pressing a key. A connection sits in a waiting slot until its key moves it to the
 * terminal with the same number as the service, and Ctrl-C moves it back. There is no thread here:
 * the calls that ask for data or commands drive Update, which accepts connections, serves the
 * menus, and reads and splits input for one terminal. All state is static and shared, so
 * Initialise has to succeed before the other calls do anything useful, and services are registered
 * after it.
 */
#include "XApp/TelnetObject.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "XApp/XSocketConnection.h"
#include "XNet/XCircularBuffer.h"

bool TelnetObject::c_bInitialised = false;
ZymPtr<IXConnection> TelnetObject::c_pListener;
// Indexed by service slot, so a non-null entry also means that the service is taken.
ZymPtr<IXConnection> TelnetObject::c_pTerminal[kMaxTerminals];
// Connections still at the menu. The index here is just a free place and has no link to a service
// number.
ZymPtr<IXConnection> TelnetObject::c_pWaitingConnections[kMaxTerminals];
ZymPtr<IXDataBuffer> TelnetObject::c_pTerminalBuffer[kMaxTerminals];
ZymPtr<IXDataBuffer> TelnetObject::c_pWaitingBuffer[kMaxTerminals];
// An empty first character marks a slot as free.
char TelnetObject::c_pServiceNames[kMaxServices][kServiceNameSize] = {};
// Finished lines for each terminal, oldest first, filled by TakeCommandLine and drained by
// GetNextCommand.
std::vector<XString> TelnetObject::c_CommandLines[kMaxTerminals];
bool TelnetObject::c_bEcho[kMaxTerminals] = {};
bool TelnetObject::c_bNewConnection[kMaxTerminals] = {};
// Set when a service is registered, taken or given up, so that the next Update redraws the menu
// for those still waiting.
bool TelnetObject::c_bResendWelcomeScreen = false;
uint32_t TelnetObject::c_uKeepAlive = 0;
// Counts down calls to Update, not time, so the real interval depends on how often the terminals
// are polled.
uint32_t TelnetObject::c_uKeepAlivePause = kKeepAlivePeriod;
// Kept between reads because a telnet command can be split across two of them.
uint8_t TelnetObject::c_EchoState[kMaxTerminals] = {};

namespace {

// Indexed directly by the colour value, so the order has to match TerminalColoursEnum.
const char* const l_colours[] = {
    "\033[0;30m", "\033[1;31m", "\033[1;32m", "\033[1;33m", "\033[1;34m",
    "\033[1;35m", "\033[1;36m", "\033[1;37m", "\033[0;37m", "\033[m",
};
const char* const l_reset = "\033[m";
const char* const l_home = "\033[0;0H";
const char* const l_accessDenied = "** ERROR ** Access Denied\r\n";
const char* const l_overrun[3] = {
    "\n** ERROR ** The last command received was too big to fit in the receive buffer.",
    "\n** ERROR ** A spurious command may now be processed.",
    "\n            this is the part of the command that did not fit in the buffer.\n",
};
const uint8_t l_keepAlive[3] = {255, 251, 1};

enum : uint8_t { kIac = 255, kSb = 250, kSe = 240, kWill = 251, kDont = 254, kCtrlC = 3, kBackspace = 8 };

// Echo states: data, after IAC, before an option byte, inside a
// sub-negotiation.
enum : uint8_t { kEchoData, kEchoIac, kEchoOption, kEchoSub };

// An out-of-range colour reads as the reset.
const char* ColourSequence(uint32_t colour) { return colour <= 9 ? l_colours[colour] : l_reset; }

// Cuts the text at XString::kMaxLength. What does not fit is dropped silently, so a long screen
// loses its end rather than failing.
void AppendBounded(XString& text, const char* p, size_t n) {
  uint32_t room = XString::kMaxLength - text.GetLength();
  if (n > room) n = room;
  text.Extend(p, (uint32_t)n);
}

// Turns a menu key into a slot number, so '7' gives 7 and both 'b' and 'B' give 11. Any other byte
// gives -1.
int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void EmptyBuffer(IXDataBuffer* pBuffer) {
  if (pBuffer) pBuffer->Remove(pBuffer->GetDataAvailable(), nullptr);
}

// Outlives Shutdown, so starting the server again does not register the exit handler a second
// time.
bool l_bAtExitRegistered = false;

}  // namespace

// ---------------------------------------------------------------------------
// Starting and stopping

ZRESULT TelnetObject::Initialise(uint16_t port) {
  if (c_bInitialised) return ZYM_E_FAIL;
  // Held locally until every buffer exists. If a later step fails, the port is let go when this
  // reference ends.
  ZymPtr<IXConnection> listener;
  ZRESULT r = XSocketConnection::Listen(port, &listener);
  if (r < 0) return r;
  for (uint32_t i = 0; i < kMaxTerminals; ++i) {
    XCircularBuffer* pTerminal = ZymCreate<XCircularBuffer>();
    XCircularBuffer* pWaiting = ZymCreate<XCircularBuffer>();
    // Stored before the check below, so that ReleaseAll also frees a buffer whose set-up failed.
    c_pTerminalBuffer[i] = pTerminal;
    c_pWaitingBuffer[i] = pWaiting;
    if (!pTerminal || !pWaiting || pTerminal->Initialize(kReceiveSize, nullptr) < 0 ||
        pWaiting->Initialize(kReceiveSize, nullptr) < 0) {
      ReleaseAll();
      return ZYM_E_FAIL;
    }
  }
  c_pListener = listener;
  c_bInitialised = true;
  // Connections are closed before the classes go at process exit.
  if (!l_bAtExitRegistered) {
    l_bAtExitRegistered = true;
    std::atexit(&TelnetObject::Shutdown);
  }
  return ZYM_OK;
}

void TelnetObject::Shutdown() {
  // Cleared first, so the public calls turn into no-ops before their connections and buffers go.
  c_bInitialised = false;
  ReleaseAll();
}

// Also forgets the service names, so after a new Initialise each service has to register again.
void TelnetObject::ReleaseAll() {
  c_pListener = nullptr;
  for (uint32_t i = 0; i < kMaxTerminals; ++i) {
    c_pTerminal[i] = nullptr;
    c_pWaitingConnections[i] = nullptr;
    c_pTerminalBuffer[i] = nullptr;
    c_pWaitingBuffer[i] = nullptr;
    c_CommandLines[i].clear();
    c_bEcho[i] = false;
    c_bNewConnection[i] = false;
    c_EchoState[i] = kEchoData;
  }
  for (uint32_t i = 0; i < kMaxServices; ++i) c_pServiceNames[i][0] = 0;
  c_bResendWelcomeScreen = false;
}

// ---------------------------------------------------------------------------
// Screen building

void TelnetObject::Home(XString& text) {
  if (!c_bInitialised) return;
  AppendBounded(text, l_home, std::strlen(l_home));
}

// Blanks the screen by overwriting it with 25 runs of 80 spaces, which carry no line ends and rely
// on the terminal wrapping at column 80. The cursor is not left at the top, which is why callers
// follow this with Home.
void TelnetObject::Clear(XString& text) {
  if (!c_bInitialised) return;
  Home(text);
  char blanks[81];
  std::memset(blanks, ' ', 80);
  blanks[80] = 0;
  for (int i = 0; i < 25; ++i) SendText(text, blanks, kTerminalReset);
}

// Takes zero-based column and row, while the escape sequence wants one-based row first: x = 4, y =
// 2 gives "3;5H" after the bracket.
void TelnetObject::SetPosition(XString& text, uint32_t x, uint32_t y) {
  if (!c_bInitialised) return;
  char sequence[32];
  int n = std::snprintf(sequence, sizeof(sequence), "\033[%u;%uH", y + 1, x + 1);
  if (n > 0) AppendBounded(text, sequence, std::strlen(sequence));
}

// Wraps the text in a colour sequence and a reset, and turns a bare line feed into carriage return
// plus line feed. "a\nb" becomes "a\r\nb", while an existing "\r\n" stays as it is, so text that
// has been through here once can pass through again without doubled line ends. A null text counts
// as empty.
void TelnetObject::SendText(XString& text, const char* pText, TerminalColoursEnum colour) {
  if (!c_bInitialised) return;
  if (!pText) pText = "";
  std::string out = ColourSequence(colour);
  for (const char* p = pText; *p; ++p) {
    if (*p == '\n' && (p == pText || p[-1] != '\r')) out += '\r';
    out += *p;
  }
  out += l_reset;
  AppendBounded(text, out.data(), out.size());
}

void TelnetObject::SendText(XString& text, int number, TerminalColoursEnum colour) {
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%d", number);
  SendText(text, digits, colour);
}

void TelnetObject::SendTextLine(XString& text, const char* pText, TerminalColoursEnum colour) {
  if (!c_bInitialised) return;
  SendText(text, pText, colour);
  AppendBounded(text, "\r\n", 2);
}

// ---------------------------------------------------------------------------
// Sending

void TelnetObject::Write(IXConnection* pConnection, const void* pBytes, uint32_t count) {
  // Callers rely on this null check; the keep-alive in Update writes to slots that may be empty.
  if (!pConnection || count == 0) return;
  uint32_t done = 0;
  pConnection->Write(pBytes, count, &done);
}

void TelnetObject::Write(IXConnection* pConnection, const XString& text) {
  Write(pConnection, text.c_str(), text.GetLength());
}

void TelnetObject::SendText(IXConnection* pConnection, const char* pText, TerminalColoursEnum colour) {
  if (!c_bInitialised || !pConnection) return;
  XString text;
  SendText(text, pText, colour);
  Write(pConnection, text);
}

void TelnetObject::SendText(uint32_t terminal, const char* pText, TerminalColoursEnum colour) {
  if (!c_bInitialised || terminal >= kMaxTerminals || !c_pTerminal[terminal]) return;
  SendText(c_pTerminal[terminal].Get(), pText, colour);
}

// ---------------------------------------------------------------------------
// Services and the menu

int TelnetObject::RegisterService(const char* pName) {
  if (!c_bInitialised) return -1;
  for (uint32_t slot = 0; slot < kMaxServices; ++slot) {
    if (c_pServiceNames[slot][0] != 0) continue;
    c_bResendWelcomeScreen = true;
    std::snprintf(c_pServiceNames[slot], kServiceNameSize, "%s", pName ? pName : "");
    return (int)slot;
  }
  ZYM_ASSERT(!"the telnet service table is full");
  return -1;
}

void TelnetObject::SendWelcomeScreen(IXConnection* pConnection) {
  if (!c_bInitialised || !pConnection) return;
  XString text;
  Clear(text);
  Home(text);
  std::string welcome = "\n" + std::string(71, '*') + "\n" +
                        "You are connected to the Tarnik telnet server V0.1\n"
                        "Please select the service you require by pressing the corresponding key\n"
                        "\n";
  SendText(text, welcome.c_str(), kTerminalRed);
  for (uint32_t slot = 0; slot < kMaxServices; ++slot) {
    char line[kServiceNameSize + 32];
    if (c_pServiceNames[slot][0] != 0) {
      // The slot is printed in hex to match HexValue: slot 10 is shown as "a" and chosen with that
      // key.
      std::snprintf(line, sizeof(line), "%x. %.*s\r\n", slot, (int)kServiceNameSize, c_pServiceNames[slot]);
      // Grey marks a service that someone is already using; PollWaiting ignores its key.
      SendText(text, line, c_pTerminal[slot] ? kTerminalGrey : kTerminalWhite);
    } else {
      std::snprintf(line, sizeof(line), "%x. <no service available>\r\n", slot);
      SendText(text, line, kTerminalGrey);
    }
  }
  SendText(text, "Q. Disconnect", kTerminalWhite);
  SendText(text, "\n\n\n", kTerminalReset);
  Write(pConnection, text);
}

// Returns -1 when every waiting slot is occupied, and callers then turn the connection away.
int TelnetObject::FirstFreeWaitingSlot() {
  for (uint32_t i = 0; i < kMaxTerminals; ++i)
    if (!c_pWaitingConnections[i]) return (int)i;
  return -1;
}

void TelnetObject::AcceptConnections() {
  // At most one menu's worth per call.
  for (uint32_t i = 0; i < kMaxTerminals; ++i) {
    IXConnection* pNew = nullptr;
    if (c_pListener->Accept(&pNew) != ZYM_OK || !pNew) break;
    ZymPtr<IXConnection> connection;
    connection.Attach(pNew);
    int slot = FirstFreeWaitingSlot();
    if (slot < 0) {
      // Dropped when the reference goes.
      SendText(connection.Get(), l_accessDenied, kTerminalRed);
      continue;
    }
    c_pWaitingConnections[slot] = connection;
    // The buffer belongs to the slot, not the connection, so bytes from an earlier occupant have
    // to go.
    EmptyBuffer(c_pWaitingBuffer[slot]);
    SendWelcomeScreen(connection.Get());
  }
}

// Moves a waiting connection to a terminal and resets that terminal's input, queue and echo state.
// Anything typed after the menu key that is already in the waiting buffer is thrown away. The
// caller has checked that the terminal is free.
void TelnetObject::AttachTerminal(uint32_t slot, uint32_t terminal) {
  // This local reference keeps the connection alive while its waiting slot is cleared.
  ZymPtr<IXConnection> connection = c_pWaitingConnections[slot];
  c_pWaitingConnections[slot] = nullptr;
  EmptyBuffer(c_pWaitingBuffer[slot]);
  c_pTerminal[terminal] = connection;
  EmptyBuffer(c_pTerminalBuffer[terminal]);
  c_CommandLines[terminal].clear();
  c_bNewConnection[terminal] = true;
  c_bEcho[terminal] = true;
  c_EchoState[terminal] = kEchoData;
  c_bResendWelcomeScreen = true;
  // The page draws itself on the cleared screen.
  XString text;
  Clear(text);
  Home(text);
  Write(connection.Get(), text);
}

// Handles the keys of one connection at the menu. It may leave the slot empty, by closing, by
// choosing a service or by Q, and returns at once in those cases so that no menu is sent to a
// connection that has left.
void TelnetObject::PollWaiting(uint32_t slot, bool bResend) {
  IXConnection* pConnection = c_pWaitingConnections[slot];
  IXDataBuffer* pBuffer = c_pWaitingBuffer[slot];
  if (pConnection->IsClosed()) {
    c_pWaitingConnections[slot] = nullptr;
    EmptyBuffer(pBuffer);
    return;
  }
  // kMaxTerminals is out of range as a terminal number, which turns echo off for menu keys.
  Receive(pConnection, pBuffer, kMaxTerminals);
  // Every pass removes at least one byte.
  for (;;) {
    uint8_t head[kReceiveSize];
    uint32_t count = 0;
    pBuffer->Copy(head, sizeof(head), &count, false);
    if (count == 0) break;
    if (head[0] == kIac) {
      uint32_t length = TelnetCommandLength(head, count);
      if (length == 0) {
        // Wait for the rest, unless it can never fit.
        if (pBuffer->GetFreeSpaceAvailable() == 0) EmptyBuffer(pBuffer);
        break;
      }
      pBuffer->Remove(length, nullptr);
      continue;
    }
    pBuffer->Remove(1, nullptr);
    int service = HexValue(head[0]);
    // Keys for empty or busy services fall through and are ignored.
    if (service >= 0 && c_pServiceNames[service][0] != 0 && !c_pTerminal[service]) {
      AttachTerminal(slot, (uint32_t)service);
      return;
    }
    if (head[0] == 'q' || head[0] == 'Q') {
      c_pWaitingConnections[slot] = nullptr;
      EmptyBuffer(pBuffer);
      return;
    }
  }
  if (bResend) SendWelcomeScreen(pConnection);
}

// ---------------------------------------------------------------------------
// Terminals

uint32_t TelnetObject::TelnetCommandLength(const uint8_t* pBytes, uint32_t count) {
  if (count < 2) return 0;
  uint8_t command = pBytes[1];
  if (command == kSb) {
    for (uint32_t i = 2; i < count; ++i)
      if (pBytes[i] == kSe) return i + 1;
    return 0;
  }
  if (command >= kWill && command <= kDont) return count >= 3 ? 3 : 0;
  return 2;
}

// Strips telnet commands and applies backspaces in place, returning the new length. The write
// index never passes the read index, so no second buffer is needed. The terminator goes at the
// returned length, so the caller must provide one byte beyond the input. On a null text or a
// stopped server the length comes back unchanged.
uint32_t TelnetObject::ApplyDeletes(char* pText, uint32_t length) {
  if (!c_bInitialised || !pText) return length;
  uint8_t* p = reinterpret_cast<uint8_t*>(pText);
  // Telnet commands first, so that a backspace never eats part of one.
  uint32_t out = 0;
  for (uint32_t i = 0; i < length;) {
    if (p[i] != kIac) {
      p[out++] = p[i++];
      continue;
    }
    uint32_t n = TelnetCommandLength(p + i, length - i);
    if (n == 0) break;  // an unfinished command runs to the end
    // A doubled 255 stands for one data byte of that value, so one is kept.
    if (p[i + 1] == kIac) p[out++] = kIac;
    i += n;
  }
  length = out;
  out = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (p[i] == kBackspace) {
      // "ab", backspace, "c" becomes "ac". A backspace at the start of the line has nothing to
      // remove and just disappears.
      if (out > 0) --out;
    } else {
      p[out++] = p[i];
    }
  }
  p[out] = 0;
  return out;
}

// Moves what is waiting on the connection into the buffer, and echoes it if terminalForEcho names
// a terminal with echo on.
void TelnetObject::Receive(IXConnection* pConnection, IXDataBuffer* pBuffer, uint32_t terminalForEcho) {
  uint32_t count = pConnection->GetAvailable();
  uint32_t free = pBuffer->GetFreeSpaceAvailable();
  // Reads no more than the buffer can take; the rest stays with the connection for a later call.
  if (count > free) count = free;
  if (count > kReceiveSize) count = kReceiveSize;
  if (count == 0) return;
  uint8_t work[kReceiveSize];
  uint32_t done = 0;
  pConnection->Read(work, count, &done);
  if (done == 0) return;
  if (terminalForEcho < kMaxTerminals && c_bEcho[terminalForEcho]) {
    // Typed bytes go back with every carriage return followed by a line
    // feed; telnet commands are not echoed.
    uint8_t echo[kReceiveSize * 2];
    // The echo array is twice the read size because a block made up entirely of carriage returns
    // doubles in length.
    uint32_t n = 0;
    // A reference, so the state reached at the end of this block is where the next one resumes.
    uint8_t& state = c_EchoState[terminalForEcho];
    for (uint32_t i = 0; i < done; ++i) {
      uint8_t b = work[i];
      switch (state) {
        case kEchoData:
          if (b == kIac) {
            state = kEchoIac;
          } else {
            echo[n++] = b;
            if (b == '\r') echo[n++] = '\n';
          }
          break;
        case kEchoIac:
          // A sub-negotiation is skipped up to its end byte, 251 to 254 skip one more byte, and
          // anything else ends the command here.
          state = b == kSb ? kEchoSub : (b >= kWill && b <= kDont) ? kEchoOption : kEchoData;
          break;
        case kEchoOption:
          state = kEchoData;
          break;
        default:
          if (b == kSe) state = kEchoData;
          break;
      }
    }
    Write(pConnection, echo, n);
  }
  pBuffer->AddData(work, done, nullptr);
}

void TelnetObject::ReadTerminal(uint32_t terminal) {
  Receive(c_pTerminal[terminal], c_pTerminalBuffer[terminal], terminal);
}

// Moves at most one finished line from the buffer to the queue. With "\nls\r" buffered, the
// carriage return is at 3, the line feed left from the previous line is skipped, "ls" is queued
// and 4 bytes are removed. Without a carriage return the bytes stay for the next call, unless the
// buffer is full: the line could then never finish, so it is emptied and the user is warned.
void TelnetObject::TakeCommandLine(uint32_t terminal) {
  IXDataBuffer* pBuffer = c_pTerminalBuffer[terminal];
  const uint8_t* pFirst;
  const uint8_t* pSecond;
  uint32_t first, second;
  // The ring buffer may wrap, so its contents come as two pieces that the loop below reads as one
  // run.
  pBuffer->Peek(&pFirst, &first, &pSecond, &second);
  uint32_t total = first + second;
  uint32_t end = total;
  for (uint32_t i = 0; i < total; ++i) {
    uint8_t b = i < first ? pFirst[i] : pSecond[i - first];
    if (b == '\r') {
      end = i;
      break;
    }
  }
  bool bOverrun = false;
  if (end < total) {
    // Strictly less, which leaves room in the line array for the terminator that ApplyDeletes
    // writes.
    if (end < kMaxCommandLength) {
      char line[kMaxCommandLength + 1];
      uint32_t copied = 0;
      pBuffer->Copy(line, end, &copied, false);
      // A line feed or NUL left from the previous line's end is not part
      // of this line.
      uint32_t skip = 0;
      while (skip < copied && (line[skip] == '\n' || line[skip] == 0)) ++skip;
      uint32_t length = ApplyDeletes(line + skip, copied - skip);
      std::vector<XString>& lines = c_CommandLines[terminal];
      // A full queue gives up its oldest line to make room for the new one.
      if (lines.size() >= kMaxQueuedCommands) lines.erase(lines.begin());
      lines.emplace_back(line + skip, length);
    } else {
      bOverrun = true;
    }
    // Also removes the carriage return, and drops a line that was too long to queue.
    pBuffer->Remove(end + 1, nullptr);
  } else if (pBuffer->GetFreeSpaceAvailable() == 0) {
    EmptyBuffer(pBuffer);
    bOverrun = true;
  }
  if (bOverrun) {
    XString warning;
    for (const char* pText : l_overrun) SendText(warning, pText, kTerminalRed);
    SendText(terminal, warning.c_str(), kTerminalReset);
  }
}

// Frees the terminal and discards its unread bytes and queued lines, so the next user of the
// service does not receive them. Other waiting users get a fresh menu showing the service as free.
void TelnetObject::DropTerminal(uint32_t terminal) {
  c_pTerminal[terminal] = nullptr;
  c_bEcho[terminal] = false;
  c_bNewConnection[terminal] = false;
  c_bResendWelcomeScreen = true;
  EmptyBuffer(c_pTerminalBuffer[terminal]);
  c_CommandLines[terminal].clear();
}

// Does one round of work. Every waiting connection is served whichever terminal is asked for, but
// input is read for the given terminal alone, so each service has to poll its own.
void TelnetObject::Update(uint32_t terminal) {
  if (--c_uKeepAlivePause == 0) {
    c_uKeepAlivePause = kKeepAlivePeriod;
    ++c_uKeepAlive;
    // Each period serves one index, in both tables, and the mask wraps the counter. This reaches
    // every slot only if kMaxTerminals is a power of two.
    uint32_t index = c_uKeepAlive & (kMaxTerminals - 1);
    Write(c_pTerminal[index], l_keepAlive, sizeof(l_keepAlive));
    Write(c_pWaitingConnections[index], l_keepAlive, sizeof(l_keepAlive));
  }
  if (!c_bInitialised) return;
  AcceptConnections();
  bool bResend = c_bResendWelcomeScreen;
  // Cleared before the loop, because a connection that picks a service inside it sets the flag
  // again. That request is then kept for the next Update.
  c_bResendWelcomeScreen = false;
  for (uint32_t slot = 0; slot < kMaxTerminals; ++slot)
    if (c_pWaitingConnections[slot]) PollWaiting(slot, bResend);
  // Checked after the waiting slots, so a connection attached a moment ago is read in this same
  // call.
  if (terminal >= kMaxTerminals || !c_pTerminal[terminal]) return;
  if (c_pTerminal[terminal]->IsClosed()) {
    DropTerminal(terminal);
    return;
  }
  ReadTerminal(terminal);
  TakeCommandLine(terminal);
}

bool TelnetObject::IsClientConnected(uint32_t terminal) {
  return c_bInitialised && terminal < kMaxTerminals && c_pTerminal[terminal];
}

// Reading the flag clears it, so a new connection is reported once and the service can draw its
// first page then.
bool TelnetObject::IsNewlyConnected(uint32_t terminal) {
  if (!IsClientConnected(terminal)) return false;
  bool bNew = c_bNewConnection[terminal];
  c_bNewConnection[terminal] = false;
  return bNew;
}

void TelnetObject::Echo(uint32_t terminal, bool bOn) {
  if (!c_bInitialised || terminal >= kMaxTerminals) return;
  c_bEcho[terminal] = bOn;
}

// Counts raw bytes, telnet commands included, so GetNextCharacter may still return 0 after this
// returns true.
bool TelnetObject::IsDataAvailable(uint32_t terminal) {
  if (!c_bInitialised || terminal >= kMaxTerminals) return false;
  Update(terminal);
  HandleReturnToMenu(terminal);
  // The connection is tested again because the two calls above may have dropped it or sent it back
  // to the menu.
  return c_pTerminal[terminal] && c_pTerminalBuffer[terminal]->GetDataAvailable() != 0;
}

// Returns the next data byte, skipping telnet commands, or 0 when there is nothing to read. Update
// runs first, so a line already ended by a carriage return may have moved to the command queue and
// is then fetched with GetNextCommand.
char TelnetObject::GetNextCharacter(uint32_t terminal) {
  if (!c_bInitialised || terminal >= kMaxTerminals) return 0;
  Update(terminal);
  HandleReturnToMenu(terminal);
  if (!c_pTerminal[terminal]) return 0;
  IXDataBuffer* pBuffer = c_pTerminalBuffer[terminal];
  // Every pass removes at least two bytes or returns.
  for (;;) {
    uint8_t head[kReceiveSize];
    uint32_t count = 0;
    pBuffer->Copy(head, sizeof(head), &count, false);
    if (count == 0) return 0;
    if (head[0] != kIac) {
      pBuffer->Remove(1, nullptr);
      return (char)head[0];
    }
    uint32_t length = TelnetCommandLength(head, count);
    if (length == 0) return 0;  // the rest has not arrived
    pBuffer->Remove(length, nullptr);
    if (head[1] == kIac) return (char)kIac;
  }
}

bool TelnetObject::IsCommandAvailable(uint32_t terminal) {
  if (!c_bInitialised || terminal >= kMaxTerminals) return false;
  Update(terminal);
  HandleReturnToMenu(terminal);
  return !c_CommandLines[terminal].empty();
}

// Takes the oldest queued line, or returns null if there is none. It does not poll, so
// IsCommandAvailable should be called first to bring in new input.
const char* TelnetObject::GetNextCommand(uint32_t terminal) {
  if (!c_bInitialised || terminal >= kMaxTerminals || c_CommandLines[terminal].empty()) return nullptr;
  // One buffer serves all terminals: the returned text holds until the next call, for whichever
  // terminal that is, and must be copied to be kept longer.
  static char s_command[kMaxCommandLength + 1];
  std::vector<XString>& lines = c_CommandLines[terminal];
  std::snprintf(s_command, sizeof(s_command), "%s", lines.front().c_str());
  lines.erase(lines.begin());
  return s_command;
}

void TelnetObject::HandleReturnToMenu(uint32_t terminal) {
  if (!IsClientConnected(terminal)) return;
  const uint8_t* pFirst;
  const uint8_t* pSecond;
  uint32_t first, second;
  c_pTerminalBuffer[terminal]->Peek(&pFirst, &first, &pSecond, &second);
  // The length tests skip an empty piece, so memchr is not handed its pointer.
  bool bCtrlC = (first && std::memchr(pFirst, kCtrlC, first)) || (second && std::memchr(pSecond, kCtrlC, second));
  if (bCtrlC) ReturnToMenu(terminal);
}

// Puts the connection back in a waiting slot and shows it the menu. If no slot is free, it is told
// so and this function's reference to it ends on return.
void TelnetObject::ReturnToMenu(uint32_t terminal) {
  if (!IsClientConnected(terminal)) return;
  // Taken before DropTerminal, which clears the terminal's own reference.
  ZymPtr<IXConnection> connection = c_pTerminal[terminal];
  // Done before the menu is drawn, so that the service just left is already shown as free.
  DropTerminal(terminal);
  int slot = FirstFreeWaitingSlot();
  if (slot >= 0) {
    c_pWaitingConnections[slot] = connection;
    EmptyBuffer(c_pWaitingBuffer[slot]);
    SendWelcomeScreen(connection.Get());
  } else {
    SendText(connection.Get(), l_accessDenied, kTerminalRed);
  }
}
