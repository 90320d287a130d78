#include "steam/SteamApi.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "steam/SteamCallbackBase.h"
#include "steam/SteamContext.h"
#include "steam/SteamEnetLink.h"

namespace {

// The client SteamAPI_Init made (tests make theirs themselves).
std::unique_ptr<SteamContext> g_pInitContext;

// Listeners registered while no client is current: the next client made
// current takes them.
struct Early {
  CCallbackBase* pCallback;
  int id;
  SteamAPICall_t call;
};
std::vector<Early> g_early;

// How long SteamAPI_Init waits for the hub's answer.
constexpr uint32_t kInitTimeoutMs = 5000;

// The connection SteamAPI_TryInit makes on a thread of its own.
std::future<std::unique_ptr<SteamLink>> g_pendingLink;

// The hub's address and the user's name from the environment; false (and
// a log line) when either is missing.
bool ReadEnvironment(const char** ppHub, const char** ppUser) {
  *ppHub = std::getenv("ZYM_STEAM_HUB");
  *ppUser = std::getenv("ZYM_STEAM_USER");
  if (*ppHub && **ppHub && *ppUser && **ppUser) return true;
  std::fprintf(stderr, "steam: ZYM_STEAM_HUB and ZYM_STEAM_USER name no hub and user\n");
  return false;
}

// Signs in over a link that reached the hub and makes the new client the
// current one, in place of a lost one.
bool SignIn(std::unique_ptr<SteamLink> link, const char* pUser) {
  if (!link) return false;
  std::unique_ptr<SteamContext> pNew = SteamContext::Connect(std::move(link), pUser, kInitTimeoutMs);
  if (!pNew) return false;
  if (g_pInitContext) {
    std::fprintf(stderr, "steam: signed in again as \"%s\" after the hub was lost\n", pUser);
    pNew->TakeOver(*g_pInitContext);
  }
  g_pInitContext = std::move(pNew);
  SteamContext::MakeCurrent(g_pInitContext.get());
  for (const Early& e : g_early) {
    if (e.call)
      g_pInitContext->RegisterCallResult(e.pCallback, e.call);
    else
      g_pInitContext->RegisterCallback(e.pCallback, e.id);
  }
  g_early.clear();
  return true;
}

}  // namespace

bool SteamAPI_Init() {
  // A client whose hub was lost is made anew: the game signs in again.
  if (g_pInitContext && g_pInitContext->IsConnected()) return true;
  const char* pHub;
  const char* pUser;
  if (!ReadEnvironment(&pHub, &pUser)) return false;
  return SignIn(SteamEnetLink::Open(pHub, kInitTimeoutMs), pUser);
}

bool SteamAPI_TryInit() {
  if (g_pInitContext && g_pInitContext->IsConnected()) return true;
  if (!g_pendingLink.valid()) {
    const char* pHub;
    const char* pUser;
    if (!ReadEnvironment(&pHub, &pUser)) return false;
    g_pendingLink = std::async(std::launch::async,
                               [hub = std::string(pHub)] { return SteamEnetLink::Open(hub.c_str(), kInitTimeoutMs); });
    return false;
  }
  if (g_pendingLink.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  std::unique_ptr<SteamLink> link = g_pendingLink.get();
  const char* pHub;
  const char* pUser;
  return ReadEnvironment(&pHub, &pUser) && SignIn(std::move(link), pUser);
}

void SteamAPI_RunCallbacks() {
  if (SteamContext* p = SteamContext::Current()) p->RunCallbacks();
}

bool SteamAPI_StartStepping(uint32_t window) {
  SteamContext* p = SteamContext::Current();
  return p && p->StartStepping(window);
}

void SteamAPI_WaitForStep() {
  if (SteamContext* p = SteamContext::Current()) p->WaitForStep();
}

bool SteamAPI_WaitForStep(uint32_t timeoutMs) {
  SteamContext* p = SteamContext::Current();
  return !p || p->WaitForStep(timeoutMs);
}

void SteamAPI_StepDone() {
  if (SteamContext* p = SteamContext::Current()) p->StepDone();
}

void SteamAPI_StopStepping() {
  if (SteamContext* p = SteamContext::Current()) p->StopStepping();
}

void SteamAPI_SetStepIdle(bool idle) {
  if (SteamContext* p = SteamContext::Current()) p->SetStepIdle(idle);
}

void SteamAPI_Shutdown() {
  if (g_pendingLink.valid()) g_pendingLink.get();
  g_pInitContext.reset();
}

void SteamAPI_RegisterCallback(CCallbackBase* pCallback, int iCallback) {
  if (SteamContext* p = SteamContext::Current())
    p->RegisterCallback(pCallback, iCallback);
  else if (pCallback)
    g_early.push_back({pCallback, iCallback, 0});
}

void SteamAPI_UnregisterCallback(CCallbackBase* pCallback) {
  std::erase_if(g_early, [&](const Early& e) { return e.pCallback == pCallback && e.call == 0; });
  SteamContext::ForEach([&](SteamContext* p) { p->UnregisterCallback(pCallback); });
}

void SteamAPI_RegisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hAPICall) {
  if (SteamContext* p = SteamContext::Current()) p->RegisterCallResult(pCallback, hAPICall);
}

void SteamAPI_UnregisterCallResult(CCallbackBase* pCallback, SteamAPICall_t hAPICall) {
  SteamContext::ForEach([&](SteamContext* p) { p->UnregisterCallResult(pCallback, hAPICall); });
}

ISteamClient* SteamClient() { return SteamContext::Current(); }
ISteamMatchmaking* SteamMatchmaking() { return SteamContext::Current(); }
ISteamNetworking* SteamNetworking() { return SteamContext::Current(); }
ISteamFriends* SteamFriends() { return SteamContext::Current(); }
ISteamUser* SteamUser() { return SteamContext::Current(); }
ISteamUtils* SteamUtils() { return SteamContext::Current(); }
ISteamUserStats* SteamUserStats() { return SteamContext::Current(); }
