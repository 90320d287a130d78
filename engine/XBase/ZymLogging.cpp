/*
 * Builds, switches and tears down the stream chains behind the two global log contexts. A message,
 * warning or error line passes from its event log stream into a multi-stream, which hands it to
 * the null stream and, while its flag is on, to a time stream over the shared debugger stream.
 * Initialisation works from the debugger end towards the contexts, because each stage is given
 * pointers to the one before; cleanup runs the other way. The initialised flag makes repeated
 * calls harmless and decides whether a new mask is applied at once or only stored.
 */
#include "XBase/ZymLogging.h"

#include <cstdio>

#include "XBase/IXUnitContext.h"
#include "XBase/StaticNullStream.h"
#include "XBase/XAutoInitManager.h"
#include "XBase/XDebugOutStream.h"
#include "XBase/XEventLogStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XMultiStream.h"
#include "XBase/XTimeStream.h"
#include "XBase/XUnit.h"
#include "XBase/ZymEvents.h"

bool g_bDebuggerOutputEnabled = true;
// Writing this variable directly changes no stream; the new value counts from the next
// ApplyEnableMask.
uint32_t l_nDebugOutEnableMask = 0x3f;

namespace {

enum { kMessage = 0, kWarning = 1, kError = 2 };

// The outputs of one log context: a multi-stream per message kind, each
// fanning out to output 0 (the null stream) and output 1 (the time-stamped
// debugger stream) where their flags are set.
struct LogOutputStreams {
  XMultiStream* m_pMulti[3];
  // Indexed by message kind, then by output. A changed flag has no effect until Reconnect runs for
  // that kind.
  bool m_bEnabled[3][2];
  IXSequentialStream* m_pOutput[2];
  XTimeStream* m_pTimeStream;
};

LogOutputStreams l_AppStreams;
LogOutputStreams l_SysStreams;
bool l_bLoggingInitialized = false;
IXStream* l_pNullStream = nullptr;
XDebugOutStream* l_pDebugStream = nullptr;
// Standard output: the debugger stream itself, held by a second reference.
XDebugOutStream* l_pStdOutStream = nullptr;
ZymFatalErrorHandler l_pFatalErrorHandler = nullptr;

// The multi-stream switched by each bit of the enable mask, in the order
// the bits are applied.
struct MaskBit {
  uint32_t m_nBit;
  LogOutputStreams* m_pSet;
  int m_nIndex;
};
// The table is needed because the bit order differs between the sets: warning comes before error
// for the application (0x02, 0x04) but after it for the system (0x20, 0x10), so a bit can't be
// computed from the kind.
const MaskBit l_maskBits[] = {
    {0x08, &l_SysStreams, kMessage}, {0x10, &l_SysStreams, kError}, {0x20, &l_SysStreams, kWarning},
    {0x01, &l_AppStreams, kMessage}, {0x04, &l_AppStreams, kError}, {0x02, &l_AppStreams, kWarning},
};

// Rebuilds the stream's outputs from the flags. Emptying it first keeps an output that was already
// connected from being added twice.
void Reconnect(LogOutputStreams& set, int index) {
  XMultiStream* pMulti = set.m_pMulti[index];
  pMulti->RemoveAllStreams();
  for (int output = 0; output < 2; ++output)
    if (set.m_bEnabled[index][output]) pMulti->AddStream(set.m_pOutput[output]);
}

void ApplyEnableMask() {
  for (const MaskBit& b : l_maskBits) {
    // Only output 1 follows the mask, so the null stream stays connected. With mask 0x21, system
    // warnings and application messages get the debugger output and the other four kinds lose it.
    b.m_pSet->m_bEnabled[b.m_nIndex][1] = (l_nDebugOutEnableMask & b.m_nBit) != 0;
    Reconnect(*b.m_pSet, b.m_nIndex);
  }
}

// Needs the null and debugger streams to exist already. Objects start with count 0, so each stored
// pointer takes its own reference; the time stream gets two, one for m_pTimeStream and one for
// m_pOutput[1].
void InitOutputSet(LogOutputStreams& set) {
  set.m_pTimeStream = ZymCreate<XTimeStream>(static_cast<IXSequentialStream*>(l_pDebugStream));
  set.m_pTimeStream->AddRef();
  set.m_pOutput[0] = l_pNullStream;
  set.m_pOutput[1] = set.m_pTimeStream;
  set.m_pOutput[0]->AddRef();
  set.m_pOutput[1]->AddRef();
  for (int i = 0; i < 3; ++i) {
    set.m_pMulti[i] = ZymCreate<XMultiStream>();
    set.m_pMulti[i]->AddRef();
    set.m_pMulti[i]->AddStream(set.m_pOutput[0]);
    set.m_bEnabled[i][0] = true;
    set.m_bEnabled[i][1] = false;
  }
  set.m_bEnabled[kMessage][1] = true;
  Reconnect(set, kMessage);
}

void CleanupOutputSet(LogOutputStreams& set) {
  for (int i = 0; i < 3; ++i) {
    if (set.m_pMulti[i]) set.m_pMulti[i]->Release();
    set.m_pMulti[i] = nullptr;
  }
  for (int output = 0; output < 2; ++output) {
    if (set.m_pOutput[output]) set.m_pOutput[output]->Release();
    set.m_pOutput[output] = nullptr;
  }
  // Destroyed last, when the multi-streams and the output slot have let go of it. The reference
  // taken for m_pTimeStream is never released, as ZymDestroyObject ignores the count.
  if (set.m_pTimeStream) ZymDestroyObject(set.m_pTimeStream);
  set.m_pTimeStream = nullptr;
}

// The returned stream has count 0 and belongs to the context that stores it, until CleanupContext
// destroys it. A null prefix leaves the prefix unset.
XEventLogStream* CreateLogStream(IXSequentialStream* pNext, const char* pPrefix) {
  XEventLogStream* p = ZymCreate<XEventLogStream>(pNext);
  if (pPrefix) p->SetLinePrefix(XString(pPrefix));
  return p;
}

void InitContext(XLogContext& context, LogOutputStreams& set, const char* pMessage, const char* pDetail,
                 const char* pWarning, const char* pError) {
  context.m_pDetail = CreateLogStream(l_pStdOutStream, pDetail);
  context.m_pMessage = CreateLogStream(set.m_pMulti[kMessage], pMessage);
  context.m_pWarning = CreateLogStream(set.m_pMulti[kWarning], pWarning);
  context.m_pError = CreateLogStream(set.m_pMulti[kError], pError);
}

void CleanupContext(XLogContext& context) {
  // Holds the addresses of the members, so that the loop can clear the context's own pointers.
  XEventLogStream** streams[] = {&context.m_pMessage, &context.m_pDetail, &context.m_pWarning, &context.m_pError};
  for (XEventLogStream** pp : streams) {
    XEventLogStream* p = *pp;
    // Cleared first: nothing may write to a stream being destroyed.
    *pp = nullptr;
    if (p) ZymDestroyObject(p);
  }
}

}  // namespace

ZRESULT ZymInitLogging() {
  if (l_bLoggingInitialized) return ZYM_OK;
  l_pNullStream = ZymGetNullStream();
  l_pNullStream->AddRef();
  l_pDebugStream = ZymCreate<XDebugOutStream>();
  l_pDebugStream->AddRef();
  l_pStdOutStream = l_pDebugStream;
  l_pStdOutStream->AddRef();

  ZymRegisterEvent("Zym.Log");

  InitOutputSet(l_AppStreams);
  InitOutputSet(l_SysStreams);

  InitContext(g_Global_LogContext, l_SysStreams, "+ ", "> ", "! ", "* ");
  InitContext(g_GlobalApp_LogContext, l_AppStreams, nullptr, nullptr, "***Warning : ", "***Error   : ");

  l_bLoggingInitialized = true;
  // Replaces the starting flags from InitOutputSet, so a mask stored before initialisation takes
  // effect here. With mask 0, all six multi-streams keep only the null stream.
  ApplyEnableMask();
  return ZYM_OK;
}

ZRESULT ZymCleanupLogging() {
  if (!l_bLoggingInitialized) return ZYM_OK;
  // Cleared before anything is destroyed: from here a fatal error goes to stderr, and a new mask
  // is stored without touching streams that are going away.
  l_bLoggingInitialized = false;
  // Unit streams write into the streams about to go: units still
  // initialised lose theirs first (normally ZymCleanup has done it).
  for (XUnit* u = XAutoInitManager::GetFirstUnit(); u; u = u->m_pNext)
    if (u->m_pContext) u->m_pContext->Cleanup(u);
  // The contexts' streams write into the multi-streams, so they go before the output sets.
  CleanupContext(g_Global_LogContext);
  CleanupContext(g_GlobalApp_LogContext);
  CleanupOutputSet(l_AppStreams);
  CleanupOutputSet(l_SysStreams);
  l_pNullStream->Release();
  l_pNullStream = nullptr;
  l_pStdOutStream->Release();
  l_pStdOutStream = nullptr;
  l_pDebugStream->Release();
  l_pDebugStream = nullptr;
  return ZYM_OK;
}

bool ZymIsLoggingInitialized() { return l_bLoggingInitialized; }

ZRESULT ZymDebugInit() {
  if (!l_bLoggingInitialized) ZymInitLogging();
  return ZYM_OK;
}

ZRESULT ZymDebugCleanup() { return ZymCleanupLogging(); }

uint32_t ZymGetDebugOutEnableMask() { return l_nDebugOutEnableMask; }

void ZymSetDebugOutEnableMask(uint32_t mask) {
  l_nDebugOutEnableMask = mask;
  if (l_bLoggingInitialized) ApplyEnableMask();
}

void ZymOutputDebugString(const char* pText) {
  // The text is passed as an argument, so percent signs in it are printed as they stand.
  if (g_bDebuggerOutputEnabled && pText) std::printf("%s", pText);
}

ZRESULT ZymFatalError(const char* pMessage, uint32_t code) {
  // The record lives on this stack frame, so a handler must not keep the pointer after it returns.
  ZymErrorDetails details = {pMessage, code};
  return ZymFatalError(&details);
}

ZRESULT ZymFatalError(ZymErrorDetails* pDetails) {
  // The empty text stands in for a null message in the output only; the handler still receives the
  // record unchanged.
  const char* pMessage = pDetails->m_pMessage ? pDetails->m_pMessage : "";
  if (l_bLoggingInitialized)
    g_Global_LogContext.Error().PrintF("FATAL ERROR: %s (%08x)\n", pMessage, pDetails->m_nCode);
  else
    // With logging down the reason would be lost: tell the error output.
    std::fprintf(stderr, "FATAL ERROR: %s (%08x)\n", pMessage, pDetails->m_nCode);
  if (l_pFatalErrorHandler) return l_pFatalErrorHandler(pDetails);
  ZymAssertFailed("fatal error", __FILE__, __LINE__);
}

ZymFatalErrorHandler ZymSetFatalErrorHandler(ZymFatalErrorHandler pHandler) {
  ZymFatalErrorHandler pOld = l_pFatalErrorHandler;
  l_pFatalErrorHandler = pHandler;
  return pOld;
}

ZRESULT ZymStackSnapshot(void*, uint32_t) { return ZYM_E_NOTIMPL; }
