// Single-value field descriptors: the stream operations of each field kind,
// copying through the accessors, comparing, component setting, parsing and
// the text form.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "XBase/XStringStream.h"
#include "XBase/XTextStream.h"
#include "XCtr/XSFDescriptor.h"
#include "XCtr/XSFMathDescriptors.h"
#include "XCtrTestSupport.h"
#include "engine/XBase/TypeObjectStreamFakes.h"

using namespace ctrtest;

namespace {

// Checks single-value field descriptors against live TestRecord objects and fake streams. Each
// test starts with a fresh record and zeroed call counters, looks up a descriptor by field name,
// runs one operation through it, and then compares the stored value, the recorded stream calls or
// the text produced. The setter and getter counters show whether an operation went through the
// accessors or straight to the storage. Death checks mark the calls that break a precondition, as
// opposed to those that return a failing status. The engine has to be started before the first
// record is created.
class XSFDescriptorTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngine(); }
  // The counters are globals shared by all tests, so they are cleared here, after the record
  // exists. Checks on absolute counts, such as the six setter calls in the parse test, depend on
  // this.
  void SetUp() override {
    m_record = ZymCreate<TestRecord>();
    g_nSetterCalls = 0;
    g_nMathGetterCalls = 0;
  }

  // The descriptor of TestRecord's field with the name.
  static const XFieldDescriptor* Field(const char* pName, const XContainerClass& c = TestRecord::c_class) {
    // A linear search over the class's enumerated fields, comparing names exactly and with case.
    // The first match wins.
    for (uint32_t i = 0; i < c.GetEnumFieldCount(); ++i)
      if (std::strcmp(c.GetEnumField(i)->GetName(), pName) == 0) return c.GetEnumField(i);
    // ADD_FAILURE records the failure but does not stop the test, so a misspelt name still returns
    // null to a caller that dereferences it at once.
    ADD_FAILURE() << "no field " << pName;
    return nullptr;
  }
  // The cast is unchecked, so pass only names of single-value fields. Array fields such as "Ints"
  // have to go through Field, as the death checks on mixed kinds do.
  static const XSFDescriptor* Single(const char* pName, const XContainerClass& c = TestRecord::c_class) {
    return static_cast<const XSFDescriptor*>(Field(pName, c));
  }

  // The text form of a field.
  static std::string Text(const XFieldDescriptor* d, const XContainer* pContainer) {
    // The text passes through two layers: the descriptor writes to the text stream, which writes
    // to the string stream, which fills this string. A null container is allowed here, unlike in
    // the binary Write.
    XString text;
    XStringStream target(&text);
    XTextStream stream(&target);
    d->Write(stream, pContainer);
    return text.c_str();
  }

  ZymPtr<TestRecord> m_record;
};

// Every single-value kind writes the operations of the record table.
TEST_F(XSFDescriptorTest, EachKindWritesItsStreamOperations) {
  FakeOutputStream out;
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  m_record->SetRef(leaf);
  ASSERT_EQ(m_record->Write(&out), ZYM_OK);
  struct Expected {
    const char* m_op;
    const char* m_type;
    uint32_t m_count;
    const char* m_name;
  };
  // The rows are in stream order, and the checks after the loop address calls by position: 1 is
  // InternalFlags, 6 is U8, 14 is Ref and 15 is Callback. A field added ahead of them shifts those
  // numbers.
  const Expected expected[] = {
      {"WriteObjectTag", "", 4, "Tag"},
      {"Write1", "u8", 1, "InternalFlags"},
      {"Write1", "u8", 1, "UserFlags"},
      {"Write1", "u8", 1, "DxFieldCount"},
      {"Write", "bool", 1, "Bool"},
      {"Write", "s8", 1, "S8"},
      {"Write", "u8", 1, "U8"},
      {"Write", "s16", 1, "S16"},
      {"Write", "u16", 1, "U16"},
      {"Write", "s32", 1, "S32"},
      {"Write", "u32", 1, "U32"},
      {"Write", "f32", 1, "F32"},
      {"Write", "u32", 1, "Mode"},
      {"Write", "str", 1, "Name"},
      {"WriteObject", "", 1, "Ref"},
      {"Write1", "u32", 1, "Callback"},
      {"Write", "u64", 1, "Bits"},
      // The transient "Handle" is not written; math values are sections.
      {"BeginSection", "", 0, "Vector2"},
      {"Write", "f32", 1, "x"},
      {"Write", "f32", 1, "y"},
      {"EndSection", "", 0, "Vector2"},
  };
  // The table covers only the start of the record, up to the first math section, so more calls may
  // follow. This has to be an ASSERT because the loop indexes m_calls up to the table's size.
  ASSERT_GE(out.m_calls.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(out.m_calls[i].m_op, expected[i].m_op) << i;
    EXPECT_EQ(out.m_calls[i].m_type, expected[i].m_type) << i;
    EXPECT_EQ(out.m_calls[i].m_nCount, expected[i].m_count) << i;
    EXPECT_EQ(out.m_calls[i].m_name, expected[i].m_name) << i;
  }
  // Values come straight from the storage, references through the getter.
  EXPECT_EQ(out.m_calls[6].m_pData, &m_record->m_u8);
  // The cast gives the address of the IXSerializable base, which can differ from the address of
  // the leaf itself.
  EXPECT_EQ(out.m_calls[14].m_pData, static_cast<IXSerializable*>(leaf.Get()));
  // The pointer is a single u32 0 without the default flag.
  EXPECT_EQ(out.m_calls[15].m_nValue, 0u);
  // Flags: default flag set for 0, the persistent bits only.
  EXPECT_EQ(out.m_calls[1].m_nValue, 0u);
}

// An error in one operation is kept and returned at the end, while the remaining fields are still
// written. That is why the failing run must make as many stream calls as the complete one.
TEST_F(XSFDescriptorTest, AFailingWriteDoesNotCutTheRecordShort) {
  FakeOutputStream all;
  ASSERT_EQ(m_record->Write(&all), ZYM_OK);
  FakeOutputStream failing;
  failing.m_nFailAt = 5;
  failing.m_failStatus = ZYM_E_NOTIMPL;
  EXPECT_EQ(m_record->Write(&failing), ZYM_E_NOTIMPL);
  EXPECT_EQ(failing.m_calls.size(), all.m_calls.size());
}

TEST_F(XSFDescriptorTest, TransientAndObsoleteFieldsAreNotWritten) {
  FakeOutputStream out;
  // A skipped field reports 1 and makes no stream call, which the empty call list below confirms
  // for both the transient and the obsolete field.
  EXPECT_EQ(Field("Handle")->Write(&out, m_record), 1);
  ZymPtr<TestVersioned> v(ZymCreate<TestVersioned>());
  EXPECT_EQ(Field("Old", TestVersioned::c_class)->Write(&out, v), 1);
  EXPECT_TRUE(out.m_calls.empty());
  EXPECT_DEATH(Field("S8")->Write(&out, nullptr), "");
}

TEST_F(XSFDescriptorTest, CopyFieldCallsTheSetterOnceWithTheSourceValue) {
  ZymPtr<TestRecord> source(ZymCreate<TestRecord>());
  source->m_s32 = 1234;
  source->m_Name = "copied";
  source->m_Bounds = {1, 2, 3, 4};
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  source->SetRef(leaf);
  g_nSetterCalls = 0;
  const char* fields[] = {"S32", "Name", "Bounds", "Ref"};
  for (const char* pName : fields) {
    const XFieldDescriptor* d = Field(pName);
    // The count is taken afresh for each field, so a kind that calls its setter twice or not at
    // all is reported under its own name.
    int before = g_nSetterCalls;
    d->CopyField(m_record, source, d);
    EXPECT_EQ(g_nSetterCalls, before + 1) << pName;
  }
  EXPECT_EQ(m_record->m_s32, 1234);
  EXPECT_STREQ(m_record->m_Name.c_str(), "copied");
  EXPECT_EQ(m_record->m_Bounds.Radius, 4.0f);
  EXPECT_EQ(m_record->m_pRef, leaf.Get());
  // Three owners: the local pointer, the source record and the record copied to. A copy that
  // forgot to add its reference would leave 2.
  EXPECT_EQ(leaf->GetRefCount(), 3);
  // Between different value types: an invariant violation.
  EXPECT_DEATH(Field("S32")->CopyField(m_record, source, Field("U32")), "");
  // The mismatches cover array against single value, string against reference in both directions,
  // and two math types. Bounds and Color each take four numbers, so a matching shape is not
  // enough: the value types must be the same.
  EXPECT_DEATH(Field("Ints")->CopyField(m_record, source, Field("S32")), "");
  EXPECT_DEATH(Field("Name")->CopyField(m_record, source, Field("Ref")), "");
  EXPECT_DEATH(Field("Ref")->CopyField(m_record, source, Field("Name")), "");
  EXPECT_DEATH(Field("Bounds")->CopyField(m_record, source, Field("Color")), "");
}

// Every kind builds the record of an obsolete field alike: its own type, no
// storage and no accessors. A record without the obsolete flag, or with an id
// beyond a byte, is an invariant violation.
TEST_F(XSFDescriptorTest, ObsoleteInfoRecordsOfEveryKind) {
  // The check compares the address of this object, so the info record must keep the pointer it was
  // given and not point to a copy.
  const XFieldSubType subType = {"TestLeaf", 0, nullptr};
  auto check = [&](const auto& info, const TypeInfo* pType, const char* pKind) {
    EXPECT_STREQ(info.m_pName, "Gone") << pKind;
    EXPECT_EQ(info.m_nOffset, 0) << pKind;
    EXPECT_EQ(info.m_nId, 7) << pKind;
    // 0x28 is 0x20 plus 0x08. The death checks below pass 0x08 alone, so 0x20 is the bit that
    // marks a field obsolete.
    EXPECT_EQ(info.m_nFlags, 0x28) << pKind;
    EXPECT_EQ(info.m_pType, pType) << pKind;
    EXPECT_EQ(info.m_pSubType, &subType) << pKind;
    EXPECT_EQ(info.m_pAttributes, nullptr) << pKind;
    EXPECT_EQ(info.m_pGetter, nullptr) << pKind;
    EXPECT_EQ(info.m_pSetter, nullptr) << pKind;
  };
  check(XSFInt16Descriptor::MakeObsoleteInfo("Gone", 7, 0x28, nullptr, &subType), &XBase::Int16TypeInfo::c_class,
        "Int16");
  check(XSFStringDescriptor::MakeObsoleteInfo("Gone", 7, 0x28, nullptr, &subType), &XBase::StringTypeInfo::c_class,
        "String");
  check(XSFCtrDescriptor::MakeObsoleteInfo("Gone", 7, 0x28, nullptr, &subType), &XCtr::ContainerTypeInfo::c_class,
        "Ctr");
  check(XSFVector3fDescriptor::MakeObsoleteInfo("Gone", 7, 0x28, nullptr, &subType), &XMath::XVector3fTypeInfo::c_class,
        "Vector3f");
  EXPECT_DEATH(XSFInt16Descriptor::MakeObsoleteInfo("Gone", 7, 0x08, nullptr), "");
  EXPECT_DEATH(XSFStringDescriptor::MakeObsoleteInfo("Gone", 7, 0x08, nullptr), "");
  EXPECT_DEATH(XSFCtrDescriptor::MakeObsoleteInfo("Gone", 7, 0x08, nullptr), "");
  EXPECT_DEATH(XSFVector3fDescriptor::MakeObsoleteInfo("Gone", 7, 0x08, nullptr), "");
  // 0x100 is 256, the first id that no longer fits in a byte. The flags are valid here, so only
  // the id can cause the death.
  EXPECT_DEATH(XSFInt16Descriptor::MakeObsoleteInfo("Gone", 0x100, 0x28, nullptr), "");
}

// Compare returns 1 for equal and 0 for different, the reverse of the strcmp convention. Two newly
// created records must agree in every field listed.
TEST_F(XSFDescriptorTest, CompareLooksAtTheStoredValues) {
  ZymPtr<TestRecord> other(ZymCreate<TestRecord>());
  for (const char* pName : {"S8", "F32", "Matrix4", "Name", "Ref", "Bits"})
    EXPECT_EQ(Field(pName)->Compare(m_record, other), 1) << pName;
  other->m_f32 = 1.0f;
  EXPECT_EQ(Field("F32")->Compare(m_record, other), 0);
  // Changing the last element shows that the comparison reaches the end of the matrix.
  other->m_Matrix4.m44 = 2.0f;
  EXPECT_EQ(Field("Matrix4")->Compare(m_record, other), 0);
  // Equal texts in different buffers are equal.
  m_record->m_Name = "same";
  // A local array has its own address, whereas two equal literals could be merged into one and let
  // a pointer comparison pass.
  char text[] = "same";
  other->m_Name = text;
  EXPECT_EQ(Field("Name")->Compare(m_record, other), 1);
  other->m_Name = "Same";
  EXPECT_EQ(Field("Name")->Compare(m_record, other), 0);
}

TEST_F(XSFDescriptorTest, SetFieldComponentsConvertsTheFloatPerKind) {
  struct Case {
    const char* m_pField;
    float m_value;
    uint64_t m_expected;
  };
  // Plain integers drop the fraction and keep the low bits: 300.7 becomes 300, and 300 - 256 = 44;
  // 70000 - 65536 = 4464. Mode is clamped to the unsigned 32-bit range instead, so -3 gives 0
  // where U32 wraps -1 to 0xFFFFFFFF. Bool turns true from 0.5 upwards.
  const Case cases[] = {
      {"Bool", 0.49f, 0},
      {"Bool", 0.5f, 1},
      {"S8", -1.5f, (uint8_t)-1},
      {"U8", 300.7f, 44},
      {"S16", 70000.9f, 4464},
      {"U16", -1.0f, 65535},
      {"S32", -2.9f, (uint32_t)-2},
      {"U32", -1.0f, 0xFFFFFFFFu},
      {"Mode", -3.0f, 0},
      {"Mode", 5.0e9f, 4294967295u},
      {"Mode", 2.9f, 2},
  };
  for (const Case& c : cases) {
    const XSFDescriptor* d = Single(c.m_pField);
    // A copy, because the call takes a writable array and the cases are const.
    float value = c.m_value;
    int before = g_nSetterCalls;
    d->SetFieldComponents(m_record, 1, &value);
    EXPECT_EQ(g_nSetterCalls, before + 1) << c.m_pField;
    // Only as many bytes as the type holds are copied in, so the rest must start as zero. It is
    // also why the expected S8 value is cast to uint8_t: it is 255, not a sign-extended -1.
    uint64_t stored = 0;
    std::memcpy(&stored, d->ReadField(m_record), d->GetType()->GetSize());
    EXPECT_EQ(stored, c.m_expected) << c.m_pField << " " << c.m_value;
  }
  float f = 2.25f;
  Single("F32")->SetFieldComponents(m_record, 1, &f);
  EXPECT_EQ(m_record->m_f32, 2.25f);
  // Out of the 32-bit range the truncation gives 0x80000000.
  f = 1.0e10f;
  Single("S32")->SetFieldComponents(m_record, 1, &f);
  EXPECT_EQ(m_record->m_s32, INT32_MIN);

  // The second argument is a mask with one bit per component. A scalar has only bit 0, so 2
  // selects a component that does not exist.
  EXPECT_DEATH(Single("S32")->SetFieldComponents(m_record, 2, &f), "");
  for (const char* pName : {"Name", "Ref", "Callback", "Bits", "Ints"})
    EXPECT_DEATH(Field(pName)->SetFieldComponents(m_record, 1, &f), "") << pName;
}

TEST_F(XSFDescriptorTest, MathComponentsFillTheUnmaskedOnesFromTheCurrentValue) {
  m_record->m_Vector3 = {1, 2, 3};
  float values[3] = {10, 20, 30};
  // Mask 5 is binary 101: x and z come from the array and y from the record. The current value is
  // fetched through the getter once, and the merged result is stored with a single setter call.
  Single("Vector3")->SetFieldComponents(m_record, 5, values);
  EXPECT_EQ(m_record->m_Vector3.x, 10);
  EXPECT_EQ(m_record->m_Vector3.y, 2);
  EXPECT_EQ(m_record->m_Vector3.z, 30);
  // The caller's array is changed in place.
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(g_nMathGetterCalls, 1);
  EXPECT_EQ(g_nSetterCalls, 1);

  // A full mask does not ask for the current value.
  float m[16];
  for (int i = 0; i < 16; ++i) m[i] = (float)i;
  Single("Matrix4")->SetFieldComponents(m_record, 0xFFFF, m);
  EXPECT_EQ(g_nMathGetterCalls, 1);
  // The sixteen floats run row by row, so m43 is at index 3 * 4 + 2 = 14.
  EXPECT_EQ(m_record->m_Matrix4.m43, 14.0f);

  // Byte colours: truncated, low 8 bits, no scaling; the array is kept.
  m_record->m_Color4ub = {5, 6, 7, 8};
  // 300 is truncated to its low 8 bits: 300 - 256 = 44. The three ones are not selected by the
  // mask, so g and a keep 6 and 8.
  float colour[4] = {300.0f, 1, 1, 1};
  Single("Color4ub")->SetFieldComponents(m_record, 1, colour);
  EXPECT_EQ(m_record->m_Color4ub.r, 44);
  EXPECT_EQ(m_record->m_Color4ub.g, 6);
  EXPECT_EQ(m_record->m_Color4ub.a, 8);
  EXPECT_EQ(colour[1], 1.0f);
  float full[4] = {1.0f, 255.0f, 0.9f, 2.5f};
  Single("Color4ub")->SetFieldComponents(m_record, 15, full);
  EXPECT_EQ(m_record->m_Color4ub.r, 1);
  EXPECT_EQ(m_record->m_Color4ub.g, 255);
  EXPECT_EQ(m_record->m_Color4ub.b, 0);
  EXPECT_EQ(m_record->m_Color4ub.a, 2);

  // Bounding boxes have six components, 4x3 matrices twelve.
  float box[6] = {0, 0, 0, 0, 0, 9};
  // 0x20 is bit 5, the sixth component, which is max_z.
  Single("Box")->SetFieldComponents(m_record, 0x20, box);
  EXPECT_EQ(m_record->m_Box.max_z, 9.0f);
  float m43[12] = {};
  m43[9] = 4.0f;
  // 0x200 is bit 9. With three floats to a row, index 9 is the first element of the fourth row,
  // m41.
  Single("Matrix43")->SetFieldComponents(m_record, 0x200, m43);
  EXPECT_EQ(m_record->m_Matrix43.m41, 4.0f);

  // The mask must be non-zero and stay within the component count: bit 3 is past the end of a
  // three-component vector, and bit 4 past a four-component colour.
  EXPECT_DEATH(Single("Vector3")->SetFieldComponents(m_record, 0, values), "");
  EXPECT_DEATH(Single("Vector3")->SetFieldComponents(m_record, 8, values), "");
  EXPECT_DEATH(Single("Color4ub")->SetFieldComponents(m_record, 16, colour), "");
}

TEST_F(XSFDescriptorTest, ParseGoesThroughTheTypeAndTheSetter) {
  EXPECT_EQ(Single("Mode")->Parse("kTestModeStatic", m_record), ZYM_OK);
  EXPECT_EQ(m_record->m_eMode, kTestModeStatic);
  // Names are accepted whole or without their shared prefix, the short form being the one the text
  // output uses.
  EXPECT_EQ(Single("Mode")->Parse("Ignore", m_record), ZYM_OK);
  EXPECT_EQ(m_record->m_eMode, kTestModeIgnore);
  // An unknown name returns a failure before the setter is reached, so the previous mode stays.
  EXPECT_EQ(Single("Mode")->Parse("Sideways", m_record), ZYM_E_FAIL);
  EXPECT_EQ(m_record->m_eMode, kTestModeIgnore);
  EXPECT_EQ(Single("Bool")->Parse("FALSE", m_record), ZYM_OK);
  EXPECT_FALSE(m_record->m_bBool);
  EXPECT_EQ(Single("S16")->Parse("-1234", m_record), ZYM_OK);
  EXPECT_EQ(m_record->m_s16, -1234);
  // A number outside an 8-bit range is refused and not stored.
  EXPECT_LT(Single("U8")->Parse("300", m_record), 0);
  EXPECT_EQ(m_record->m_u8, 2);
  EXPECT_EQ(Single("Name")->Parse("parsed text", m_record), ZYM_OK);
  EXPECT_STREQ(m_record->m_Name.c_str(), "parsed text");
  EXPECT_EQ(Single("Bits")->Parse("18446744073709551615", m_record), ZYM_OK);
  EXPECT_EQ(m_record->m_nBits, 0xFFFFFFFFFFFFFFFFull);
  // Six of the eight calls above succeed. "Sideways" and "300" are refused without calling the
  // setter.
  EXPECT_EQ(g_nSetterCalls, 6);

  // An enumeration without names takes numbers.
  ZymPtr<TestEnums> enums(ZymCreate<TestEnums>());
  EXPECT_EQ(Single("Unnamed", TestEnums::c_class)->Parse("42", enums), ZYM_OK);
  EXPECT_EQ(enums->m_nUnnamed, 42u);

  // References: the text form of a live container reads back as it.
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  m_record->SetRef(leaf);
  // The text has to be taken while the field still refers to the leaf. After the field is cleared,
  // the local pointer alone keeps the leaf alive, so the text still names a live container.
  std::string text = Text(Field("Ref"), m_record);
  m_record->SetRef(nullptr);
  EXPECT_EQ(Single("Ref")->Parse(text.c_str(), m_record), ZYM_OK);
  EXPECT_EQ(m_record->m_pRef, leaf.Get());
  EXPECT_EQ(leaf->GetRefCount(), 2);
  EXPECT_EQ(Single("Ref")->Parse("0", m_record), ZYM_OK);
  EXPECT_EQ(m_record->m_pRef, nullptr);
  // A number that names no live container is refused.
  EXPECT_EQ(Single("Ref")->Parse("12345", m_record), ZYM_E_FAIL);

  // Math values have no parser, and asking for one breaks a precondition instead of returning a
  // failure status.
  EXPECT_DEATH(Single("Vector3")->Parse("1 2 3", m_record), "");
}

// Both calls return the address inside the container and bypass the accessors, so a write through
// EditField's result does not run the field's setter.
TEST_F(XSFDescriptorTest, ReadFieldAndEditFieldAddressTheStorage) {
  EXPECT_EQ(Single("U16")->ReadField(m_record), &m_record->m_u16);
  EXPECT_EQ(Single("Color")->EditField(m_record), &m_record->m_Color);
  EXPECT_EQ(g_nSetterCalls, 0);
  EXPECT_EQ(g_nMathGetterCalls, 0);
  EXPECT_EQ(m_record->GetContainerFlags(), 0x02);
}

TEST_F(XSFDescriptorTest, TheTextFormOfSingleValues) {
  m_record->m_s16 = -3;
  m_record->m_Name = "a name";
  EXPECT_EQ(Text(Field("S16"), m_record), "-3");
  EXPECT_EQ(Text(Field("Name"), m_record), "a name");
  EXPECT_EQ(Text(Field("Bool"), m_record), "true");
  EXPECT_EQ(Text(Field("S16"), nullptr), "N/A (temporarily disabled)");
  m_record->m_Color = {1, 0.5f, 0.25f, 0};
  EXPECT_EQ(Text(Field("Color"), m_record), "(r = 1.000000, g = 0.500000, b = 0.250000, a = 0.000000)");
  EXPECT_EQ(Text(Field("Color"), nullptr), "N/A (temporarily disabled)");
  // Every kind but enumerations writes the same stand-in without a container,
  // and so does an obsolete field with one.
  for (const char* pName : {"Bool", "F32", "Bits", "Name", "Ref", "Matrix4"})
    EXPECT_EQ(Text(Field(pName), nullptr), "N/A (temporarily disabled)") << pName;
  ZymPtr<TestVersioned> v(ZymCreate<TestVersioned>());
  EXPECT_EQ(Text(Field("Old", TestVersioned::c_class), v), "N/A (temporarily disabled)");
  EXPECT_EQ(Text(Field("OldRef", TestVersioned::c_class), v), "N/A (temporarily disabled)");
}

TEST_F(XSFDescriptorTest, TheTextFormOfEnumerations) {
  ZymPtr<TestEnums> e(ZymCreate<TestEnums>());
  const XContainerClass& c = TestEnums::c_class;
  // The shared prefix is left out.
  EXPECT_EQ(Text(Field("Named", c), e), "Dynamic");
  // The names cover values up to 2. The next value, 3, has no name and is printed as invalid
  // together with its number.
  e->m_nNamed = 2;
  EXPECT_EQ(Text(Field("Named", c), e), "Ignore");
  e->m_nNamed = 3;
  EXPECT_EQ(Text(Field("Named", c), e), "Invalid (3)");
  // Without a container: the declared default.
  EXPECT_EQ(Text(Field("Named", c), nullptr), "Dynamic");
  // A single name is printed whole.
  EXPECT_EQ(Text(Field("Single", c), e), "kOnlyValue");
  // Names that begin differently share no prefix.
  e->m_nMixed = 1;
  EXPECT_EQ(Text(Field("Mixed", c), e), "kAlphabet");
  // Without names: the number.
  EXPECT_EQ(Text(Field("Unnamed", c), e), "9");
}

}  // namespace
