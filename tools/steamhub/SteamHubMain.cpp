// steamhub: the hub that stands in for Steam's servers, over ENet.
//
//   steamhub --listen HOST:PORT --db FILE [--defs FILE] [--allow-clock]
//            [--lockstep] [--port-file FILE]
//
// --db names the SQLite database (made when missing); --defs the
// statistics and achievements definitions; --allow-clock lets clients set
// the hub's clock (for tests); --lockstep lets clients step their logic
// together (for tests: SteamHub); --port-file receives the port bound (useful
// with port 0). Runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "steam/hub/SteamEnetHubServer.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubStore.h"

namespace {

SteamEnetHubServer* g_pServer = nullptr;

void OnSignal(int) {
  if (g_pServer) g_pServer->Stop();
}

int Usage() {
  std::fprintf(stderr,
               "usage: steamhub --listen HOST:PORT --db FILE [--defs FILE] [--allow-clock] [--lockstep] "
               "[--port-file FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* pListen = nullptr;
  const char* pDb = nullptr;
  const char* pDefs = ZYM_STEAM_DEFINITIONS_FILE;
  const char* pPortFile = nullptr;
  bool allowClock = false;
  bool lockstep = false;
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (std::strcmp(argv[i], "--listen") == 0 && more)
      pListen = argv[++i];
    else if (std::strcmp(argv[i], "--db") == 0 && more)
      pDb = argv[++i];
    else if (std::strcmp(argv[i], "--defs") == 0 && more)
      pDefs = argv[++i];
    else if (std::strcmp(argv[i], "--port-file") == 0 && more)
      pPortFile = argv[++i];
    else if (std::strcmp(argv[i], "--allow-clock") == 0)
      allowClock = true;
    else if (std::strcmp(argv[i], "--lockstep") == 0)
      lockstep = true;
    else
      return Usage();
  }
  if (!pListen || !pDb) return Usage();
  std::unique_ptr<SteamHubStore> store = SteamHubStore::Open(pDb);
  if (!store || !store->LoadDefinitions(pDefs)) return 1;
  SteamHub hub(*store);
  hub.AllowClientClock(allowClock);
  hub.AllowLockstep(lockstep);
  std::unique_ptr<SteamEnetHubServer> server = SteamEnetHubServer::Listen(hub, pListen);
  if (!server) return 1;
  if (pPortFile) {
    // Written whole under another name, then renamed, so that a reader never
    // sees half a number.
    const std::string temp = std::string(pPortFile) + ".part";
    FILE* f = std::fopen(temp.c_str(), "w");
    if (!f || std::fprintf(f, "%u\n", server->GetPort()) < 0 || std::fclose(f) != 0 ||
        std::rename(temp.c_str(), pPortFile) != 0) {
      std::fprintf(stderr, "steamhub: cannot write %s\n", pPortFile);
      return 1;
    }
  }
  std::printf("steamhub: listening on port %u\n", server->GetPort());
  std::fflush(stdout);
  g_pServer = server.get();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  server->Run();
  g_pServer = nullptr;
  std::printf("steamhub: stopped\n");
  return 0;
}
