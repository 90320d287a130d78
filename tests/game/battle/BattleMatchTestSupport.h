// Shared by the battles played headless (the scripted shots, the shotgun
// duel, the crates and guns, the computer's turn): a match set up through
// the common game data (a scheme, one team per side, the game's seed) and
// its own game task tree stepped by the game task manager, on the battle
// tests' field or a plain ground; the tree's managers are added by each
// test, the creatures stood on the ground at a column.
#pragma once

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LevelDescription.h"
#include "TestDataPaths.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace battlematch {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class BattleMatchFixture : public vistest::VisualsFixture {
 protected:
  // World units a pixel of the field.
  static constexpr float kUnit = 0.24f;

  // The visuals with a mesh "flimzo" for the creatures, the scheduler in
  // its timed phase (where the game's logic draws are allowed) and, when
  // asked, the battle tests' field read.
  void SetUpMatch(bool bField) {
    VisualsFixture::SetUp();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    m_uSavedShadow = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    if (!bField) return;
    std::string error;
    ASSERT_TRUE(m_Field.Parse(ReadFile(ZYM_LEVEL_DESCRIPTION_DIR "/Battle/BattleField.txt"), &error)) << error;
  }
  void TearDown() override {
    EndMatch();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedShadow;
    VisualsFixture::TearDown();
  }

  // The game data of a new match: the object ids and activity handles from
  // the start, a new scheme whose options the test sets before the slots
  // are filled (the game data takes the scheme as it then is).
  void BeginGameData() {
    EndMatch();
    Trackable::ResetIDs();
    ActivityMan::s_ActiveHandleID = 0;
    m_pData = std::make_unique<CommonGameData>();
    m_pScheme = ZymCreate<SchemeData>();
  }
  // A team of the side (affiliation) in the next game slot.
  TeamData* AddTeam(uint8_t side) {
    ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
    pTeam->SetAffiliation(side);
    m_Teams.push_back(pTeam);
    return pTeam.Get();
  }
  // The teams in their game slots, the game's seed in the logic stream,
  // team 0 current; then a new task tree whose root is returned, the game
  // clock at 0.
  TaskObject* StartTree(uint32_t seed) {
    AppendSlots();
    return StartTreeSeeded(seed);
  }
  // The scheme handed to the game data, and the teams in their game slots
  // in the order they were added.
  void AppendSlots() {
    CommonGameData::SetScheme(m_pScheme.Get());
    for (const ZymPtr<TeamData>& pTeam : m_Teams) EXPECT_TRUE(m_pData->AppendGameSlot(pTeam.Get(), 0, "Team"));
  }
  // As StartTree, for game data whose slots are filled already.
  TaskObject* StartTreeSeeded(uint32_t seed) {
    CommonGameData::SetRandomSeed(seed);
    XApp::SSRCreateLogicalState(seed);
    CommonGameData::SetCurrentTeam(0);
    m_pTaskMan->m_uGameClock = 0;
    m_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
    return m_pTaskMan->GetRootTask();
  }
  // The tree killed and the game data dropped; the test's own pointers
  // into the tree are its to clear.
  virtual void EndMatch() {
    if (m_pTaskMan && m_pTaskMan->GetRootTask()) vistest::Logged([&] { m_pTaskMan->KillAll(); });
    m_Teams.clear();
    m_pScheme = nullptr;
    m_pData.reset();
  }

  template <class T>
  T* Add(TaskObject* pParent) {
    ZymPtr<T> p = ZymCreate<T>();
    p->Initialize();
    m_pTaskMan->AddChild(pParent, p.Get());
    return p.Get();
  }

  // The battle tests' field drawn into the landscape, its collision map
  // brought up to date.
  void DrawField(BaseLandscape& land) {
    land.SetBaseWorldUnitsPerPixel(kUnit);
    ASSERT_TRUE(land.CreateBlankLandscape(m_Field.GetWidth(), m_Field.GetHeight(), false, XColor4ub{0, 0, 0, 0}));
    for (uint32_t row = 0; row < m_Field.GetHeight(); ++row)
      for (uint32_t x = 0; x < m_Field.GetWidth(); ++x) {
        const LevelDescription::Colour c = m_Field.PixelColour(x, row);
        if (c.a) land.SetPixel((int32_t)x, (int32_t)row, XColor4ub{c.r, c.g, c.b, c.a});
      }
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
  }
  // The creature of the team, alive with 100 hit points, standing at the
  // point (its feet a quarter unit above it) in the state.
  static void Stand(Plob* p, uint32_t team, float x, float y, uint32_t state) {
    p->m_uTeam = team;
    p->m_iHitPoints = 100;
    p->SetActive(true);
    p->SetPosition(x, y + 0.25f, true);
    p->ChangePlobState(state);
  }
  // As Stand, on the field's surface at the column.
  void StandOnField(Plob* p, uint32_t team, int32_t column) {
    const BaseLandscape& land = LandscapeMan::c_pTheInstance->GetLandscape();
    Stand(p, team, land.PixelToWorldX(column), land.PixelToWorldY((int32_t)m_Field.SurfaceRow((uint32_t)column)),
          Plob::Idle);
  }

  LevelDescription m_Field;
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<SchemeData> m_pScheme;
  std::vector<ZymPtr<TeamData>> m_Teams;
  uint32_t m_uSavedShadow = 0;
};

}  // namespace battlematch
