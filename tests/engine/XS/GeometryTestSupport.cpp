/*
 * Gives the geometry tests a running engine with this family's classes registered, then checks,
 * fills and archives objects of those classes. The engine has to be started first, because the
 * other helpers ask class objects for their fields or create instances through them. Field
 * descriptors drive the work, so one routine serves any container: it walks the inherited and own
 * fields and picks the treatment from the field's type. References are left alone when filling, so
 * a test links its sets itself. A failed fatal assertion leaves the helper it stands in, not the
 * test that called it.
 */
#include "GeometryTestSupport.h"

#include <cstring>
#include <set>

#include "SceneCoreTestSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
#include "XMath/MathTypes.h"
#include "XS/XColor4444Set.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCoord3psSet.h"
#include "XS/XCoord3sSet_1uScale.h"
#include "XS/XCoord3sSet_4fScale.h"
#include "XS/XCoord4fSet.h"
#include "XS/XCoord4psSet.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexSet8.h"
#include "XS/XIndexedLineSet.h"
#include "XS/XIndexedLineStripSet.h"
#include "XS/XIndexedPointSet.h"
#include "XS/XIndexedQuadSet.h"
#include "XS/XIndexedTriangleFanSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XLineSet.h"
#include "XS/XLineStripSet.h"
#include "XS/XMultiIndexSet.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XNgcSkinCoordSet.h"
#include "XS/XNormal3bSet.h"
#include "XS/XNormal3fSet.h"
#include "XS/XNormal3sSet_1uScale.h"
#include "XS/XNormal4bSet.h"
#include "XS/XNormal4fSet.h"
#include "XS/XPS2SkinnedTriSet.h"
#include "XS/XPS2SkinnedTriStripSet.h"
#include "XS/XPaletteWeightSet.h"
#include "XS/XPointSet.h"
#include "XS/XQuadSet.h"
#include "XS/XSUnit.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTexCoord2sSet.h"
#include "XS/XTexCoord3fSet.h"
#include "XS/XTexCoord4sSet.h"
#include "XS/XTriangleFanSet.h"
#include "XS/XTriangleSet.h"
#include "XS/XTriangleStripSet.h"

namespace geotest {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. StartGeometryEngine registers in this order; XGeometry comes before XGeoSet, which
// comes before the indexed and interleaved classes derived from it.
const std::vector<XContainerClass*>& AllClasses() {
  static const std::vector<XContainerClass*> classes = {&XVertexDataSet::c_class,
                                                        &XCoordSet::c_class,
                                                        &XNormalSet::c_class,
                                                        &XColorSet::c_class,
                                                        &XTexCoordSet::c_class,
                                                        &XCoord3fSet::c_class,
                                                        &XCoord3sSet::c_class,
                                                        &XCoord3psSet::c_class,
                                                        &XCoord3sSet_4fScale::c_class,
                                                        &XCoord3sSet_1uScale::c_class,
                                                        &XCoord4fSet::c_class,
                                                        &XCoord4sSet::c_class,
                                                        &XCoord4psSet::c_class,
                                                        &XNgcSkinCoordSet::c_class,
                                                        &XNormal3fSet::c_class,
                                                        &XNormal3sSet::c_class,
                                                        &XNormal3sSet_1uScale::c_class,
                                                        &XNormal3bSet::c_class,
                                                        &XNormal4fSet::c_class,
                                                        &XNormal4bSet::c_class,
                                                        &XColor4fSet::c_class,
                                                        &XColor4ubSet::c_class,
                                                        &XColor4444Set::c_class,
                                                        &XConstColorSet::c_class,
                                                        &XTexCoord2fSet::c_class,
                                                        &XTexCoord3fSet::c_class,
                                                        &XTexCoord2sSet::c_class,
                                                        &XTexCoord4sSet::c_class,
                                                        &XMultiTexCoordSet::c_class,
                                                        &XWeightSet::c_class,
                                                        &XPaletteWeightSet::c_class,
                                                        &XIndexArray::c_class,
                                                        &XIndexSet::c_class,
                                                        &XIndexSet8::c_class,
                                                        &XMultiIndexSet::c_class,
                                                        &XGeometry::c_class,
                                                        &XGeoSet::c_class,
                                                        &XIndexedGeoSet::c_class,
                                                        &XInterleavedGeoSet::c_class,
                                                        &XPointSet::c_class,
                                                        &XLineSet::c_class,
                                                        &XTriangleSet::c_class,
                                                        &XQuadSet::c_class,
                                                        &XLineStripSet::c_class,
                                                        &XTriangleStripSet::c_class,
                                                        &XTriangleFanSet::c_class,
                                                        &XPS2SkinnedTriSet::c_class,
                                                        &XPS2SkinnedTriStripSet::c_class,
                                                        &XIndexedPointSet::c_class,
                                                        &XIndexedLineSet::c_class,
                                                        &XIndexedTriangleSet::c_class,
                                                        &XIndexedQuadSet::c_class,
                                                        &XIndexedLineStripSet::c_class,
                                                        &XIndexedTriangleStripSet::c_class,
                                                        &XIndexedTriangleFanSet::c_class};
  return classes;
}

void StartGeometryEngine() {
  // The core support registers the scene-graph unit; the classes of this
  // family that the unit's start-up does not list yet are added here.
  sgcore::StartEngine({});
  // Classes go in one at a time so that the loop can stop at the first fatal failure. Such a
  // failure inside StartEngine returns from that call only, hence the explicit test for it.
  for (XContainerClass* c : AllClasses()) {
    sgcore::StartEngine({c});
    if (testing::Test::HasFatalFailure()) return;
  }
}

namespace {

// Searches the full list, inherited fields included, so "Flags" is found on a class derived from
// XGeoSet. An unknown name is reported as a non-fatal failure and gives null, which the caller has
// to test for.
const XFieldDescriptor* FindField(XContainer* pContainer, const char* pName) {
  XContainerClass* pClass = pContainer->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i)
    if (std::strcmp(pClass->GetEnumField(i)->GetName(), pName) == 0) return pClass->GetEnumField(i);
  ADD_FAILURE() << pContainer->GetClass()->GetName() << " has no field " << pName;
  return nullptr;
}

// Type objects are compared by address. Enums are left out because FillFields must keep them
// within their list of names. The types accepted here are at most four bytes wide, the size of the
// buffer FillFields saves the old value in.
bool IsIntegerType(const TypeInfo* t) {
  return t == &XBase::Uint8TypeInfo::c_class || t == &XBase::Int8TypeInfo::c_class ||
         t == &XBase::Uint16TypeInfo::c_class || t == &XBase::Int16TypeInfo::c_class ||
         t == &XBase::Uint32TypeInfo::c_class || t == &XBase::Int32TypeInfo::c_class;
}

// Element types made of 32-bit floats.
bool IsFloatElement(const TypeInfo* t) {
  // FillFields writes a listed type as a plain run of floats. Only types made wholly of 32-bit
  // floats may be added, or their other members would receive float bit patterns.
  static const std::set<const TypeInfo*> floats = {
      &XBase::Float32TypeInfo::c_class,     &XMath::XCoord2fTypeInfo::c_class,  &XMath::XCoord3fTypeInfo::c_class,
      &XMath::XCoord4fTypeInfo::c_class,    &XMath::XNormal3fTypeInfo::c_class, &XMath::XNormal4fTypeInfo::c_class,
      &XMath::XColor4fTypeInfo::c_class,    &XMath::XVector2fTypeInfo::c_class, &XMath::XVector3fTypeInfo::c_class,
      &XMath::XVector4fTypeInfo::c_class,   &XMath::XMatrix4fTypeInfo::c_class, &XMath::XBoundBoxTypeInfo::c_class,
      &XMath::XBoundSphereTypeInfo::c_class};
  return floats.count(t) != 0;
}

// A float that "%g" writes exactly: a quarter step between 2.5 and about
// 1000, never 0, 1 or a default's extreme.
float QuarterValue(uint32_t n) { return 2.5f + 0.25f * (float)(n % 4000); }

// Scatters neighbouring inputs over the 32-bit range, the same way in each run. The shifts and the
// odd multipliers can be undone, so two different inputs never give the same result; 0 stays 0.
// Unsigned overflow in the products is intended.
uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

}  // namespace

// Compares one class with its table row in three stages: the class object and its registration, a
// new instance created by GUID, then the field list with the defaults found in that instance. The
// fatal checks guard what the next lines dereference or index.
void CheckRegistration(const ClassExpect& e) {
  SCOPED_TRACE(e.m_pName);
  XContainerClass* c = e.m_pClass;
  const _GUID guid = sgcore::GuidFromText(e.m_pGuid);
  // The lookup must return this very class object. An equal GUID on another object would fail
  // here.
  EXPECT_EQ(ZymGetVezed()->FindClass(guid), static_cast<ZymClass*>(c));
  ASSERT_NE(c->GetGuid(), nullptr);
  EXPECT_EQ(*c->GetGuid(), guid);
  EXPECT_STREQ(c->GetName(), e.m_pName);
  EXPECT_EQ(c->GetBase(), static_cast<ZymClass*>(e.m_pBase));
  EXPECT_EQ(c->GetContainerBase(), e.m_pBase);
  EXPECT_EQ(c->GetCategory(), kCategory_Container);
  EXPECT_EQ(c->GetInfoData()->m_pUnit, &g_XSUnit);
  EXPECT_EQ(c->GetVersion(), e.m_nVersion);
  EXPECT_EQ(c->GetClass(), &XContainerClass::c_class);
  ASSERT_TRUE(c->IsInitialized());

  // Creation by GUID: count 0, first of the class's live instances.
  const uint16_t live = c->GetLiveCount();
  IUnknown* pUnknown = ZymInternalCreateInstance(guid);
  ASSERT_NE(pUnknown, nullptr);
  XContainer* pNew = ZymFromPrimaryInterface<XContainer>(pUnknown);
  // A new object has no owner yet: its count is 0 until a smart pointer takes the first reference.
  EXPECT_EQ(pNew->GetRefCount(), 0u);
  EXPECT_EQ(pNew->GetClass(), static_cast<ZymClass*>(c));
  EXPECT_EQ(pNew->GetContainerId(), c->GetId());
  EXPECT_EQ(c->GetLiveCount(), live + 1);
  // New instances go to the front of the class's list, so the one just made must be first.
  EXPECT_EQ(c->GetFirstInstance(), static_cast<Zym_IdObjectRootBase*>(pNew));
  EXPECT_TRUE(pNew->GetContainerFlags() & kContainerFlag_Changed);
  // From here the smart pointer owns the object and frees it on every way out, the early returns
  // of the ASSERTs below included. The checks between creation and this line are EXPECTs, which do
  // not return, so the object cannot be left without an owner.
  ZymPtr<XContainer> instance(pNew);

  // The field list: the bases' fields, then the own ones in order.
  ASSERT_EQ(c->GetEnumFieldCount(), e.m_nFirstField + e.m_fields.size());
  ASSERT_EQ(c->GetFieldCount(), e.m_fields.size());
  if (e.m_pBase != &XContainer::c_class) {
    ASSERT_EQ(e.m_pBase->GetEnumFieldCount(), e.m_nFirstField);
    // Inherited entries must be the base's own descriptor objects, not copies, so pointers are
    // compared.
    for (uint32_t i = 0; i < e.m_nFirstField; ++i) EXPECT_EQ(c->GetEnumField(i), e.m_pBase->GetEnumField(i));
  } else {
    EXPECT_EQ(e.m_nFirstField, 0u);
  }
  for (uint32_t i = 0; i < e.m_fields.size(); ++i) {
    const FieldExpect& f = e.m_fields[i];
    SCOPED_TRACE(f.m_pName);
    // i counts within the class's own fields, id within the full list. IndexSet of XIndexedGeoSet
    // has i = 0 and id = 9, and both lookups must lead to the same descriptor.
    const uint32_t id = e.m_nFirstField + i;
    const XFieldDescriptor* d = c->GetEnumField(id);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(c->GetFieldDescriptor(i), d);
    EXPECT_EQ(d->GetId(), id);
    EXPECT_STREQ(d->GetName(), f.m_pName);
    EXPECT_EQ(d->GetType(), f.m_pType) << d->GetType()->GetName();
    EXPECT_EQ(d->GetFlags(), f.m_nFlags);
    EXPECT_EQ(d->GetAttributes(), nullptr) << "no field of these classes is versioned";
    // The class reported for a field is the one that declares it.
    EXPECT_EQ(c->GetEnumFieldClass(id), c);
    // Checked only when the row names a subtype: the enum's type name or the class a reference
    // accepts.
    if (f.m_pSubType) {
      ASSERT_NE(d->GetSubType(), nullptr);
      EXPECT_STREQ(d->GetSubType()->m_pName, f.m_pSubType);
    }
    if (!f.m_enumNames.empty()) {
      const char* const* names = d->GetEnumNames();
      ASSERT_NE(names, nullptr);
      size_t n = 0;
      // The names end with a null pointer. The ASSERT stops a list longer than expected before the
      // table is read past its end; the comparison after the loop catches one that is shorter.
      for (; names[n]; ++n) {
        ASSERT_LT(n, f.m_enumNames.size());
        EXPECT_STREQ(names[n], f.m_enumNames[n]);
      }
      EXPECT_EQ(n, f.m_enumNames.size());
    }

    // IsArray decides which descriptor class the cast may assume, so this test has to come before
    // the scalar branch.
    if (d->IsArray()) {
      const XMFDescriptor* m = static_cast<const XMFDescriptor*>(d);
      EXPECT_EQ(m->GetElementSize(), f.m_pType->GetSize());
      ZymArray* pArray = m->GetArray(pNew);
      const uint16_t memoryKind = (f.m_nFlags & kFieldFlag_BulkData) ? kZymMem_Mem2 : kZymMem_Default;
      // An unfilled array field points to the shared empty array for its element kind and memory
      // kind, so the address is compared. Bulk-data fields use the second memory kind.
      EXPECT_EQ(pArray, ZymGetEmptyArray(m->GetKind(), memoryKind));
      EXPECT_EQ(pArray->GetMemoryKind(), memoryKind);
      EXPECT_EQ(pArray->GetCount(), 0u);
      continue;
    }
    const void* pValue = static_cast<const XSFDescriptor*>(d)->ReadField(pNew);
    if (f.m_pType == &XCtr::ContainerTypeInfo::c_class) {
      // The value read is the address of the pointer member, hence the extra dereference. A new
      // object refers to nothing.
      EXPECT_EQ(*static_cast<XContainer* const*>(pValue), nullptr);
      continue;
    }
    // A scalar row must list its default; m_default[0] below would otherwise read from an empty
    // vector.
    ASSERT_FALSE(f.m_default.empty());
    if (f.m_pType == &XBase::EnumTypeInfo::c_class) {
      // The default is checked twice, in the descriptor and in the new instance, because the two
      // are kept separately and could drift apart. The integer branches below do the same at their
      // own width.
      EXPECT_EQ(static_cast<const XSFEnumDescriptor*>(d)->GetDefault(), f.m_default[0]);
      EXPECT_EQ(*static_cast<const uint32_t*>(pValue), f.m_default[0]);
    } else if (f.m_pType == &XBase::Uint8TypeInfo::c_class) {
      EXPECT_EQ(static_cast<const XSFUint8Descriptor*>(d)->GetDefault(), f.m_default[0]);
      EXPECT_EQ(*static_cast<const uint8_t*>(pValue), f.m_default[0]);
    } else if (f.m_pType == &XBase::Uint16TypeInfo::c_class) {
      EXPECT_EQ(static_cast<const XSFUint16Descriptor*>(d)->GetDefault(), f.m_default[0]);
      EXPECT_EQ(*static_cast<const uint16_t*>(pValue), f.m_default[0]);
    } else if (f.m_pType == &XBase::Uint32TypeInfo::c_class) {
      EXPECT_EQ(static_cast<const XSFUint32Descriptor*>(d)->GetDefault(), f.m_default[0]);
      EXPECT_EQ(*static_cast<const uint32_t*>(pValue), f.m_default[0]);
    } else {
      // Float components of a math value; its descriptor keeps no default
      // apart from the constructor's value.
      ASSERT_EQ(f.m_pType->GetSize(), 4 * f.m_default.size());
      const float* p = static_cast<const float*>(pValue);
      for (size_t k = 0; k < f.m_default.size(); ++k) EXPECT_EQ(p[k], (float)f.m_default[k]) << "component " << k;
    }
  }
}

// Writes repeatable values that depend on the seed, the field's id and the position, so swapped
// fields or objects can be told apart. Array fields get count elements each; scalars ignore count.
// References and obsolete fields keep what they hold.
void FillFields(XContainer* pContainer, uint32_t seed, uint32_t count) {
  XContainerClass* pClass = pContainer->GetContainerClass();
  for (uint32_t id = 0; id < pClass->GetEnumFieldCount(); ++id) {
    const XFieldDescriptor* d = pClass->GetEnumField(id);
    TypeInfo* t = d->GetType();
    if (d->IsObsolete() || t == &XCtr::ContainerTypeInfo::c_class) continue;
    const uint32_t base = seed * 7919u + id * 104729u;
    if (d->IsArray()) {
      const XMFDescriptor* m = static_cast<const XMFDescriptor*>(d);
      // The old contents are discarded, so all elements must be written below. With a count of 0
      // the byte total is 0 and the returned pointer is not used.
      void* pData = m->EditField(pContainer, count, kZymEditMF_Discard, nullptr);
      const uint32_t bytes = count * m->GetElementSize();
      if (IsFloatElement(t)) {
        float* p = static_cast<float*>(pData);
        // A step of 31 shares no factor with 4000, so the values repeat only after 4000 floats.
        // The largest, 2.5 + 0.25 * 3999 = 1002.25, has just the six digits that "%g" writes.
        for (uint32_t k = 0; k < bytes / 4; ++k) p[k] = QuarterValue(base + k * 31u);
      } else {
        uint8_t* p = static_cast<uint8_t*>(pData);
        // Going byte by byte serves any element size without a case for each type.
        for (uint32_t k = 0; k < bytes; ++k) p[k] = (uint8_t)Mix(base + k);
      }
      continue;
    }
    void* pValue = static_cast<const XSFDescriptor*>(d)->EditField(pContainer);
    if (t == &XBase::EnumTypeInfo::c_class) {
      uint32_t n = 0;
      while (d->GetEnumNames()[n]) ++n;
      // Moves the value on by 1 to n - 1 places, wrapping at n, so it changes and stays a valid
      // name. With 3 names, value 1 and seed 1 the result is (1 + 1 + 1) % 3 = 0. The formula
      // needs an enum with at least two names.
      uint32_t* p = static_cast<uint32_t*>(pValue);
      *p = (*p + 1 + seed % (n - 1)) % n;
    } else if (IsIntegerType(t)) {
      // The lowest bit is forced on so that a field whose default is 0 cannot stay 0. On a
      // little-endian machine the copy below takes the low bytes, so this also holds for the 8-bit
      // and 16-bit types.
      uint32_t v = Mix(base) | 1u;
      uint8_t old[4] = {};
      std::memcpy(old, pValue, t->GetSize());
      std::memcpy(pValue, &v, t->GetSize());
      // If the new value happens to equal the old one, flipping a bit makes them differ. A changed
      // scalar is what lets a test notice a field that was not stored.
      if (std::memcmp(old, pValue, t->GetSize()) == 0) static_cast<uint8_t*>(pValue)[0] ^= 0x80;
    } else {
      // A type that is neither integer nor float stops the filling here with the field's name, so
      // a new kind of field needs its own branch above.
      ASSERT_TRUE(IsFloatElement(t)) << d->GetName();
      float* p = static_cast<float*>(pValue);
      for (uint32_t k = 0; k < t->GetSize() / 4; ++k) p[k] = QuarterValue(base + k);
    }
  }
}

// Compares the field with the same field of a newly created object of the same class, so the
// constructor's value counts as the default. An unknown name has already been reported by
// FindField and gives false.
bool HasDefault(XContainer* pContainer, const char* pFieldName) {
  const XFieldDescriptor* d = FindField(pContainer, pFieldName);
  if (!d) return false;
  // The new object starts without an owner; the smart pointer takes it and frees it on return.
  ZymPtr<XContainer> fresh(ZymFromPrimaryInterface<XContainer>(pContainer->GetContainerClass()->_CreateInstance()));
  return d->Compare(pContainer, fresh) == 1;
}

// Returns a copy of the array's raw bytes, so the result stays valid when the container changes or
// dies. A missing field, which FindField reports, and a field that is not an array both give an
// empty string.
std::string ArrayBytes(XContainer* pContainer, const char* pFieldName) {
  const XFieldDescriptor* d = FindField(pContainer, pFieldName);
  if (!d || !d->IsArray()) return std::string();
  const XMFDescriptor* m = static_cast<const XMFDescriptor*>(d);
  uint32_t n = 0;
  const void* p = m->ReadField(pContainer, &n);
  // The count is widened before multiplying so that a large array cannot wrap in 32 bits. Passing
  // the length keeps zero bytes, which would otherwise end the string.
  return std::string(static_cast<const char*>(p), (size_t)n * m->GetElementSize());
}

// Writes, reads back and compares the two graphs. A failed check is recorded but does not stop the
// call, and the result may be null, so callers test it before use. The caller owns the returned
// graph through the pointer.
ZymPtr<XContainer> RoundTripBinary(XContainer* pRoot) {
  // Starts as a failure, so a reader that leaves it unset does not pass for a success.
  ZRESULT r = ZYM_E_FAIL;
  ZymPtr<XContainer> read = sgcore::ReadBinary(sgcore::WriteBinary(pRoot), &r);
  EXPECT_GE(r, 0) << "binary archive of " << pRoot->GetClass()->GetName();
  std::string where;
  // The graphs are compared only if the read gave an object; the text in where then says what
  // differs.
  EXPECT_TRUE(read && sgcore::SameGraph(pRoot, read, &where)) << where;
  return read;
}

// Works like RoundTripBinary, but floats pass through text with six digits. Values compared this
// way should print exactly, as those from FillFields do.
ZymPtr<XContainer> RoundTripXml(XContainer* pRoot) {
  ZRESULT r = ZYM_E_FAIL;
  ZymPtr<XContainer> read = sgcore::ReadXml(sgcore::WriteXml(pRoot), &r);
  EXPECT_GE(r, 0) << "XML archive of " << pRoot->GetClass()->GetName();
  std::string where;
  EXPECT_TRUE(read && sgcore::SameGraph(pRoot, read, &where)) << where;
  return read;
}

}  // namespace geotest
