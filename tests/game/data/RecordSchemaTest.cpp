// The game's record classes as the object model sees them: the unit and
// its start-up, each class's name, GUID, version, base and unit, and its
// field list (names, kinds, element types, sub-types, indices, flags and
// registered defaults) against the record tables; and the values a freshly
// made record holds.
#include <cmath>
#include <cstring>

#include "GameDataTestSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XAutoInit.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
#include "base/PlobsVAZUnit.h"

using namespace gamedatatest;

namespace {

// Unlike the other tests here, this one never calls StartGameData, so the unit's record and its
// place at the head of the unit list are expected without any start-up done by the test itself.
TEST(PlobsVAZUnit, Record) {
  EXPECT_STREQ(g_PlobsVAZUnit.m_pName, "PlobsVAZ");
  EXPECT_EQ(g_PlobsVAZUnit.m_pGuid, &GUID_PlobsVAZ);
  EXPECT_EQ(g_PlobsVAZUnit.m_pContext, static_cast<IXUnitContext*>(&g_PlobsVAZ_LogContext));
  // The engine's unit table names only the engine's units; the game's unit
  // goes in front of them by its priority.
  EXPECT_EQ(g_PlobsVAZUnit.m_nPriority, 1);
  EXPECT_EQ(XAutoInitManager::GetFirstUnit(), &g_PlobsVAZUnit);
  // The game's log streams hang off the application's, not the system's.
  EXPECT_EQ(g_PlobsVAZUnit.m_bSystem, 0u);
  // The flag is expected to be clear although the unit is already in the list: being listed and
  // being initialised are separate steps.
  EXPECT_FALSE(g_bPlobsVAZInit);
}

// Filters the start-up class list down to the classes the record tables describe and compares what
// is left with a fixed sequence. A class missing, registered twice or moved to another place
// changes the sequence and fails the test.
TEST(PlobsVAZUnit, StartupRegistersTheRecordClassesGroupedByTheirRecords) {
  StartGameData();
  // The records among the game's classes, in registration order.
  std::vector<std::string> records;
  // The start-up names drive the outer loop, so the result follows registration order and not the
  // order of the record tables. Names without a spec are dropped, which lets other classes
  // register in between.
  for (const std::string& name : StartupClassNames())
    for (const RecordSpec& spec : RecordSpecs())
      if (name == spec.m_pClass) records.push_back(name);
  EXPECT_EQ(records, std::vector<std::string>(
                         {"FlagData", "GamerData", "RankData", "StringName", "RuvaCourseProgressionDataContainer",
                          "PickupDataCon", "PickupDataCource", "PickupDataHole", "PickupDataPick", "UserProfileData",
                          "UserProfileDataSet", "TeamData", "SchemeData", "WeaponSchemeData", "LandRefData",
                          "GameScoreData", "HoleScoreData", "PlayerScoreData"}));
}

TEST(RecordClasses, NameGuidVersionBaseAndUnit) {
  StartGameData();
  // Guards the loops over the specs: with a shortened table they would still pass, only checking
  // fewer classes. A new record class needs this count and the sequence in the test above changed
  // with it.
  ASSERT_EQ(RecordSpecs().size(), 18u);
  for (const RecordSpec& spec : RecordSpecs()) {
    SCOPED_TRACE(spec.m_pClass);
    ZymClass* pClass = FindClassByName(spec.m_pClass);
    ASSERT_NE(pClass, nullptr);
    // The GUID text is turned into the 16 bytes a _GUID has in memory, so one memcmp covers all
    // its groups.
    std::array<uint8_t, 16> expected = GuidTextBytes(spec.m_pGuidText);
    EXPECT_EQ(std::memcmp(pClass->GetGuid(), expected.data(), 16), 0);
    // Looking the GUID up must give back the very object found by name. If two classes shared a
    // GUID, the lookup could return only one of them and the other would fail here.
    EXPECT_EQ(ZymGetVezed()->FindClass(*pClass->GetGuid()), pClass);
    EXPECT_EQ(pClass->GetInfoData()->m_nVersion, spec.m_nVersion);
    EXPECT_EQ(pClass->GetInfoData()->m_pUnit, &g_PlobsVAZUnit);
    // Each record derives directly from XContainer; putting a common record class in between would
    // fail this line.
    EXPECT_EQ(pClass->GetBase(), &XContainer::c_class);
    EXPECT_EQ(pClass->GetCategory(), kCategory_Container);
    // GetClass gives the class of the class object itself. The field tests cast to XContainerClass
    // without a check, which holds only while this is true.
    EXPECT_EQ(pClass->GetClass(), &XContainerClass::c_class);
    EXPECT_TRUE(pClass->IsInitialized());
  }
}

// The GUIDs are spelled out here again instead of being taken from the record tables, so a wrong
// digit copied into both the table and the class is still caught. The second groups run from 6666
// to 6669 for the pickups and are 500E for the score card.
TEST(RecordClasses, TheFourPickupGuidsAndTheScoreCardsDifferOnlyInTheSecondGroup) {
  const char* texts[] = {"{EB6B39CC-6666-45EF-8B95-E10446D3E29E}", "{EB6B39CC-6667-45EF-8B95-E10446D3E29E}",
                         "{EB6B39CC-6668-45EF-8B95-E10446D3E29E}", "{EB6B39CC-6669-45EF-8B95-E10446D3E29E}",
                         "{EB6B39CC-500E-45EF-8B95-E10446D3E29E}"};
  const char* classes[] = {"PickupDataCon", "PickupDataCource", "PickupDataHole", "PickupDataPick", "GameScoreData"};
  for (int i = 0; i < 5; ++i) {
    const _GUID* g = FindClassByName(classes[i])->GetGuid();
    EXPECT_EQ(g->Data1, 0xEB6B39CCu);
    EXPECT_EQ(g->Data3, 0x45EFu);
    EXPECT_EQ(std::memcmp(g, GuidTextBytes(texts[i]).data(), 16), 0) << classes[i];
  }
}

// The engine's type code of each kind (arrays: of the element).
uint32_t TypeCodeOf(Kind kind) {
  // A scalar and an array of the same element share one code, so the code alone can't tell them
  // apart; the field test checks IsArray separately.
  switch (kind) {
    case kBool:
    case kBoolArray:
      return 1;
    case kU8:
    case kU8Array:
      return 4;
    case kI16:
      return 5;
    case kU16:
    case kU16Array:
      return 6;
    case kI32:
    case kI32Array:
      return 7;
    case kU32:
    case kU32Array:
      return 8;
    case kF32:
    case kF32Array:
      return 11;
    case kStr:
    case kStrArray:
      return 15;
    case kEnum:
      return 22;
    case kCtr:
    case kCtrArray:
      return 24;
  }
  // Reached only by a kind that has no case above. 0 is none of the codes returned there, so such
  // a kind doesn't pass for a known one.
  return 0;
}

// Walks each class's fields side by side with its table row, by position. Inserting, removing or
// reordering a field therefore shows up as a mismatch at the first index that moved.
TEST(RecordClasses, FieldsInTableOrderWithTheirKindsAndSubTypes) {
  StartGameData();
  for (const RecordSpec& spec : RecordSpecs()) {
    SCOPED_TRACE(spec.m_pClass);
    auto* pClass = static_cast<XContainerClass*>(FindClassByName(spec.m_pClass));
    // Both counts are asserted before the loop because the same index goes to GetEnumField and
    // GetFieldDescriptor; a difference ends the test instead of letting the index run past the
    // shorter list.
    ASSERT_EQ(pClass->GetFieldCount(), spec.m_fields.size());
    ASSERT_EQ(pClass->GetEnumFieldCount(), spec.m_fields.size());
    for (uint32_t i = 0; i < spec.m_fields.size(); ++i) {
      const FieldSpec& f = spec.m_fields[i];
      SCOPED_TRACE(f.m_pName);
      const XFieldDescriptor* d = pClass->GetEnumField(i);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d, pClass->GetFieldDescriptor(i));
      EXPECT_STREQ(d->GetName(), f.m_pName);
      // A field's id is its position counted from zero, so moving a field also changes its id.
      EXPECT_EQ(d->GetId(), i);
      EXPECT_EQ(d->IsArray(), IsArray(f.m_kind));
      EXPECT_EQ(d->GetType()->GetTypeCode(), TypeCodeOf(f.m_kind));
      // Every field is written, read and copied, and versions play no part.
      EXPECT_EQ(d->GetFlags() & (kFieldFlag_Transient | kFieldFlag_Obsolete), 0u);
      EXPECT_EQ(d->GetAttributes(), nullptr);
      if (f.m_kind == kCtr || f.m_kind == kCtrArray) {
        ASSERT_NE(d->GetSubType(), nullptr);
        EXPECT_STREQ(d->GetSubType()->m_pName, f.m_pSub);
        // The sub-type must be registered as well as named, since the accessor test creates a
        // child by this name.
        EXPECT_NE(FindClassByName(f.m_pSub), nullptr);
      } else if (f.m_kind == kEnum) {
        ASSERT_NE(d->GetSubType(), nullptr);
        EXPECT_STREQ(d->GetSubType()->m_pName, f.m_pSub);
        std::vector<std::string> names;
        // The name list ends with a null pointer. A field with no list at all gives an empty
        // vector, which then fails the comparison unless the table is empty too.
        for (const char* const* p = d->GetEnumNames(); p && *p; ++p) names.push_back(*p);
        EXPECT_EQ(names, EnumNames(f.m_pSub));
      }
    }
  }
}

// The registered default of a scalar field as a number.
double RegisteredDefault(const XFieldDescriptor* d, Kind kind) {
  // The casts are unchecked and rely on the kind matching the descriptor's real type. A double
  // holds each 32-bit integer and each float exactly, so one return type serves these kinds
  // without rounding.
  switch (kind) {
    case kBool:
      return static_cast<const XSFBoolDescriptor*>(d)->GetDefault();
    case kU8:
      return static_cast<const XSFUint8Descriptor*>(d)->GetDefault();
    case kI16:
      return static_cast<const XSFInt16Descriptor*>(d)->GetDefault();
    case kU16:
      return static_cast<const XSFUint16Descriptor*>(d)->GetDefault();
    case kI32:
      return static_cast<const XSFInt32Descriptor*>(d)->GetDefault();
    case kU32:
      return static_cast<const XSFUint32Descriptor*>(d)->GetDefault();
    case kF32:
      return static_cast<const XSFFloat32Descriptor*>(d)->GetDefault();
    case kEnum:
      return static_cast<const XSFEnumDescriptor*>(d)->GetDefault();
    default:
      // NaN equals nothing, itself included, so asking for the default of a string, container or
      // array can't compare equal by accident.
      return NAN;
  }
}

// The stored value of a scalar field of a record as a number.
double StoredValue(const XFieldDescriptor* d, Kind kind, const XContainer* p) {
  // ReadField gives the address of the field inside the record, so the pointer type below must
  // have the field's width: reading a one-byte field as 32 bits would take in its neighbours.
  const void* v = static_cast<const XSFDescriptor*>(d)->ReadField(p);
  switch (kind) {
    case kBool:
      return *static_cast<const bool*>(v);
    case kU8:
      return *static_cast<const uint8_t*>(v);
    case kI16:
      return *static_cast<const int16_t*>(v);
    case kU16:
      return *static_cast<const uint16_t*>(v);
    case kI32:
      return *static_cast<const int32_t*>(v);
    // An enum field is stored as a 32-bit unsigned number, hence the shared case.
    case kU32:
    case kEnum:
      return *static_cast<const uint32_t*>(v);
    case kF32:
      return *static_cast<const float*>(v);
    default:
      return NAN;
  }
}

TEST(RecordClasses, AFreshRecordHoldsTheDefaultsItsFieldsRegister) {
  StartGameData();
  for (const RecordSpec& spec : RecordSpecs()) {
    SCOPED_TRACE(spec.m_pClass);
    ZymPtr<XContainer> record(CreateByName(spec.m_pClass));
    ASSERT_TRUE(record);
    // The local pointer is the sole owner: creation must not leave a second reference behind, or
    // the record would outlive it.
    EXPECT_EQ(record->GetRefCount(), 1u);
    XContainerClass* pClass = record->GetContainerClass();
    EXPECT_STREQ(pClass->GetName(), spec.m_pClass);
    for (uint32_t i = 0; i < spec.m_fields.size(); ++i) {
      const FieldSpec& f = spec.m_fields[i];
      SCOPED_TRACE(f.m_pName);
      const XFieldDescriptor* d = pClass->GetEnumField(i);
      if (IsArray(f.m_kind)) {
        // One of the shared empty arrays.
        const ZymArray* pArray = static_cast<const XMFDescriptor*>(d)->GetArray(record);
        EXPECT_EQ(pArray->GetCount(), 0u);
        // Compares the pointer and not just the count: an empty array allocated for this record
        // alone would pass the line above and fail here.
        EXPECT_EQ(pArray, ZymGetEmptyArray(static_cast<const XMFDescriptor*>(d)->GetKind()));
      } else if (f.m_kind == kStr) {
        auto* s = static_cast<const XString*>(static_cast<const XSFDescriptor*>(d)->ReadField(record));
        EXPECT_EQ(s->GetLength(), 0u);
      } else if (f.m_kind == kCtr) {
        // ReadField gives the address of the pointer member, so it takes one more dereference to
        // reach the child, which is null in a fresh record.
        EXPECT_EQ(*static_cast<XContainer* const*>(static_cast<const XSFDescriptor*>(d)->ReadField(record)), nullptr);
      } else {
        // The registered default and the value the constructor left in the record are each
        // compared with the table, so a default changed in only one of the two places is found.
        EXPECT_EQ(RegisteredDefault(d, f.m_kind), f.m_default);
        EXPECT_EQ(StoredValue(d, f.m_kind, record), f.m_default);
      }
    }
  }
}

TEST(RecordClasses, RegisteredAccessorsReachTheFieldsStorage) {
  // The getter and setter registered with a field read and write the same
  // storage that archives use.
  StartGameData();
  for (const RecordSpec& spec : RecordSpecs()) {
    SCOPED_TRACE(spec.m_pClass);
    ZymPtr<XContainer> record(CreateByName(spec.m_pClass));
    XContainerClass* pClass = record->GetContainerClass();
    for (uint32_t i = 0; i < spec.m_fields.size(); ++i) {
      const FieldSpec& f = spec.m_fields[i];
      SCOPED_TRACE(f.m_pName);
      const XFieldDescriptor* d = pClass->GetEnumField(i);
      // The value differs from field to field, 3 for the first and 7 for the fifth, so a setter
      // wired to a neighbouring field leaves the wrong number in at least one place.
      const uint32_t probe = 3 + i;
      switch (f.m_kind) {
        case kBool: {
          auto* info = static_cast<const XSFBoolDescriptor::FieldInfo*>(d->GetInfo());
          info->m_pSetter(record, true);
          EXPECT_TRUE(info->m_pGetter(record));
          EXPECT_EQ(StoredValue(d, f.m_kind, record), 1.0);
          break;
        }
        case kU8: {
          auto* info = static_cast<const XSFUint8Descriptor::FieldInfo*>(d->GetInfo());
          info->m_pSetter(record, (uint8_t)probe);
          EXPECT_EQ(info->m_pGetter(record), probe);
          EXPECT_EQ(StoredValue(d, f.m_kind, record), probe);
          break;
        }
        case kI16: {
          auto* info = static_cast<const XSFInt16Descriptor::FieldInfo*>(d->GetInfo());
          // The negation is done on an unsigned number and the cast brings it back: for the first
          // field 0xFFFFFFFD becomes -3.
          info->m_pSetter(record, (int16_t)-probe);
          EXPECT_EQ(info->m_pGetter(record), -(int)probe);
          EXPECT_EQ(StoredValue(d, f.m_kind, record), -(double)probe);
          break;
        }
        case kU16: {
          auto* info = static_cast<const XSFUint16Descriptor::FieldInfo*>(d->GetInfo());
          // Adding 1000 takes the value beyond one byte: 1003 cut to 8 bits would read back as
          // 235.
          info->m_pSetter(record, (uint16_t)(probe + 1000));
          EXPECT_EQ(StoredValue(d, f.m_kind, record), probe + 1000);
          break;
        }
        case kI32: {
          auto* info = static_cast<const XSFInt32Descriptor::FieldInfo*>(d->GetInfo());
          // The cast comes before the minus, so the product is signed: -300000 for the first
          // field, which 16 bits could not hold.
          info->m_pSetter(record, -(int32_t)probe * 100000);
          EXPECT_EQ(StoredValue(d, f.m_kind, record), -(double)probe * 100000);
          break;
        }
        case kU32: {
          auto* info = static_cast<const XSFUint32Descriptor::FieldInfo*>(d->GetInfo());
          info->m_pSetter(record, probe * 100000);
          EXPECT_EQ(info->m_pGetter(record), probe * 100000);
          EXPECT_EQ(StoredValue(d, f.m_kind, record), probe * 100000.0);
          break;
        }
        case kF32: {
          auto* info = static_cast<const XSFFloat32Descriptor::FieldInfo*>(d->GetInfo());
          // Multiples of a quarter are exact in binary, so the float can be compared with the
          // double without a tolerance.
          info->m_pSetter(record, 0.25f * probe);
          EXPECT_EQ(StoredValue(d, f.m_kind, record), 0.25 * probe);
          break;
        }
        case kEnum: {
          auto* info = static_cast<const XSFEnumDescriptor::FieldInfo*>(d->GetInfo());
          info->m_pSetter(record, 2);
          EXPECT_EQ(info->m_pGetter(record), 2u);
          EXPECT_EQ(StoredValue(d, f.m_kind, record), 2.0);
          break;
        }
        case kStr: {
          auto* info = static_cast<const XSFStringDescriptor::FieldInfo*>(d->GetInfo());
          info->m_pSetter(record, XString(f.m_pName));
          auto* s = static_cast<const XString*>(static_cast<const XSFDescriptor*>(d)->ReadField(record));
          EXPECT_STREQ(s->c_str(), f.m_pName);
          // The getter returns a reference to the stored string; equal addresses show that no copy
          // is handed out.
          EXPECT_EQ(&info->m_pGetter(record), s);
          break;
        }
        case kCtr: {
          auto* info = static_cast<const XSFCtrDescriptor::FieldInfo*>(d->GetInfo());
          ZymPtr<XContainer> child(CreateByName(f.m_pSub));
          info->m_pSetter(record, child);
          // One reference belongs to the local pointer and one to the record's field, so the
          // setter must take its own. Without it the child would be released while the field still
          // pointed at it.
          EXPECT_EQ(child->GetRefCount(), 2u);
          EXPECT_EQ(info->m_pGetter(record), child.Get());
          EXPECT_EQ(*static_cast<XContainer* const*>(static_cast<const XSFDescriptor*>(d)->ReadField(record)),
                    child.Get());
          break;
        }
        // Array fields end up here and are passed over; this test writes to single values only.
        default:
          break;
      }
    }
  }
}

}  // namespace
