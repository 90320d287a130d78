// A golf score card: one player line per player or team, in slot order. A
// profile keeps a career and a tournament card per course; the score-card
// manager builds one more for a custom game.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "data/PlayerScoreData.h"

ZYM_DECLARE_CLASS(GameScoreData);
ZYM_DECLARE_SUBTYPE(GameScoreData);

class GameScoreData : public XContainer {
  ZYM_CONTAINER(GameScoreData);

 public:
  explicit GameScoreData(uint32_t id = c_class.GetId()) : XContainer(id) {}

  // The array fields: read directly, edited copy-on-write (ZymMF).
  ZymMF<PlayerScoreData*> m_PlayerData;
};
