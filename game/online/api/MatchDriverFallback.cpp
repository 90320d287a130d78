/*
 * Each hook returns at once and leaves the match untouched.
 */
#include "online/api/MatchDriverFallback.h"

void MatchDriverFallback::Tick() {}

void MatchDriverFallback::Step(const WiFiGame::Match&) {}

void MatchDriverFallback::BeforeSummary(WiFiGame::Match&) {}
