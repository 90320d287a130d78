/*
 * Describes the bank header to the container system: two 16-bit versions, a 32-bit sound count and
 * the bank's name, each read and written through its accessors, with the numbers defaulting to 0.
 */
#include "XSound/SoundBankHeader.h"

#include "XCtr/XContainerFields.h"
#include "XSound/XSoundUnit.h"

ZYM_DEFINE_CONTAINER(SoundBankHeader, XContainer, XSound, 0, 0x2240559D, 0x0BFC, 0x4B55, 0x92A4, 0x89CD6B5C1979);
ZYM_CONTAINER_FIELDS(
    SoundBankHeader,
    ZYM_FIELD(FileVersion, m_nFileVersion, XSFUint16Descriptor, 0x08, nullptr, GetFileVersion, SetFileVersion, 0),
    ZYM_FIELD(ToolVersion, m_nToolVersion, XSFUint16Descriptor, 0x08, nullptr, GetToolVersion, SetToolVersion, 0),
    ZYM_FIELD(NumSounds, m_nNumSounds, XSFUint32Descriptor, 0x08, nullptr, GetNumSounds, SetNumSounds, 0),
    ZYM_FIELD(BankName, m_bankName, XSFStringDescriptor, 0x08, nullptr, GetBankName, SetBankName));
