// What the networked match's machine gets while no match driver is
// registered: no driver, so nothing is pressed, traced or forced. Tests
// derive their fakes from it.
#pragma once

#include "online/api/IMatchDriver.h"

class MatchDriverFallback : public IMatchDriver {
 public:
  void Tick() override;
  void Step(const WiFiGame::Match& match) override;
  void BeforeSummary(WiFiGame::Match& match) override;

  virtual ~MatchDriverFallback() = default;
};
