// NetworkService: the network layer's answers to what the areas below it
// ask through INetwork: the layer's update every logic step, its shut-down,
// the service root's kill and death, and whether it runs over the Steam
// service. The Steam service, the networked match, the online front end and
// the statistics keep the interface's fallback answers until their areas
// serve them. The program's composition registers Instance() in g_Network.
#pragma once

#include "tasks/NetworkFallback.h"

class NetworkService : public NetworkFallback {
 public:
  static NetworkService& Instance();

  // net::Update.
  void NetUpdate() override;
  // net::Shutdown.
  void NetShutdown() override;
  // net::matron.Kill().
  void KillNetMatron() override;
  // net::matron.IsDead(): true once the root has ended or when there is
  // none.
  bool IsNetMatronDead() override;
  // net::IsInfra.
  bool IsInfra() override;
};
