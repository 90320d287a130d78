// Shared by the golf tests: the engine started once with the game's classes
// registered, a round subclass that counts its hooks, a fake world that
// records what the rounds and the manager ask of the subsystems above them,
// and a water level the landscape neighbours report.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GolfDataTestSupport.h"
#include "ai/api/ShotPlannerFallback.h"
#include "backdrop/api/BackdropFallback.h"
#include "course/api/HazardsFallback.h"
#include "creatures/api/CreaturesFallback.h"
#include "creatures/api/CurrentPlobFallback.h"
#include "creatures/api/ExplosionsFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/base/ScopedPlayListener.h"
#include "golf/ExplosionData.h"
#include "golf/Round.h"
#include "hud/api/HudFallback.h"
#include "turns/api/GameLogicFallback.h"
#include "turns/api/TurnsFallback.h"
#include "tutorials/api/TutorialsFallback.h"

namespace golftest {

inline void StartEngine() { golfdata::StartEngine(); }

// Runs f with standard output (the log) captured and dropped.
template <class F>
void Quiet(F f) {
  testing::internal::CaptureStdout();
  f();
  testing::internal::GetCapturedStdout();
}

// A round as its subclasses use it: it counts its splashes and explosions
// on top of the base's own behaviour.
class TestRound : public Round {
 public:
  uint32_t m_uHitWater = 0;
  uint32_t m_uExplode = 0;
  void HitWater() override {
    ++m_uHitWater;
    Round::HitWater();
  }
  void Explode() override {
    ++m_uExplode;
    Round::Explode();
  }
};

// One world of answers for the rounds and the weapon manager, whatever
// subsystem answers each question in the game (the creatures, the current
// creature, the HUD, the hazards, the lessons, the shot planner, the turns,
// the game logic and the explosions); UseFakeWorld registers it in each of
// their slots.
class FakeGolfWorld : public CreaturesFallback,
                      public CurrentPlobFallback,
                      public HudFallback,
                      public HazardsFallback,
                      public TutorialsFallback,
                      public ShotPlannerFallback,
                      public TurnsFallback,
                      public GameLogicFallback,
                      public ExplosionsFallback,
                      public ScopedPlayListener {
 public:
  CollidableEntity* m_pPlob = nullptr;
  float m_fPlobRadius = 0.0f;
  uint32_t m_uTeam = 2;
  uint32_t m_uState = 0;
  bool m_bTeamLogic = false;
  bool m_bTurnLogic = false;
  uint32_t m_uAmmo = 1;
  bool m_bTutorial = false;
  bool m_bSafe = true;
  bool m_bSimulating = false;
  bool m_bHud = true;
  bool m_bHazards = false;
  std::string m_Log;
  std::vector<ExplosionData> m_Explosions;

  CollidableEntity* GetCurrentPlob() override { return m_pPlob; }
  // The current creature is creature 0 of team m_uTeam, at its body's place
  // (the origin without a body).
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override {
    position = m_pPlob ? m_pPlob->GetPosition() : XVector3{0.0f, 0.0f, 0.0f};
    team = m_uTeam;
    return true;
  }
  int32_t GetCurrentPlobId() override { return 0; }
  float GetPlobCollisionRadius(CollidableEntity*) override { return m_fPlobRadius; }
  uint32_t GetCurrentPlobState() override { return m_uState; }
  bool HasTeamLogic() override { return m_bTeamLogic; }
  bool HasTurnLogic() override { return m_bTurnLogic; }
  uint32_t GetTeamAmmo(uint32_t, uint32_t) override { return m_uAmmo; }
  bool IsBaseLessonRunning() override { return m_bTutorial; }
  bool IsSafeHere(const XVector3&) override { return m_bSafe; }
  bool IsShotPlannerSimulating() override { return m_bSimulating; }
  bool HasHudMan() override { return m_bHud; }
  bool HasHazardMan() override { return m_bHazards; }
  void PlayPlobSound(uint32_t, uint32_t s) override { m_Log += "sound " + std::to_string(s) + "; "; }
  void IncNumShotsEndedAsForfeitOfCurrentTeam() override { m_Log += "forfeit; "; }
  void Explosion(const ExplosionData& d, Round*) override { m_Explosions.push_back(d); }
  void TriggerCivilianDisappointment() override { m_Log += "disappointed; "; }
  void TriggerCivilianApplause() override { m_Log += "applause; "; }
  void OnClubChanged(uint32_t club) override { m_Log += "club " + std::to_string(club) + "; "; }
  // The commentary lines the play raises.
  std::vector<std::string> m_Said;
  void OnCommentary(const XString& text, bool, bool) override { m_Said.push_back(text.c_str()); }
  // The projectile rounds and the golf ball.
  CollidableEntity* m_pNearest = nullptr;
  bool m_bSpeech = false;
  float m_fSpin = 0.0f;
  uint32_t m_uActiveUtility = 7;
  bool IsPlobSpeechPlaying() override { return m_bSpeech; }
  CollidableEntity* GetNearestPlob(const XVector3&) override { return m_pNearest; }
  void PlayPlobRandomSound(CollidableEntity* p, const uint32_t* pSounds, uint32_t n) override {
    m_Log += std::string("says ") + (p == m_pPlob ? "current" : "other");
    for (uint32_t i = 0; i < n; ++i) m_Log += " " + std::to_string(pSounds[i]);
    m_Log += "; ";
  }
  float GetCurrentPlobSpinPower() override { return m_fSpin; }
  uint32_t GetCurrentActiveRuvaUtility() override { return m_uActiveUtility; }
  void SwitchOffRuvaUtility(bool bAtOnce) override {
    m_Log += std::string("utility off") + (bAtOnce ? " at once" : "") + "; ";
    m_uActiveUtility = 7;
  }
  void SimulateInteractiveObjects(uint32_t) override { m_Log += "objects; "; }
  void SimulateHazards(uint32_t) override { m_Log += "hazards; "; }
};

// Registers the world in the slots of every interface it answers for the
// lifetime of the object.
class UseFakeWorld {
 public:
  explicit UseFakeWorld(FakeGolfWorld& world)
      : m_Creatures(g_Creatures, &world),
        m_CurrentPlob(g_CurrentPlob, &world),
        m_Hud(g_Hud, &world),
        m_Hazards(g_Hazards, &world),
        m_Tutorials(g_Tutorials, &world),
        m_Planner(g_ShotPlanner, &world),
        m_Turns(g_Turns, &world),
        m_Game(g_InGame, &world),
        m_Explosions(g_Explosions, &world) {}

 private:
  ScopedGameInterface<ICreatures> m_Creatures;
  ScopedGameInterface<ICurrentPlob> m_CurrentPlob;
  ScopedGameInterface<IHud> m_Hud;
  ScopedGameInterface<IHazards> m_Hazards;
  ScopedGameInterface<ITutorials> m_Tutorials;
  ScopedGameInterface<IShotPlanner> m_Planner;
  ScopedGameInterface<ITurns> m_Turns;
  ScopedGameInterface<IGameLogic> m_Game;
  ScopedGameInterface<IExplosions> m_Explosions;
};

// The water level the backdrop reports, and the splashes rounds make in it.
class FakeWater : public BackdropFallback {
 public:
  bool m_bWater = false;
  float m_fLevel = 0.0f;
  std::string m_Log;
  void AddWaterSplash(const XVector3&) override { m_Log += "splash; "; }
  bool GetWaterLevel(float& level) override {
    level = m_fLevel;
    return m_bWater;
  }
};

}  // namespace golftest
