// The settings of one weapon in a scheme's or a team's weapon list: the
// ammunition at the start and the turns before the weapon can first be
// used. Entries of a scheme's "WeaponData" from 50 on are scheme tweaks
// whose two bytes carry settings of the scheme instead.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_CLASS(WeaponSchemeData);
ZYM_DECLARE_SUBTYPE(WeaponSchemeData);

class WeaponSchemeData : public XContainer {
  ZYM_CONTAINER(WeaponSchemeData);

 public:
  explicit WeaponSchemeData(uint32_t id = c_class.GetId()) : XContainer(id) {}

  unsigned char GetAmmo() const { return m_nAmmo; }
  void SetAmmo(unsigned char value) { m_nAmmo = value; }
  unsigned char GetTurnDelay() const { return m_nTurnDelay; }
  void SetTurnDelay(unsigned char value) { m_nTurnDelay = value; }

 private:
  unsigned char m_nAmmo = 0;
  unsigned char m_nTurnDelay = 0;
};
