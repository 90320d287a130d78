/*
 * Defines the container classes the tests exercise, starts the engine around the test run, and
 * turns objects into archive bytes and back. The field tables tie each class's public members and
 * accessors to descriptors, and StartEngine registers and initialises the classes before a test
 * can write or read them. An object then travels through WriteBinary or WriteXml into a memory
 * stream and out as a string, which ReadBinary or ReadXml turns back into an object plus the log
 * of the read. ObjectDataOffset and PatchTypeRecord work on the binary form between those two
 * steps. The call counters and l_bStartedHere are state shared by the whole test program.
 */
#include "XCtrTestSupport.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XTypeConverter.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XCtr/XContainerFields.h"
#include "XCtr/XCtrUnit.h"
#include "XXml/XXmlObjectIn.h"
#include "XXml/XXmlObjectOut.h"
#include "XXml/XXmlUnit.h"
#include "engine/XBase/LogTestSupport.h"

namespace ctrtest {

// Shared by all test classes and not reset anywhere here, so a test should clear it or compare
// against an earlier value. SetOldRef does not touch it.
int g_nSetterCalls = 0;
// Raised by every getter made with CTRTEST_REF_ACCESSORS, so the string getters GetLabel, GetName
// and GetB count too, besides the math fields and GetMatrix4.
int g_nMathGetterCalls = 0;

}  // namespace ctrtest

using namespace ctrtest;

// Names are matched by position, so their order must follow the enum: the second entry,
// "kTestModeDynamic", stands for the value 1. All three share the prefix "kTestMode", the opposite
// case to Mixed below.
ZYM_DEFINE_ENUM_SUBTYPE(TestMode, "kTestModeStatic", "kTestModeDynamic", "kTestModeIgnore");
// The reference fields Ref, Children and OldRef pass this subtype to say which class they point
// to.
ZYM_DEFINE_CONTAINER_SUBTYPE(TestLeaf);
// The edge case of a prefix search: with one name there is nothing to compare, and the shared
// prefix would be the whole name.
ZYM_DEFINE_ENUM_SUBTYPE(Single, "kOnlyValue");
// Two names share "kAl", but the third starts differently: no prefix.
ZYM_DEFINE_ENUM_SUBTYPE(Mixed, "kAlpha", "kAlphabet", "xGamma");

// ---- TestLeaf, TestDerived

ZYM_DEFINE_CONTAINER(TestLeaf, XContainer, XCtr, 0, 0x853CD86A, 0x1F66, 0x4D52, 0xB1D1, 0x0F82F90F1252);
// Each entry ties a public name to a member, a descriptor and an accessor pair. Value also gives a
// default, 0, which must agree with the initialiser of m_nValue; Label gives none.
ZYM_CONTAINER_FIELDS(TestLeaf, ZYM_FIELD(Value, m_nValue, XSFInt32Descriptor, 0x08, nullptr, GetValue, SetValue, 0),
                     ZYM_FIELD(Label, m_Label, XSFStringDescriptor, 0x08, nullptr, GetLabel, SetLabel));

ZYM_DEFINE_CONTAINER(TestDerived, TestLeaf, XCtr, 0, 0x726CAC58, 0x7CBE, 0x4261, 0xA45C, 0xD449EF69A69B);
// Lists only the fields TestDerived adds; Value and Label stay in TestLeaf's table. The default 3
// repeats the initialiser of m_nExtra. Items has no accessors, as array fields are bound straight
// to their member.
ZYM_CONTAINER_FIELDS(TestDerived, ZYM_FIELD(Extra, m_nExtra, XSFUint16Descriptor, 0x08, nullptr, GetExtra, SetExtra, 3),
                     ZYM_ARRAY_FIELD(Items, m_Items, XMFInt32Descriptor, 0x09, nullptr));

// ---- TestRecord

ZYM_DEFINE_CONTAINER(TestRecord, XContainer, XCtr, 0, 0x316D9A5A, 0x4846, 0x438B, 0xA694, 0x853493336B22);
// The scalar defaults repeat the member initialisers in the header, so change both together.
// Nearly all differ from zero and from each other (-1, 2, -3, 4, -5, 6, 7.5), so a field that was
// zeroed or swapped with its neighbour shows up in a comparison.
ZYM_CONTAINER_FIELDS(TestRecord, ZYM_FIELD(Bool, m_bBool, XSFBoolDescriptor, 0x08, nullptr, GetBool, SetBool, true),
                     ZYM_FIELD(S8, m_s8, XSFInt8Descriptor, 0x08, nullptr, GetS8, SetS8, -1),
                     ZYM_FIELD(U8, m_u8, XSFUint8Descriptor, 0x08, nullptr, GetU8, SetU8, 2),
                     ZYM_FIELD(S16, m_s16, XSFInt16Descriptor, 0x08, nullptr, GetS16, SetS16, -3),
                     ZYM_FIELD(U16, m_u16, XSFUint16Descriptor, 0x08, nullptr, GetU16, SetU16, 4),
                     ZYM_FIELD(S32, m_s32, XSFInt32Descriptor, 0x08, nullptr, GetS32, SetS32, -5),
                     ZYM_FIELD(U32, m_u32, XSFUint32Descriptor, 0x08, nullptr, GetU32, SetU32, 6),
                     ZYM_FIELD(F32, m_f32, XSFFloat32Descriptor, 0x08, nullptr, GetF32, SetF32, 7.5f),
                     ZYM_FIELD(Mode, m_eMode, XSFEnumDescriptor, 0x08, nullptr, GetMode, SetMode, kTestModeDynamic,
                               &g_SubType_TestMode),
                     ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
                     ZYM_FIELD(Ref, m_pRef, XSFCtrDescriptor, 0x08, nullptr, GetRef, SetRef, &g_SubType_TestLeaf),
                     ZYM_FIELD(Callback, m_pfnCallback, XSFPointerDescriptor, 0x08, nullptr, GetCallback, SetCallback),
                     ZYM_FIELD(Bits, m_nBits, XSFBitfield64Descriptor, 0x08, nullptr, GetBits, SetBits),
                     ZYM_FIELD(Handle, m_nHandle, XSFUint32Descriptor, 0x0C, nullptr, GetHandle, SetHandle, 0),
                     ZYM_FIELD(Vector2, m_Vector2, XSFVector2fDescriptor, 0x08, nullptr, GetVector2, SetVector2),
                     ZYM_FIELD(Vector3, m_Vector3, XSFVector3fDescriptor, 0x08, nullptr, GetVector3, SetVector3),
                     ZYM_FIELD(Coord3, m_Coord3, XSFCoord3fDescriptor, 0x08, nullptr, GetCoord3, SetCoord3),
                     ZYM_FIELD(Vector4, m_Vector4, XSFVector4fDescriptor, 0x08, nullptr, GetVector4, SetVector4),
                     ZYM_FIELD(Coord4, m_Coord4, XSFCoord4fDescriptor, 0x08, nullptr, GetCoord4, SetCoord4),
                     ZYM_FIELD(Color, m_Color, XSFColor4fDescriptor, 0x08, nullptr, GetColor, SetColor),
                     ZYM_FIELD(Color4ub, m_Color4ub, XSFColor4ubDescriptor, 0x08, nullptr, GetColor4ub, SetColor4ub),
                     ZYM_FIELD(Rotation, m_Rotation, XSFQuatDescriptor, 0x08, nullptr, GetRotation, SetRotation),
                     ZYM_FIELD(Bounds, m_Bounds, XSFBoundSphereDescriptor, 0x08, nullptr, GetBounds, SetBounds),
                     ZYM_FIELD(Box, m_Box, XSFBoundBoxDescriptor, 0x08, nullptr, GetBox, SetBox),
                     ZYM_FIELD(Matrix3, m_Matrix3, XSFMatrix3fDescriptor, 0x08, nullptr, GetMatrix3, SetMatrix3),
                     ZYM_FIELD(Matrix43, m_Matrix43, XSFMatrix43fDescriptor, 0x08, nullptr, GetMatrix43, SetMatrix43),
                     ZYM_FIELD(Matrix4, m_Matrix4, XSFMatrix4fDescriptor, 0x08, nullptr, GetMatrix4, SetMatrix4),
                     ZYM_ARRAY_FIELD(Flags, m_Flags, XMFBoolDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Bytes, m_Bytes, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Shorts, m_Shorts, XMFInt16Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(UShorts, m_UShorts, XMFUint16Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Ints, m_Ints, XMFInt32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(UInts, m_UInts, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Floats, m_Floats, XMFFloat32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Names, m_Names, XMFStringDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Children, m_Children, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_TestLeaf),
                     ZYM_ARRAY_FIELD(Pointers, m_Pointers, XMFPointerDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Vectors2, m_Vectors2, XMFVector2fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Vectors3, m_Vectors3, XMFVector3fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Coords2, m_Coords2, XMFCoord2fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Coords3, m_Coords3, XMFCoord3fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Coords4, m_Coords4, XMFCoord4fDescriptor, 0x49, nullptr),
                     ZYM_ARRAY_FIELD(Coords2s, m_Coords2s, XMFCoord2sDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Coords3s, m_Coords3s, XMFCoord3sDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Coords4s, m_Coords4s, XMFCoord4sDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Normals3f, m_Normals3f, XMFNormal3fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Normals4f, m_Normals4f, XMFNormal4fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Normals3b, m_Normals3b, XMFNormal3bDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Normals4b, m_Normals4b, XMFNormal4bDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Normals3s, m_Normals3s, XMFNormal3sDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Colors4f, m_Colors4f, XMFColor4fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Colors4ub, m_Colors4ub, XMFColor4ubDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Colors4444, m_Colors4444, XMFColor4444Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Matrices, m_Matrices, XMFMatrix4fDescriptor, 0x09, nullptr));

// The record owns one reference to m_pRef and gives it back here. The member is public, so a test
// that assigns it directly instead of calling SetRef must hand over a reference of its own.
TestRecord::~TestRecord() {
  if (m_pRef) m_pRef->Release();
}

// ---- TestEnums

ZYM_DEFINE_CONTAINER(TestEnums, XContainer, XCtr, 0, 0x500DEA4A, 0xF576, 0x4FC7, 0xB34F, 0x71645C3C55E2);
// The defaults are positions in the name lists: Named starts at 1, "kTestModeDynamic", while
// Single and Mixed start at 0, "kOnlyValue" and "kAlpha". Unnamed passes no subtype, so there is
// no name for its value 9.
ZYM_CONTAINER_FIELDS(
    TestEnums, ZYM_FIELD(Named, m_nNamed, XSFEnumDescriptor, 0x08, nullptr, GetNamed, SetNamed, 1, &g_SubType_TestMode),
    ZYM_FIELD(Single, m_nSingle, XSFEnumDescriptor, 0x08, nullptr, GetSingle, SetSingle, 0, &g_SubType_Single),
    ZYM_FIELD(Mixed, m_nMixed, XSFEnumDescriptor, 0x08, nullptr, GetMixed, SetMixed, 0, &g_SubType_Mixed),
    ZYM_FIELD(Unnamed, m_nUnnamed, XSFEnumDescriptor, 0x08, nullptr, GetUnnamed, SetUnnamed, 9));

// ---- Versions

ZYM_FIELD_SCHEMA(Added, 2);
// The number is the first version without the field. Version 1 records therefore hold Old,
// OldNames and OldRef but not Added; version 2 records hold Added, OldNames and OldRef; version 3
// records hold none of the old ones.
ZYM_FIELD_OBSOLETE(Old, 2);
ZYM_FIELD_OBSOLETE(OldNames, 3);
ZYM_FIELD_OBSOLETE(OldRef, 3);

// The fourth argument is the class version, 3 here, against which the limits above are compared.
ZYM_DEFINE_CONTAINER(TestVersioned, XContainer, XCtr, 3, 0x13A16F2E, 0x6F64, 0x4971, 0xAA03, 0x1DE884F97D4F);
// The order is that of the record, with the fields of all versions merged: leaving out Added gives
// the version 1 order, leaving out Old the version 2 order. Obsolete fields have no member to go
// to but must keep their place, because an older record has their data in front of B. Added
// defaults to 77, as does its member.
ZYM_CONTAINER_FIELDS(TestVersioned, ZYM_FIELD(A, m_nA, XSFInt32Descriptor, 0x08, nullptr, GetA, SetA, 0),
                     ZYM_FIELD(Added, m_nAdded, XSFInt32Descriptor, 0x08, l_Added_AttributeSpecs, GetAdded, SetAdded,
                               77),
                     ZYM_OBSOLETE_FIELD(Old, XSFInt32Descriptor, 0x28, l_Old_AttributeSpecs),
                     ZYM_OBSOLETE_FIELD(OldNames, XMFStringDescriptor, 0x29, l_OldNames_AttributeSpecs),
                     ZYM_OBSOLETE_FIELD(OldRef, XSFCtrDescriptor, 0x28, l_OldRef_AttributeSpecs, &g_SubType_TestLeaf),
                     ZYM_FIELD(B, m_B, XSFStringDescriptor, 0x08, nullptr, GetB, SetB));

ZYM_DEFINE_CONTAINER(TestVersionedV1, XContainer, XCtr, 1, 0x2B60E260, 0xB7A2, 0x47CD, 0x9CF1, 0x69CCC66DBEC8);
// Must stay field for field what TestVersioned expects of a version 1 record: same names, types
// and order. A change here alone would make the two disagree about where B starts.
ZYM_CONTAINER_FIELDS(TestVersionedV1, ZYM_FIELD(A, m_nA, XSFInt32Descriptor, 0x08, nullptr, GetA, SetA, 0),
                     ZYM_FIELD(Old, m_nOld, XSFInt32Descriptor, 0x08, nullptr, GetOld, SetOld, 0),
                     ZYM_ARRAY_FIELD(OldNames, m_OldNames, XMFStringDescriptor, 0x09, nullptr),
                     ZYM_FIELD(OldRef, m_pOldRef, XSFCtrDescriptor, 0x08, nullptr, GetOldRef, SetOldRef,
                               &g_SubType_TestLeaf),
                     ZYM_FIELD(B, m_B, XSFStringDescriptor, 0x08, nullptr, GetB, SetB));
// Same ownership as m_pRef in TestRecord: one reference, given back here, and null when no object
// was set.
TestVersionedV1::~TestVersionedV1() {
  if (m_pOldRef) m_pOldRef->Release();
}

ZYM_DEFINE_CONTAINER(TestVersionedV2, XContainer, XCtr, 2, 0x2F4AE695, 0x7AFF, 0x41CB, 0xAE45, 0x219F9513E6CE);
// The version 2 counterpart, under the same rule. Added defaults to 0 here but to 77 in
// TestVersioned, so a stored 0 that is read back can be told from a default.
ZYM_CONTAINER_FIELDS(TestVersionedV2, ZYM_FIELD(A, m_nA, XSFInt32Descriptor, 0x08, nullptr, GetA, SetA, 0),
                     ZYM_FIELD(Added, m_nAdded, XSFInt32Descriptor, 0x08, nullptr, GetAdded, SetAdded, 0),
                     ZYM_ARRAY_FIELD(OldNames, m_OldNames, XMFStringDescriptor, 0x09, nullptr),
                     ZYM_FIELD(OldRef, m_pOldRef, XSFCtrDescriptor, 0x08, nullptr, GetOldRef, SetOldRef,
                               &g_SubType_TestLeaf),
                     ZYM_FIELD(B, m_B, XSFStringDescriptor, 0x08, nullptr, GetB, SetB));
TestVersionedV2::~TestVersionedV2() {
  if (m_pOldRef) m_pOldRef->Release();
}

// Version 5 on top of a base at version 3. The numbers differ so that mixing them up shows: if the
// 5 were applied to base fields written at version 1, Old would count as gone and Added as
// present, and Old's number would end up in Added.
ZYM_DEFINE_CONTAINER(TestVersionedChild, TestVersioned, XCtr, 5, 0x1495457F, 0x5CEC, 0x45CF, 0xA782, 0x06116B4A483B);
ZYM_CONTAINER_FIELDS(TestVersionedChild, ZYM_FIELD(C, m_nC, XSFInt32Descriptor, 0x08, nullptr, GetC, SetC, 0));
// The writing side of that pair: also version 5 with the same field C, but over the version 1
// base. Keep its version and its C equal to those of TestVersionedChild, so that the bases are all
// that differs.
ZYM_DEFINE_CONTAINER(TestVersionedV1Child, TestVersionedV1, XCtr, 5, 0x0CC665F6, 0x5A27, 0x4310, 0xB9CB,
                     0x5257510129B6);
ZYM_CONTAINER_FIELDS(TestVersionedV1Child, ZYM_FIELD(C, m_nC, XSFInt32Descriptor, 0x08, nullptr, GetC, SetC, 0));

// ---- Classes for ids and events

ZYM_DEFINE_CONTAINER(TestPinned, XContainer, XCtr, 0, 0xCFD6ACE1, 0xA777, 0x44A8, 0xAEFC, 0x531FBAC00491);
// The table is empty because the class adds no fields of its own.
ZYM_CONTAINER_FIELDS(TestPinned);
ZYM_DEFINE_CONTAINER(TestPinnedLate, XContainer, XCtr, 0, 0xA15FE561, 0x714E, 0x4690, 0xB06A, 0x71714E8CB8E1);
ZYM_CONTAINER_FIELDS(TestPinnedLate);
// Derives from TestLeaf, which StartEngine initialises, while this class is only registered there.
// A test can thus initialise it later, when its base is already in use.
ZYM_DEFINE_CONTAINER(TestLateContainer, TestLeaf, XCtr, 0, 0xDDF98168, 0x1A7E, 0x43B4, 0xB659, 0xD504A4C74C9E);
ZYM_CONTAINER_FIELDS(TestLateContainer);

// Defined with the plain class macro and a category, without a version or field table, since it
// does not derive from XContainer.
ZYM_DEFINE_CLASS(TestPlainObject, TestPlainObject, XCtr, kCategory_Object, 0x97135BE9, 0x2F54, 0x425D, 0x9DA0,
                 0x206C1B074A77);
ZYM_INTERFACE_MAP(TestPlainObject, ZYM_INTERFACE(IXTypedObject));

// ---- Engine

namespace ctrtest {

namespace {

// Compares addresses, not names or ids. An empty list has a null head and gives false.
bool OnList(ZymClass* pHead, const ZymClass* c) {
  for (ZymClass* p = pHead; p; p = p->GetNext())
    if (p == c) return true;
  return false;
}
// A class may sit on any of the manager's three lists, depending on how far its setup has come, so
// all three are searched. Looking at one alone could miss a class and register it twice.
bool IsListed(const ZymClass* c) {
  return OnList(ZymClassManager::GetFirstClass(), c) || OnList(ZymClassManager::GetFirstUninitClass(), c) ||
         OnList(ZymClassManager::GetFirstInitClass(), c);
}
void Register(ZymClass* c) {
  if (!IsListed(c)) ZymClassManager::RegisterClass(c);
}

// True only while the engine runs because StartEngine initialised it; this decides who has to
// clean up.
bool l_bStartedHere = false;

// Ties the engine's life to the test run: googletest calls SetUp before the first test and
// TearDown after the last.
class CtrEnvironment : public testing::Environment {
 public:
  void SetUp() override { StartEngine(); }
  void TearDown() override {
    // If other code had already initialised the engine, stopping it is left to that code.
    if (!l_bStartedHere) return;
    // Cleared before the cleanup, so a second TearDown without a new start does nothing.
    l_bStartedHere = false;
    StdoutCapture quiet;
    ZymCleanup();
  }
};
// The variable exists for its initialiser, which registers the environment before main runs the
// tests. Googletest takes ownership of the object, so it must not be deleted here.
testing::Environment* const l_pEnvironment = testing::AddGlobalTestEnvironment(new CtrEnvironment);

}  // namespace

// Works in stages: units, test classes, engine, then class initialisation. A repeated call finds
// everything listed and the engine running, so it registers nothing and takes the InitClasses
// path. ASSERT_EQ returns from the function on failure, which is why it has to return void.
void StartEngine() {
  // One class stands for its whole unit in these three checks: if it is listed, the unit's startup
  // is taken as done. The base unit goes first, as the others build on it.
  if (!IsListed(&XTypeConverter::c_class)) XBaseStartup();
  if (!IsListed(&XXmlObjectOut::c_class)) XXmlStartup();
  if (!IsListed(&XContainer::c_class)) XCtrStartup();
  ZymClass* testClasses[] = {&TestLeaf::c_class,        &TestDerived::c_class,        &TestRecord::c_class,
                             &TestEnums::c_class,       &TestVersioned::c_class,      &TestVersionedV1::c_class,
                             &TestVersionedV2::c_class, &TestVersionedChild::c_class, &TestVersionedV1Child::c_class,
                             &TestPinned::c_class,      &TestPinnedLate::c_class,     &TestLateContainer::c_class,
                             &TestPlainObject::c_class};
  for (ZymClass* c : testClasses) Register(c);
  StdoutCapture quiet;
  if (!ZymIsInitialized()) {
    ASSERT_EQ(ZymInitialize(0), ZYM_OK);
    // Reached only when ZymInitialize succeeded, so a failed start is not followed by ZymCleanup.
    l_bStartedHere = true;
  } else {
    // The engine was running before this call, so classes registered just above still need this
    // pass.
    ASSERT_EQ(ZymClassManager::InitClasses(), ZYM_OK);
  }
  // The classes every test uses; the id and event tests initialise theirs.
  ZymClass* initialised[] = {&XContainer::c_class,          &TestLeaf::c_class,        &TestDerived::c_class,
                             &TestRecord::c_class,          &TestEnums::c_class,       &TestVersioned::c_class,
                             &TestVersionedV1::c_class,     &TestVersionedV2::c_class, &TestVersionedChild::c_class,
                             &TestVersionedV1Child::c_class};
  // The array names each base before the classes derived from it, for example TestLeaf before
  // TestDerived; keep that order when adding a class.
  for (ZymClass* c : initialised) ASSERT_EQ(ZymClassManager::InitClass(c), ZYM_OK);
}

// ---- Archives

namespace {

// Takes the length from Stat and the address from the mapping, then copies. The explicit length
// keeps zero bytes inside a binary archive, and the copy outlives the stream.
std::string StreamBytes(XMemoryStream* pStream) {
  XStreamStats stats = {};
  pStream->Stat(&stats);
  XMemoryMappedFileData map = {};
  pStream->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), stats.m_nSize);
}

// QueryInterface adds a reference for the caller, while the one in created is dropped on return.
// The caller therefore owns the result and must Attach it rather than assign it. Null means the
// class could not be created or lacks the interface.
IXObjectOutputStream* CreateWriter(const _GUID& clsid) {
  ZymPtr<IUnknown> created(ZymInternalCreateInstance(clsid));
  if (!created) return nullptr;
  IXObjectOutputStream* pWriter = nullptr;
  if (created->QueryInterface(IID_IXObjectOutputStream, reinterpret_cast<void**>(&pWriter)) < 0) return nullptr;
  return pWriter;
}

// Shared by both formats; only the class id of the writer differs. Without a writer the result is
// an empty string and the test is marked as failed. Other failures are recorded too, but whatever
// bytes were written are still returned.
std::string WriteArchive(const _GUID& clsid, IXSerializable* pRoot) {
  ZymPtr<XMemoryStream> stream(ZymCreate<XMemoryStream>());
  ZymPtr<IXObjectOutputStream> writer;
  writer.Attach(CreateWriter(clsid));
  EXPECT_NE(writer.Get(), nullptr);
  if (!writer) return std::string();
  EXPECT_EQ(writer->AttachStream(stream), ZYM_OK);
  StdoutCapture quiet;
  EXPECT_EQ(writer->WriteObject(pRoot, "Root"), ZYM_OK);
  // Released before the bytes are collected, so that anything the writer still puts out while it
  // is destroyed is included.
  writer = nullptr;
  return StreamBytes(stream);
}

}  // namespace

std::string WriteBinary(IXSerializable* pRoot) { return WriteArchive(CLSID_XBinaryObjectOut, pRoot); }

std::string WriteXml(IXSerializable* pRoot) { return WriteArchive(CLSID_XXmlObjectOut, pRoot); }

ZRESULT ReadBinary(const std::string& bytes, IXSerializable** ppRoot, std::string* pLog) {
  // The loader takes a non-const pointer, so it gets a private copy and the caller can use the
  // same bytes again.
  std::string copy = bytes;
  StdoutCapture capture;
  ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)copy.size(), ppRoot);
  std::string log = capture.Take();
  if (pLog) *pLog = log;
  return r;
}

// Builds the reader by hand instead of using a load function. If setup fails, it returns
// ZYM_E_FAIL before touching *ppRoot or *pLog, so callers should initialise both.
ZRESULT ReadXml(const std::string& text, IXSerializable** ppRoot, std::string* pLog) {
  ZymPtr<XMemoryStream> stream(ZymCreate<XMemoryStream>());
  stream->Open(reinterpret_cast<const uint8_t*>(text.data()), (uint32_t)text.size());
  ZymPtr<IUnknown> created(ZymInternalCreateInstance(CLSID_XXmlObjectIn));
  if (!created) return ZYM_E_FAIL;
  IXObjectInputStream* pReader = nullptr;
  if (created->QueryInterface(IID_IXObjectInputStream, reinterpret_cast<void**>(&pReader)) < 0) return ZYM_E_FAIL;
  ZymPtr<IXObjectInputStream> reader;
  // Attach takes over the reference QueryInterface returned; assigning would add another one that
  // nobody releases.
  reader.Attach(pReader);
  created = nullptr;
  if (reader->AttachStream(stream) < 0) return ZYM_E_FAIL;
  StdoutCapture capture;
  ZRESULT r = reader->ReadObject(ppRoot, nullptr);
  std::string log = capture.Take();
  if (pLog) *pLog = log;
  return r;
}

namespace {
// Reads a little-endian number on any host by starting at the highest byte: 78 56 34 12 gives
// 0x12345678. The cast to uint8_t keeps a byte such as 0x80 from being sign-extended over the
// upper bits. The string must hold four bytes from offset on.
uint32_t U32At(const std::string& s, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | (uint8_t)s[offset + i];
  return v;
}
}  // namespace

// Every block's size depends on counts stored in it, so the blocks must be walked in order. With 2
// types, 3 GUIDs, 40 SCHM bytes and 5 strings of 30 bytes in total: 64 + 128 = 192, plus 16 + 48 =
// 256, plus 16 + 40 = 312, plus 12 + 20 + 30 = 374.
size_t ObjectDataOffset(const std::string& archive) {
  size_t offset = 64 + 64 * (size_t)U32At(archive, 24);
  offset += 16 + 16 * (size_t)U32At(archive, offset + 4);  // GUID block
  offset += 16 + (size_t)U32At(archive, offset + 8);       // SCHM block
  uint32_t strings = U32At(archive, offset + 4);
  uint32_t bytes = U32At(archive, offset + 8);
  return offset + 12 + 4 * (size_t)strings + bytes;
}

// Lets an archive written by one class be read as another, such as TestVersionedV1 as
// TestVersioned. Only the first matching record changes, and its size does not, so offsets stay
// valid. Returns false and leaves the archive alone if no record carries the GUID.
bool PatchTypeRecord(std::string& archive, const _GUID& from, const _GUID& to, const char* pNewName) {
  uint32_t types = U32At(archive, 24);
  for (uint32_t i = 0; i < types; ++i) {
    size_t record = 64 + 64 * (size_t)i;
    if (std::memcmp(archive.data() + record + 16, &from, 16) != 0) continue;
    std::memcpy(archive.data() + record + 16, &to, 16);
    // Zero-filled, and at most 31 characters are copied, so a longer name is cut but still
    // terminated. Writing all 32 bytes also wipes the rest of a longer old name.
    char name[32] = {};
    std::strncpy(name, pNewName, 31);
    std::memcpy(archive.data() + record + 32, name, 32);
    return true;
  }
  return false;
}

}  // namespace ctrtest
