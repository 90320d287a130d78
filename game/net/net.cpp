/*
 * Brings the network layer up in one of two modes, steps it and takes it down again. Startup
 * installs the diagnostics and memory hooks before it starts either mode; infrastructure mode puts
 * a root in matron, while ad-hoc mode starts despatch and then socket. Update runs the same
 * sequence in both modes, and callers go on calling it after Shutdown so that the root can finish
 * and be released. Diagnostic text passes through SpoolToTrail into a fixed buffer and on to the
 * engine log.
 */
#include "net/net.h"

#include <cstring>

#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"
#include "base/PlobsVAZUnit.h"
#include "net/confab.h"
#include "net/despatch.h"
#include "net/mailer.h"
#include "net/prober.h"
#include "net/socket.h"
#include "net/tDebug.h"
#include "net/tSetup.h"
#include "net/tasklist.h"
#include "shell/api/IApplication.h"

namespace net {

namespace {
// Never destroyed: a root still running when the program ends is not
// wound down from a static destructor.
template <class H>
H& NeverDestroyed() {
  // One storage block and one object exist for each type H, so two handles of the same type made
  // this way would be the same object.
  alignas(H) static unsigned char s_storage[sizeof(H)];
  static H* s_pHandle = ::new (s_storage) H();
  return *s_pHandle;
}

// 0 before Startup and after Shutdown, when both IsInfra and IsAdhoc are false.
int32_t g_mode = 0;
hSetup& l_setup = NeverDestroyed<hSetup>();
hDebug& l_debug = NeverDestroyed<hDebug>();

char l_trail[kTrailSize];
uint32_t l_trailUsed = 0;

// Appends to the trail, starting again at its beginning when the text
// would pass its end, and hands the text to the engine log.
void SpoolToTrail(const char* pText) {
  size_t n = std::strlen(pText);
  if (n > kTrailSize) n = kTrailSize;
  // With 1048570 bytes in use, a text of 10 would reach 1048580, past 1048576, so it goes to the
  // start and the count becomes 10. No terminator is copied, so readers must go by GetTrailSize.
  if (l_trailUsed + n > kTrailSize) l_trailUsed = 0;
  std::memcpy(l_trail + l_trailUsed, pText, n);
  l_trailUsed += (uint32_t)n;
  g_PlobsVAZ_LogContext.Message().PrintF("%s", pText);
}

void* HookAlloc(size_t size) { return zyMemAlloc(size, nullptr); }
void* HookRealloc(void* pBlock, size_t size) { return zyMemRealloc(pBlock, size, nullptr); }
void HookFree(void* pBlock) { zyMemFree(pBlock); }
void* HookAlignedAlloc(size_t size, size_t alignment) { return zyMemAllocAlign(size, alignment, nullptr); }
void* HookAlignedRealloc(void*, size_t, size_t) { return nullptr; }

// The brackets of the performance display around each pump.
constexpr XColor4ub kRed = {255, 0, 0, 255};
constexpr XColor4ub kGreen = {0, 255, 0, 255};
constexpr XColor4ub kBlue = {0, 0, 255, 255};
constexpr XColor4ub kCyan = {0, 255, 255, 255};
constexpr XColor4ub kMagenta = {255, 0, 255, 255};
constexpr XColor4ub kYellow = {255, 255, 0, 255};

template <class Fn>
void Bracket(const XColor4ub& colour, const char* pName, Fn pump) {
  g_App->StartPerfBracket(colour, pName);
  pump();
  g_App->EndPerfBracket();
}
}  // namespace

hMatron& matron = NeverDestroyed<hMatron>();
hGamer& gamer = NeverDestroyed<hGamer>();
hFinder& finder = NeverDestroyed<hFinder>();
hSession& session = NeverDestroyed<hSession>();

void Startup(int32_t mode) {
  // A root that is still cleaning up after Shutdown counts too: until Update has released it, this
  // call does nothing and the mode stays 0.
  if (matron.IsValid()) return;
  l_debug.Init();
  l_debug.SetSpooler(&SpoolToTrail);
  l_debug.SetLevel(hDebug::kLevel_Spew);
  l_debug.SetLevel("net::tBitDemon", hDebug::kLevel_Spew);
  l_debug.SetLevel("net::tSession", hDebug::kLevel_Spew);
  l_setup.Init();
  l_setup.SetMemAlloc(&HookAlloc);
  l_setup.SetMemRealloc(&HookRealloc);
  l_setup.SetMemFree(&HookFree);
  l_setup.SetMemAlignedAlloc(&HookAlignedAlloc);
  l_setup.SetMemAlignedRealloc(&HookAlignedRealloc);
  l_setup.SetMemAlignedFree(&HookFree);
  tasklist::Init();
  if (mode == hMatron::kMode_Infra) {
    g_mode = 1;
    matron.Init(4893, hMatron::kMode_Infra);
  } else {
    g_mode = -1;
    despatch::Init();
    socket::Init(false);
  }
  // Text spooled during the steps above is wiped from the trail here and remains only in the
  // engine log.
  std::memset(l_trail, 0, sizeof l_trail);
  l_trailUsed = 0;
}

void Update() {
  Bracket(kRed, "net::tasklist::update", [] { tasklist::Update(); });
  if (matron.IsDead()) matron.Done();
  Bracket(kGreen, "net::socket::pump", [] { socket::Pump(); });
  Bracket(kBlue, "net::proper::pump", [] { prober::Pump(); });
  Bracket(kCyan, "net::confab::pump", [] { confab::Pump(); });
  Bracket(kMagenta, "net::mailer::pump", [] { mailer::Pump(); });
  Bracket(kYellow, "net::despatch::pump", [] { despatch::Pump(); });
}

void Shutdown() {
  g_mode = 0;
  gamer.Done();
  finder.Done();
  session.Done();
  matron.Kill();
  // prober::Done takes its handler out of despatch, so despatch must be stopped after it.
  prober::Done();
  socket::Done();
  confab::Done();
  mailer::Done();
  despatch::Done();
  l_setup.Done();
  l_debug.Done();
}

bool IsInfra() { return g_mode == 1; }
bool IsAdhoc() { return g_mode == -1; }
int32_t GetMode() { return g_mode; }

const char* GetTrail() { return l_trail; }
uint32_t GetTrailSize() { return l_trailUsed; }

}  // namespace net
