// MetaSpriteSet: a group of meta sprites allocated together by one owner,
// with a common offset and visible flag so that the owner moves or hides all
// of them at once. The group's sprites are [m_pFirst, m_pEnd).
#pragma once

#include <cstdint>

#include "hud/MetaSprite.h"

struct MetaSpriteSet {
  MetaSprite* m_pFirst;
  MetaSprite* m_pEnd;
  // When clear, none of the group's sprites is drawn.
  uint8_t m_bVisible;
  // Added to every sprite's position.
  float m_fXOffset, m_fYOffset;

  uint32_t GetCount() const { return static_cast<uint32_t>(m_pEnd - m_pFirst); }
};
