// Shared by the golf HUD element tests: the small creature game of the HUD
// element tests with a HUD manager (its safe rectangle left at the origin),
// the golf sheets "RuvaHud1" and "RuvaScoreText" as plain sprite sets, a
// "Font" whose glyph codes are the characters themselves (so a text reads
// back as written), a string table standing in for the localised texts, and
// the in-game answers for the score card.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "XMath/XColor4ub.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/hud/ElementsTestSupport.h"
#include "game/hud/HudElementTestSupport.h"
#include "golfhud/BaseRuvaHudElement.h"
#include "hud/HudMan2.h"
#include "turns/api/GameLogicFallback.h"

namespace golfhudtest {

// The in-game answers: strokes of the standard game's card by (slot, hole).
class ScoreCardGame : public GameLogicFallback {
 public:
  uint32_t GetStrokes(uint32_t card, uint32_t slot, uint32_t hole) override;
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> m_Strokes;
};

class GolfHudFixture : public hudtest::HudElementFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An element made, initialised and kept for the clean-up at the end.
  template <class T>
  T& Make() {
    T* p = new T();
    m_Elements.push_back(p);
    p->Initialize();
    return *p;
  }
  // One manager step of the element with the elapsed milliseconds.
  static void Step(BaseHud& element, uint32_t elapsed);
  // Steps until the element's state is the given one, at most `limit`.
  static void StepUntil(BaseRuvaHudElement& element, uint32_t state, uint32_t limit = 100);

  // What a text shows, and its colour.
  static std::string TextOf(IXResourceInstance* pText);
  static XColor4ub ColourOf(IXResourceInstance* pText);
  // The element's sprite set, or the set at the index.
  static XSpriteSetInstance* Sprites(uint32_t set);

  elementstest::StringTable m_Texts;
  ScopedGameInterface<IFrontEnd> m_UseTexts{g_FrontEnd, &m_Texts};
  ScoreCardGame m_Game;
  ScopedGameInterface<IGameLogic> m_UseGame{g_InGame, &m_Game};
  ZymPtr<HudMan2> m_pHud;
  ZymPtr<TeamData> m_pTeams[2];
  std::vector<BaseHud*> m_Elements;
};

}  // namespace golfhudtest
