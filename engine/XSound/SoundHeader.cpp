/*
 * Registers the sound header class with the container system and lists its seven archived fields,
 * pairing each with the descriptor for its type and its getter and setter.
 */
#include "XSound/SoundHeader.h"

#include "XCtr/XContainerFields.h"
#include "XSound/XSoundUnit.h"

ZYM_DEFINE_CONTAINER(SoundHeader, XContainer, XSound, 0, 0xED7583E1, 0x658B, 0x4716, 0x8726, 0xD32B3E6DEC72);
// The 0 that ends each number's entry matches the member's initial value in the class; keep the
// two alike.
ZYM_CONTAINER_FIELDS(SoundHeader,
                     ZYM_FIELD(Pitch, m_fPitch, XSFFloat32Descriptor, 0x08, nullptr, GetPitch, SetPitch, 0.0f),
                     ZYM_FIELD(Pan, m_fPan, XSFFloat32Descriptor, 0x08, nullptr, GetPan, SetPan, 0.0f),
                     ZYM_FIELD(RawSize, m_nRawSize, XSFUint32Descriptor, 0x08, nullptr, GetRawSize, SetRawSize, 0),
                     ZYM_FIELD(RawOffset, m_nRawOffset, XSFUint32Descriptor, 0x08, nullptr, GetRawOffset, SetRawOffset,
                               0),
                     ZYM_FIELD(ADSR1, m_nADSR1, XSFUint16Descriptor, 0x08, nullptr, GetADSR1, SetADSR1, 0),
                     ZYM_FIELD(ADSR2, m_nADSR2, XSFUint16Descriptor, 0x08, nullptr, GetADSR2, SetADSR2, 0),
                     ZYM_FIELD(Name, m_name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName));
