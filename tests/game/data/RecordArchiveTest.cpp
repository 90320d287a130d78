// Records in binary object archives: the class name, GUID bytes and
// version byte each record puts into the archive's type table, the bytes of
// freshly made records decoded field by field against the record tables,
// the encodings of signed and enumerated values, and round trips of every
// record with non-default values in every field.
#include <cstring>

#include "GameDataTestSupport.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
#include "data/GameScoreData.h"
#include "data/GamerData.h"
#include "data/HoleScoreData.h"
#include "data/LandRefData.h"
#include "data/PickupDataPick.h"
#include "data/PlayerScoreData.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "data/UserProfileDataSet.h"

using namespace gamedatatest;

namespace {

// Writes records to binary archives and checks the bytes against the record tables, then reads
// archives back and compares the objects. Type table tests look entries up by GUID; decoding tests
// walk the object data in table order, so a field's index in the table is also its index in the
// decoded list. The round trips rest on three helpers: Fill sets fields through their descriptors,
// ChangedFields shows that the filling took effect, and ExpectSameContents compares the result
// recursively. The last tests patch archive bytes to see what the reader accepts.
const TypeRecord* FindType(const std::vector<TypeRecord>& types, const std::array<uint8_t, 16>& guid) {
  // The result points into the caller's vector, so it is valid only while that vector lives
  // unchanged. That is why callers keep the list in a named variable.
  for (const TypeRecord& t : types)
    if (t.m_guid == guid) return &t;
  return nullptr;
}

TEST(RecordArchive, TypeTableCarriesTheClassNameGuidBytesAndVersion) {
  StartGameData();
  for (const RecordSpec& spec : RecordSpecs()) {
    SCOPED_TRACE(spec.m_pClass);
    // CreateByName returns a record with count 0. The pointer takes the first reference, and the
    // end of each pass frees the record again.
    ZymPtr<XContainer> record(CreateByName(spec.m_pClass));
    std::string archive = WriteBinary(record);
    ASSERT_EQ(archive.substr(0, 4), "MOIK");
    std::vector<TypeRecord> types = TypeRecords(archive);
    // Looked up by GUID because the stored name may be cut: the 34 letters of the longest class
    // name end up as "RuvaCourseProgressionDataContai".
    const TypeRecord* t = FindType(types, GuidTextBytes(spec.m_pGuidText));
    ASSERT_NE(t, nullptr);
    // The type table keeps 31 characters of a name: only
    // "RuvaCourseProgressionDataContainer" is longer.
    EXPECT_EQ(t->m_name, std::string(spec.m_pClass).substr(0, 31));
    EXPECT_EQ(t->m_nVersion, spec.m_nVersion);
    EXPECT_EQ(t->m_nCount, 1u);
  }
}

TEST(RecordArchive, StringNameGuidAsStoredBytes) {
  StartGameData();
  ZymPtr<StringName> name = Create<StringName>();
  std::string archive = WriteBinary(name);
  // Spelled out as bytes instead of going through GuidTextBytes, so a mistake in that helper
  // cannot hide here. The first group reads 38543578 as a number, hence 78 35 54 38.
  const uint8_t expected[16] = {0x78, 0x35, 0x54, 0x38, 0xE1, 0x9E, 0xC9, 0x42,
                                0x84, 0x53, 0x85, 0x5F, 0x32, 0xCB, 0xFE, 0x4C};
  bool found = false;
  for (const TypeRecord& t : TypeRecords(archive)) {
    if (t.m_name != "StringName") continue;
    found = true;
    EXPECT_EQ(std::memcmp(t.m_guid.data(), expected, 16), 0);
    // The GUID lies 16 bytes into the record, the name 32 bytes in.
    EXPECT_EQ(std::memcmp(archive.data() + t.m_nOffset + 16, expected, 16), 0);
    // The length 11 covers the ten letters and the terminating zero. Without it the expected
    // string would stop at the zero and be one character short.
    EXPECT_EQ(archive.substr(t.m_nOffset + 32, 11), std::string("StringName\0", 11));
  }
  // Fails the test if no entry had the name, since the loop would then have checked nothing.
  EXPECT_TRUE(found);
}

TEST(RecordArchive, FreshRecordsWriteEveryFieldInTableOrder) {
  // A fresh record references nothing, so it is the archive's one object
  // and its bytes run to the end of the archive.
  StartGameData();
  for (const RecordSpec& spec : RecordSpecs()) {
    SCOPED_TRACE(spec.m_pClass);
    ZymPtr<XContainer> record(CreateByName(spec.m_pClass));
    std::string archive = WriteBinary(record);
    size_t end = 0;
    std::vector<DecodedField> fields = DecodeRecord(archive, ObjectDataOffset(archive), spec, &end);
    // Decoding must use up the archive exactly. A field the table lacks, or one written wider than
    // the table says, would leave the two offsets apart.
    EXPECT_EQ(end, archive.size());
    // The loop below indexes both lists with one counter, so differing lengths have to stop the
    // test here.
    ASSERT_EQ(fields.size(), spec.m_fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      const FieldSpec& f = spec.m_fields[i];
      SCOPED_TRACE(f.m_pName);
      if (IsArray(f.m_kind)) {
        EXPECT_EQ(fields[i].m_nCount, 0u);
      } else if (f.m_kind == kCtr) {
        EXPECT_EQ(fields[i].m_nNumber, 0u);  // no object
      } else if (f.m_kind == kF32) {
        float value;
        std::memcpy(&value, fields[i].m_bytes.data(), 4);
        // The table keeps defaults as double. Narrowing first matters for a value such as 0.1,
        // whose double and float forms are not equal.
        EXPECT_EQ(value, (float)f.m_default);
      } else if (f.m_kind == kI16) {
        // Compared as signed 16-bit values, because converting a negative double to the unsigned
        // type of the last branch would be undefined.
        EXPECT_EQ(I16(fields[i].m_bytes), (int16_t)f.m_default);
      } else if (f.m_kind != kStr) {
        // Texts are left out because the default column holds only numbers. Their bytes still
        // count towards the end offset checked above.
        EXPECT_EQ(fields[i].m_nNumber, (uint64_t)f.m_default);
      }
    }
  }
}

TEST(RecordArchive, FreshSchemeWritesItsByteValuesInOrder) {
  StartGameData();
  ZymPtr<SchemeData> scheme = Create<SchemeData>();
  std::string archive = WriteBinary(scheme);
  const RecordSpec& spec = SpecOf("SchemeData");
  std::vector<DecodedField> fields = DecodeRecord(archive, ObjectDataOffset(archive), spec, nullptr);
  ASSERT_EQ(fields.size(), 40u);
  std::vector<uint64_t> bytes;
  // The first four fields are left to the table-driven test. Of the remaining 36, two are arrays
  // and are skipped after the count check, which leaves the 34 values listed below.
  for (size_t i = 4; i < fields.size(); ++i) {
    if (IsArray(spec.m_fields[i].m_kind)) {
      EXPECT_EQ(fields[i].m_nCount, 0u);
      continue;
    }
    // The number alone would not show a field that had been widened, so the width is checked
    // separately.
    EXPECT_EQ(fields[i].m_bytes.size(), 1u) << spec.m_fields[i].m_pName;
    bytes.push_back(fields[i].m_nNumber);
  }
  EXPECT_EQ(bytes, std::vector<uint64_t>({5, 10, 30, 5, 3, 0, 0,  0, 0, 3, 0, 0,   5,  0,  200, 1, 0,
                                          1, 1,  0,  0, 0, 1, 25, 3, 4, 1, 0, 100, 50, 50, 50,  0, 0}));
}

// A record with one field changed, and the bytes that field must write.
struct EncodingCase {
  const char* m_pCase;
  const char* m_pClass;
  const char* m_pField;
  // A plain function pointer, so the lambdas in the case list must not capture anything.
  void (*m_pSet)(XContainer*);
  // Holds zero bytes, so it has to be built with an explicit length.
  std::string m_bytes;
};

TEST(RecordArchive, SignedAndEnumeratedValuesKeepTheirWidth) {
  StartGameData();
  // Values are little-endian and keep the field's full width. For example, -300 in 16 bits is
  // 0xFED4, written D4 FE, and enumerations take four bytes even for small values. The last case
  // sets nothing and so shows the value of a new record.
  const EncodingCase cases[] = {
      {"no game slot", "TeamData", "GameSlot", [](XContainer* p) { static_cast<TeamData*>(p)->SetGameSlot(-1); },
       std::string("\xFF\xFF\xFF\xFF", 4)},
      {"negative water level", "LandRefData", "WaterLevel",
       [](XContainer* p) { static_cast<LandRefData*>(p)->SetWaterLevel(-300); }, std::string("\xD4\xFE", 2)},
      {"zipped level", "LandRefData", "LandscapeType",
       [](XContainer* p) { static_cast<LandRefData*>(p)->SetLandscapeType(kLandRefType_ZippedQap); },
       std::string("\x07\0\0\0", 4)},
      {"recently collected", "PickupDataPick", "Status",
       [](XContainer* p) { static_cast<PickupDataPick*>(p)->SetStatus(kRecentlyCollected); },
       std::string("\x01\0\0\0", 4)},
      {"network team", "TeamData", "DataSource",
       [](XContainer* p) { static_cast<TeamData*>(p)->SetDataSource(kDataSource_Network); },
       std::string("\x03\0\0\0", 4)},
      {"hole not played", "HoleScoreData", "Damage", [](XContainer*) {}, std::string("\0\0\0\0", 4)},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.m_pCase);
    ZymPtr<XContainer> record(CreateByName(c.m_pClass));
    c.m_pSet(record);
    std::string archive = WriteBinary(record);
    const RecordSpec& spec = SpecOf(c.m_pClass);
    std::vector<DecodedField> fields = DecodeRecord(archive, ObjectDataOffset(archive), spec, nullptr);
    // Guards against a misspelt field name in a case, which would match no row and skip the
    // comparison unnoticed.
    bool seen = false;
    for (size_t i = 0; i < spec.m_fields.size(); ++i) {
      if (std::strcmp(spec.m_fields[i].m_pName, c.m_pField) != 0) continue;
      seen = true;
      // Comparing strings also compares their lengths, so a value written with the wrong width
      // fails even if its leading bytes agree.
      EXPECT_EQ(fields[i].m_bytes, c.m_bytes);
    }
    EXPECT_TRUE(seen);
    ZymPtr<XContainer> back = RoundTrip(record);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetClass(), record->GetClass());
  }
}

TEST(RecordArchive, ANewHoleScoreWritesThreeZeroWords) {
  StartGameData();
  ZymPtr<HoleScoreData> hole = Create<HoleScoreData>();
  std::string archive = WriteBinary(hole);
  size_t at = ObjectDataOffset(archive);
  EXPECT_EQ(archive.substr(at, 4), "CTNR");
  // The data starts after the four tag bytes and three flag bytes. Taking everything up to the end
  // of the archive also proves that nothing follows the three four-byte words.
  EXPECT_EQ(archive.substr(at + 7), std::string(12, '\0'));
}

// ---- Round trips with every field set

// Fills every field of a record with values that differ from the defaults
// and from field to field; container fields get records of their class,
// filled likewise while the depth lasts.
void Fill(XContainer* p, uint32_t seed, int depth) {
  XContainerClass* pClass = p->GetContainerClass();
  // The enumeration covers inherited fields as well as the class's own.
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
    const XFieldDescriptor* d = pClass->GetEnumField(i);
    // Gives each field of a record its own number. With seed 7, field 0 gets 7 * 97 + 1 = 680,
    // field 1 gets 693 and field 2 gets 706.
    uint32_t v = seed * 97 + i * 13 + 1;
    // In this switch, continue means the field is done, while break hands it to the array code
    // below. A new scalar case that ends in break would be left unset without any message.
    switch (d->GetType()->GetTypeCode()) {
      case 1:
        if (d->IsArray()) break;
        // Setting true makes a difference only where the default is false. A flag that defaults to
        // true would be missed by the count from ChangedFields.
        static_cast<const XSFBoolDescriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, true);
        continue;
      case 4:
        if (d->IsArray()) break;
        // The high bit keeps the value in 128 to 255, away from small defaults: 680 is 0x2A8,
        // which is cut to 0xA8, or 168.
        static_cast<const XSFUint8Descriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, (uint8_t)(v | 0x80));
        continue;
      case 5:
        static_cast<const XSFInt16Descriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, (int16_t)(-(int)v));
        // Negative on purpose, to exercise the sign. The field kinds include no array of this
        // type, so there is no array check.
        continue;
      case 6:
        if (d->IsArray()) break;
        // The product wraps to 16 bits: 680 * 301 = 204680 becomes 8072.
        static_cast<const XSFUint16Descriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, (uint16_t)(v * 301));
        continue;
      case 7:
        if (d->IsArray()) break;
        // The multiplication is unsigned, so large nested seeds wrap instead of overflowing a
        // signed type. For 680 the field gets -68002040.
        static_cast<const XSFInt32Descriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, -(int32_t)(v * 100003));
        continue;
      case 8:
        if (d->IsArray()) break;
        // Starts from the top bit so that values lie above the signed range; 680 gives 2152868568.
        static_cast<const XSFUint32Descriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, 0x80000000u + v * 7919);
        continue;
      case 11:
        if (d->IsArray()) break;
        static_cast<const XSFFloat32Descriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, -1.5f - 0.125f * v);
        // Steps of one eighth have an exact binary form, so no rounding enters: 680 gives -86.5.
        continue;
      case 15:
        if (d->IsArray()) break;
        static_cast<const XSFStringDescriptor::FieldInfo*>(d->GetInfo())
            ->m_pSetter(p, XString(("text " + std::to_string(v)).c_str()));
        continue;
      case 22: {
        // The list of names ends with a null pointer, so its length has to be counted.
        uint32_t names = 0;
        while (d->GetEnumNames()[names]) ++names;
        // Picks the last value for an even v and the one before it for an odd v. With five names,
        // 680 gives 4 and 693 gives 3. The enumeration needs at least two names, or an odd v would
        // go below zero.
        static_cast<const XSFEnumDescriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, names - 1 - v % 2);
        continue;
      }
      case 24:
        // At depth 0 a single reference leaves the switch here and stays null, because the check
        // after the switch moves on to the next field. The depth thus bounds the recursion even
        // for classes that refer to each other.
        if (d->IsArray() || depth <= 0) break;
        {
          ZymPtr<XContainer> child(CreateByName(d->GetSubType()->m_pName));
          // The child takes this field's number as its seed, so records in different fields get
          // different contents.
          Fill(child, v, depth - 1);
          static_cast<const XSFCtrDescriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, child);
        }
        continue;
      default:
        // Reports the field and carries on, so one run names each unhandled kind.
        ADD_FAILURE() << "unexpected field kind of " << d->GetName();
        continue;
    }
    if (!d->IsArray()) continue;
    // Arrays of differing lengths.
    auto* m = static_cast<const XMFDescriptor*>(d);
    // Yields one to five elements, so an array does not stay empty: 680 gives 1 and 693 gives 4.
    uint32_t count = 1 + (v % 5);
    if (m->GetKind() == kZymArrayKind_Container) {
      if (depth <= 0) continue;
      for (uint32_t e = 0; e < count; ++e) {
        ZymPtr<XContainer> child(CreateByName(d->GetSubType()->m_pName));
        // Adding the element index to the seed makes neighbours differ, so swapped elements would
        // be noticed.
        Fill(child, v + e, depth - 1);
        // Only the descriptor is known here, not the typed member, so the array is reached through
        // its offset and id.
        ZymAppendMFCtr(p, d->GetOffset(), d->GetId(), child);
      }
    } else if (m->GetKind() == kZymArrayKind_String) {
      auto* names = static_cast<XString*>(m->EditField(p, count, 0, nullptr));
      for (uint32_t e = 0; e < count; ++e) names[e] = ("entry " + std::to_string(v + e)).c_str();
    } else {
      auto* bytes = static_cast<uint8_t*>(m->EditField(p, count, 0, nullptr));
      // Fills the storage byte by byte, whatever the element size. Four elements of four bytes,
      // for instance, get sixteen bytes, each 31 above the one before, modulo 256.
      for (uint32_t e = 0; e < count * m->GetElementSize(); ++e) bytes[e] = (uint8_t)(v + 31 * e);
      // Flag arrays are written a second time as alternating 0 and 1, since a byte such as 168 is
      // not a proper flag value.
      if (d->GetType()->GetTypeCode() == 1)
        for (uint32_t e = 0; e < count; ++e) bytes[e] = (uint8_t)((v + e) % 2);
    }
  }
}

// Compares two records field by field, following container references.
void ExpectSameContents(const XContainer* a, const XContainer* b, const std::string& path) {
  // Two nulls count as equal and end the recursion; a null on one side only is a failure.
  if (!a || !b) {
    EXPECT_EQ(a == nullptr, b == nullptr) << path;
    return;
  }
  // A failed ASSERT leaves only this call, so the caller goes on with its remaining fields.
  ASSERT_EQ(a->GetContainerClass(), b->GetContainerClass()) << path;
  // The two must be separate objects, because comparing a record with itself would pass without
  // proving anything.
  EXPECT_NE(a, b) << path;
  XContainerClass* pClass = a->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
    const XFieldDescriptor* d = pClass->GetEnumField(i);
    std::string at = path + "." + d->GetName();
    uint32_t code = d->GetType()->GetTypeCode();
    if (!d->IsArray()) {
      // ReadField yields the address of the stored value. For a container field that is the
      // address of the pointer, hence the extra dereference below.
      const void* va = static_cast<const XSFDescriptor*>(d)->ReadField(a);
      const void* vb = static_cast<const XSFDescriptor*>(d)->ReadField(b);
      if (code == 15) {
        EXPECT_STREQ(static_cast<const XString*>(va)->c_str(), static_cast<const XString*>(vb)->c_str()) << at;
      } else if (code == 24) {
        ExpectSameContents(*static_cast<XContainer* const*>(va), *static_cast<XContainer* const*>(vb), at);
      } else {
        EXPECT_EQ(std::memcmp(va, vb, d->GetType()->GetSize()), 0) << at;
      }
      continue;
    }
    auto* m = static_cast<const XMFDescriptor*>(d);
    uint32_t na = 0, nb = 0;
    const void* ea = m->ReadField(a, &na);
    const void* eb = m->ReadField(b, &nb);
    // The loop reads both arrays with one index, so unequal counts must stop the comparison here.
    ASSERT_EQ(na, nb) << at;
    for (uint32_t e = 0; e < na; ++e) {
      std::string el = at + "[" + std::to_string(e) + "]";
      if (code == 15) {
        EXPECT_STREQ(static_cast<const XString*>(ea)[e].c_str(), static_cast<const XString*>(eb)[e].c_str()) << el;
      } else if (code == 24) {
        ExpectSameContents(static_cast<XContainer* const*>(ea)[e], static_cast<XContainer* const*>(eb)[e], el);
      }
    }
    // Container elements are pointers, which differ between the two records, so those were
    // followed one by one above. Numbers are compared as bytes, which also suits floats filled
    // with arbitrary bit patterns: a NaN would not equal itself by value.
    if (code != 15 && code != 24) {
      EXPECT_EQ(std::memcmp(ea, eb, na * m->GetElementSize()), 0) << at;
    }
  }
}

// How many fields of the record differ from a fresh record's.
uint32_t ChangedFields(const XContainer* p) {
  ZymPtr<XContainer> fresh(CreateByName(p->GetContainerClass()->GetName()));
  XContainerClass* pClass = p->GetContainerClass();
  uint32_t changed = 0;
  // Compare gives non-zero for equal fields, so each result of 0 adds one to the count.
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i)
    changed += pClass->GetEnumField(i)->Compare(p, fresh) ? 0 : 1;
  return changed;
}

TEST(RecordArchive, EveryRecordRoundTripsWithEveryFieldSet) {
  StartGameData();
  for (const RecordSpec& spec : RecordSpecs()) {
    SCOPED_TRACE(spec.m_pClass);
    ZymPtr<XContainer> record(CreateByName(spec.m_pClass));
    // Depth 2 fills the record, the records it holds and the ones those hold. The innermost ones
    // keep their own references empty.
    Fill(record, 7, 2);
    // The filler reached every field.
    EXPECT_EQ(ChangedFields(record), spec.m_fields.size());
    ZymPtr<XContainer> back = RoundTrip(record);
    ASSERT_TRUE(back);
    ExpectSameContents(record, back, spec.m_pClass);
  }
}

TEST(RecordArchive, TeamOfAProfileReadsBackThroughItsAccessors) {
  StartGameData();
  ZymPtr<TeamData> team = Create<TeamData>();
  ZymPtr<StringName> title = Create<StringName>();
  title->SetName("Bogey Boys");
  team->SetTitle(title);
  team->SetIdent(12);
  team->SetDataSource(kDataSource_Profile);
  team->SetGameSlot(-1);
  team->SetFlag(6);
  team->SetVictoryDance(2);
  team->SetbRuvaTeamControlTapTap(true);
  team->SetCurrentUtility(7);
  // Above 2147483647, so a signed 32-bit step on the way would show as a wrong value.
  team->SetDamageTaken(4000000000u);
  XString* names = team->m_PlobNames.Edit(4);
  const char* plobs[] = {"Ace", "Birdie", "Chip", "Divot"};
  for (int i = 0; i < 4; ++i) names[i] = plobs[i];
  unsigned char* slots = team->m_UtilitySlots.Edit(6);
  for (int i = 0; i < 6; ++i) slots[i] = 7;

  ZymPtr<XContainer> read = RoundTrip(team);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->GetClass(), &TeamData::c_class);
  auto* back = static_cast<TeamData*>(read.Get());
  // Must stop the test on null, because the next lines read through the title.
  ASSERT_NE(back->GetTitle(), nullptr);
  EXPECT_STREQ(back->GetTitle()->GetName().c_str(), "Bogey Boys");
  EXPECT_FALSE(back->GetTitle()->GetTranslatable());
  EXPECT_EQ(back->GetIdent(), 12u);
  EXPECT_EQ(back->GetDataSource(), kDataSource_Profile);
  EXPECT_EQ(back->GetGameSlot(), -1);
  // No call above sets this one, so the 4 comes from the new record itself.
  EXPECT_EQ(back->GetNumPlobs(), 4);
  EXPECT_EQ(back->GetFlag(), 6);
  EXPECT_EQ(back->GetVictoryDance(), 2);
  EXPECT_TRUE(back->GetbRuvaTeamControlTapTap());
  EXPECT_EQ(back->GetCurrentUtility(), 7);
  EXPECT_EQ(back->GetDamageTaken(), 4000000000u);
  EXPECT_EQ(back->GetFlagData(), nullptr);
  ASSERT_EQ(back->m_PlobNames.GetCount(), 4u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_STREQ(back->m_PlobNames[i].c_str(), plobs[i]);
  ASSERT_EQ(back->m_UtilitySlots.GetCount(), 6u);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(back->m_UtilitySlots[i], 7);
  EXPECT_EQ(back->m_WeaponDataOverride.GetCount(), 0u);
}

TEST(RecordArchive, ProfileArraysKeepTheirLengths) {
  StartGameData();
  // Two lengths are tried to show that the count comes from the archive and not from a fixed size.
  for (uint32_t length : {3u, 4u}) {
    ZymPtr<UserProfileData> profile = Create<UserProfileData>();
    unsigned int* scores = profile->m_TargetScores.Edit(length);
    for (uint32_t i = 0; i < length; ++i) scores[i] = 100 + i;
    ZymPtr<XContainer> read = RoundTrip(profile);
    ASSERT_TRUE(read);
    auto* back = static_cast<UserProfileData*>(read.Get());
    ASSERT_EQ(back->m_TargetScores.GetCount(), length);
    for (uint32_t i = 0; i < length; ++i) EXPECT_EQ(back->m_TargetScores[i], 100 + i);
    // Untouched fields keep their defaults; 1.0 is exact in a float, so plain equality is enough.
    EXPECT_EQ(back->GetSfxVolume(), 1.0f);
    EXPECT_EQ(back->GetVoiceVolumeRecieved(), 1.0f);
  }
}

TEST(RecordArchive, ProfileSetKeepsItsProfilesInOrder) {
  StartGameData();
  ZymPtr<UserProfileDataSet> set = Create<UserProfileDataSet>();
  const char* titles[] = {"Current", "Other"};
  for (const char* t : titles) {
    ZymPtr<UserProfileData> profile = Create<UserProfileData>();
    ZymPtr<StringName> title = Create<StringName>();
    title->SetName(t);
    profile->SetTitle(title);
    // The local pointers end with each pass, so from then on the list alone keeps the profile and
    // its title alive.
    set->m_UserProfileList.Append(profile);
  }
  ZymPtr<XContainer> read = RoundTrip(set);
  ASSERT_TRUE(read);
  auto* back = static_cast<UserProfileDataSet*>(read.Get());
  ASSERT_EQ(back->m_UserProfileList.GetCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    UserProfileData* p = back->m_UserProfileList[i];
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->GetTitle(), nullptr);
    EXPECT_STREQ(p->GetTitle()->GetName().c_str(), titles[i]);
  }
}

TEST(RecordArchive, CareerCardKeepsItsHolesInOrder) {
  StartGameData();
  ZymPtr<GameScoreData> card = Create<GameScoreData>();
  ZymPtr<PlayerScoreData> player = Create<PlayerScoreData>();
  player->SetName("Bogey Boys");
  // Strokes repeat after seven holes, so hole 0 and hole 7 would look alike. The times 1000 to
  // 1022 are unique and reveal a wrong order.
  for (uint32_t h = 0; h < 23; ++h) {
    ZymPtr<HoleScoreData> hole = Create<HoleScoreData>();
    hole->SetStrokes(h % 7);
    hole->SetTime(1000 + h);
    hole->SetDamage(h * h);
    player->m_HoleData.Append(hole);
  }
  card->m_PlayerData.Append(player);
  ZymPtr<XContainer> read = RoundTrip(card);
  ASSERT_TRUE(read);
  auto* back = static_cast<GameScoreData*>(read.Get());
  ASSERT_EQ(back->m_PlayerData.GetCount(), 1u);
  PlayerScoreData* p = back->m_PlayerData[0];
  EXPECT_STREQ(p->GetName().c_str(), "Bogey Boys");
  ASSERT_EQ(p->m_HoleData.GetCount(), 23u);
  for (uint32_t h = 0; h < 23; ++h) {
    EXPECT_EQ(p->m_HoleData[h]->GetStrokes(), h % 7);
    EXPECT_EQ(p->m_HoleData[h]->GetTime(), 1000 + h);
    EXPECT_EQ(p->m_HoleData[h]->GetDamage(), h * h);
  }
}

TEST(RecordArchive, ProfileVersionByteDoesNotChangeHowItIsRead) {
  StartGameData();
  ZymPtr<UserProfileData> profile = Create<UserProfileData>();
  Fill(profile, 3, 1);
  std::string archive = WriteBinary(profile);
  std::vector<TypeRecord> types = TypeRecords(archive);
  const TypeRecord* t = FindType(types, GuidTextBytes(SpecOf("UserProfileData").m_pGuidText));
  ASSERT_NE(t, nullptr);
  // The version has to be 1 here, or setting the byte to 0 below would change nothing and the test
  // would be empty.
  ASSERT_EQ(t->m_nVersion, 1u);
  std::string older = archive;
  // The version byte lies four bytes into the type record. The patch goes into a copy, so the
  // unchanged archive can be read alongside it.
  older[t->m_nOffset + 4] = 0;
  for (const std::string* a : {&archive, &older}) {
    IXSerializable* pRoot = nullptr;
    ASSERT_EQ(ReadBinary(*a, &pRoot), ZYM_OK);
    ZymPtr<XContainer> back;
    // ReadBinary already hands over a reference. Attach takes it as it is, whereas building the
    // pointer from the raw address would add a second one and leak the record.
    back.Attach(static_cast<XContainer*>(pRoot));
    ExpectSameContents(profile, back, "UserProfileData");
  }
}

TEST(RecordArchive, ARecordOfAnotherLayoutDoesNotRead) {
  // A gamer record (one text) passed off as a hole score (three words).
  StartGameData();
  ZymPtr<GamerData> gamer = Create<GamerData>();
  gamer->SetName("Stranger");
  std::string archive = WriteBinary(gamer);
  bool patched = false;
  for (const TypeRecord& t : TypeRecords(archive)) {
    if (t.m_name != "GamerData") continue;
    std::array<uint8_t, 16> hole = GuidTextBytes(SpecOf("HoleScoreData").m_pGuidText);
    // The GUID and the name are both replaced, so the type entry consistently describes a hole
    // score and only the object data disagrees with it.
    std::memcpy(archive.data() + t.m_nOffset + 16, hole.data(), 16);
    // The name area is cleared first because the copy below brings 13 letters and no terminator.
    std::memset(archive.data() + t.m_nOffset + 32, 0, 32);
    std::memcpy(archive.data() + t.m_nOffset + 32, "HoleScoreData", 13);
    patched = true;
  }
  ASSERT_TRUE(patched);
  // Starts as a non-null address that is not used as an object, so the null check at the end
  // proves that ReadBinary cleared it on failure.
  IXSerializable* pRoot = reinterpret_cast<IXSerializable*>(&archive);
  EXPECT_LT(ReadBinary(archive, &pRoot), 0);
  EXPECT_EQ(pRoot, nullptr);
}

}  // namespace
