/*
 * Turns a VPadStatus into its 24 bytes and back through helpers that advance the caller's pointer,
 * so ToBytes and FromBytes must visit the fields in the same order.
 */
#include "input/VPadStatus.h"

namespace {

void Put16(uint8_t*& p, uint16_t v) {
  *p++ = (uint8_t)v;
  *p++ = (uint8_t)(v >> 8);
}
void Put32(uint8_t*& p, uint32_t v) {
  Put16(p, (uint16_t)v);
  Put16(p, (uint16_t)(v >> 16));
}
uint16_t Get16(const uint8_t*& p) {
  uint16_t v = (uint16_t)(p[0] | (p[1] << 8));
  p += 2;
  return v;
}
// Two statements, because each Get16 moves p and the operands of | have no fixed order: bytes 78
// 56 34 12 give lo 0x5678, then 0x12345678.
uint32_t Get32(const uint8_t*& p) {
  uint32_t lo = Get16(p);
  return lo | ((uint32_t)Get16(p) << 16);
}

}  // namespace

void VPadStatus::ToBytes(uint8_t* pOut) const {
  uint8_t* p = pOut;
  Put32(p, m_uButtons);
  for (int8_t a : m_Axes) *p++ = (uint8_t)a;
  *p++ = m_nPlayerId;
  *p++ = m_nSource;
  Put16(p, (uint16_t)m_nMouseX);
  Put16(p, (uint16_t)m_nMouseY);
  Put32(p, m_uExtraButtons);
  *p++ = (uint8_t)m_nMouseDX;
  *p++ = (uint8_t)m_nMouseDY;
  Put16(p, m_nUnused);
}

VPadStatus VPadStatus::FromBytes(const uint8_t* pIn) {
  const uint8_t* p = pIn;
  VPadStatus s;
  s.m_uButtons = Get32(p);
  for (int8_t& a : s.m_Axes) a = (int8_t)*p++;
  s.m_nPlayerId = *p++;
  s.m_nSource = *p++;
  s.m_nMouseX = (int16_t)Get16(p);
  s.m_nMouseY = (int16_t)Get16(p);
  s.m_uExtraButtons = Get32(p);
  s.m_nMouseDX = (int8_t)*p++;
  s.m_nMouseDY = (int8_t)*p++;
  s.m_nUnused = Get16(p);
  return s;
}
