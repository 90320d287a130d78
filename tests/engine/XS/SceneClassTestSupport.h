// Shared pieces of the tests of the scene-graph container classes: the
// registry form of class GUIDs, and table checks of a class's registration and field list against
// the values written down in the tests.
//
// The engine cannot be started a second time in one process once container
// classes have been initialised (their descriptors are gone after a
// clean-up), so it is started on first use and stopped when the program
// ends.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SceneCoreTestSupport.h"
#include "XBase/TypeInfo.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

namespace sgtest {

// The engine start and the archive round trips are the scene-graph core
// tests' own.
using sgcore::ClearChanged;
using sgcore::IsChanged;
using sgcore::ReadBinary;
using sgcore::ReadXml;
using sgcore::StartEngine;
using sgcore::WriteBinary;
using sgcore::WriteXml;

// A new instance of a container class, created through its class object,
// with one reference held by the result.
ZymPtr<XContainer> Create(XContainerClass* pClass);
template <class T>
ZymPtr<T> Create() {
  return ZymPtr<T>(static_cast<T*>(Create(&T::c_class).Get()));
}

// The 16 bytes of a GUID written in the usual registry text form
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX": the first group a little-endian
// 32-bit value, the next two little-endian 16-bit values, then eight bytes in
// order.
std::string GuidBytesFromText(const char* pText);
std::string GuidBytes(const _GUID& guid);

// The expected form of one field.
enum class FieldKind {
  kBool,
  kUint8,
  kUint16,
  kUint32,
  kInt32,
  kFloat,
  kEnum,
  kString,
  kColor4f,
  kColor4ub,
  kVector2f,
  kMatrix4,
  kReference,
  kPointerArray,
  kReferenceArray,
  kUint32Array,
};
struct FieldEntry {
  const char* m_pName;
  FieldKind m_kind;
  // The default: the value's components (one for scalars, none for strings,
  // references and arrays).
  std::vector<double> m_default;
  // Enumerations: the value names in value order. References: the name of
  // the class a reference may hold.
  std::vector<const char*> m_names = {};
};
struct ClassEntry {
  XContainerClass* m_pClass;
  const char* m_pName;
  const char* m_pGuid;
  const char* m_pBase;
  uint32_t m_nVersion;
  // The number of fields of the base classes: the first own field's number.
  uint32_t m_nFirstField;
  std::vector<FieldEntry> m_fields;
};

// Checks the live class registry against the entry: name, GUID, base,
// category 2, unit "XS", version, creation by GUID, the own fields' numbers,
// names, types, flags, enumeration names, reference classes and declared
// defaults, and the defaults of a new instance.
void CheckClassEntry(const ClassEntry& entry);

// Gives every single-value and plain-array field that the class declares
// itself or inherits a value other than its default, through the fields'
// setters (references and pointer arrays are left alone). The seed varies
// the values.
void SetNonDefaultValues(XContainer* pContainer, uint32_t seed);
// Changes just the field with the given number to a value other than its
// current one (single-value fields only).
void ChangeField(XContainer* pContainer, uint32_t fieldId);
// Whether every field (transient and obsolete ones excepted) of the two
// containers of one class compares equal; the names of the fields that differ
// go to *pDiffering.
bool FieldsEqual(XContainer* pA, XContainer* pB, std::string* pDiffering = nullptr);

}  // namespace sgtest
