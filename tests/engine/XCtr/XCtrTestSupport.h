// Shared pieces of the container tests: the engine started once per test
// program (base, XML and container units plus the test classes), test
// container classes covering every field kind, class versions, bindings
// and events, and helpers that write and read binary and XML archives.
//
// StartEngine is idempotent and registers only classes that are not listed
// yet, so other test files of this program may call it too.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XMath/XBoundBox.h"
#include "XMath/XBoundSphere.h"
#include "XMath/XColor4f.h"
#include "XMath/XColor4ub.h"
#include "XMath/XMatrix3.h"
#include "XMath/XMatrix4.h"
#include "XMath/XMatrix43.h"
#include "XMath/XQuat.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "XMath/XVector3s.h"
#include "XMath/XVector4.h"

namespace ctrtest {

// Starts the engine once for the program (stopped at exit).
void StartEngine();

// A binary archive of the root, as bytes.
std::string WriteBinary(IXSerializable* pRoot);
// Reads a binary archive; the root (if any) is stored in *ppRoot with a
// reference. The engine's log of the read is returned in *pLog when given.
ZRESULT ReadBinary(const std::string& bytes, IXSerializable** ppRoot, std::string* pLog = nullptr);
// The same for XML archives.
std::string WriteXml(IXSerializable* pRoot);
ZRESULT ReadXml(const std::string& text, IXSerializable** ppRoot, std::string* pLog = nullptr);

// Offset of the first object's data in a binary archive, found by walking
// its header, TYPE records, GUID, SCHM and STRS blocks.
size_t ObjectDataOffset(const std::string& archive);
// Replaces the GUID and name of the TYPE record that carries the GUID from.
bool PatchTypeRecord(std::string& archive, const _GUID& from, const _GUID& to, const char* pNewName);

// Element types of the packed array fields.
struct Short2 {
  int16_t x, y;
};
struct Short4 {
  int16_t x, y, z, w;
};
struct Byte3 {
  int8_t x, y, z;
};
struct Byte4 {
  int8_t x, y, z, w;
};
struct Packed4444 {
  uint16_t color;
};

enum TestMode : uint32_t { kTestModeStatic = 0, kTestModeDynamic = 1, kTestModeIgnore = 2 };

// Counts setter calls of the test classes.
extern int g_nSetterCalls;
// Counts getter calls of the math fields of TestRecord.
extern int g_nMathGetterCalls;

}  // namespace ctrtest

ZYM_DECLARE_SUBTYPE(TestMode);
ZYM_DECLARE_SUBTYPE(TestLeaf);

ZYM_DECLARE_CLASS(TestLeaf);
ZYM_DECLARE_CLASS(TestDerived);
ZYM_DECLARE_CLASS(TestRecord);
ZYM_DECLARE_CLASS(TestEnums);
ZYM_DECLARE_CLASS(TestVersioned);
ZYM_DECLARE_CLASS(TestVersionedV1);
ZYM_DECLARE_CLASS(TestVersionedV2);
ZYM_DECLARE_CLASS(TestVersionedChild);
ZYM_DECLARE_CLASS(TestVersionedV1Child);
ZYM_DECLARE_CLASS(TestPinned);
ZYM_DECLARE_CLASS(TestPinnedLate);
ZYM_DECLARE_CLASS(TestLateContainer);
ZYM_DECLARE_CLASS(TestPlainObject);

#define CTRTEST_VALUE_ACCESSORS(Name, Type, Member) \
  Type Get##Name() const { return Member; }         \
  void Set##Name(Type v) {                          \
    Member = v;                                     \
    ++ctrtest::g_nSetterCalls;                      \
  }
#define CTRTEST_REF_ACCESSORS(Name, Type, Member) \
  const Type& Get##Name() const {                 \
    ++ctrtest::g_nMathGetterCalls;                \
    return Member;                                \
  }                                               \
  void Set##Name(const Type& v) {                 \
    Member = v;                                   \
    ++ctrtest::g_nSetterCalls;                    \
  }

// A small container: a number and a label.
class TestLeaf : public XContainer {
  ZYM_CONTAINER(TestLeaf);

 public:
  explicit TestLeaf(uint32_t id = c_class.GetId()) : XContainer(id) {}
  CTRTEST_VALUE_ACCESSORS(Value, int32_t, m_nValue)
  CTRTEST_REF_ACCESSORS(Label, XString, m_Label)

  int32_t m_nValue = 0;
  XString m_Label;
};

// Derived from TestLeaf: its own fields come first in a record.
class TestDerived : public TestLeaf {
  ZYM_CONTAINER(TestDerived);

 public:
  explicit TestDerived(uint32_t id = c_class.GetId()) : TestLeaf(id) {}
  CTRTEST_VALUE_ACCESSORS(Extra, uint16_t, m_nExtra)

  uint16_t m_nExtra = 3;
  ZymMF<int32_t> m_Items;
};

// One field of every kind.
class TestRecord : public XContainer {
  ZYM_CONTAINER(TestRecord);

 public:
  typedef void (*Callback)(int);

  explicit TestRecord(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~TestRecord() override;

  CTRTEST_VALUE_ACCESSORS(Bool, bool, m_bBool)
  CTRTEST_VALUE_ACCESSORS(S8, int8_t, m_s8)
  CTRTEST_VALUE_ACCESSORS(U8, uint8_t, m_u8)
  CTRTEST_VALUE_ACCESSORS(S16, int16_t, m_s16)
  CTRTEST_VALUE_ACCESSORS(U16, uint16_t, m_u16)
  CTRTEST_VALUE_ACCESSORS(S32, int32_t, m_s32)
  CTRTEST_VALUE_ACCESSORS(U32, uint32_t, m_u32)
  CTRTEST_VALUE_ACCESSORS(F32, float, m_f32)
  CTRTEST_VALUE_ACCESSORS(Mode, ctrtest::TestMode, m_eMode)
  CTRTEST_REF_ACCESSORS(Name, XString, m_Name)
  TestLeaf* GetRef() const { return m_pRef; }
  void SetRef(TestLeaf* p) {
    ZymSet(m_pRef, p);
    ++ctrtest::g_nSetterCalls;
  }
  CTRTEST_VALUE_ACCESSORS(Callback, Callback, m_pfnCallback)
  CTRTEST_VALUE_ACCESSORS(Bits, uint64_t, m_nBits)
  CTRTEST_VALUE_ACCESSORS(Handle, uint32_t, m_nHandle)
  CTRTEST_REF_ACCESSORS(Vector2, XVector2f, m_Vector2)
  CTRTEST_REF_ACCESSORS(Vector3, XVector3, m_Vector3)
  CTRTEST_REF_ACCESSORS(Coord3, XVector3, m_Coord3)
  CTRTEST_REF_ACCESSORS(Vector4, XVector4, m_Vector4)
  CTRTEST_REF_ACCESSORS(Coord4, XCoord4f, m_Coord4)
  CTRTEST_REF_ACCESSORS(Color, XColor4f, m_Color)
  CTRTEST_REF_ACCESSORS(Color4ub, XColor4ub, m_Color4ub)
  CTRTEST_REF_ACCESSORS(Rotation, XQuat, m_Rotation)
  CTRTEST_REF_ACCESSORS(Bounds, XBoundSphere, m_Bounds)
  CTRTEST_REF_ACCESSORS(Box, XBoundBox, m_Box)
  CTRTEST_REF_ACCESSORS(Matrix3, XMatrix3, m_Matrix3)
  CTRTEST_REF_ACCESSORS(Matrix43, XMatrix43, m_Matrix43)
  // The pointer forms of a math accessor pair.
  const XMatrix4* GetMatrix4() const {
    ++ctrtest::g_nMathGetterCalls;
    return &m_Matrix4;
  }
  void SetMatrix4(const XMatrix4* p) {
    m_Matrix4 = *p;
    ++ctrtest::g_nSetterCalls;
  }

  bool m_bBool = true;
  int8_t m_s8 = -1;
  uint8_t m_u8 = 2;
  int16_t m_s16 = -3;
  uint16_t m_u16 = 4;
  int32_t m_s32 = -5;
  uint32_t m_u32 = 6;
  float m_f32 = 7.5f;
  ctrtest::TestMode m_eMode = ctrtest::kTestModeDynamic;
  XString m_Name;
  TestLeaf* m_pRef = nullptr;
  Callback m_pfnCallback = nullptr;
  uint64_t m_nBits = 0;
  uint32_t m_nHandle = 0;
  XVector2f m_Vector2 = {};
  XVector3 m_Vector3 = {};
  XVector3 m_Coord3 = {};
  XVector4 m_Vector4 = {};
  XCoord4f m_Coord4 = {};
  XColor4f m_Color = {};
  XColor4ub m_Color4ub = {};
  XQuat m_Rotation = {};
  XBoundSphere m_Bounds = {};
  XBoundBox m_Box = {};
  XMatrix3 m_Matrix3 = {};
  XMatrix43 m_Matrix43 = {};
  XMatrix4 m_Matrix4 = {};
  ZymMF<bool> m_Flags;
  ZymMF<uint8_t> m_Bytes;
  ZymMF<int16_t> m_Shorts;
  ZymMF<uint16_t> m_UShorts;
  ZymMF<int32_t> m_Ints;
  ZymMF<uint32_t> m_UInts;
  ZymMF<float> m_Floats;
  ZymMF<XString> m_Names;
  ZymMF<TestLeaf*> m_Children;
  ZymMF<void*> m_Pointers;
  ZymMF<XVector2f> m_Vectors2;
  ZymMF<XVector3> m_Vectors3;
  ZymMF<XCoord2f> m_Coords2;
  ZymMF<XCoord3f> m_Coords3;
  ZymMF<XCoord4f> m_Coords4{kZymMem_Mem2};
  ZymMF<ctrtest::Short2> m_Coords2s;
  ZymMF<XVector3s> m_Coords3s;
  ZymMF<ctrtest::Short4> m_Coords4s;
  ZymMF<XVector3> m_Normals3f;
  ZymMF<XVector4> m_Normals4f;
  ZymMF<ctrtest::Byte3> m_Normals3b;
  ZymMF<ctrtest::Byte4> m_Normals4b;
  ZymMF<XVector3s> m_Normals3s;
  ZymMF<XColor4f> m_Colors4f;
  ZymMF<XColor4ub> m_Colors4ub;
  ZymMF<ctrtest::Packed4444> m_Colors4444;
  ZymMF<XMatrix4> m_Matrices;
};

// Enumerations with different name lists, for the text form.
class TestEnums : public XContainer {
  ZYM_CONTAINER(TestEnums);

 public:
  explicit TestEnums(uint32_t id = c_class.GetId()) : XContainer(id) {}
  CTRTEST_VALUE_ACCESSORS(Named, uint32_t, m_nNamed)
  CTRTEST_VALUE_ACCESSORS(Single, uint32_t, m_nSingle)
  CTRTEST_VALUE_ACCESSORS(Mixed, uint32_t, m_nMixed)
  CTRTEST_VALUE_ACCESSORS(Unnamed, uint32_t, m_nUnnamed)

  uint32_t m_nNamed = 1;
  uint32_t m_nSingle = 0;
  uint32_t m_nMixed = 0;
  uint32_t m_nUnnamed = 9;
};

// Version 3: "Added" exists from version 2 on; "Old" only before version 2,
// "OldNames" and "OldRef" only before version 3.
class TestVersioned : public XContainer {
  ZYM_CONTAINER(TestVersioned);

 public:
  explicit TestVersioned(uint32_t id = c_class.GetId()) : XContainer(id) {}
  CTRTEST_VALUE_ACCESSORS(A, int32_t, m_nA)
  CTRTEST_VALUE_ACCESSORS(Added, int32_t, m_nAdded)
  CTRTEST_REF_ACCESSORS(B, XString, m_B)

  int32_t m_nA = 0;
  int32_t m_nAdded = 77;
  XString m_B;
};

// The same record as version 1 wrote it: A, Old, OldNames, OldRef, B.
class TestVersionedV1 : public XContainer {
  ZYM_CONTAINER(TestVersionedV1);

 public:
  explicit TestVersionedV1(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~TestVersionedV1() override;
  CTRTEST_VALUE_ACCESSORS(A, int32_t, m_nA)
  CTRTEST_VALUE_ACCESSORS(Old, int32_t, m_nOld)
  CTRTEST_REF_ACCESSORS(B, XString, m_B)
  TestLeaf* GetOldRef() const { return m_pOldRef; }
  void SetOldRef(TestLeaf* p) { ZymSet(m_pOldRef, p); }

  int32_t m_nA = 0;
  int32_t m_nOld = 0;
  ZymMF<XString> m_OldNames;
  TestLeaf* m_pOldRef = nullptr;
  XString m_B;
};

// ... and as version 2 wrote it: A, Added, OldNames, OldRef, B.
class TestVersionedV2 : public XContainer {
  ZYM_CONTAINER(TestVersionedV2);

 public:
  explicit TestVersionedV2(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~TestVersionedV2() override;
  CTRTEST_VALUE_ACCESSORS(A, int32_t, m_nA)
  CTRTEST_VALUE_ACCESSORS(Added, int32_t, m_nAdded)
  CTRTEST_REF_ACCESSORS(B, XString, m_B)
  TestLeaf* GetOldRef() const { return m_pOldRef; }
  void SetOldRef(TestLeaf* p) { ZymSet(m_pOldRef, p); }

  int32_t m_nA = 0;
  int32_t m_nAdded = 0;
  ZymMF<XString> m_OldNames;
  TestLeaf* m_pOldRef = nullptr;
  XString m_B;
};

// Version 5 classes derived from the current and the version 1 class: the
// base's fields follow the base's version, the own field "C" the class's.
class TestVersionedChild : public TestVersioned {
  ZYM_CONTAINER(TestVersionedChild);

 public:
  explicit TestVersionedChild(uint32_t id = c_class.GetId()) : TestVersioned(id) {}
  CTRTEST_VALUE_ACCESSORS(C, int32_t, m_nC)

  int32_t m_nC = 0;
};
class TestVersionedV1Child : public TestVersionedV1 {
  ZYM_CONTAINER(TestVersionedV1Child);

 public:
  explicit TestVersionedV1Child(uint32_t id = c_class.GetId()) : TestVersionedV1(id) {}
  CTRTEST_VALUE_ACCESSORS(C, int32_t, m_nC)

  int32_t m_nC = 0;
};

// Classes without fields, initialised only by the tests that use them.
class TestPinned : public XContainer {
  ZYM_CONTAINER(TestPinned);

 public:
  explicit TestPinned(uint32_t id = c_class.GetId()) : XContainer(id) {}
};
class TestPinnedLate : public XContainer {
  ZYM_CONTAINER(TestPinnedLate);

 public:
  explicit TestPinnedLate(uint32_t id = c_class.GetId()) : XContainer(id) {}
};
class TestLateContainer : public TestLeaf {
  ZYM_CONTAINER(TestLateContainer);

 public:
  explicit TestLateContainer(uint32_t id = c_class.GetId()) : TestLeaf(id) {}
};

// A plain engine class (not a container).
class TestPlainObject : public IXTypedObject, public ZymObjectBase {
  ZYM_CLASS(TestPlainObject);
};
