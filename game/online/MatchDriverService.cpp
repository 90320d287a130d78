/*
 * Passes each call straight on to the MatchDriver function of the same name, adding no checks or
 * state of its own.
 */
#include "online/MatchDriverService.h"

#include "online/MatchDriver.h"

MatchDriverService& MatchDriverService::Instance() {
  static MatchDriverService s_service;
  return s_service;
}

void MatchDriverService::Tick() { MatchDriver::Tick(); }

void MatchDriverService::Step(const WiFiGame::Match& match) { MatchDriver::Step(match); }

void MatchDriverService::BeforeSummary(WiFiGame::Match& match) { MatchDriver::BeforeSummary(match); }
