// LobbyMatchStartService: the networked match's answer to the game lobby
// when its start hand-shake ends: the game's own match (WiFiGame, over the
// session) enters play. The program's composition registers Instance() in
// g_LobbyMatchStart.
#pragma once

#include "match/api/ILobbyMatchStart.h"

class LobbyMatchStartService : public ILobbyMatchStart {
 public:
  static LobbyMatchStartService& Instance();

  // WiFiGame::EnterPlay on the game's own match.
  void EnterPlay() override;
};
