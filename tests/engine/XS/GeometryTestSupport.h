// Shared pieces of the tests of the geometry, vertex-data, index and
// primitive-set classes: the engine started with all of them, a table
// check of each class's registration and field list against the values
// written down in the tests, filling every field of a container with
// values other than its defaults (floats that the XML archive's six
// significant digits carry exactly), and round trips through both
// archives.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/TypeInfo.h"
#include "XBase/ZymPtr.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XContainer.h"
#include "XCtr/XContainerClass.h"

namespace geotest {

// Field flags as the class registry reports them.
inline constexpr uint32_t kValue = 0x08;
inline constexpr uint32_t kArray = 0x09;
inline constexpr uint32_t kTransientValue = 0x0C;
inline constexpr uint32_t kTransientArray = 0x0D;
inline constexpr uint32_t kBulkArray = 0x49;

// The value types of the fields.
inline TypeInfo* const kU8 = &XBase::Uint8TypeInfo::c_class;
inline TypeInfo* const kU16 = &XBase::Uint16TypeInfo::c_class;
inline TypeInfo* const kU32 = &XBase::Uint32TypeInfo::c_class;
inline TypeInfo* const kF32 = &XBase::Float32TypeInfo::c_class;
inline TypeInfo* const kEnum = &XBase::EnumTypeInfo::c_class;
inline TypeInfo* const kRef = &XCtr::ContainerTypeInfo::c_class;

// Starts the engine (once for the program) with every class of the
// geometry family initialised.
void StartGeometryEngine();

// Every class of the family, bases before derived classes.
const std::vector<XContainerClass*>& AllClasses();

// The expected form of one field that a class declares itself.
struct FieldExpect {
  const char* m_pName;
  // The value type; for arrays the element type.
  TypeInfo* m_pType;
  // The descriptor flags: 0x08 always, 0x01 arrays, 0x04 transient, 0x40
  // bulk vertex and index data.
  uint32_t m_nFlags;
  // The referenced class's or the enumeration's name, or null.
  const char* m_pSubType = nullptr;
  // Enumerations: the value names in value order.
  std::vector<const char*> m_enumNames = {};
  // Single values: the components of the default, which is both the
  // descriptor's declared default and a new instance's value.
  std::vector<double> m_default = {};
};

struct ClassExpect {
  XContainerClass* m_pClass;
  const char* m_pName;
  // The class GUID in the registry text form.
  const char* m_pGuid;
  XContainerClass* m_pBase;
  uint32_t m_nVersion;
  // The number of fields of the base classes: the first own field's number.
  uint32_t m_nFirstField;
  std::vector<FieldExpect> m_fields;
};

// Checks the live class registry against the expectation: the class found
// by its GUID, name, base, category 2, unit "XS", version, creation by GUID
// (count 0, the class's instance list and live count), the fields' numbers,
// names, types, flags, sub-types and declared defaults, and a new
// instance's values (empty arrays are the shared empty array of the right
// memory kind, references null).
void CheckRegistration(const ClassExpect& expect);

// Gives every single-value and plain-array field of the container, its
// own and its bases', transient ones included, a value other than its
// default (references and reference arrays are left alone). Arrays get
// `count` elements. The seed varies the values.
void FillFields(XContainer* pContainer, uint32_t seed, uint32_t count);

// Whether the field with the name has its default value in the container:
// single values equal to the declared default, arrays empty, references
// null.
bool HasDefault(XContainer* pContainer, const char* pFieldName);

// The bytes of an array field (count times element size).
std::string ArrayBytes(XContainer* pContainer, const char* pFieldName);

// Round trips through the binary (and the XML) archive that must bring
// back the same graph: same classes, fields, flags and sharing. The read
// root is returned (null after a failure, which the check reports).
ZymPtr<XContainer> RoundTripBinary(XContainer* pRoot);
ZymPtr<XContainer> RoundTripXml(XContainer* pRoot);

}  // namespace geotest
