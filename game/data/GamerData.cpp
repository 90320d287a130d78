/*
 * Describes GamerData as a container with a single string field, which passes through GetName and
 * SetName.
 */
#include "data/GamerData.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(GamerData);
ZYM_DEFINE_CONTAINER(GamerData, XContainer, PlobsVAZ, 0, 0xAD000CAF, 0xD4AF, 0x45FE, 0xAA25, 0xC3FFEF5931EA);
ZYM_CONTAINER_FIELDS(GamerData, ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName));
