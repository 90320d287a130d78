/*
 * Checks container classes against tables written down in the tests, and gives containers new
 * field values without knowing their classes. Both jobs walk the class's field descriptors by
 * number. A FieldKind from a table is turned into the type object and array flag to expect, while
 * the type object of a live descriptor decides how its raw storage is read as doubles. Changing a
 * field reads those components, moves them by a step taken from a seed, and writes them back
 * through the descriptor. The class objects must be initialised first, so the engine has to be
 * running.
 */
#include "SceneClassTestSupport.h"

#include <cstdio>
#include <cstring>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XTypeConverter.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XCtrUnit.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
#include "XMath/MathTypes.h"
#include "XS/XGraphSet.h"
#include "XS/XSUnit.h"
#include "XXml/XXmlObjectIn.h"
#include "XXml/XXmlObjectOut.h"
#include "XXml/XXmlUnit.h"
#include "engine/XBase/LogTestSupport.h"

namespace sgtest {

// QueryInterface adds the reference that Attach then passes to the result. A failed step is
// reported as a test failure and yields an empty pointer, so callers must check the result before
// using it.
ZymPtr<XContainer> Create(XContainerClass* pClass) {
  IUnknown* pUnknown = pClass->_CreateInstance();
  EXPECT_NE(nullptr, pUnknown) << pClass->GetName();
  ZymPtr<XContainer> result;
  if (!pUnknown) return result;
  IXSerializable* pSerializable = nullptr;
  EXPECT_GE(pUnknown->QueryInterface(IID_IXSerializable, reinterpret_cast<void**>(&pSerializable)), 0);
  if (!pSerializable) return result;
  result.Attach(static_cast<XContainer*>(pSerializable));
  return result;
}

// ---- Archives

std::string GuidBytesFromText(const char* pText) {
  unsigned long a = 0;
  unsigned b = 0, c = 0, d = 0;
  unsigned long long e = 0;
  // The widths stop each group at its own length, and the length check catches text that parses
  // but is too long. Groups that fail to parse stay 0, so 16 bytes come back even then.
  int n = std::sscanf(pText, "%8lx-%4x-%4x-%4x-%12llx", &a, &b, &c, &d, &e);
  EXPECT_EQ(5, n) << pText;
  EXPECT_EQ(36u, std::strlen(pText)) << pText;
  std::string bytes;
  // 6A0B1C57-3D2E-4F81-9A6B-2C4D5E6F7081 becomes 57 1C 0B 6A, 2E 3D, 81 4F, then 9A 6B 2C 4D 5E 6F
  // 70 81: three groups lowest byte first, the last two highest byte first.
  for (int i = 0; i < 4; ++i) bytes += (char)((a >> (8 * i)) & 0xFF);
  for (int i = 0; i < 2; ++i) bytes += (char)((b >> (8 * i)) & 0xFF);
  for (int i = 0; i < 2; ++i) bytes += (char)((c >> (8 * i)) & 0xFF);
  bytes += (char)((d >> 8) & 0xFF);
  bytes += (char)(d & 0xFF);
  for (int i = 5; i >= 0; --i) bytes += (char)((e >> (8 * i)) & 0xFF);
  return bytes;
}

// Copies the structure as it lies in memory, which matches GuidBytesFromText on a little-endian
// machine.
std::string GuidBytes(const _GUID& guid) { return std::string(reinterpret_cast<const char*>(&guid), sizeof(guid)); }

// ---- Field values

namespace {

struct KindInfo {
  TypeInfo* m_pType;
  bool m_bArray;
};

// A reference and a reference array share one type object, so only m_bArray tells them apart. A
// kind without a case gets a null type, which fails the type comparison in CheckClassEntry.
KindInfo InfoOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::kBool:
      return {&XBase::BooleanTypeInfo::c_class, false};
    case FieldKind::kUint8:
      return {&XBase::Uint8TypeInfo::c_class, false};
    case FieldKind::kUint16:
      return {&XBase::Uint16TypeInfo::c_class, false};
    case FieldKind::kUint32:
      return {&XBase::Uint32TypeInfo::c_class, false};
    case FieldKind::kInt32:
      return {&XBase::Int32TypeInfo::c_class, false};
    case FieldKind::kFloat:
      return {&XBase::Float32TypeInfo::c_class, false};
    case FieldKind::kEnum:
      return {&XBase::EnumTypeInfo::c_class, false};
    case FieldKind::kString:
      return {&XBase::StringTypeInfo::c_class, false};
    case FieldKind::kColor4f:
      return {&XMath::XColor4fTypeInfo::c_class, false};
    case FieldKind::kColor4ub:
      return {&XMath::XColor4ubTypeInfo::c_class, false};
    case FieldKind::kVector2f:
      return {&XMath::XVector2fTypeInfo::c_class, false};
    case FieldKind::kMatrix4:
      return {&XMath::XMatrix4fTypeInfo::c_class, false};
    case FieldKind::kReference:
      return {&XCtr::ContainerTypeInfo::c_class, false};
    case FieldKind::kPointerArray:
      return {&XBase::PointerTypeInfo::c_class, true};
    case FieldKind::kReferenceArray:
      return {&XCtr::ContainerTypeInfo::c_class, true};
    case FieldKind::kUint32Array:
      return {&XBase::Uint32TypeInfo::c_class, true};
  }
  return {nullptr, false};
}

bool IsType(const XFieldDescriptor* d, TypeInfo* pType) { return d->GetType() == pType; }

// The components of a single-value field, as doubles (empty for the kinds
// without numeric components).
std::vector<double> Components(const XFieldDescriptor* d, const XContainer* p) {
  // The cast holds only for single-value descriptors, so callers must sort out arrays first. The
  // type object then decides how many bytes are read at the returned address.
  const void* pValue = static_cast<const XSFDescriptor*>(d)->ReadField(p);
  TypeInfo* t = d->GetType();
  if (t == &XBase::BooleanTypeInfo::c_class) return {(double)*static_cast<const bool*>(pValue)};
  if (t == &XBase::Int8TypeInfo::c_class) return {(double)*static_cast<const int8_t*>(pValue)};
  if (t == &XBase::Uint8TypeInfo::c_class) return {(double)*static_cast<const uint8_t*>(pValue)};
  if (t == &XBase::Int16TypeInfo::c_class) return {(double)*static_cast<const int16_t*>(pValue)};
  if (t == &XBase::Uint16TypeInfo::c_class) return {(double)*static_cast<const uint16_t*>(pValue)};
  if (t == &XBase::Int32TypeInfo::c_class) return {(double)*static_cast<const int32_t*>(pValue)};
  if (t == &XBase::Uint32TypeInfo::c_class || t == &XBase::EnumTypeInfo::c_class)
    return {(double)*static_cast<const uint32_t*>(pValue)};
  if (t == &XBase::Float32TypeInfo::c_class) return {(double)*static_cast<const float*>(pValue)};
  // Four separate bytes, so this test stands before the general one below, which reads storage as
  // floats.
  if (t == &XMath::XColor4ubTypeInfo::c_class) {
    const uint8_t* b = static_cast<const uint8_t*>(pValue);
    return {(double)b[0], (double)b[1], (double)b[2], (double)b[3]};
  }
  // The remaining value types are taken as packed floats, counted from the size: 64 bytes give 16
  // components.
  if (t->IsValueType()) {
    std::vector<double> v;
    const float* f = static_cast<const float*>(pValue);
    for (uint32_t i = 0; i < t->GetSize() / sizeof(float); ++i) v.push_back(f[i]);
    return v;
  }
  return {};
}

// The declared default of a scalar descriptor, or an empty list for the
// kinds that have none.
std::vector<double> DeclaredDefault(const XFieldDescriptor* d) {
  // The concrete descriptor class decides here, not the type object. A kind that matches none
  // returns an empty list, and CheckClassEntry then skips the declared default.
  if (auto* p = dynamic_cast<const XSFBoolDescriptor*>(d)) return {(double)p->GetDefault()};
  if (auto* p = dynamic_cast<const XSFUint8Descriptor*>(d)) return {(double)p->GetDefault()};
  if (auto* p = dynamic_cast<const XSFUint16Descriptor*>(d)) return {(double)p->GetDefault()};
  if (auto* p = dynamic_cast<const XSFUint32Descriptor*>(d)) return {(double)p->GetDefault()};
  if (auto* p = dynamic_cast<const XSFInt32Descriptor*>(d)) return {(double)p->GetDefault()};
  if (auto* p = dynamic_cast<const XSFFloat32Descriptor*>(d)) return {(double)p->GetDefault()};
  if (auto* p = dynamic_cast<const XSFEnumDescriptor*>(d)) return {(double)p->GetDefault()};
  return {};
}

uint32_t EnumCount(const XFieldDescriptor* d) {
  uint32_t n = 0;
  if (const char* const* pNames = d->GetEnumNames())
    while (pNames[n]) ++n;
  return n;
}

// Sets a single-value field to a value other than its current one through
// its setter; false for the kinds it leaves alone.
bool ChangeSingleValue(const XFieldDescriptor* d, XContainer* p, uint32_t seed) {
  TypeInfo* t = d->GetType();
  // References and pointers would need an object to point to, and float components cannot carry
  // all 64 bits of a bitfield.
  if (t == &XCtr::ContainerTypeInfo::c_class || t == &XBase::PointerTypeInfo::c_class ||
      t == &XBase::Bitfield64TypeInfo::c_class)
    return false;
  const XSFDescriptor* s = static_cast<const XSFDescriptor*>(d);
  if (t == &XBase::StringTypeInfo::c_class) {
    const XString* pOld = static_cast<const XString*>(s->ReadField(p));
    // Appending makes the text longer, so it must differ from the old one: an empty Name with seed
    // 7 becomes +Name7.
    std::string text = std::string(pOld->c_str()) + "+" + d->GetName() + std::to_string(seed);
    EXPECT_EQ(ZYM_OK, s->Parse(text.c_str(), p));
    return true;
  }
  std::vector<double> old = Components(d, p);
  std::vector<float> values(old.size());
  for (size_t i = 0; i < old.size(); ++i) {
    // At least 1, so adding it moves the value, and different for neighbouring components: seed 7
    // gives 3 for the first and 4 for the second.
    double step = 1 + seed % 5 + i;
    // Each kind must stay in its range. An enumeration moves by 1 to count - 1 places, so it
    // cannot come back to where it was: with 4 names, value 2 and seed 7, the offset is 2 and the
    // result (2 + 2) % 4 = 0. Bytes wrap at 256, so 255 with step 3 becomes 2.
    if (t == &XBase::BooleanTypeInfo::c_class)
      values[i] = old[i] != 0 ? 0.0f : 1.0f;
    else if (t == &XBase::EnumTypeInfo::c_class && EnumCount(d) > 1)
      values[i] = (float)(((uint32_t)old[i] + 1 + seed % (EnumCount(d) - 1)) % EnumCount(d));
    else if (t == &XMath::XColor4ubTypeInfo::c_class || t == &XBase::Uint8TypeInfo::c_class)
      values[i] = (float)(((uint32_t)old[i] + (uint32_t)step) % 256);
    else if (t == &XBase::Uint16TypeInfo::c_class)
      values[i] = (float)(((uint32_t)old[i] + (uint32_t)step) % 65536);
    else if (t == &XBase::Float32TypeInfo::c_class || t->IsValueType())
      values[i] = (float)(old[i] + step * 0.25);
    else
      values[i] = (float)(old[i] + step);
  }
  // One bit for each component, lowest first: 4 components give 0xF, 16 give 0xFFFF. The shift
  // needs fewer than 32 components.
  uint32_t mask = (1u << values.size()) - 1;
  d->SetFieldComponents(p, mask, values.data());
  return true;
}

}  // namespace

void SetNonDefaultValues(XContainer* pContainer, uint32_t seed) {
  // Values are moved away from the current ones, not from the declared defaults, so pass a new
  // container: a second call would turn each bool back. The field number is added to the seed so
  // that neighbouring fields take different steps.
  const XContainerClass* pClass = pContainer->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
    const XFieldDescriptor* d = pClass->GetEnumField(i);
    if (d->IsTransient() || d->IsObsolete()) continue;
    if (!d->IsArray()) {
      ChangeSingleValue(d, pContainer, seed + i);
      continue;
    }
    if (IsType(d, &XBase::Uint32TypeInfo::c_class)) {
      const XMFDescriptor* m = static_cast<const XMFDescriptor*>(d);
      uint32_t* pData = static_cast<uint32_t*>(m->EditField(pContainer, 3, 0, nullptr));
      // Sixteen numbers for each seed keep the three elements of neighbouring seeds apart: seed 1
      // starts at 0xA0000010, seed 2 at 0xA0000020.
      for (uint32_t k = 0; k < 3; ++k) pData[k] = 0xA0000000u + seed * 16 + k;
    }
  }
}

void ChangeField(XContainer* pContainer, uint32_t fieldId) {
  const XFieldDescriptor* d = pContainer->GetContainerClass()->GetEnumField(fieldId);
  ASSERT_NE(nullptr, d);
  ASSERT_FALSE(d->IsArray());
  EXPECT_TRUE(ChangeSingleValue(d, pContainer, fieldId)) << d->GetName();
}

bool FieldsEqual(XContainer* pA, XContainer* pB, std::string* pDiffering) {
  EXPECT_EQ(pA->GetClass(), pB->GetClass());
  const XContainerClass* pClass = pA->GetContainerClass();
  // One field list serves both containers, so they must be of the same class. The loop goes on
  // after a difference to collect all the names; they are appended to *pDiffering, which is not
  // cleared first.
  bool bEqual = true;
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i) {
    const XFieldDescriptor* d = pClass->GetEnumField(i);
    if (d->IsTransient() || d->IsObsolete()) continue;
    if (!d->Compare(pA, pB)) {
      bEqual = false;
      if (pDiffering) *pDiffering += std::string(d->GetName()) + " ";
    }
  }
  return bEqual;
}

// ---- Registration

void CheckClassEntry(const ClassEntry& entry) {
  SCOPED_TRACE(entry.m_pName);
  XContainerClass* pClass = entry.m_pClass;
  EXPECT_STREQ(entry.m_pName, pClass->GetName());
  ASSERT_NE(nullptr, pClass->GetGuid());
  EXPECT_EQ(GuidBytesFromText(entry.m_pGuid), GuidBytes(*pClass->GetGuid()));
  ASSERT_NE(nullptr, pClass->GetBase());
  EXPECT_STREQ(entry.m_pBase, pClass->GetBase()->GetName());
  EXPECT_EQ(kCategory_Container, pClass->GetCategory());
  EXPECT_EQ(&g_XSUnit, pClass->GetInfoData()->m_pUnit);
  EXPECT_EQ(entry.m_nVersion, pClass->GetVersion());
  EXPECT_TRUE(pClass->IsInitialized());

  // Creation by GUID through the object manager.
  {
    // The GUID comes from the table's text, not from the class object, so this also shows that the
    // manager finds the class under the expected number.
    _GUID guid;
    std::string bytes = GuidBytesFromText(entry.m_pGuid);
    std::memcpy(&guid, bytes.data(), sizeof(guid));
    IUnknown* pCreated = ZymInternalCreateInstance(guid);
    ASSERT_NE(nullptr, pCreated);
    ZymPtr<IUnknown> hold(pCreated);
    IXSerializable* pSerializable = nullptr;
    ASSERT_GE(pCreated->QueryInterface(IID_IXSerializable, reinterpret_cast<void**>(&pSerializable)), 0);
    EXPECT_EQ(static_cast<ZymClass*>(pClass), pSerializable->GetClass());
    pSerializable->Release();
  }

  // The field list: the base classes' fields, then the class's own.
  ASSERT_EQ(entry.m_nFirstField + entry.m_fields.size(), pClass->GetEnumFieldCount());
  ASSERT_EQ(entry.m_fields.size(), pClass->GetFieldCount());
  ZymPtr<XContainer> fresh = Create(pClass);
  ASSERT_NE(nullptr, fresh.Get());
  for (uint32_t i = 0; i < entry.m_fields.size(); ++i) {
    const FieldEntry& f = entry.m_fields[i];
    SCOPED_TRACE(f.m_pName);
    uint32_t id = entry.m_nFirstField + i;
    const XFieldDescriptor* d = pClass->GetEnumField(id);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(d, pClass->GetFieldDescriptor(i));
    EXPECT_EQ(pClass, pClass->GetEnumFieldClass(id));
    EXPECT_STREQ(f.m_pName, d->GetName());
    EXPECT_EQ(id, d->GetId());
    KindInfo info = InfoOf(f.m_kind);
    EXPECT_EQ(info.m_pType, d->GetType()) << d->GetType()->GetName();
    // Compared as a whole, so an extra flag on a field fails too; an array differs from a single
    // value in bit 0.
    EXPECT_EQ(info.m_bArray ? 0x09u : 0x08u, d->GetFlags());
    if (f.m_kind == FieldKind::kEnum) {
      const char* const* pNames = d->GetEnumNames();
      ASSERT_NE(nullptr, pNames);
      size_t n = 0;
      for (; pNames[n]; ++n) {
        // Stops before m_names is read past its end; a list that is too short is caught by the
        // count after the loop.
        ASSERT_LT(n, f.m_names.size());
        EXPECT_STREQ(f.m_names[n], pNames[n]);
      }
      EXPECT_EQ(f.m_names.size(), n);
    }
    if (f.m_kind == FieldKind::kReference || f.m_kind == FieldKind::kReferenceArray) {
      ASSERT_NE(nullptr, d->GetSubType());
      ASSERT_EQ(1u, f.m_names.size());
      EXPECT_STREQ(f.m_names[0], d->GetSubType()->m_pName);
    }
    if (info.m_bArray) {
      EXPECT_EQ(0u, static_cast<const XMFDescriptor*>(d)->GetArray(fresh)->GetCount());
      continue;
    }
    if (f.m_kind == FieldKind::kString) {
      EXPECT_STREQ("", static_cast<const XString*>(static_cast<const XSFDescriptor*>(d)->ReadField(fresh))->c_str());
      continue;
    }
    if (f.m_kind == FieldKind::kReference) {
      // ReadField returns the address of the stored pointer, hence the extra level of indirection.
      EXPECT_EQ(nullptr, *static_cast<XContainer* const*>(static_cast<const XSFDescriptor*>(d)->ReadField(fresh)));
      continue;
    }
    // The constructor's value and the declared default are the entry's.
    std::vector<double> actual = Components(d, fresh);
    // The counts must agree before the loop indexes both lists.
    ASSERT_EQ(f.m_default.size(), actual.size());
    for (size_t k = 0; k < actual.size(); ++k) EXPECT_FLOAT_EQ((float)f.m_default[k], (float)actual[k]) << k;
    std::vector<double> declared = DeclaredDefault(d);
    if (!declared.empty()) {
      ASSERT_EQ(1u, f.m_default.size());
      EXPECT_FLOAT_EQ((float)f.m_default[0], (float)declared[0]);
    }
  }
}

}  // namespace sgtest
