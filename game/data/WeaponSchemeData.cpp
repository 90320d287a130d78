/*
 * Registers the weapon settings as a container class with two byte-sized fields, Ammo and
 * TurnDelay, each described together with the getter and setter that reach its private member.
 */
#include "data/WeaponSchemeData.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(WeaponSchemeData);
ZYM_DEFINE_CONTAINER(WeaponSchemeData, XContainer, PlobsVAZ, 0, 0xD21D467F, 0x3AC9, 0x4146, 0x8F55, 0x4C4A39608902);
ZYM_CONTAINER_FIELDS(WeaponSchemeData, ZYM_FIELD(Ammo, m_nAmmo, XSFUint8Descriptor, 0x08, nullptr, GetAmmo, SetAmmo, 0),
                     ZYM_FIELD(TurnDelay, m_nTurnDelay, XSFUint8Descriptor, 0x08, nullptr, GetTurnDelay, SetTurnDelay,
                               0));
