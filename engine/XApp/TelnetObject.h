// The telnet debug console: a class-wide text console for up to 16 client
// terminals. A client that connects sees a menu of up to 16 registered
// service pages and picks one with its key (0 to f) or leaves with Q; the
// page then reads the terminal's characters or command lines and answers
// with ANSI-coloured screens. Ctrl-C returns a terminal to the menu.
//
// Nothing listens unless the console is started with Initialise, which
// listens on the loopback address only. Until then every operation returns
// at once with its nothing result (false, 0, -1, null or no change), and
// Update only advances the keep-alive counters.
//
// Everything a client sends is bounded: each connection's receive buffer
// holds kReceiveSize bytes, a command line is at most kMaxCommandLength
// bytes (a longer one is discarded with a warning to the client), and a
// terminal queues at most kMaxQueuedCommands lines (the oldest go first).
#pragma once

#include <vector>

#include "XApp/IXConnection.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XNet/IXDataBuffer.h"

class TelnetObject {
 public:
  enum TerminalColoursEnum : uint32_t {
    kTerminalBlack = 0,
    kTerminalRed = 1,
    kTerminalGreen = 2,
    kTerminalYellow = 3,
    kTerminalBlue = 4,
    kTerminalMagenta = 5,
    kTerminalCyan = 6,
    kTerminalWhite = 7,
    kTerminalGrey = 8,
    kTerminalReset = 9,
  };

  static constexpr uint32_t kMaxTerminals = 16;
  static constexpr uint32_t kMaxServices = 16;
  static constexpr uint32_t kServiceNameSize = 128;
  // Bytes read at once, and the size of each connection's receive buffer.
  static constexpr uint32_t kReceiveSize = 256;
  static constexpr uint32_t kMaxCommandLength = 255;
  static constexpr uint32_t kMaxQueuedCommands = 16;
  static constexpr uint32_t kKeepAlivePeriod = 100;

  // Starts the console listening on 127.0.0.1 at the port. Fails when it is
  // already started or the port cannot be had.
  static ZRESULT Initialise(uint16_t port);
  // Closes every connection and the listener and forgets the services.
  static void Shutdown();

  // Screen building: each appends to the text.
  static void Home(XString& text);
  static void Clear(XString& text);
  static void SetPosition(XString& text, uint32_t x, uint32_t y);
  // The colour's sequence, the text with every bare line feed written as
  // carriage return and line feed, and the reset sequence. Text beyond what
  // a string holds is cut.
  static void SendText(XString& text, const char* pText, TerminalColoursEnum colour);
  static void SendText(XString& text, int number, TerminalColoursEnum colour);
  static void SendTextLine(XString& text, const char* pText, TerminalColoursEnum colour);

  // Sending to a connection or to a terminal's client.
  static void SendText(IXConnection* pConnection, const char* pText, TerminalColoursEnum colour);
  static void SendText(uint32_t terminal, const char* pText, TerminalColoursEnum colour);

  // Terminals.
  static bool IsClientConnected(uint32_t terminal);
  // True once after a client picked the terminal, then false.
  static bool IsNewlyConnected(uint32_t terminal);
  static void Echo(uint32_t terminal, bool bOn);
  static bool IsDataAvailable(uint32_t terminal);
  // The next typed byte (telnet commands are skipped), 0 when there is none.
  static char GetNextCharacter(uint32_t terminal);
  static bool IsCommandAvailable(uint32_t terminal);
  // The oldest command line, in a buffer that the next call reuses; null
  // when there is none.
  static const char* GetNextCommand(uint32_t terminal);
  static void ReturnToMenu(uint32_t terminal);
  static void HandleReturnToMenu(uint32_t terminal);
  // Keep-alive, new and waiting connections, then the terminal's input.
  static void Update(uint32_t terminal);

  // Services: the slot taken, or -1 while the console is not started. A
  // full service table stops at an assertion.
  static int RegisterService(const char* pName);
  static void SendWelcomeScreen(IXConnection* pConnection);

  // Removes telnet commands (sub-negotiations up to their 240, three-byte
  // option commands, two-byte commands; an escaped 255 stays one 255), then
  // every backspace with the byte before it. Returns the new length; the
  // text is terminated there.
  static uint32_t ApplyDeletes(char* pText, uint32_t length);

  // Class-wide state, by terminal or slot.
  static bool c_bInitialised;
  static ZymPtr<IXConnection> c_pListener;
  static ZymPtr<IXConnection> c_pTerminal[kMaxTerminals];
  static ZymPtr<IXConnection> c_pWaitingConnections[kMaxTerminals];
  static ZymPtr<IXDataBuffer> c_pTerminalBuffer[kMaxTerminals];
  static ZymPtr<IXDataBuffer> c_pWaitingBuffer[kMaxTerminals];
  static char c_pServiceNames[kMaxServices][kServiceNameSize];
  static std::vector<XString> c_CommandLines[kMaxTerminals];
  static bool c_bEcho[kMaxTerminals];
  static bool c_bNewConnection[kMaxTerminals];
  static bool c_bResendWelcomeScreen;
  static uint32_t c_uKeepAlive;
  static uint32_t c_uKeepAlivePause;

 private:
  // Length of the telnet command at the start of the bytes (which start
  // with 255), 0 when it has not arrived whole.
  static uint32_t TelnetCommandLength(const uint8_t* pBytes, uint32_t count);
  static void AcceptConnections();
  static void PollWaiting(uint32_t slot, bool bResend);
  static void AttachTerminal(uint32_t slot, uint32_t terminal);
  static void DropTerminal(uint32_t terminal);
  static void ReadTerminal(uint32_t terminal);
  static void TakeCommandLine(uint32_t terminal);
  static void Write(IXConnection* pConnection, const XString& text);
  static void Write(IXConnection* pConnection, const void* pBytes, uint32_t count);
  static int FirstFreeWaitingSlot();
  // Fills a connection's receive buffer from it.
  static void Receive(IXConnection* pConnection, IXDataBuffer* pBuffer, uint32_t terminalForEcho);
  static void ReleaseAll();

  // Where each terminal's echo stands in the telnet command stream, so
  // that commands are not echoed back.
  static uint8_t c_EchoState[kMaxTerminals];
};
