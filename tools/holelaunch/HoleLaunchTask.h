// HoleLaunchTask: the development launcher's driver inside the running game.
// Once the game flow has the front end up it sets a golf game up on the
// chosen hole the way the golfer choice does (one human golfer team, or
// several for a hot-seat hole, CommonGameData::SetupRuvaGame, then the game
// flow's game-load request),
// and it reports when the turn logic first enters its in-turn state: the
// first stroke of the hole is up. Asked to, it then asks the game to quit;
// on the way there it clicks through the hole's intro (the fly-over and
// each help text, which wait for the player) as the player would.
#pragma once

#include <cstdint>

#include "XApp/Service.h"

ZYM_DECLARE_CLASS(HoleLaunchTask);

class HoleLaunchTask : public Service {
  ZYM_CLASS_EX(HoleLaunchTask, XServiceClass);

 public:
  // Where the launch is: waiting for the front end, the game asked for,
  // the first stroke reached.
  enum Step : uint32_t { kStep_WaitFrontend = 0, kStep_Loading = 1, kStep_InTurn = 2 };

  // The hole to start: course and hole counted from 1, as the player sees
  // them; and whether reaching the first stroke ends the game.
  static void Configure(uint32_t course, uint32_t hole, bool bQuitAtFirstStroke);
  // The random seed of the game in place of the one the set-up takes from
  // the clock.
  static void ConfigureSeed(uint32_t seed);
  // How many golfers play (1 to kMaxGolfers): one plays a tournament hole;
  // more play it hot-seat, each its own team, taking turns.
  static constexpr uint32_t kMaxGolfers = 4;
  static void ConfigureGolfers(uint32_t count);
  // How many of the golfers, counted from the last, the computer plays (at
  // its first level); none by default.
  static void ConfigureComputerGolfers(uint32_t count);
  // A run over the course's holes from the configured one to last (counted
  // from 1): each is played for stepsEach logic steps from its set-up (its
  // loading, the road into it and the objects it places), then left for the
  // front end as a player leaves a hole, and the next is set up from there.
  // lastHole 0 plays the configured hole alone, as long as the run lasts.
  static void ConfigureHoleRun(uint32_t lastHole, uint32_t stepsEach);
  // Whether a run over holes has played its last hole for its steps.
  static bool IsHoleRunOver() { return c_bHoleRunOver; }

  // The configured course and hole, counted from 1.
  static uint32_t GetCourse() { return c_uCourse; }
  static uint32_t GetHole() { return c_uHole; }

  // A whole number from 1 to most written in decimal digits alone, or 0.
  static uint32_t ParseNumber(const char* pText, uint32_t most);

  // Steps the launch once every 16 ms of the engine's logic time.
  int32_t LogicUpdate(uint32_t time) override;
  uint32_t GetUpdateType() override { return kUpdateTimed; }

  Step GetStep() const { return m_eStep; }

 private:
  // Sets the golf game up and asks the game flow to load it.
  void StartHole();
  // Lets go of the start-up screen as the front end's first screen does.
  void ReleaseStartUpScreen();
  // One half of a left click while the intro camera's sequence runs (the
  // press in one step, the release in the next).
  void ClickThroughIntro();
  // Counts a step of a run over holes, and leaves the hole for the front
  // end once it has had its steps.
  void StepHoleRun();

  static uint32_t c_uCourse;
  static uint32_t c_uHole;
  static bool c_bQuitAtFirstStroke;
  static bool c_bHaveSeed;
  static uint32_t c_uSeed;
  static uint32_t c_uGolfers;
  static uint32_t c_uComputerGolfers;
  static uint32_t c_uLastHole;
  static uint32_t c_uStepsEach;
  static bool c_bHoleRunOver;
  uint32_t m_uHoleSteps = 0;
  Step m_eStep = kStep_WaitFrontend;
  bool m_bClickDown = false;
};
