// Type objects: the primitive types' records, text forms and stream calls,
// enumeration names, value types, attribute lists and the type converter.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "LogTestSupport.h"
#include "TypeEngineSupport.h"
#include "TypeObjectStreamFakes.h"
#include "XBase/AttributeSpec.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/TypeInfo.h"
#include "XBase/ValueTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XBase/XTypeConverter.h"

using namespace XBase;

namespace {

// ---- Test value types. Color4f and Color3f share one field array.

struct Color4f {
  // The order and the lack of gaps matter: the shared field records place the members at bytes 0,
  // 4, 8 and 12, and the write test steps from r to the others with an index. The 16 bytes must
  // equal the size in the Color4f record.
  float r, g, b, a;
};

// The six identifiers differ only in their last digit. A further test type needs one of its own,
// so that no two records carry the same GUID.
const _GUID l_guidColor4f = ZYM_GUID(0x7D1E0C55, 0x2B9A, 0x4E61, 0x8C07, 0x51A3B2F40E01);
const _GUID l_guidColor3f = ZYM_GUID(0x7D1E0C55, 0x2B9A, 0x4E61, 0x8C07, 0x51A3B2F40E02);
const _GUID l_guidMixed = ZYM_GUID(0x7D1E0C55, 0x2B9A, 0x4E61, 0x8C07, 0x51A3B2F40E03);
const _GUID l_guidGappy = ZYM_GUID(0x7D1E0C55, 0x2B9A, 0x4E61, 0x8C07, 0x51A3B2F40E04);
const _GUID l_guidPadded = ZYM_GUID(0x7D1E0C55, 0x2B9A, 0x4E61, 0x8C07, 0x51A3B2F40E05);
const _GUID l_guidEmpty = ZYM_GUID(0x7D1E0C55, 0x2B9A, 0x4E61, 0x8C07, 0x51A3B2F40E06);

// Each record gives the field's name, its byte offset and its type object. Color3f takes the first
// three by its count, so a record put in front of or between these changes both types, while "a"
// concerns Color4f alone.
const ValueTypeFieldData l_colorFields[] = {
    {"r", 0, 0, &Float32TypeInfo::c_class},
    {"g", 0, 4, &Float32TypeInfo::c_class},
    {"b", 0, 8, &Float32TypeInfo::c_class},
    {"a", 0, 12, &Float32TypeInfo::c_class},
};
// 29 is the type code the tests read back, 16 the size in bytes, the first 4 the alignment and the
// last 4 the number of records used from the field array.
const ValueTypeInfoData l_color4fInfo = {
    "Color4f", ZymTypeFlags(kTypeKind_Value, 29), 16, &l_guidColor4f, &g_XBaseUnit, 4, 0, 4, l_colorFields};
// Three floats fill the 12 bytes exactly, so an array of these values is also an unbroken run of
// floats.
const ValueTypeInfoData l_color3fInfo = {
    "Color3f", ZymTypeFlags(kTypeKind_Value, 28), 12, &l_guidColor3f, &g_XBaseUnit, 4, 0, 3, l_colorFields};

// Two types, and not packed: the Int16 is 2 bytes, the Float32 starts at 4.
const ValueTypeFieldData l_mixedFields[] = {
    {"i", 0, 0, &Int16TypeInfo::c_class},
    {"f", 0, 4, &Float32TypeInfo::c_class},
};
// Bytes 2 and 3 belong to no field. The type therefore fails both layout tests: "f" does not start
// where "i" ends, and the field types differ.
const ValueTypeInfoData l_mixedInfo = {
    "TestMixed", ZymTypeFlags(kTypeKind_Value, 30), 8, &l_guidMixed, &g_XBaseUnit, 4, 0, 2, l_mixedFields};

// One type with a gap between the fields.
const ValueTypeFieldData l_gappyFields[] = {
    {"x", 0, 0, &Float32TypeInfo::c_class},
    {"y", 0, 8, &Float32TypeInfo::c_class},
};
// Packed fields would put "y" at 4; it starts at 8, so bytes 4 to 7 are a hole that a read must
// leave alone. This separates "one type" from "packed", as only the first holds here.
const ValueTypeInfoData l_gappyInfo = {
    "TestGappy", ZymTypeFlags(kTypeKind_Value, 30), 12, &l_guidGappy, &g_XBaseUnit, 4, 0, 2, l_gappyFields};

// Three packed bytes in a four-byte value.
const ValueTypeFieldData l_paddedFields[] = {
    {"r", 0, 0, &Uint8TypeInfo::c_class},
    {"g", 0, 1, &Uint8TypeInfo::c_class},
    {"b", 0, 2, &Uint8TypeInfo::c_class},
};
// The hole is behind the last field, not between fields, so the type still counts as packed. Size
// 4 against 3 bytes of fields is what makes arrays of it differ from a single value.
const ValueTypeInfoData l_paddedInfo = {
    "TestPadded", ZymTypeFlags(kTypeKind_Value, 30), 4, &l_guidPadded, &g_XBaseUnit, 1, 0, 3, l_paddedFields};

// The count is 0 and the array null, so there is no first field from which a layout could be
// worked out. Only the death test uses this type.
const ValueTypeInfoData l_emptyInfo = {
    "TestEmpty", ZymTypeFlags(kTypeKind_Value, 30), 4, &l_guidEmpty, &g_XBaseUnit, 4, 0, 0, nullptr};

// The type objects keep the address of their record and live as long as the program. The tests
// share them, so a field array built in one test is the one a later test in the same process gets.
ValueTypeInfo g_color4f(&l_color4fInfo);
ValueTypeInfo g_color3f(&l_color3fInfo);
ValueTypeInfo g_mixed(&l_mixedInfo);
ValueTypeInfo g_gappy(&l_gappyInfo);
ValueTypeInfo g_padded(&l_paddedInfo);
ValueTypeInfo g_empty(&l_emptyInfo);

// The text starts as "unchanged", so a ToString that reports success without storing anything
// shows up as that word instead of passing for an empty result. The status is checked without
// ending the calling test.
std::string ToText(TypeInfo* pType, const void* pValue, const void* pContext = nullptr) {
  XString text("unchanged");
  EXPECT_EQ(pType->ToString(&text, pValue, nullptr, pContext), ZYM_OK);
  return text.c_str();
}

// The recorded text is fetched while the text stream still exists, so Print must have passed
// everything on to the target by the time it returns; output held back until destruction would be
// missed.
std::string Printed(PrimitiveTypeInfo* pType, const void* pValue, const void* pContext = nullptr) {
  RecordingStream target;
  XTextStream stream(&target);
  pType->Print(&stream, pValue, pContext);
  return target.Text();
}

// ---- Primitive type records

struct PrimitiveRow {
  TypeInfo* m_pType;
  const char* m_pName;
  uint32_t m_nCode;
  uint32_t m_nSize;
  uint32_t m_nAlignment;
  const _GUID* m_pGuid;
};

TEST(PrimitiveTypeTest, RecordsCarryNameCodeSizeAlignmentAndGuid) {
  // Strings, pointers and interface references are one machine pointer.
  const uint32_t p = sizeof(void*);
  // The codes are written out because they do not follow from the row's position: 2, 13, 14, 16 to
  // 20 and 24 do not occur. A wrong code cannot be hidden by a shift of the table.
  const PrimitiveRow rows[] = {
      {&VoidTypeInfo::c_class, "Void", 0, 0, 0, &GUID_Void},
      {&BooleanTypeInfo::c_class, "Boolean", 1, 1, 1, &GUID_Boolean},
      {&Int8TypeInfo::c_class, "Int8", 3, 1, 1, &GUID_Int8},
      {&Uint8TypeInfo::c_class, "Uint8", 4, 1, 1, &GUID_Uint8},
      {&Int16TypeInfo::c_class, "Int16", 5, 2, 2, &GUID_Int16},
      {&Uint16TypeInfo::c_class, "Uint16", 6, 2, 2, &GUID_Uint16},
      {&Int32TypeInfo::c_class, "Int32", 7, 4, 4, &GUID_Int32},
      {&Uint32TypeInfo::c_class, "Uint32", 8, 4, 4, &GUID_Uint32},
      {&Int64TypeInfo::c_class, "Int64", 9, 8, 8, &GUID_Int64},
      {&Uint64TypeInfo::c_class, "Uint64", 10, 8, 8, &GUID_Uint64},
      {&Float32TypeInfo::c_class, "Float32", 11, 4, 4, &GUID_Float32},
      {&Float64TypeInfo::c_class, "Float64", 12, 8, 8, &GUID_Float64},
      {&StringTypeInfo::c_class, "String", 15, p, p, &GUID_String},
      {&PointerTypeInfo::c_class, "Pointer", 21, p, p, &GUID_Pointer},
      {&EnumTypeInfo::c_class, "Enum", 22, 4, 4, &GUID_Enum},
      {&InterfaceTypeInfo::c_class, "Interface", 23, p, p, &GUID_Interface},
      {&Bitfield32TypeInfo::c_class, "Bitfield32", 25, 4, 4, &GUID_Bitfield32},
      {&Bitfield64TypeInfo::c_class, "Bitfield64", 26, 8, 8, &GUID_Bitfield64},
  };
  // Collects the type ids seen so far. Each new id is compared with all earlier ones before it is
  // added, which makes the whole set pairwise distinct.
  std::vector<uint16_t> ids;
  for (const PrimitiveRow& row : rows) {
    SCOPED_TRACE(row.m_pName);
    TypeInfo* t = row.m_pType;
    EXPECT_STREQ(t->GetName(), row.m_pName);
    EXPECT_EQ(t->GetTypeCode(), row.m_nCode);
    EXPECT_EQ(t->GetSize(), row.m_nSize);
    EXPECT_EQ(t->GetAlignment(), row.m_nAlignment);
    // This compares addresses: the record must point at the very GUID constant, not at an equal
    // copy. That the GUIDs differ in content is checked after the loop.
    EXPECT_EQ(t->GetGuid(), row.m_pGuid);
    EXPECT_EQ(t->GetVersion(), 0u);
    EXPECT_TRUE(t->IsPrimitive());
    EXPECT_FALSE(t->IsValueType());
    EXPECT_EQ(t->GetClass(), nullptr);
    EXPECT_EQ(t->GetInfoData()->m_pUnit, &g_XBaseUnit);
    // 3 in bits 0 to 2 and 28 in bits 11 to 15 besides kind and code.
    EXPECT_EQ(t->GetInfoData()->m_nFlags & 0x7, 3);
    // The shift has no mask, so besides the 28 it requires that no bit above bit 15 is set. 28
    // shifted left by 11 is 0xE000.
    EXPECT_EQ(t->GetInfoData()->m_nFlags >> 11, 28);
    EXPECT_NE(t->GetTypeId(), 0);
    for (uint16_t id : ids) EXPECT_NE(id, t->GetTypeId());
    ids.push_back(t->GetTypeId());
  }
  // The GUIDs are distinct.
  for (size_t i = 0; i < std::size(rows); ++i)
    for (size_t j = i + 1; j < std::size(rows); ++j) EXPECT_NE(*rows[i].m_pGuid, *rows[j].m_pGuid);
}

// The reference count stays at 1 through AddRef and Release, since the type objects are static and
// nothing may destroy them.
TEST(PrimitiveTypeTest, TypeObjectsAreStaticAndOfferNoInterfaces) {
  TypeInfo* t = &Float32TypeInfo::c_class;
  EXPECT_EQ(t->AddRef(), 1u);
  EXPECT_EQ(t->Release(), 1u);
  // The slot starts non-null, pointing at itself, so the null found afterwards proves that the
  // failing QueryInterface cleared it.
  void* pv = &pv;
  EXPECT_EQ(t->QueryInterface(IID_IUnknown, &pv), ZYM_E_NOTIMPL);
  EXPECT_EQ(pv, nullptr);
}

// ---- Text forms: parse a text, check the value, print it again.

template <class T>
void ExpectParse(TypeInfo* pType, const char* pText, T expected, const char* pPrinted) {
  SCOPED_TRACE(std::string(pType->GetName()) + " '" + pText + "'");
  // T must have the width that pType stores, because Parse gets only an untyped address. A
  // narrower T would be written past its end.
  T value{};
  ASSERT_EQ(pType->Parse(&value, pText, nullptr), ZYM_OK);
  EXPECT_EQ(value, expected);
  // The printed form is given separately from the input since the two can differ: "  -7xyz" comes
  // back as "-7", and "1e3" as "1000.000000".
  EXPECT_EQ(ToText(pType, &value), pPrinted);
}

template <class T>
void ExpectRejected(TypeInfo* pType, const char* pText) {
  SCOPED_TRACE(std::string(pType->GetName()) + " '" + pText + "'");
  // 42 marks the untouched state. Parse has to check the range before it stores: "128" cut to an
  // Int8 would leave -128 here, and the second check would catch it even if the status were right.
  T value = (T)42;
  EXPECT_EQ(pType->Parse(&value, pText, nullptr), ZYM_E_FAIL);
  EXPECT_EQ(value, (T)42);
}

// Both ends of the signed ranges and the top of the unsigned ones are parsed, where a wrong width
// or sign shows first.
TEST(PrimitiveTypeTest, IntegersParseAndPrintInDecimal) {
  ExpectParse<int8_t>(&Int8TypeInfo::c_class, "-128", -128, "-128");
  ExpectParse<int8_t>(&Int8TypeInfo::c_class, "127", 127, "127");
  // Leading blanks are skipped and parsing stops at the first character that is no digit; the rest
  // is ignored and is not an error.
  ExpectParse<int8_t>(&Int8TypeInfo::c_class, "  -7xyz", -7, "-7");
  ExpectParse<uint8_t>(&Uint8TypeInfo::c_class, "255", 255, "255");
  ExpectParse<uint8_t>(&Uint8TypeInfo::c_class, "0", 0, "0");
  ExpectParse<int16_t>(&Int16TypeInfo::c_class, "-32768", -32768, "-32768");
  ExpectParse<int16_t>(&Int16TypeInfo::c_class, "32767", 32767, "32767");
  ExpectParse<uint16_t>(&Uint16TypeInfo::c_class, "65535", 65535, "65535");
  ExpectParse<int32_t>(&Int32TypeInfo::c_class, "-2147483648", INT32_MIN, "-2147483648");
  ExpectParse<int32_t>(&Int32TypeInfo::c_class, "2147483647", INT32_MAX, "2147483647");
  ExpectParse<uint32_t>(&Uint32TypeInfo::c_class, "4294967295", 0xFFFFFFFFu, "4294967295");
  ExpectParse<uint32_t>(&Uint32TypeInfo::c_class, "3000000000", 3000000000u, "3000000000");
  // 2147483648 is one more than the largest Int32, so the bit field must be parsed as unsigned; a
  // signed 32-bit parse would stop at 2147483647.
  ExpectParse<uint32_t>(&Bitfield32TypeInfo::c_class, "2147483648", 0x80000000u, "2147483648");
  ExpectParse<int64_t>(&Int64TypeInfo::c_class, "-5000000000", -5000000000LL, "-5000000000");
  ExpectParse<int64_t>(&Int64TypeInfo::c_class, "-9223372036854775808", INT64_MIN, "-9223372036854775808");
  ExpectParse<uint64_t>(&Uint64TypeInfo::c_class, "18446744073709551615", UINT64_MAX, "18446744073709551615");
  ExpectParse<uint64_t>(&Bitfield64TypeInfo::c_class, "4294967296", 0x100000000ULL, "4294967296");
}

// The values have set bits above the low 32, so that a formatter that drops the upper half is
// caught: -0x100000001 would print as -1, and 0xFFFFFFFF00000000 as 0.
TEST(PrimitiveTypeTest, SixtyFourBitValuesPrintInFullDecimal) {
  uint64_t u = 0x123456789ABCDEFULL;
  EXPECT_EQ(ToText(&Uint64TypeInfo::c_class, &u), "81985529216486895");
  int64_t s = -0x100000001LL;
  EXPECT_EQ(ToText(&Int64TypeInfo::c_class, &s), "-4294967297");
  uint64_t b = 0xFFFFFFFF00000000ULL;
  EXPECT_EQ(ToText(&Bitfield64TypeInfo::c_class, &b), "18446744069414584320");
}

// Types of 8 and 16 bits refuse a number they cannot hold, just past either end of their range. A
// negative number for an unsigned type is refused as well and does not wrap to 255 or 65535.
TEST(PrimitiveTypeTest, SmallIntegersOutOfRangeAreNotStored) {
  ExpectRejected<int8_t>(&Int8TypeInfo::c_class, "128");
  ExpectRejected<int8_t>(&Int8TypeInfo::c_class, "-129");
  ExpectRejected<uint8_t>(&Uint8TypeInfo::c_class, "256");
  ExpectRejected<uint8_t>(&Uint8TypeInfo::c_class, "-1");
  ExpectRejected<int16_t>(&Int16TypeInfo::c_class, "32768");
  ExpectRejected<int16_t>(&Int16TypeInfo::c_class, "-32769");
  ExpectRejected<uint16_t>(&Uint16TypeInfo::c_class, "65536");
  ExpectRejected<uint16_t>(&Uint16TypeInfo::c_class, "-1");
  // 4294967296 is 2 to the power 32. Cut to 32 bits it would be 0 and look valid, so the range
  // check must not work on a number that has already wrapped.
  ExpectRejected<uint16_t>(&Uint16TypeInfo::c_class, "4294967296");
}

// Unlike the narrower types, Int32 accepts a number beyond its range and stores the nearest limit.
// Plain truncation of 3000000000 would give -1294967296 instead.
TEST(PrimitiveTypeTest, Int32SaturatesLikeA32BitStrtol) {
  int32_t v = 0;
  EXPECT_EQ(Int32TypeInfo::c_class.Parse(&v, "3000000000", nullptr), ZYM_OK);
  EXPECT_EQ(v, INT32_MAX);
  EXPECT_EQ(Int32TypeInfo::c_class.Parse(&v, "-3000000000", nullptr), ZYM_OK);
  EXPECT_EQ(v, INT32_MIN);
}

TEST(PrimitiveTypeTest, FloatsUsePercentF) {
  ExpectParse<float>(&Float32TypeInfo::c_class, "1.5", 1.5f, "1.500000");
  ExpectParse<float>(&Float32TypeInfo::c_class, "-0.25", -0.25f, "-0.250000");
  ExpectParse<float>(&Float32TypeInfo::c_class, "1e3", 1000.0f, "1000.000000");
  // The parsed value is compared at full double precision, while the text is rounded to six
  // decimals. Printing and parsing again is therefore not lossless.
  ExpectParse<double>(&Float64TypeInfo::c_class, "3.14159265", 3.14159265, "3.141593");
  ExpectParse<double>(&Float64TypeInfo::c_class, "-2", -2.0, "-2.000000");
  // A float's text is the text of its double value.
  float third = 1.0f / 3.0f;
  char expected[64];
  std::snprintf(expected, sizeof(expected), "%f", (double)third);
  EXPECT_EQ(ToText(&Float32TypeInfo::c_class, &third), expected);
  // The largest double does not overflow the formatting.
  double big = std::numeric_limits<double>::max();
  // The largest double has 309 digits before the point; with the point and six decimals that makes
  // 316 characters. A fixed buffer of a few dozen bytes would not hold it.
  std::string text = ToText(&Float64TypeInfo::c_class, &big);
  EXPECT_EQ(text.size(), 316u);
  EXPECT_EQ(text.substr(0, 6), "179769");
}

TEST(PrimitiveTypeTest, BooleansParseTrueAndFalseInAnyCase) {
  struct Row {
    const char* m_pText;
    bool m_bValue;
  };
  for (const Row& row :
       {Row{"true", true}, Row{"TRUE", true}, Row{"True", true}, Row{"false", false}, Row{"FaLsE", false}}) {
    SCOPED_TRACE(row.m_pText);
    // Starting from the opposite value shows that Parse really stores its result for both
    // outcomes.
    bool v = !row.m_bValue;
    EXPECT_EQ(BooleanTypeInfo::c_class.Parse(&v, row.m_pText, nullptr), ZYM_OK);
    EXPECT_EQ(v, row.m_bValue);
  }
  // The whole text must match: a digit, an abbreviation, a trailing blank or a trailing letter is
  // refused. The variable starts as true so that a false stored on failure would be noticed.
  for (const char* pText : {"yes", "1", "", "true ", "truex", "f"}) {
    SCOPED_TRACE(pText);
    bool v = true;
    EXPECT_EQ(BooleanTypeInfo::c_class.Parse(&v, pText, nullptr), ZYM_E_FAIL);
    EXPECT_TRUE(v);
  }
  bool t = true, f = false;
  EXPECT_EQ(ToText(&BooleanTypeInfo::c_class, &t), "true");
  EXPECT_EQ(ToText(&BooleanTypeInfo::c_class, &f), "false");
}

TEST(PrimitiveTypeTest, VoidStringPointerAndInterfaceTexts) {
  EXPECT_EQ(ToText(&VoidTypeInfo::c_class, nullptr), "<nil>");
  // Void has nothing to store, so any text is accepted and the destination may be null. For String
  // a null destination is an invariant violation, as the death test below checks.
  EXPECT_EQ(VoidTypeInfo::c_class.Parse(nullptr, "anything", nullptr), ZYM_OK);

  XString s("hello");
  EXPECT_EQ(ToText(&StringTypeInfo::c_class, &s), "hello");
  XString parsed;
  EXPECT_EQ(StringTypeInfo::c_class.Parse(&parsed, "world", nullptr), ZYM_OK);
  EXPECT_STREQ(parsed.c_str(), "world");

  // The address is made up and points at no object, so formatting must only look at the pointer's
  // bits. The text is hexadecimal in lower case, padded with zeros to eight digits.
  IUnknown* pInterface = reinterpret_cast<IUnknown*>(uintptr_t{0x1234});
  EXPECT_EQ(ToText(&InterfaceTypeInfo::c_class, &pInterface), "00001234");
  pInterface = reinterpret_cast<IUnknown*>(uintptr_t{0xDEADBEEF});
  EXPECT_EQ(ToText(&InterfaceTypeInfo::c_class, &pInterface), "deadbeef");
  IUnknown* pParsed = nullptr;
  // Parsing reads decimal although printing writes hexadecimal: 4660 is 0x1234. The text that
  // ToString yields is thus not the form to feed back here.
  EXPECT_EQ(InterfaceTypeInfo::c_class.Parse(&pParsed, "4660", nullptr), ZYM_OK);
  EXPECT_EQ(pParsed, reinterpret_cast<IUnknown*>(uintptr_t{0x1234}));

  void* pPointer = nullptr;
  EXPECT_EQ(PointerTypeInfo::c_class.Parse(&pPointer, "4096", nullptr), ZYM_OK);
  EXPECT_EQ(pPointer, reinterpret_cast<void*>(uintptr_t{4096}));
}

TEST(PrimitiveTypeTest, PrintWritesTheValueToATextStream) {
  int8_t i8 = -5;
  EXPECT_EQ(Printed(&Int8TypeInfo::c_class, &i8), "-5");
  uint16_t u16 = 65535;
  EXPECT_EQ(Printed(&Uint16TypeInfo::c_class, &u16), "65535");
  int64_t i64 = -5000000000LL;
  EXPECT_EQ(Printed(&Int64TypeInfo::c_class, &i64), "-5000000000");
  XString s("text");
  EXPECT_EQ(Printed(&StringTypeInfo::c_class, &s), "text");
  // Print writes nothing at all for Void, while ToString yields "<nil>" for it.
  EXPECT_EQ(Printed(&VoidTypeInfo::c_class, nullptr), "");
}

// Each statement runs in a child process, so a violation ends only the child and the next line
// starts from unchanged variables. The empty pattern accepts whatever message the child leaves.
TEST(PrimitiveTypeDeathTest, UnsupportedOperationsAreInvariantViolations) {
  void* p = nullptr;
  XString out;
  uint32_t e = 0;
  const char* names[] = {"kA", "kB", nullptr};
  EXPECT_DEATH(PointerTypeInfo::c_class.ToString(&out, &p, nullptr, nullptr), "");
  EXPECT_DEATH(EnumTypeInfo::c_class.ToString(&out, &e, nullptr, names), "");
  EXPECT_DEATH(StringTypeInfo::c_class.Parse(nullptr, "x", nullptr), "");
  EXPECT_DEATH(Float32TypeInfo::c_class.Copy(&p, &p, nullptr), "");
  EXPECT_DEATH(Float32TypeInfo::c_class.Destroy(&p, nullptr), "");
  EXPECT_DEATH(Float32TypeInfo::c_class.GetFieldCount(), "");
  // A value type prints as a field list but cannot be parsed from one, not even from text in its
  // own format.
  EXPECT_DEATH(g_color4f.Parse(&p, "(r = 1)", nullptr), "");
}

// ---- Enumerations

TEST(EnumTypeTest, PrefixIsTheLongestCommonPrefixLimitedByTheFirstName) {
  struct Row {
    std::vector<const char*> m_names;
    uint32_t m_nPrefix;
  };
  // The prefix never exceeds the first name: "kModeFast" is contained whole in "kModeFastest",
  // giving 9, and a lone name is all prefix, giving 5. One name without a common start is enough
  // for 0, as "b" shows after "abc" and "abd".
  const Row rows[] = {
      {{"kFooA", "kFooB", nullptr}, 4},
      {{"kOnly", nullptr}, 5},
      {{"abc", "abd", "b", nullptr}, 0},
      {{"kModeFast", "kModeFastest", nullptr}, 9},
      {{"kUpdateModeStatic", "kUpdateModeDynamic", "kUpdateModeIgnore", nullptr}, 11},
      {{"", "x", nullptr}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.m_names[0]);
    EXPECT_EQ(EnumTypeInfo::GetPrefixLength(row.m_names.data()), row.m_nPrefix);
  }
}

TEST(EnumTypeTest, PrintsAndParsesNamesWithoutTheirPrefix) {
  const char* names[] = {"kFooA", "kFooB", nullptr};
  uint32_t one = 1;
  EXPECT_EQ(Printed(&EnumTypeInfo::c_class, &one, names), "B");
  uint32_t zero = 0;
  EXPECT_EQ(Printed(&EnumTypeInfo::c_class, &zero, names), "A");
  // A value past the end of the table must be noticed by meeting the closing null, as the table
  // carries no count. Print then writes a message with the number.
  uint32_t bad = 5;
  EXPECT_EQ(Printed(&EnumTypeInfo::c_class, &bad, names), "Invalid enum value (5)");

  // The prefix is 4 characters long, so the second name is known both as "B" and as "kFooB", and
  // both give its index 1.
  for (const char* pText : {"B", "kFooB"}) {
    uint32_t v = 7;
    EXPECT_EQ(EnumTypeInfo::c_class.Parse(&v, pText, names), ZYM_OK) << pText;
    EXPECT_EQ(v, 1u);
  }
  // Matching respects case, and the empty text fails here because no name is empty once "kFoo" is
  // removed. The value 7 is no valid index, so it shows that a failed Parse stores nothing.
  for (const char* pText : {"b", "kfoob", "kFooC", "C", ""}) {
    uint32_t v = 7;
    EXPECT_EQ(EnumTypeInfo::c_class.Parse(&v, pText, names), ZYM_E_FAIL) << pText;
    EXPECT_EQ(v, 7u);
  }

  // A single name is all prefix: it prints as empty text and the empty text
  // parses to it.
  const char* single[] = {"kOnly", nullptr};
  EXPECT_EQ(Printed(&EnumTypeInfo::c_class, &zero, single), "");
  uint32_t v = 9;
  EXPECT_EQ(EnumTypeInfo::c_class.Parse(&v, "", single), ZYM_OK);
  EXPECT_EQ(v, 0u);

  // The first match wins: "" is the stripped form of the first name.
  const char* nested[] = {"kMode", "kModeFast", nullptr};
  // The prefix "kMode" leaves "" and "Fast" as short names. "Fast" is therefore index 1, and the
  // full "kMode" still finds index 0 although its short form is empty.
  EXPECT_EQ(EnumTypeInfo::c_class.Parse(&v, "Fast", nested), ZYM_OK);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(EnumTypeInfo::c_class.Parse(&v, "kMode", nested), ZYM_OK);
  EXPECT_EQ(v, 0u);
}

// The prefix is measured on the first name, so a table must hold at least one name before its
// closing null. Parsing and printing both need the prefix and both end in a violation.
TEST(EnumTypeDeathTest, AnEmptyNameTableIsAnInvariantViolation) {
  const char* empty[] = {nullptr};
  uint32_t v = 0;
  EXPECT_DEATH(EnumTypeInfo::c_class.Parse(&v, "x", empty), "");
  EXPECT_DEATH(Printed(&EnumTypeInfo::c_class, &v, empty), "");
}

// ---- Primitive stream calls

TEST(PrimitiveStreamTest, ArrayTypesWriteAndReadInOneCallOfTheirWidth) {
  struct Row {
    TypeInfo* m_pType;
    const char* m_pTag;
  };
  // The tag names the typed stream call that was used. Enum and Bitfield32 go out as "u32" and
  // Bitfield64 as "u64", so in the stream they cannot be told apart from plain unsigned numbers.
  const Row rows[] = {
      {&BooleanTypeInfo::c_class, "bool"}, {&Int8TypeInfo::c_class, "s8"},     {&Uint8TypeInfo::c_class, "u8"},
      {&Int16TypeInfo::c_class, "s16"},    {&Uint16TypeInfo::c_class, "u16"},  {&Int32TypeInfo::c_class, "s32"},
      {&Uint32TypeInfo::c_class, "u32"},   {&EnumTypeInfo::c_class, "u32"},    {&Bitfield32TypeInfo::c_class, "u32"},
      {&Int64TypeInfo::c_class, "s64"},    {&Uint64TypeInfo::c_class, "u64"},  {&Bitfield64TypeInfo::c_class, "u64"},
      {&Float32TypeInfo::c_class, "f32"},  {&Float64TypeInfo::c_class, "f64"}, {&StringTypeInfo::c_class, "str"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.m_pType->GetName());
    // Room for three elements of up to 16 bytes, aligned for the 8-byte types. Zero bytes are a
    // valid value for the plain types; strings need real objects and are constructed in place.
    alignas(8) char values[3 * 16] = {};
    bool strings = row.m_pType == &StringTypeInfo::c_class;
    if (strings)
      for (int i = 0; i < 3; ++i) new (values + i * sizeof(XString)) XString();

    FakeOutputStream out;
    EXPECT_EQ(row.m_pType->Write(&out, values, "Field", 3, nullptr), ZYM_OK);
    ASSERT_EQ(out.m_calls.size(), 1u);
    EXPECT_EQ(out.m_calls[0].m_op, "Write");
    EXPECT_EQ(out.m_calls[0].m_type, row.m_pTag);
    EXPECT_EQ(out.m_calls[0].m_nCount, 3u);
    EXPECT_EQ(out.m_calls[0].m_name, "Field");
    // The stream gets the caller's own address, which shows that the array is handed on in one
    // piece without a temporary copy.
    EXPECT_EQ(out.m_calls[0].m_pData, values);

    FakeInputStream in;
    EXPECT_EQ(row.m_pType->Read(&in, values, "Field", 3, nullptr), ZYM_OK);
    ASSERT_EQ(in.m_calls.size(), 1u);
    EXPECT_EQ(in.m_calls[0].m_op, "Read");
    EXPECT_EQ(in.m_calls[0].m_type, row.m_pTag);
    EXPECT_EQ(in.m_calls[0].m_nCount, 3u);
    EXPECT_EQ(in.m_calls[0].m_pData, values);

    // Stream failures come back as they are.
    FakeOutputStream failingOut;
    // The fake counts its calls from 0, so 0 makes the very first one fail.
    failingOut.m_nFailAt = 0;
    EXPECT_EQ(row.m_pType->Write(&failingOut, values, "Field", 3, nullptr), ZYM_E_ENDOFSTREAM);
    FakeInputStream failingIn;
    failingIn.m_nFailAt = 0;
    EXPECT_EQ(row.m_pType->Read(&failingIn, values, "Field", 3, nullptr), ZYM_E_ENDOFSTREAM);

    // Objects made by placement new in a char array are not destroyed on their own, so the strings
    // are destroyed by hand before the buffer goes away.
    if (strings)
      for (int i = 0; i < 3; ++i) reinterpret_cast<XString*>(values + i * sizeof(XString))->~XString();
  }
}

TEST(PrimitiveStreamTest, VoidMakesNoCalls) {
  FakeOutputStream out;
  FakeInputStream in;
  // The null data with a count of 4 shows that Void touches neither the memory nor the stream.
  EXPECT_EQ(VoidTypeInfo::c_class.Write(&out, nullptr, "v", 4, nullptr), ZYM_OK);
  EXPECT_EQ(VoidTypeInfo::c_class.Read(&in, nullptr, "v", 4, nullptr), ZYM_OK);
  EXPECT_TRUE(out.m_calls.empty());
  EXPECT_TRUE(in.m_calls.empty());
}

TEST(PrimitiveStreamTest, PointersAreWrittenAsZeroWordsAndReadBackWidened) {
  // The pointers are non-null on purpose: the zeros recorded below can then only come from Write
  // ignoring the real addresses.
  void* pointers[3] = {&pointers, &pointers[1], &pointers[2]};
  FakeOutputStream out;
  EXPECT_EQ(PointerTypeInfo::c_class.Write(&out, pointers, "P", 3, nullptr), ZYM_OK);
  ASSERT_EQ(out.m_calls.size(), 3u);
  for (const StreamCall& c : out.m_calls) {
    EXPECT_EQ(c.m_op, "Write1");
    EXPECT_EQ(c.m_type, "u32");
    EXPECT_EQ(c.m_nValue, 0u);
    EXPECT_EQ(c.m_name, "P");
  }
  // The first failure stops the walk.
  FakeOutputStream failing;
  // Call 0 succeeds and call 1 fails. The failing call is recorded too, so two calls in the log
  // mean that the third pointer was never tried.
  failing.m_nFailAt = 1;
  EXPECT_EQ(PointerTypeInfo::c_class.Write(&failing, pointers, "P", 3, nullptr), ZYM_E_ENDOFSTREAM);
  EXPECT_EQ(failing.m_calls.size(), 2u);

  // One array read of 32-bit words; each word becomes one whole pointer.
  FakeInputStream in;
  // The fake hands out rising numbers from here: 7, 8, 9. Three 32-bit words take 12 bytes but
  // three 64-bit pointers take 24, so widening within one buffer has to run from the last word to
  // the first, or pointer 0 would overwrite word 1.
  in.m_nNext = 7;
  EXPECT_EQ(PointerTypeInfo::c_class.Read(&in, pointers, "P", 3, nullptr), ZYM_OK);
  ASSERT_EQ(in.m_calls.size(), 1u);
  EXPECT_EQ(in.m_calls[0].m_type, "u32");
  EXPECT_EQ(in.m_calls[0].m_nCount, 3u);
  EXPECT_EQ(pointers[0], reinterpret_cast<void*>(uintptr_t{7}));
  EXPECT_EQ(pointers[1], reinterpret_cast<void*>(uintptr_t{8}));
  EXPECT_EQ(pointers[2], reinterpret_cast<void*>(uintptr_t{9}));
  // A null destination consumes the words.
  FakeInputStream skip;
  EXPECT_EQ(PointerTypeInfo::c_class.Read(&skip, nullptr, "P", 3, nullptr), ZYM_OK);
  ASSERT_EQ(skip.m_calls.size(), 1u);
  EXPECT_EQ(skip.m_calls[0].m_pData, nullptr);
}

// A serialisable object and a plain one, both uncounted.
class SerializableThing : public IXSerializable {
 public:
  // A successful query adds a reference that the caller must give back; a failed one clears the
  // slot and leaves the count alone. The tests read the count to see whether that balance is kept.
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {
    if (iid == IID_IUnknown || iid == IID_IXSerializable) {
      *ppv = static_cast<IXSerializable*>(this);
      AddRef();
      return ZYM_OK;
    }
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  // Reaching 0 destroys nothing, because the tests keep these objects on the stack. The count is
  // only a record.
  uint32_t Release() override { return --m_nRefs; }
  ZymClass* GetClass() override { return nullptr; }
  ZRESULT Write(IXObjectOutputStream*) override { return ZYM_OK; }
  ZRESULT Read(IXObjectInputStream*) override { return ZYM_OK; }
  // Starts at 1 for the owner, so 1 after an operation means that every reference taken was also
  // released.
  uint32_t m_nRefs = 1;
};

// Refuses every interface, even IUnknown. A writer that looks for a serialisable object thus finds
// none behind a perfectly valid pointer.
class PlainThing : public IUnknown {
 public:
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
};

TEST(PrimitiveStreamTest, InterfacesAreWrittenAsObjectReferences) {
  SerializableThing a, b;
  PlainThing plain;
  // The list mixes the three cases: a serialisable object, a null and an object that cannot be
  // serialised. The last two are both written as a null reference, so the number of entries stays
  // the same.
  IUnknown* values[4] = {&a, nullptr, &plain, &b};
  FakeOutputStream out;
  EXPECT_EQ(InterfaceTypeInfo::c_class.Write(&out, values, "Refs", 4, nullptr), ZYM_OK);
  ASSERT_EQ(out.m_calls.size(), 4u);
  const void* expected[4] = {static_cast<IXSerializable*>(&a), nullptr, nullptr, static_cast<IXSerializable*>(&b)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out.m_calls[i].m_op, "WriteObject");
    EXPECT_EQ(out.m_calls[i].m_name, "Refs");
    EXPECT_EQ(out.m_calls[i].m_pData, expected[i]) << i;
  }
  // The interface asked for is given back.
  EXPECT_EQ(a.m_nRefs, 1u);
  EXPECT_EQ(b.m_nRefs, 1u);

  FakeOutputStream failing;
  failing.m_nFailAt = 0;
  EXPECT_EQ(InterfaceTypeInfo::c_class.Write(&failing, values, "Refs", 4, nullptr), ZYM_E_ENDOFSTREAM);
  EXPECT_EQ(failing.m_calls.size(), 1u);
  // The reference taken for the query must be released on the failing path as well, or the count
  // would be 2 here.
  EXPECT_EQ(a.m_nRefs, 1u);

  FakeInputStream in;
  // Reading is one call for the whole array, whereas writing makes one call per element.
  EXPECT_EQ(InterfaceTypeInfo::c_class.Read(&in, values, "Refs", 4, nullptr), ZYM_OK);
  ASSERT_EQ(in.m_calls.size(), 1u);
  EXPECT_EQ(in.m_calls[0].m_op, "ReadObjects");
  EXPECT_EQ(in.m_calls[0].m_nCount, 4u);
  EXPECT_EQ(in.m_calls[0].m_pData, values);
}

// ---- Value types

TEST(ValueTypeTest, RecordAndFields) {
  EXPECT_TRUE(g_color4f.IsValueType());
  EXPECT_FALSE(g_color4f.IsPrimitive());
  EXPECT_EQ(g_color4f.GetTypeCode(), 29u);
  EXPECT_EQ(g_color4f.GetSize(), 16u);
  EXPECT_EQ(g_color4f.GetAlignment(), 4u);
  EXPECT_STREQ(g_color4f.GetName(), "Color4f");
  EXPECT_EQ(g_color4f.GetClass(), nullptr);
  EXPECT_EQ(g_color4f.GetFieldCount(), 4u);
  EXPECT_EQ(g_color3f.GetFieldCount(), 3u);
  EXPECT_EQ(Float32TypeInfo::c_class.GetTypeCode(), 11u);
  EXPECT_TRUE(Float32TypeInfo::c_class.IsPrimitive());

  uint32_t count = 0;
  MemberInfo* const* fields = g_color4f.GetFields(&count);
  ASSERT_EQ(count, 4u);
  const char* names[] = {"r", "g", "b", "a"};
  for (uint32_t i = 0; i < count; ++i) {
    // GetFields returns base pointers; the cast relies on a value type's members all being
    // ValueTypeFieldInfo objects.
    auto* f = static_cast<ValueTypeFieldInfo*>(fields[i]);
    EXPECT_STREQ(f->GetName(), names[i]);
    EXPECT_EQ(f->GetOffset(), 4 * i);
    EXPECT_EQ(f->GetType(), &Float32TypeInfo::c_class);
    // The field object refers to the static record itself and does not copy it, which is why the
    // records must outlive the type objects.
    EXPECT_EQ(f->GetFieldData(), &l_colorFields[i]);
    EXPECT_EQ(f->GetClass(), nullptr);
    // A field reports the GUID of its own type, here Float32, and not that of the value type
    // around it.
    EXPECT_EQ(f->GetInfoData()->m_pGuid, &GUID_Float32);
  }
  // The array is built once.
  EXPECT_EQ(g_color4f.GetFields(nullptr), fields);
  // Color3f uses the first three records of the shared array.
  MemberInfo* const* fields3 = g_color3f.GetFields(&count);
  ASSERT_EQ(count, 3u);
  EXPECT_STREQ(fields3[2]->GetName(), "b");
}

TEST(ValueTypeTest, LayoutFlags) {
  struct Row {
    ValueTypeInfo* m_pType;
    bool m_bPacked;
    bool m_bOneType;
  };
  // Packed means that each field starts where the one before it ends. TestPadded qualifies despite
  // its spare last byte, and TestGappy fails because "y" starts at 8 instead of 4.
  for (const Row& row : {Row{&g_color4f, true, true}, Row{&g_color3f, true, true}, Row{&g_mixed, false, false},
                         Row{&g_gappy, false, true}, Row{&g_padded, true, true}}) {
    SCOPED_TRACE(row.m_pType->GetName());
    EXPECT_EQ(row.m_pType->IsPacked(), row.m_bPacked);
    EXPECT_EQ(row.m_pType->IsOneType(), row.m_bOneType);
    EXPECT_NE(row.m_pType->GetFlags() & ValueTypeInfo::kFlagComputed, 0u);
  }
  // TestMixed is neither packed nor of one type, so its 4 is the computed mark alone. The 7 of
  // Color4f adds the bits 1 and 2 for the two properties.
  EXPECT_EQ(g_color4f.GetFlags(), 7u);
  EXPECT_EQ(g_mixed.GetFlags(), 4u);
}

TEST(ValueTypeDeathTest, ATypeWithoutFieldsHasNoLayout) {
  FakeInputStream in;
  char value[4];
  EXPECT_DEATH(g_empty.GetFlags(), "");
  // Read has to know the layout to choose between one array read and a walk through sections, so
  // it runs into the same violation as GetFlags.
  EXPECT_DEATH(g_empty.Read(&in, value, "v", 1, nullptr), "");
}

TEST(ValueTypeTest, WriteIsOneSectionPerValueWithOneWritePerField) {
  Color4f colors[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  FakeOutputStream out;
  EXPECT_EQ(g_color4f.Write(&out, colors, "Color", 2, nullptr), ZYM_OK);
  // Two values with one section start, four field writes and one section end each make 12 calls,
  // which is also why value v starts at call 6 * v below.
  ASSERT_EQ(out.m_calls.size(), 12u);
  for (int v = 0; v < 2; ++v) {
    const StreamCall* c = &out.m_calls[v * 6];
    EXPECT_EQ(c[0].m_op, "BeginSection");
    EXPECT_EQ(c[0].m_name, "Color");
    EXPECT_EQ(c[0].m_nCount, 0u);
    const char* names[] = {"r", "g", "b", "a"};
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(c[1 + f].m_op, "Write");
      EXPECT_EQ(c[1 + f].m_type, "f32");
      EXPECT_EQ(c[1 + f].m_nCount, 1u);
      EXPECT_EQ(c[1 + f].m_name, names[f]);
      // Indexing from r reaches g, b and a because the four floats lie next to each other. Each
      // write must get the address inside the caller's value.
      EXPECT_EQ(c[1 + f].m_pData, &(&colors[v].r)[f]);
    }
    EXPECT_EQ(c[5].m_op, "EndSection");
    EXPECT_EQ(c[5].m_name, "Color");
  }
  // A failure ends the walk and is returned.
  FakeOutputStream failing;
  // Call 0 opens the section, 1 and 2 write "r" and "g", and 3 fails on "b". Only four calls are
  // recorded, so the section is not closed after a failure.
  failing.m_nFailAt = 3;
  EXPECT_EQ(g_color4f.Write(&failing, colors, "Color", 2, nullptr), ZYM_E_ENDOFSTREAM);
  EXPECT_EQ(failing.m_calls.size(), 4u);
}

TEST(ValueTypeTest, UntaggedPackedReadIsOneArrayRead) {
  Color4f colors[3] = {};
  FakeInputStream in;
  EXPECT_EQ(g_color4f.Read(&in, colors, "Color", 3, nullptr), ZYM_OK);
  ASSERT_EQ(in.m_calls.size(), 1u);
  EXPECT_EQ(in.m_calls[0].m_op, "Read");
  EXPECT_EQ(in.m_calls[0].m_type, "f32");
  // Three values of four floats become a single read of 12, without any section calls. The read
  // carries the first field's name "r", not the "Color" that was passed in.
  EXPECT_EQ(in.m_calls[0].m_nCount, 12u);
  EXPECT_EQ(in.m_calls[0].m_name, "r");
  EXPECT_EQ(in.m_calls[0].m_pData, &colors[0].r);
  EXPECT_EQ(colors[0].r, 1.0f);
  // The fake fills the floats with 1, 2, 3 and so on, so the twelfth, colors[2].a, must be 12.
  EXPECT_EQ(colors[2].a, 12.0f);

  // With a null destination the values are consumed in the same call.
  FakeInputStream skip;
  EXPECT_EQ(g_color4f.Read(&skip, nullptr, "Color", 3, nullptr), ZYM_OK);
  ASSERT_EQ(skip.m_calls.size(), 1u);
  EXPECT_EQ(skip.m_calls[0].m_nCount, 12u);
  EXPECT_EQ(skip.m_calls[0].m_pData, nullptr);
}

// The calls of a section-by-section read of n values of a type whose
// fields have the given names.
void ExpectSectionWalk(const FakeInputStream& in, uint32_t n, const std::vector<std::string>& fields) {
  // Each value costs its fields plus a section start and end: two values of four fields give 12
  // calls. The assertion also keeps the indexing below within the log; on failure it leaves only
  // this helper.
  ASSERT_EQ(in.m_calls.size(), n * (fields.size() + 2));
  size_t k = 0;
  for (uint32_t v = 0; v < n; ++v) {
    EXPECT_EQ(in.m_calls[k++].m_op, "BeginSection");
    for (const std::string& f : fields) {
      EXPECT_EQ(in.m_calls[k].m_op, "Read");
      EXPECT_EQ(in.m_calls[k].m_nCount, 1u);
      EXPECT_EQ(in.m_calls[k++].m_name, f);
    }
    EXPECT_EQ(in.m_calls[k++].m_op, "EndSection");
  }
}

TEST(ValueTypeTest, OtherReadsWalkTheSections) {
  // A tagged stream finds fields by name.
  Color4f colors[2] = {};
  FakeInputStream tagged;
  // Color4f is packed and of one type and would otherwise be read in one call. The tagged stream
  // alone forces the walk.
  tagged.m_bTagged = true;
  EXPECT_EQ(g_color4f.Read(&tagged, colors, "Color", 2, nullptr), ZYM_OK);
  ExpectSectionWalk(tagged, 2, {"r", "g", "b", "a"});
  EXPECT_EQ(colors[1].a, 8.0f);

  // Mixed and gappy layouts.
  struct Mixed {
    // The layout must agree with the TestMixed record: "i" at 0, "f" at 4, 8 bytes in all. The
    // float's own alignment produces the gap.
    int16_t i;
    float f;
  } mixed = {};
  FakeInputStream in1;
  EXPECT_EQ(g_mixed.Read(&in1, &mixed, "M", 1, nullptr), ZYM_OK);
  ExpectSectionWalk(in1, 1, {"i", "f"});
  // Call 0 is the section start, so the fields are calls 1 and 2.
  EXPECT_EQ(in1.m_calls[1].m_type, "s16");
  EXPECT_EQ(in1.m_calls[2].m_type, "f32");
  EXPECT_EQ(mixed.i, 1);
  EXPECT_EQ(mixed.f, 2.0f);

  // The middle float is the hole between "x" and "y". A plain read of two floats would put 2
  // there; the walk puts it in the third place and leaves the -1 alone.
  float gappy[3] = {0, -1, 0};
  FakeInputStream in2;
  EXPECT_EQ(g_gappy.Read(&in2, gappy, "G", 1, nullptr), ZYM_OK);
  ExpectSectionWalk(in2, 1, {"x", "y"});
  EXPECT_EQ(gappy[0], 1.0f);
  EXPECT_EQ(gappy[1], -1.0f);
  EXPECT_EQ(gappy[2], 2.0f);

  // A null destination passes null to every field.
  FakeInputStream in3;
  in3.m_bTagged = true;
  EXPECT_EQ(g_color4f.Read(&in3, nullptr, "Color", 1, nullptr), ZYM_OK);
  for (const StreamCall& c : in3.m_calls) EXPECT_EQ(c.m_pData, nullptr);

  // A failure ends the walk and is returned.
  FakeInputStream failing;
  failing.m_bTagged = true;
  // Call 0 opens the section, 1 reads "r" and 2 fails on "g", which leaves three calls in the log.
  failing.m_nFailAt = 2;
  EXPECT_EQ(g_color4f.Read(&failing, colors, "Color", 2, nullptr), ZYM_E_ENDOFSTREAM);
  EXPECT_EQ(failing.m_calls.size(), 3u);
}

TEST(ValueTypeTest, PackedFieldsThatDoNotFillTheValueAreReadValueByValue) {
  // Three bytes in four: one value is one array read, but several values
  // would not line up, so they are read section by section.
  uint8_t values[8];
  // 0xEE marks bytes that no read has written, so a store into the spare fourth byte can be seen.
  std::memset(values, 0xEE, sizeof(values));
  FakeInputStream one;
  EXPECT_EQ(g_padded.Read(&one, values, "C", 1, nullptr), ZYM_OK);
  ASSERT_EQ(one.m_calls.size(), 1u);
  EXPECT_EQ(one.m_calls[0].m_nCount, 3u);

  std::memset(values, 0xEE, sizeof(values));
  FakeInputStream two;
  EXPECT_EQ(g_padded.Read(&two, values, "C", 2, nullptr), ZYM_OK);
  ExpectSectionWalk(two, 2, {"r", "g", "b"});
  // The second value starts at byte 4. One read of six bytes would have put the 4 into byte 3, the
  // spare byte of the first value, and shifted everything after it.
  const uint8_t expected[8] = {1, 2, 3, 0xEE, 4, 5, 6, 0xEE};
  EXPECT_EQ(std::memcmp(values, expected, sizeof(values)), 0);
}

TEST(ValueTypeTest, ToStringListsTheFields) {
  Color4f c = {1.0f, 0.5f, 0.25f, -2.0f};
  EXPECT_EQ(ToText(&g_color4f, &c), "(r = 1.000000, g = 0.500000, b = 0.250000, a = -2.000000)");
  // The same memory is printed through the smaller type. The shared offsets fit, and the output
  // stops after three fields, so the -2 of "a" does not appear.
  EXPECT_EQ(ToText(&g_color3f, &c), "(r = 1.000000, g = 0.500000, b = 0.250000)");
  struct {
    int16_t i;
    float f;
  } mixed = {-3, 0.125f};
  EXPECT_EQ(ToText(&g_mixed, &mixed), "(i = -3, f = 0.125000)");
}

// ---- Attribute lists

TEST(AttributeSpecTest, GetArgumentFindsTheFirstNamedMatch) {
  // An argument holds its value first and its name second; a null name makes it unnamed. Both the
  // argument lists and the list of attributes carry no count and end with a pair of nulls.
  const AttributeArgument description[] = {{"Some text", nullptr}, {nullptr, nullptr}};
  const AttributeArgument schema[] = {
      {"unnamed", nullptr}, {"2", "FromVersion"}, {"3", "FromVersion"}, {"0", "min"}, {nullptr, nullptr}};
  const AttributeSpec specs[] = {{"Description", description}, {"Schema", schema}, {nullptr, nullptr}};

  const AttributeArgument* a = specs[1].GetArgument("FromVersion");
  ASSERT_NE(a, nullptr);
  // "FromVersion" occurs twice, with 2 and 3. The first one wins, and the result is the address of
  // the entry in the list, not a copy.
  EXPECT_EQ(a, &schema[1]);
  EXPECT_STREQ(a->m_pValue, "2");
  EXPECT_EQ(specs[1].GetArgument("min"), &schema[3]);
  EXPECT_EQ(specs[1].GetArgument("fromversion"), nullptr);
  EXPECT_EQ(specs[1].GetArgument("max"), nullptr);
  EXPECT_EQ(specs[0].GetArgument("FromVersion"), nullptr);
  // An empty name does not match an unnamed argument: a null name and an empty one are different
  // things.
  EXPECT_EQ(specs[0].GetArgument(""), nullptr);
  // The closing entry has no argument list at all, and a search in it must yield null instead of
  // following the null list.
  EXPECT_EQ(specs[2].GetArgument("FromVersion"), nullptr);
}

// ---- The type converter (the engine's modules bind its converters)

class TypeConverterTest : public TypeEngineSuite {
 protected:
  // Runs before each test, after the suite has started the engine. The pointer is borrowed and not
  // released here, in line with the count of 2 checked below. A failed assertion in SetUp keeps
  // the test body from running with a null converter.
  void SetUp() override {
    m_pConverter = ZymGetSingleton<XTypeConverter>();
    ASSERT_NE(m_pConverter, nullptr);
  }

  // S and D must match the memory form of pFrom and pTo, since the converter sees only untyped
  // blocks. Booleans cannot go through here, because a vector of bool has no plain array to point
  // at; those tests use C arrays.
  template <class S, class D>
  std::vector<D> Convert(TypeInfo* pFrom, TypeInfo* pTo, std::vector<S> source) {
    std::vector<D> dest(source.size());
    EXPECT_EQ(m_pConverter->ConvertBlock(source.data(), pFrom, dest.data(), pTo, (uint32_t)source.size()), ZYM_OK);
    return dest;
  }

  XTypeConverter* m_pConverter = nullptr;
};

TEST_F(TypeConverterTest, IsASingletonKeptByTheValueTypeModule) {
  EXPECT_EQ(XTypeConverter::c_class.GetCategory(), kCategory_Singleton);
  EXPECT_EQ(ZymGetVezed()->FindClass(CLSID_XTypeConverter), &XTypeConverter::c_class);
  EXPECT_EQ(ZymGetSingleton<XTypeConverter>(), m_pConverter);
  EXPECT_EQ(ValueTypeInfo::GetConverter(), m_pConverter);
  // The object manager's reference and the module's.
  EXPECT_EQ(m_pConverter->GetRefCount(), 2);
}

TEST_F(TypeConverterTest, Float32ToUnsigned32Saturates) {
  // Negative numbers and NaN give 0, fractions are cut off, and anything from 2 to the power 32
  // upwards gives the maximum. 4294967040 is the largest float below that limit and must still
  // convert exactly.
  auto out = Convert<float, uint32_t>(&Float32TypeInfo::c_class, &Uint32TypeInfo::c_class,
                                      {-1.5f, 0.0f, 0.75f, 3.9f, 4294967040.0f, 4294967296.0f, 5e9f,
                                       std::numeric_limits<float>::infinity(), std::nanf("")});
  std::vector<uint32_t> expected = {0, 0, 0, 3, 4294967040u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0};
  EXPECT_EQ(out, expected);
}

TEST_F(TypeConverterTest, Float32ToNarrowerIntegersTruncatesThenKeepsTheLowBits) {
  TypeInfo* f = &Float32TypeInfo::c_class;
  // The float is first cut to a 32-bit integer and then to its low byte: 128 is 0x80, read as
  // -128, and 300 is 0x12C, whose low byte 0x2C is 44.
  EXPECT_EQ((Convert<float, int8_t>(f, &Int8TypeInfo::c_class, {-1.5f, 127.9f, 128.0f, 300.7f})),
            (std::vector<int8_t>{-1, 127, -128, 44}));
  // -1.5 becomes -1 and its low byte is 255. Here a negative number wraps, while the conversion to
  // Uint32 gives 0 for it.
  EXPECT_EQ((Convert<float, uint8_t>(f, &Uint8TypeInfo::c_class, {-1.5f, 255.5f, 256.0f, 300.7f})),
            (std::vector<uint8_t>{255, 255, 0, 44}));
  EXPECT_EQ((Convert<float, int16_t>(f, &Int16TypeInfo::c_class, {-2.9f, 40000.0f})),
            (std::vector<int16_t>{-2, (int16_t)(40000 - 65536)}));
  EXPECT_EQ((Convert<float, uint16_t>(f, &Uint16TypeInfo::c_class, {-1.5f, 65535.0f, 65536.5f})),
            (std::vector<uint16_t>{65535, 65535, 0}));
  // Beyond the 32-bit range the truncation saturates; NaN gives 0.
  EXPECT_EQ((Convert<float, int32_t>(f, &Int32TypeInfo::c_class, {-1.5f, 1e10f, -1e10f, std::nanf("")})),
            (std::vector<int32_t>{-1, INT32_MAX, INT32_MIN, 0}));
}

TEST_F(TypeConverterTest, BooleansWidenAndBytesBecomeTruthValues) {
  TypeInfo* b = &BooleanTypeInfo::c_class;
  bool source[3] = {false, true, true};
  uint8_t u8[3];
  int8_t s8[3];
  uint16_t u16[3];
  int16_t s16[3];
  uint32_t u32[3];
  int32_t s32[3];
  EXPECT_EQ(m_pConverter->ConvertBlock(source, b, u8, &Uint8TypeInfo::c_class, 3), ZYM_OK);
  EXPECT_EQ(m_pConverter->ConvertBlock(source, b, s8, &Int8TypeInfo::c_class, 3), ZYM_OK);
  EXPECT_EQ(m_pConverter->ConvertBlock(source, b, u16, &Uint16TypeInfo::c_class, 3), ZYM_OK);
  EXPECT_EQ(m_pConverter->ConvertBlock(source, b, s16, &Int16TypeInfo::c_class, 3), ZYM_OK);
  EXPECT_EQ(m_pConverter->ConvertBlock(source, b, u32, &Uint32TypeInfo::c_class, 3), ZYM_OK);
  EXPECT_EQ(m_pConverter->ConvertBlock(source, b, s32, &Int32TypeInfo::c_class, 3), ZYM_OK);
  for (int i = 0; i < 3; ++i) {
    int expected = source[i] ? 1 : 0;
    EXPECT_EQ(u8[i], expected);
    EXPECT_EQ(s8[i], expected);
    EXPECT_EQ(u16[i], expected);
    EXPECT_EQ(s16[i], expected);
    EXPECT_EQ(u32[i], (uint32_t)expected);
    EXPECT_EQ(s32[i], expected);
  }
  uint8_t bytes[4] = {0, 1, 2, 255};
  // Each entry starts as the opposite of what is expected, so a conversion that skips an element
  // is noticed. Every byte other than 0 becomes true, not just 1.
  bool truth[4] = {true, false, false, false};
  EXPECT_EQ(m_pConverter->ConvertBlock(bytes, &Uint8TypeInfo::c_class, truth, b, 4), ZYM_OK);
  EXPECT_FALSE(truth[0]);
  EXPECT_TRUE(truth[1]);
  EXPECT_TRUE(truth[2]);
  EXPECT_TRUE(truth[3]);
}

TEST_F(TypeConverterTest, IntegersBecomeTheNearestFloat) {
  TypeInfo* f = &Float32TypeInfo::c_class;
  EXPECT_EQ((Convert<int8_t, float>(&Int8TypeInfo::c_class, f, {-128, 5})), (std::vector<float>{-128.0f, 5.0f}));
  EXPECT_EQ((Convert<uint8_t, float>(&Uint8TypeInfo::c_class, f, {255})), (std::vector<float>{255.0f}));
  EXPECT_EQ((Convert<int16_t, float>(&Int16TypeInfo::c_class, f, {-32768})), (std::vector<float>{-32768.0f}));
  EXPECT_EQ((Convert<uint16_t, float>(&Uint16TypeInfo::c_class, f, {65535})), (std::vector<float>{65535.0f}));
  // 2^24 + 1 has no float; ties go to even.
  EXPECT_EQ((Convert<int32_t, float>(&Int32TypeInfo::c_class, f, {16777217, -16777219})),
            (std::vector<float>{16777216.0f, -16777220.0f}));
  // A float keeps 24 significant bits. 4294967295 lies between 4294967040 and 4294967296 and goes
  // to the nearer one above; 0x80000000 is a power of two and stays exact.
  EXPECT_EQ((Convert<uint32_t, float>(&Uint32TypeInfo::c_class, f, {0xFFFFFFFFu, 0x80000000u})),
            (std::vector<float>{4294967296.0f, 2147483648.0f}));
}

TEST_F(TypeConverterTest, IdenticalTypesAreCopied) {
  double from[3] = {1.5, -2.25, 1e300};
  double to[3] = {};
  EXPECT_TRUE(m_pConverter->CanConvert(&Float64TypeInfo::c_class, &Float64TypeInfo::c_class));
  EXPECT_EQ(m_pConverter->ConvertBlock(from, &Float64TypeInfo::c_class, to, &Float64TypeInfo::c_class, 3), ZYM_OK);
  EXPECT_EQ(std::memcmp(from, to, sizeof(from)), 0);

  Color4f c = {1, 2, 3, 4}, d = {};
  // Convert is the form for a single value. No method has been bound for Color4f, so this shows
  // that a type converted to itself needs none.
  EXPECT_EQ(m_pConverter->Convert(&c, &g_color4f, &d, &g_color4f), ZYM_OK);
  EXPECT_EQ(std::memcmp(&c, &d, sizeof(c)), 0);

  // Strings are copied by assignment: each copy shares the buffer with a
  // reference of its own, and the old text is let go.
  XString strings[2] = {XString("one"), XString("two")};
  // One destination holds an old text and the other is empty, so the assignment is tried both with
  // and without something to let go.
  XString copies[2] = {XString("old"), XString()};
  EXPECT_EQ(m_pConverter->ConvertBlock(strings, &StringTypeInfo::c_class, copies, &StringTypeInfo::c_class, 2), ZYM_OK);
  EXPECT_STREQ(copies[0].c_str(), "one");
  EXPECT_STREQ(copies[1].c_str(), "two");
  // One reference belongs to the source and one to the copy. A plain byte copy would leave the
  // count at 1, and both strings would later release the same reference.
  EXPECT_EQ(strings[0].GetRefCount(), 2u);
  EXPECT_EQ(copies[1].c_str(), strings[1].c_str());

  // Interface references are copied with a reference each.
  SerializableThing a;
  IUnknown* refs[1] = {&a};
  IUnknown* refCopies[1] = {nullptr};
  EXPECT_EQ(m_pConverter->ConvertBlock(refs, &InterfaceTypeInfo::c_class, refCopies, &InterfaceTypeInfo::c_class, 1),
            ZYM_OK);
  EXPECT_EQ(refCopies[0], &a);
  EXPECT_EQ(a.m_nRefs, 2u);
  // Gives back the copy's reference, as a raw pointer array releases nothing by itself.
  refCopies[0]->Release();
}

TEST_F(TypeConverterTest, UnboundPairsAreNotImplementedAndBindingReplaces) {
  TypeInfo* from = &Float64TypeInfo::c_class;
  TypeInfo* to = &Int8TypeInfo::c_class;
  double d = 3.0;
  int8_t out = 42;
  EXPECT_FALSE(m_pConverter->CanConvert(from, to));
  EXPECT_EQ(m_pConverter->GetMethod(from, to), nullptr);
  // Without a bound method the call fails and the destination keeps its 42.
  EXPECT_EQ(m_pConverter->ConvertBlock(&d, from, &out, to, 1), ZYM_E_NOTIMPL);
  EXPECT_EQ(out, 42);

  // The method returns 5, a status that is neither ZYM_OK nor a failure, to show that the
  // converter passes the method's own result through unchanged.
  XTypeConvertFn first = [](const void*, TypeInfo*, void* pDest, TypeInfo*, uint32_t count) -> ZRESULT {
    for (uint32_t i = 0; i < count; ++i) static_cast<int8_t*>(pDest)[i] = 1;
    return 5;
  };
  XTypeConvertFn second = [](const void*, TypeInfo*, void*, TypeInfo*, uint32_t) -> ZRESULT { return ZYM_E_FAIL; };
  // BindMethod returns the method it replaces, or null if the pair had none. A binding holds for
  // one direction only, as the check with the types swapped shows.
  EXPECT_EQ(m_pConverter->BindMethod(from, to, first), nullptr);
  EXPECT_TRUE(m_pConverter->CanConvert(from, to));
  EXPECT_FALSE(m_pConverter->CanConvert(to, from));
  EXPECT_EQ(m_pConverter->Convert(&d, from, &out, to), 5);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(m_pConverter->BindMethod(from, to, second), first);
  EXPECT_EQ(m_pConverter->GetMethod(from, to), second);
  EXPECT_EQ(m_pConverter->ConvertBlock(&d, from, &out, to, 1), ZYM_E_FAIL);
  // Binding null removes the method. This must happen before the test ends, since the other tests
  // of the suite use the same converter and expect the pair to be free.
  EXPECT_EQ(m_pConverter->BindMethod(from, to, nullptr), second);
  EXPECT_FALSE(m_pConverter->CanConvert(from, to));
}

TEST_F(TypeConverterTest, ValueTypeTextComesFromTheConverterWhenItHasOne) {
  XTypeConvertFn toText = [](const void* pSource, TypeInfo*, void* pDest, TypeInfo*, uint32_t) -> ZRESULT {
    const Color4f* c = static_cast<const Color4f*>(pSource);
    // Only "g" is printed, behind a '#', so the result cannot be confused with the usual field
    // list.
    static_cast<XString*>(pDest)->PrintF("#%g", (double)c->g);
    return ZYM_OK;
  };
  Color4f c = {1.0f, 0.5f, 0.25f, 0.0f};
  ASSERT_EQ(m_pConverter->BindMethod(&g_color4f, &StringTypeInfo::c_class, toText), nullptr);
  EXPECT_EQ(ToText(&g_color4f, &c), "#0.5");
  // The method is taken out again so that later conversions see the default. The next line proves
  // that the field list returns as soon as no method to String is bound.
  m_pConverter->BindMethod(&g_color4f, &StringTypeInfo::c_class, nullptr);
  EXPECT_EQ(ToText(&g_color4f, &c), "(r = 1.000000, g = 0.500000, b = 0.250000, a = 0.000000)");
}

}  // namespace

// A type that supports nothing: every operation of the base is an
// invariant violation.
namespace {
// Only the pure record access is supplied. Whatever else a test calls on this type therefore
// reaches the base class itself.
class BareType : public TypeInfo {
 public:
  const TypeInfoData* GetInfoData() const override { return &m_info; }
  TypeInfoData m_info = {"Bare", 0, 0, nullptr, nullptr, 0, 0};
};

// The calls would stop the program, so each runs in a child process of its own. The address of n
// merely fills the parameters that want memory.
TEST(TypeInfoDeathTest, BaseOperationsAreInvariantViolations) {
  BareType t;
  FakeOutputStream out;
  FakeInputStream in;
  XString s;
  uint32_t n;
  EXPECT_DEATH(t.GetFields(&n), "");
  EXPECT_DEATH(t.GetInterfaces(&n), "");
  EXPECT_DEATH(t.GetInterfaceCount(), "");
  EXPECT_DEATH(t.GetMembers(&n), "");
  EXPECT_DEATH(t.GetMemberCount(), "");
  EXPECT_DEATH(t.GetMethods(&n), "");
  EXPECT_DEATH(t.GetMethodCount(), "");
  EXPECT_DEATH(t.Write(&out, &n, "x", 1, nullptr), "");
  EXPECT_DEATH(t.Read(&in, &n, "x", 1, nullptr), "");
  EXPECT_DEATH(t.ToString(&s, &n, nullptr, nullptr), "");
  EXPECT_DEATH(t.Parse(&n, "1", nullptr), "");
  // The one call here that must succeed: the kind is read from the record, and a record of zeros
  // counts as kTypeKind_Class.
  EXPECT_EQ(t.GetKind(), (uint32_t)kTypeKind_Class);
}
}  // namespace
