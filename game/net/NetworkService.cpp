/*
 * Forwards each overridden call straight to the net namespace or its matron, through one shared
 * instance that Instance() builds on first use.
 */
#include "net/NetworkService.h"

#include "net/net.h"

NetworkService& NetworkService::Instance() {
  static NetworkService s_instance;
  return s_instance;
}

void NetworkService::NetUpdate() { net::Update(); }

void NetworkService::NetShutdown() { net::Shutdown(); }

void NetworkService::KillNetMatron() { net::matron.Kill(); }

bool NetworkService::IsNetMatronDead() { return net::matron.IsDead(); }

bool NetworkService::IsInfra() { return net::IsInfra(); }
