// Shared by the HUD element tests: the visuals test bed with the logic
// random stream seeded, a string table standing in for the localised
// texts, the test font loaded as the resource "Font" on request, and a
// creature manager with named creatures on request.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "XApp/SSRandom.h"
#include "XBase/ZymPtr.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"

class ActivityMan;
class CollisionMan;
class PlobMan;
class Plob;

namespace elementstest {

// Localised texts by key; a key without an entry comes back as itself, as
// the text service gives it.
class StringTable : public FrontEndFallback {
 public:
  XString GetText(const char* pKey) override;
  std::map<std::string, std::string> m_Texts;
  std::vector<std::string> m_Asked;
};

// The logic stream's draws between two states: the number of words the
// generator hands out from `from` until it reaches `to`; -1 when it does
// not within `limit` words.
int DrawsBetween(const XRandom::State_t& from, const XRandom::State_t& to, int limit = 64);

// A logic stream whose next words are these (at most three; then whatever
// the stirring of the state gives).
void SetNextLogicWords(const std::vector<uint32_t>& words);
inline void SetNextLogicWord(uint32_t word) { SetNextLogicWords({word}); }

class ElementsFixture : public vistest::VisualsFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the test font of the engine's text tests as the resource "Font"
  // (scene 18); its glyph 'A' measures one unit per unit of scale and 'B'
  // half of one.
  void LoadFont();
  // Makes the creature manager with one team of these creatures, named in
  // order; the first is current.
  void MakePlobs(const std::vector<std::string>& names);

  StringTable m_Texts;
  ScopedGameInterface<IFrontEnd> m_UseTexts{g_FrontEnd, &m_Texts};
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<TeamData> m_pTeam;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
};

}  // namespace elementstest
