// Shared pieces of the game data record tests: the engine and the game's
// record classes started once per test program, the record schemas written
// out as the tests expect them (independently of the record sources),
// binary archive helpers and a decoder of a record's bytes in an archive.
#pragma once

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/IXSerializable.h"
#include "XBase/ZymClass.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XContainer.h"

namespace gamedatatest {

// Starts the base and container units and the game's unit once for the
// program (stopped at exit).
void StartGameData();
// The names of the classes PlobsVAZStartup registered, in registration
// order.
const std::vector<std::string>& StartupClassNames();

// Field kinds as the record tables name them.
enum Kind {
  kBool,
  kU8,
  kI16,
  kU16,
  kI32,
  kU32,
  kF32,
  kStr,
  kEnum,
  kCtr,
  kBoolArray,
  kU8Array,
  kU16Array,
  kI32Array,
  kU32Array,
  kF32Array,
  kStrArray,
  kCtrArray,
};
bool IsArray(Kind kind);

// One row of a record table: the serialised name, the kind, the default of
// a number, flag or enumeration, and for container fields and enumerations
// the class or enumeration named.
struct FieldSpec {
  const char* m_pName;
  Kind m_kind;
  double m_default;
  const char* m_pSub;
};

struct RecordSpec {
  const char* m_pClass;
  const char* m_pGuidText;
  uint8_t m_nVersion;
  std::vector<FieldSpec> m_fields;
};

const std::vector<RecordSpec>& RecordSpecs();
const RecordSpec& SpecOf(const char* pClass);
// The value names of an enumeration, in value order.
const std::vector<std::string>& EnumNames(const char* pEnum);

// The 16 bytes of a GUID written as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// as the GUID structure stores them: the first group and the next two
// little-endian, then the remaining eight bytes in written order.
std::array<uint8_t, 16> GuidTextBytes(const char* pText);

// The registered class with the name, or null.
ZymClass* FindClassByName(const char* pName);
// A new record of the named class made through the object manager by its
// GUID (count 0 until held).
XContainer* CreateByName(const char* pName);
template <class T>
ZymPtr<T> Create() {
  return ZymPtr<T>(static_cast<T*>(CreateByName(T::c_class.GetName())));
}

// A binary archive with the root, as bytes.
std::string WriteBinary(IXSerializable* pRoot);
// Reads a binary archive; *ppRoot receives the root with a reference, or
// null.
ZRESULT ReadBinary(const std::string& bytes, IXSerializable** ppRoot);
// Writes the record and reads it back; null when the archive did not read.
ZymPtr<XContainer> RoundTrip(XContainer* pRecord);

// A TYPE record of an archive.
struct TypeRecord {
  uint8_t m_nVersion;
  uint32_t m_nCount;
  std::array<uint8_t, 16> m_guid;
  std::string m_name;
  size_t m_nOffset;
};
std::vector<TypeRecord> TypeRecords(const std::string& archive);
// Offset of the first object's data.
size_t ObjectDataOffset(const std::string& archive);

// A decoded field of a record in an archive: its bytes for fixed-width
// values, the number for varint-coded ones (texts, references), and for
// arrays the count and the elements' raw values.
struct DecodedField {
  std::string m_bytes;
  uint64_t m_nNumber = 0;
  uint32_t m_nCount = 0;
  std::vector<uint64_t> m_elements;
};
// Decodes the container record starting at the offset by the record table
// of the class: the "CTNR" tag, its three flag bytes, then each field.
// Sets *pEnd to the offset after the record; fails the test on malformed
// data.
std::vector<DecodedField> DecodeRecord(const std::string& archive, size_t offset, const RecordSpec& spec, size_t* pEnd);

// Little-endian readers of decoded bytes.
uint32_t U32(const std::string& bytes);
int16_t I16(const std::string& bytes);

}  // namespace gamedatatest
