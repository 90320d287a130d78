// MatchStartService: the networked match's answer to the game lobby
// when its start hand-shake ends: the game's own match (WiFiGame, over the
// session) enters play. The program's composition registers Instance() in
// g_MatchStart.
#pragma once

#include "match/api/IMatchStart.h"

class MatchStartService : public IMatchStart {
 public:
  static MatchStartService& Instance();

  // WiFiGame::EnterPlay on the game's own match.
  void EnterPlay() override;
};
