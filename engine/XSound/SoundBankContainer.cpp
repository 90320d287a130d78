/*
 * Describes the sound bank container to the container system, tying its header, sound headers and
 * raw bytes to their archived names.
 */
#include "XSound/SoundBankContainer.h"

#include "XCtr/XContainerFields.h"
#include "XSound/XSoundUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(SoundBankHeader);
ZYM_DEFINE_CONTAINER_SUBTYPE(SoundHeader);

ZYM_DEFINE_CONTAINER(SoundBankContainer, XContainer, XSound, 0, 0x100BC7CB, 0x3F01, 0x4026, 0x993A, 0x38132D008A9E);
ZYM_CONTAINER_FIELDS(SoundBankContainer,
                     ZYM_FIELD(Header, m_pHeader, XSFCtrDescriptor, 0x08, nullptr, GetHeader, SetHeader,
                               &g_SubType_SoundBankHeader),
                     ZYM_ARRAY_FIELD(SoundHeaders, m_SoundHeaders, XMFCtrDescriptor, 0x09, nullptr,
                                     &g_SubType_SoundHeader),
                     ZYM_ARRAY_FIELD(RawSoundData, m_RawSoundData, XMFUint8Descriptor, 0x09, nullptr));

SoundBankContainer::~SoundBankContainer() {
  // Gives back the reference that SetHeader took. The pointer is null when no header was ever set.
  if (m_pHeader) m_pHeader->Release();
}
