// MetaSprite: one small HUD sprite as its owner describes it. The owner only
// writes the record; MetaSpriteMan's pump copies the visible ones into the
// engine sprite set of the record's resource. A resource number outside the
// batcher's table, or one with no sprite set, is never drawn.
#pragma once

#include <cstdint>

#include "XMath/XColor4ub.h"

struct MetaSprite {
  // Resource number, 0 to 29 (MetaSpriteMan::kNumResources - 1).
  uint8_t m_uResource;
  // Frame index within the resource's sprite set.
  uint8_t m_uFrame;
  // Drawn only when set.
  uint8_t m_bVisible;
  // Position relative to the owning set's offset, in HUD units.
  float m_fX, m_fY;
  // Size, orientation and colour, handed to the sprite set unchanged.
  float m_fWidth, m_fHeight;
  float m_fOrientation;
  XColor4ub m_Colour;
};
