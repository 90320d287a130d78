// Setting up and tearing down the log streams behind the two global log
// contexts, the enable mask that switches the time-stamped standard output
// of each message kind, debugger output, the fatal-error entry point and the
// profiling block tags.
//
// Enable mask bits (default 0x3f): application message 0x01, warning 0x02,
// error 0x04; system message 0x08, error 0x10, warning 0x20. Detail lines
// bypass the mask and are written without a time stamp.
#pragma once

#include "XBase/ZymBase.h"

// Debugger output (standard output) is on; nothing clears it.
extern bool g_bDebuggerOutputEnabled;
// Enable mask of the time-stamped outputs.
extern uint32_t l_nDebugOutEnableMask;

// Builds the streams of the system and application contexts.
ZRESULT ZymInitLogging();
// Destroys the streams and clears both contexts.
ZRESULT ZymCleanupLogging();
bool ZymIsLoggingInitialized();
// Runs ZymInitLogging unless logging is already up; returns 0.
ZRESULT ZymDebugInit();
// Runs ZymCleanupLogging.
ZRESULT ZymDebugCleanup();

uint32_t ZymGetDebugOutEnableMask();
// Stores the mask and, when logging is up, reconnects the six streams.
void ZymSetDebugOutEnableMask(uint32_t mask);

// Prints the text to standard output while debugger output is on.
void ZymOutputDebugString(const char* pText);

struct ZymErrorDetails {
  const char* m_pMessage;
  uint32_t m_nCode;
};
typedef ZRESULT (*ZymFatalErrorHandler)(ZymErrorDetails* pDetails);
// Writes "FATAL ERROR: <message> (<code>)" to the system error stream, then
// returns what the installed handler returns, or stops the program when no
// handler is installed (none is in this system).
ZRESULT ZymFatalError(const char* pMessage, uint32_t code);
ZRESULT ZymFatalError(ZymErrorDetails* pDetails);
// Installs a fatal-error handler (null removes it); returns the old one.
ZymFatalErrorHandler ZymSetFatalErrorHandler(ZymFatalErrorHandler pHandler);

// Stack snapshots are not available on this platform: returns 0x80004001
// and fills nothing.
ZRESULT ZymStackSnapshot(void* pBuffer, uint32_t options);
