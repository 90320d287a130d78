/*
 * Describes a landscape reference to the container system and releases the title it holds. The
 * fields keep the recipe for a landscape, such as its type, seed and file names, rather than the
 * landscape itself. The title is the one field held through a counted pointer, so it alone needs
 * work in the destructor.
 */
#include "data/LandRefData.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

// The names follow the enum values from 0 to 7, so the fifth, kLandRefType_ImageFull, is 4. The
// value is written as a number, so inserting a type in the middle would change the meaning of
// records already written.
ZYM_DEFINE_ENUM_SUBTYPE(LandRefType, "kLandRefType_ElectRand", "kLandRefType_QuickRand", "kLandRefType_FixedRand",
                        "kLandRefType_ImageMask", "kLandRefType_ImageFull", "kLandRefType_MaskChooseTheme",
                        "kLandRefType_Fortified", "kLandRefType_ZippedQap");
ZYM_DEFINE_CONTAINER_SUBTYPE(LandRefData);
ZYM_DEFINE_CONTAINER(LandRefData, XContainer, PlobsVAZ, 0, 0xD5729946, 0xA30A, 0x414A, 0xB870, 0xAA8AE296FD4E);
// The defaults repeat the header's initialisers, including 10 placed objects and water level 25,
// so change both together. The object count is an unsigned byte: setting 256 would store 0. The
// water level is signed and can go below zero.
ZYM_CONTAINER_FIELDS(
    LandRefData, ZYM_FIELD(Title, m_pTitle, XSFCtrDescriptor, 0x08, nullptr, GetTitle, SetTitle, &g_SubType_StringName),
    ZYM_FIELD(Ident, m_nIdent, XSFUint32Descriptor, 0x08, nullptr, GetIdent, SetIdent, 0),
    ZYM_FIELD(DataSource, m_eDataSource, XSFEnumDescriptor, 0x08, nullptr, GetDataSource, SetDataSource,
              kDataSource_Default, &g_SubType_DataSource),
    ZYM_FIELD(LandscapeType, m_eLandscapeType, XSFEnumDescriptor, 0x08, nullptr, GetLandscapeType, SetLandscapeType,
              kLandRefType_ElectRand, &g_SubType_LandRefType),
    ZYM_FIELD(LandscapeSeed, m_nLandscapeSeed, XSFUint32Descriptor, 0x08, nullptr, GetLandscapeSeed, SetLandscapeSeed,
              0),
    ZYM_FIELD(LandscapeFile, m_LandscapeFile, XSFStringDescriptor, 0x08, nullptr, GetLandscapeFile, SetLandscapeFile),
    ZYM_FIELD(LandscapeFile2, m_LandscapeFile2, XSFStringDescriptor, 0x08, nullptr, GetLandscapeFile2,
              SetLandscapeFile2),
    ZYM_FIELD(NumPlacedObjects, m_nNumPlacedObjects, XSFUint8Descriptor, 0x08, nullptr, GetNumPlacedObjects,
              SetNumPlacedObjects, 10),
    ZYM_FIELD(DisableFringes, m_nDisableFringes, XSFUint8Descriptor, 0x08, nullptr, GetDisableFringes,
              SetDisableFringes, 0),
    ZYM_FIELD(CavernLandscape, m_nCavernLandscape, XSFUint8Descriptor, 0x08, nullptr, GetCavernLandscape,
              SetCavernLandscape, 0),
    ZYM_FIELD(WaterLevel, m_nWaterLevel, XSFInt16Descriptor, 0x08, nullptr, GetWaterLevel, SetWaterLevel, 25));

LandRefData::~LandRefData() {
  // The title starts null and may never be set, hence the test. The strings free themselves.
  if (m_pTitle) m_pTitle->Release();
}
