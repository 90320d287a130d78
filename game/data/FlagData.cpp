/*
 * Describes FlagData to the container system: its identifier and its fields. The two single bytes
 * go through their accessors and start at 0, as in the header, while the picture is a byte array
 * with no accessors or default.
 */
#include "data/FlagData.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(FlagData);
ZYM_DEFINE_CONTAINER(FlagData, XContainer, PlobsVAZ, 0, 0x4BB80D15, 0xBB24, 0x498F, 0xB984, 0xA4B626FE6986);
ZYM_CONTAINER_FIELDS(FlagData, ZYM_FIELD(Type, m_nType, XSFUint8Descriptor, 0x08, nullptr, GetType, SetType, 0),
                     ZYM_ARRAY_FIELD(Data, m_Data, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_FIELD(Uploaded, m_nUploaded, XSFUint8Descriptor, 0x08, nullptr, GetUploaded, SetUploaded, 0));
