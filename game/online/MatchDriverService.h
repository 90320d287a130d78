// MatchDriverService: the match driver's answers to the networked match's
// machine (IMatchDriver): the game's driver, read from the environment at
// its first call, takes its turn, follows every step and forces the file's
// faults before a check's summary. The program's composition registers
// Instance() in g_MatchDriver.
#pragma once

#include "online/api/IMatchDriver.h"

class MatchDriverService : public IMatchDriver {
 public:
  static MatchDriverService& Instance();

  // MatchDriver::Tick.
  void Tick() override;
  // MatchDriver::Step.
  void Step(const WiFiGame::Match& match) override;
  // MatchDriver::BeforeSummary.
  void BeforeSummary(WiFiGame::Match& match) override;
};
