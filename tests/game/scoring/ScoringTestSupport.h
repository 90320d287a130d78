// Shared by the hole progress and match statistics tests: the engine
// started once, the common game data and a fresh current profile made for
// each test, and fakes of the neighbours above them that record what they
// were asked.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "course/api/HazardsFallback.h"
#include "creatures/api/CreaturesFallback.h"
#include "data/CommonGameData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "online/api/NetworkFallback.h"
#include "profile/UserProfileMan.h"
#include "turns/api/GameLogicFallback.h"
#include "turns/api/TurnsFallback.h"

namespace scoringtest {

// The achievements and online awards asked for.
class RecordingNetwork : public NetworkFallback {
 public:
  void AwardAchievement(uint32_t achievement) override { m_Achievements.push_back(achievement); }
  void ApplyAward(uint32_t team, uint32_t board) override { m_Awards.push_back({team, board}); }
  std::vector<uint32_t> m_Achievements;
  std::vector<std::pair<uint32_t, uint32_t>> m_Awards;
};

// The turns of team 0.
class TurnsOfTeamZero : public GameLogicFallback {
 public:
  uint32_t GetNumTurns(uint32_t team) override { return team == 0 ? m_uTurns : 0; }
  uint32_t m_uTurns = 0;
};

// Texts that show their key, so a test sees which text was chosen, and the
// placeholder of the key's kind.
class KeyTexts : public FrontEndFallback {
 public:
  XString GetText(const char* pKey) override {
    XString text(pKey);
    text += std::string(pKey).find(".Plob.") != std::string::npos ? " %PlobName%" : " %TeamName%";
    return text;
  }
};

// A creature of the fake creature manager.
struct FakePlob {
  uint32_t stats[31] = {};
  uint32_t team = 0;
  bool bInPlay = true;
  bool bWalked = false;
  uint32_t speechBank = 0;
  std::string name;
};

// The hazards' pickups of the game, while m_bHazards says a hazards
// manager exists.
class FakeHazards : public HazardsFallback {
 public:
  bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) override {
    coins = m_uCoins;
    gifts = m_uGifts;
    return m_bHazards;
  }
  bool m_bHazards = false;
  uint32_t m_uCoins = 0;
  uint32_t m_uGifts = 0;
};

// The team logic's teams; none means no team logic.
class FakeTeams : public TurnsFallback {
 public:
  bool HasTeamLogic() override { return m_uTeams != 0; }
  uint32_t GetNumTeams() override { return m_uTeams; }
  uint32_t m_uTeams = 0;
};

// The creature manager's creatures, recording the sounds they are asked to
// play; the current creature plays for team 0.
class FakeCreatures : public CreaturesFallback {
 public:
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override {
    position = XVector3{0.0f, 0.0f, 0.0f};
    team = 0;
    return true;
  }
  uint32_t GetNumPlobs() override { return (uint32_t)m_Plobs.size(); }
  int32_t GetCurrentPlobId() override { return m_iCurrent; }
  uint32_t* GetPlobStats(uint32_t id) override { return id < m_Plobs.size() ? m_Plobs[id].stats : nullptr; }
  bool HasPlobWalked(uint32_t id) override { return id < m_Plobs.size() && m_Plobs[id].bWalked; }
  bool IsPlobInPlay(uint32_t id) override { return id < m_Plobs.size() && m_Plobs[id].bInPlay; }
  uint32_t GetPlobSpeechBank(uint32_t id) override { return id < m_Plobs.size() ? m_Plobs[id].speechBank : 12; }
  void PlayPlobSound(uint32_t id, uint32_t sound) override { m_Sounds.push_back({id, sound}); }
  XString GetPlobName(uint32_t id) override { return XString(id < m_Plobs.size() ? m_Plobs[id].name.c_str() : ""); }
  uint32_t GetPlobTeam(uint32_t id) override { return id < m_Plobs.size() ? m_Plobs[id].team : 0; }

  std::vector<FakePlob> m_Plobs;
  int32_t m_iCurrent = -1;
  std::vector<std::pair<uint32_t, uint32_t>> m_Sounds;
};

class ScoringFixture : public testing::Test {
 protected:
  void SetUp() override {
    vistest::StartEngine();
    m_pData = std::make_unique<CommonGameData>();
    UserProfileMan::Init();
    ASSERT_NE(UserProfileMan::GetCurrent(), nullptr);
  }
  void TearDown() override {
    UserProfileMan::Kill();
    m_pData.reset();
  }

  std::unique_ptr<CommonGameData> m_pData;
  RecordingNetwork m_Network;
  TurnsOfTeamZero m_Logic;
  FakeCreatures m_Creatures;
  FakeTeams m_Teams;
  FakeHazards m_Hazards;
  KeyTexts m_Texts;
  ScopedGameInterface<INetwork> m_UseNetwork{g_Network, &m_Network};
  ScopedGameInterface<IGameLogic> m_UseLogic{g_InGame, &m_Logic};
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &m_Creatures};
  ScopedGameInterface<ITurns> m_UseTeams{g_Turns, &m_Teams};
  ScopedGameInterface<IHazards> m_UseHazards{g_Hazards, &m_Hazards};
  ScopedGameInterface<IFrontEnd> m_UseTexts{g_FrontEnd, &m_Texts};
};

}  // namespace scoringtest
