// Shared by the rope, jet-pack and parachute tests: the small creature
// world with a weapon manager and the match statistics, a team whose
// ammunition a table gives (and which records what is taken), the wind, and
// a fake rope that records what the creature asks of it. The current
// creature stands on the ground at x 40.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/api/NinjaRopeFallback.h"
#include "creatures/api/CurrentPlobFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "golf/WeaponMan.h"
#include "scoring/StatsMan.h"
#include "turns/api/GameLogicFallback.h"
#include "turns/api/TurnsFallback.h"

namespace flighttest {

// The current creature's state and weapon, and its team's ammunition and
// the ammunition taken.
class Team : public CurrentPlobFallback, public TurnsFallback {
 public:
  std::map<uint32_t, uint32_t> m_Ammo;
  std::vector<uint32_t> m_Taken;
  Plob* m_pPlob = nullptr;
  bool HasTeamLogic() override { return true; }
  uint32_t GetTeamAmmo(uint32_t, uint32_t weapon) override {
    const auto it = m_Ammo.find(weapon);
    return it == m_Ammo.end() ? 0 : it->second;
  }
  void ReduceTeamAmmo(uint32_t, uint32_t weapon) override { m_Taken.push_back(weapon); }
  uint32_t GetCurrentPlobState() override { return m_pPlob ? m_pPlob->m_eState : 0; }
  int32_t GetCurrentPlobWeapon() override { return m_pPlob ? (int32_t)m_pPlob->m_uWeapon : -1; }
};

class Wind : public GameLogicFallback {
 public:
  float m_fWind = 0.0f;
  float GetWindSpeed() override { return m_fWind; }
};

// A rope that flies when fired and stays as the test puts it.
class FakeRope : public NinjaRopeFallback {
 public:
  uint32_t m_uState = kIdle;
  float m_fLastAngle = 0.0f;
  float m_fReleaseAngle = 0.0f;
  XVector3 m_vEnd = {0.0f, 0.0f, 0.0f};
  std::vector<XVector3> m_Starts;
  std::vector<float> m_Angles;
  std::vector<uint32_t> m_Inputs;
  std::vector<std::string> m_Calls;
  uint32_t GetRopeState(TaskObject*) override { return m_uState; }
  float GetLastAngle(TaskObject*) override { return m_fLastAngle; }
  float GetReleaseAngle(TaskObject*) override { return m_fReleaseAngle; }
  void ResetRope(TaskObject*, const XVector3& start, float angle) override {
    m_Starts.push_back(start);
    m_Angles.push_back(angle);
    m_uState = kFlying;
  }
  void CancelRope(TaskObject*) override {
    m_Calls.push_back("cancel");
    m_uState = kIdle;
  }
  void CalculateRopePosition(TaskObject*) override { m_Calls.push_back("swing"); }
  void GetRopeEndPosition(TaskObject*, float& x, float& y) override {
    x = m_vEnd.x;
    y = m_vEnd.y;
  }
  void SetRopeEndPosition(TaskObject*, const XVector3& point, bool bBounce) override {
    m_vEnd = point;
    m_Calls.push_back(bBounce ? "bounce" : "end");
  }
  void CheckForLandscapeIntersection(TaskObject*) override { m_Calls.push_back("wrap"); }
  void HandleInput(TaskObject*, uint32_t input) override { m_Inputs.push_back(input); }
};

class FlightFixture : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override {
    SetUpWorld({{"Base", 1.0f},
                {"Fall3", 1.0f},
                {"SwingNinjarope", 1.0f},
                {"FireJetpack", 0.5f},
                {"TurnJetpack", 0.3f},
                {"FireParachuteStart", 0.5f},
                {"FireParachuteLoop", 1.0f},
                {"FireParachuteEnd", 0.5f}},
               true);
    m_pWeapons = ZymCreate<WeaponMan>();
    vistest::Logged([&] { m_pWeapons->Initialize(); });
    m_pStats = ZymCreate<StatsMan>();
    m_pStats->Initialize();
    m_pPlob = Standing(40.0f, Plob::Idle);
    ASSERT_TRUE(m_pPlob);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pPlob));
    m_Team.m_pPlob = m_pPlob;
    m_Team.m_Ammo = {{0, 10}, {5, 10}, {38, 10}, {40, 10}, {44, 10}, {45, 10}};
  }
  void TearDown() override {
    m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    m_pStats = nullptr;
    CreatureWorldFixture::TearDown();
  }
  // One step of the current creature: its state's update, then its input
  // with the pad's held buttons.
  void Step(uint32_t held) {
    m_uTime += 16;
    m_pPlob->m_uTime = m_uTime;
    m_pPlob->UpdateState(m_uTime);
    m_pPlob->m_Pad.m_uHeld = held;
    m_pPlob->m_Pad.m_uPressed = 0;
    m_pPlob->HandleInput();
  }
  // The creature in the air at its position, not moving yet.
  void Airborne(float y) {
    m_pPlob->SetPosition(m_pPlob->GetPosition().x, y, true);
    m_pPlob->m_uFlags &= ~Plob::kFlagOnGround;
    m_pPlob->ChangePlobState(Plob::Falling);
  }

  Team m_Team;
  ScopedGameInterface<ICurrentPlob> m_UseTeam{g_CurrentPlob, &m_Team};
  ScopedGameInterface<ITurns> m_UseTeamTurns{g_Turns, &m_Team};
  Wind m_Wind;
  ScopedGameInterface<IGameLogic> m_UseWind{g_InGame, &m_Wind};
  FakeRope m_Rope;
  ScopedGameInterface<INinjaRope> m_UseRope{g_NinjaRope, &m_Rope};
  ZymPtr<WeaponMan> m_pWeapons;
  ZymPtr<StatsMan> m_pStats;
  Plob* m_pPlob = nullptr;
  uint32_t m_uTime = 1000;
};

}  // namespace flighttest
