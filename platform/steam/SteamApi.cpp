#include "steam/SteamApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

}  // namespace

bool SteamAPI_Init() {
  // A client whose hub was lost is made anew: the game signs in again.
  if (g_pInitContext && g_pInitContext->IsConnected()) return true;
  const char* pHub = std::getenv("ZYM_STEAM_HUB");
  const char* pUser = std::getenv("ZYM_STEAM_USER");
  if (!pHub || !*pHub || !pUser || !*pUser) {
    std::fprintf(stderr, "steam: ZYM_STEAM_HUB and ZYM_STEAM_USER name no hub and user\n");
    return false;
  }
  std::unique_ptr<SteamLink> link = SteamEnetLink::Open(pHub, kInitTimeoutMs);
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

void SteamAPI_StepDone() {
  if (SteamContext* p = SteamContext::Current()) p->StepDone();
}

void SteamAPI_StopStepping() {
  if (SteamContext* p = SteamContext::Current()) p->StopStepping();
}

void SteamAPI_Shutdown() { g_pInitContext.reset(); }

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
