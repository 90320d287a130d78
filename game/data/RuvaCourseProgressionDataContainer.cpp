/*
 * Registers the per-hole golf progress record with the container system as a subtype of XContainer
 * in the PlobsVAZ unit. The field table then exposes each array under a name string, which is the
 * member's name without its m_ prefix. No logic runs here beyond that registration.
 */
#include "data/RuvaCourseProgressionDataContainer.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(RuvaCourseProgressionDataContainer);
ZYM_DEFINE_CONTAINER(RuvaCourseProgressionDataContainer, XContainer, PlobsVAZ, 0, 0xA6AEB2BC, 0xF11F, 0x4A54, 0x86E5,
                     0xCCF9E8BBAEE3);
// Each descriptor has to agree with the element type the header gives the member, so change both
// together.
ZYM_CONTAINER_FIELDS(RuvaCourseProgressionDataContainer,
                     ZYM_ARRAY_FIELD(uCurrentPar, m_uCurrentPar, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(uCurrentCoins, m_uCurrentCoins, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(uCurrentGifts, m_uCurrentGifts, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(uCurrentScore, m_uCurrentScore, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(bHolePlayed, m_bHolePlayed, XMFBoolDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(bHolePlayedDirty, m_bHolePlayedDirty, XMFBoolDescriptor, 0x09, nullptr));
