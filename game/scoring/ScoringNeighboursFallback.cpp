/*
 * Gives IScoringNeighbours harmless default answers and installs them as the fallback of the
 * g_ScoringNeighbours slot.
 */
#include "scoring/ScoringNeighboursFallback.h"

namespace {
// Must stay above the slot: globals in one source file are constructed in the order of their
// definitions.
ScoringNeighboursFallback l_theScoringNeighboursFallback;
}  // namespace

GameInterfaceSlot<IScoringNeighbours> g_ScoringNeighbours("IScoringNeighbours", l_theScoringNeighboursFallback);

// The queries that return false leave their output argument untouched, so a caller must test the
// result before reading it.
bool ScoringNeighboursFallback::GetCurrentPlobTeam(uint32_t&) { return false; }
bool ScoringNeighboursFallback::GetCurrentPlobPosition(XVector3&) { return false; }
void ScoringNeighboursFallback::PlayCurrentPlobSound(uint32_t) {}
uint32_t ScoringNeighboursFallback::GetNumTurns(uint32_t) { return 0; }
void ScoringNeighboursFallback::IncNumShotsEndedAsForfeitOfCurrentTeam() {}
uint32_t ScoringNeighboursFallback::GetCurrentHolePar() { return 0; }
bool ScoringNeighboursFallback::GetFlagPosition(XVector3&) { return false; }
bool ScoringNeighboursFallback::IsFlagBallInHole() { return false; }
void ScoringNeighboursFallback::SetFlagBallInHole(bool) {}
bool ScoringNeighboursFallback::HasWeaponMan() { return false; }
bool ScoringNeighboursFallback::GetShotRound(eShotRound, RoundState&) { return false; }
uint32_t ScoringNeighboursFallback::GetSelectedClub() { return 4; }
bool ScoringNeighboursFallback::GetSurfaceKindAt(const XVector3&, uint32_t&) { return false; }
// A scale of 1 leaves a distance unchanged when multiplied or divided by it.
float ScoringNeighboursFallback::GetLandscapePixelScaleX() { return 1.0f; }
