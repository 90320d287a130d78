// WaterLine: where a running game's water stands against its land, as a
// player sees it. The front wave strips are drawn over everything, so land
// whose top lies under their crest reads as under water; and a creature
// within 32 units of the water level wades. Measured from the live water
// surface's strips and the loaded landscape.
#pragma once

#include <string>

class WaterLine {
 public:
  // Reads the water level, the highest crest of the front strips over the
  // level's width and the lowest top of the land across the level (0 for a
  // column with no land). False when the game has no water surface, water
  // manager or landscape.
  bool Measure();
  // What a player would find wrong, or "": land under the crest of the
  // front waves, or land so low that a creature standing on it wades.
  std::string Fault() const;

  // A creature within this height of the water level wades.
  static constexpr float kWadingDepth = 32.0f;

  float m_fLevel = 0.0f;
  float m_fCrest = 0.0f;
  float m_fLowestGround = 0.0f;
  // The world x of the lowest top of the land.
  float m_fLowestGroundX = 0.0f;
};
