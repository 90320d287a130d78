/*
 * Registers the archived base of a sound instance and lists its five stored values.
 */
#include "XSound/SoundInstanceContainer.h"

#include "XCtr/XContainerFields.h"
#include "XSound/XSoundUnit.h"

ZYM_DEFINE_CONTAINER(SoundInstanceContainer, XContainer, XSound, 0, 0x7B7004CB, 0x79B8, 0x4A96, 0xA312, 0x9685E207A974);
// The setters named here are this class's own non-virtual ones, which only store; clamping the pan
// and telling the player belong to SoundInstance.
ZYM_CONTAINER_FIELDS(SoundInstanceContainer,
                     ZYM_FIELD(Volume, m_fVolume, XSFFloat32Descriptor, 0x08, nullptr, GetVolume, SetVolume, 0.0f),
                     ZYM_FIELD(Pitch, m_fPitch, XSFFloat32Descriptor, 0x08, nullptr, GetPitch, SetPitch, 0.0f),
                     ZYM_FIELD(Pan, m_fPan, XSFFloat32Descriptor, 0x08, nullptr, GetPan, SetPan, 0.0f),
                     ZYM_FIELD(ADSR1, m_nADSR1, XSFUint16Descriptor, 0x08, nullptr, GetADSR1, SetADSR1, 0),
                     ZYM_FIELD(ADSR2, m_nADSR2, XSFUint16Descriptor, 0x08, nullptr, GetADSR2, SetADSR2, 0));
