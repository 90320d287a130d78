/*
 * Registers the profile set as a container class with a single field, UserProfileList, an array
 * whose elements are described by the UserProfileData subtype.
 */
#include "data/UserProfileDataSet.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(UserProfileDataSet);
ZYM_DEFINE_CONTAINER(UserProfileDataSet, XContainer, PlobsVAZ, 0, 0x5392F0A9, 0x0212, 0x48B1, 0xBA27, 0x6647A55EEA20);
ZYM_CONTAINER_FIELDS(UserProfileDataSet, ZYM_ARRAY_FIELD(UserProfileList, m_UserProfileList, XMFCtrDescriptor, 0x09,
                                                         nullptr, &g_SubType_UserProfileData));
