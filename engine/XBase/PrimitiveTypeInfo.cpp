/*
 * Implements the descriptors of the built-in value types: each has a static record with its name,
 * kind, size, GUID and alignment, and operations that stream, format, parse and print values
 * through untyped pointers. The methods cast those pointers without checking, so a caller must
 * pass memory that holds the descriptor's own C++ type. Write and Read hand arrays to the object
 * streams, while ToString, Parse and Print handle one value at a time. The trailing context
 * argument matters only to enumerations, whose Parse and Print take it as the table of value
 * names.
 */
#include "XBase/PrimitiveTypeInfo.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/IXSerializable.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XString.h"
#include "XBase/XTextStream.h"

namespace XBase {

// The type records below store the addresses of these constants, not copies, so the constants need
// static storage duration.
ZYM_DEFINE_GUID(GUID_Void, 0xF04B5BC3, 0xA3B9, 0x4838, 0x9C76, 0xCAC7120FDAF8);
ZYM_DEFINE_GUID(GUID_Boolean, 0x52418695, 0x8A68, 0x4F05, 0x849B, 0x96CBCDADDA7A);
ZYM_DEFINE_GUID(GUID_Int8, 0xF98FB1BD, 0xB722, 0x4CB4, 0xA925, 0xB0549C0AF5C6);
ZYM_DEFINE_GUID(GUID_Uint8, 0xE24126AB, 0x6945, 0x453F, 0xB77C, 0xC5B7A7B7F443);
ZYM_DEFINE_GUID(GUID_Int16, 0xDB40A4DF, 0x8EEF, 0x4BFB, 0x9E65, 0xC412439C933F);
ZYM_DEFINE_GUID(GUID_Uint16, 0xC78E1377, 0xB666, 0x491A, 0x8381, 0x3A6E180E386F);
ZYM_DEFINE_GUID(GUID_Int32, 0xCA29CAF6, 0xBF6C, 0x4B7D, 0xBDE8, 0xDB296C675766);
ZYM_DEFINE_GUID(GUID_Uint32, 0xC2228044, 0xFF12, 0x4C18, 0x86F0, 0x94C70A319EFE);
ZYM_DEFINE_GUID(GUID_Int64, 0xCD01C133, 0x3747, 0x48B4, 0xA918, 0x9C5753C99DC7);
ZYM_DEFINE_GUID(GUID_Uint64, 0x0265ED24, 0xD9EF, 0x4AD7, 0x9E38, 0xF0A1B5E6F07F);
ZYM_DEFINE_GUID(GUID_Float32, 0x2F44DAD5, 0xE380, 0x477C, 0xB318, 0x535B41F57080);
ZYM_DEFINE_GUID(GUID_Float64, 0xADACCE7E, 0xE204, 0x427A, 0xAB07, 0xB29308B51951);
ZYM_DEFINE_GUID(GUID_String, 0x43F87347, 0x4CA3, 0x46D7, 0xBDB6, 0xED494238B98E);
ZYM_DEFINE_GUID(GUID_Pointer, 0x682F0AFF, 0x7EB9, 0x4916, 0xA6A9, 0xBFF154A28D1B);
ZYM_DEFINE_GUID(GUID_Enum, 0x0C226C82, 0xB0F5, 0x4522, 0xABC2, 0x7DCC2AE5FF44);
ZYM_DEFINE_GUID(GUID_Interface, 0x2EE872F9, 0x3C00, 0x4DE4, 0x87A7, 0x2EF9FC1F0A10);
ZYM_DEFINE_GUID(GUID_Bitfield32, 0x818E8796, 0xD6DB, 0x422F, 0x9ADC, 0x525246966EFE);
ZYM_DEFINE_GUID(GUID_Bitfield64, 0x8E106F25, 0xD55C, 0x4EFC, 0xBCDE, 0x346E9D74B6CB);

// Strings, pointers and interface references take one machine pointer each
// on this build.
#define ZYM_DEFINE_PRIMITIVE_TYPE_(Name, Size, Alignment)                                                   \
  const TypeInfoData Name##TypeInfo::c_typeinfodata = {#Name,                                               \
                                                       ZymTypeFlags(kTypeKind_Primitive, kTypeCode_##Name), \
                                                       (uint16_t)(Size),                                    \
                                                       &GUID_##Name,                                        \
                                                       &g_XBaseUnit,                                        \
                                                       (uint8_t)(Alignment),                                \
                                                       0};                                                  \
  Name##TypeInfo Name##TypeInfo::c_class

// The first macro argument is pasted into several names: Int8 yields Int8TypeInfo, kTypeCode_Int8,
// GUID_Int8 and the text "Int8". A new type therefore needs all of these declared before its line
// here. Each line defines both the data record and the c_class instance.
ZYM_DEFINE_PRIMITIVE_TYPE_(Void, 0, 0);
ZYM_DEFINE_PRIMITIVE_TYPE_(Boolean, 1, 1);
ZYM_DEFINE_PRIMITIVE_TYPE_(Int8, 1, 1);
ZYM_DEFINE_PRIMITIVE_TYPE_(Uint8, 1, 1);
ZYM_DEFINE_PRIMITIVE_TYPE_(Int16, 2, 2);
ZYM_DEFINE_PRIMITIVE_TYPE_(Uint16, 2, 2);
ZYM_DEFINE_PRIMITIVE_TYPE_(Int32, 4, 4);
ZYM_DEFINE_PRIMITIVE_TYPE_(Uint32, 4, 4);
ZYM_DEFINE_PRIMITIVE_TYPE_(Int64, 8, 8);
ZYM_DEFINE_PRIMITIVE_TYPE_(Uint64, 8, 8);
ZYM_DEFINE_PRIMITIVE_TYPE_(Float32, 4, 4);
ZYM_DEFINE_PRIMITIVE_TYPE_(Float64, 8, 8);
ZYM_DEFINE_PRIMITIVE_TYPE_(String, sizeof(XString), alignof(XString));
ZYM_DEFINE_PRIMITIVE_TYPE_(Pointer, sizeof(void*), alignof(void*));
// The four bytes match the uint32_t through which EnumTypeInfo::Parse and Print access a value; an
// enumeration with a narrower underlying type would be accessed past its end.
ZYM_DEFINE_PRIMITIVE_TYPE_(Enum, 4, 4);
ZYM_DEFINE_PRIMITIVE_TYPE_(Interface, sizeof(IUnknown*), alignof(IUnknown*));
ZYM_DEFINE_PRIMITIVE_TYPE_(Bitfield32, 4, 4);
ZYM_DEFINE_PRIMITIVE_TYPE_(Bitfield64, 8, 8);

#undef ZYM_DEFINE_PRIMITIVE_TYPE_

// The fallback for a type without a Print of its own. It ignores its arguments and reports an
// invariant violation, which is why even Void defines an empty Print.
void PrimitiveTypeInfo::Print(XTextStream*, const void*, const void*) {
  ZymAssertFailed("operation not supported by this type", __FILE__, __LINE__);
}

namespace {

// Stream results: success is reported as 0, a failure as it is.
inline ZRESULT Status(ZRESULT r) { return r < 0 ? r : ZYM_OK; }

// Formats into a buffer large enough for any "%f" of a double and stores
// the text.
ZRESULT FormatTo(XString* pOut, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
// The longest "%f" text of a double has a sign, 309 integer digits, a point and six decimals, 318
// bytes with the NUL, so 512 is enough. A longer text would be cut by vsnprintf and the result
// would still be ZYM_OK.
ZRESULT FormatTo(XString* pOut, const char* pFormat, ...) {
  char text[512];
  va_list args;
  va_start(args, pFormat);
  std::vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  *pOut = text;
  return ZYM_OK;
}

// Stores v as T when lo <= v <= hi; a number out of range is not stored.
template <class T>
ZRESULT StoreInRange(void* pOut, long long v, long long lo, long long hi) {
  // The test runs on the 64-bit number before the cast, because the cast alone would wrap: 300 as
  // uint8_t would become 44. Both bounds are inclusive, and on failure the destination keeps its
  // old value.
  if (v < lo || v > hi) return ZYM_E_FAIL;
  *static_cast<T*>(pOut) = (T)v;
  return ZYM_OK;
}

// The decimal number at the start of the text, as the C library's atoi and
// strtol read it.
long long ParseDecimal(const char* pText) { return std::strtoll(pText, nullptr, 10); }

}  // namespace

// ---- Void

ZRESULT VoidTypeInfo::Write(IXObjectOutputStream*, const void*, const char*, uint32_t, const void*) { return ZYM_OK; }
// Succeeds without touching the stream or the destination, matching Write, so a void field takes
// no room in an archive and an untagged reader stays in step.
ZRESULT VoidTypeInfo::Read(IXObjectInputStream*, void*, const char*, uint32_t, const void*) { return ZYM_OK; }
ZRESULT VoidTypeInfo::ToString(XString* pOut, const void*, const StringConvertParams*, const void*) {
  *pOut = "<nil>";
  return ZYM_OK;
}
// Any text is accepted and nothing is stored, so "<nil>" from ToString passes as well.
ZRESULT VoidTypeInfo::Parse(void*, const char*, const void*) { return ZYM_OK; }
void VoidTypeInfo::Print(XTextStream*, const void*, const void*) {}

// ---- Boolean

ZRESULT BooleanTypeInfo::Write(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                               const void*) {
  return Status(pStream->Write(static_cast<const bool*>(pValues), count, pName));
}
ZRESULT BooleanTypeInfo::Read(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                              const void*) {
  return Status(pStream->Read(static_cast<bool*>(pValues), count, pName));
}
ZRESULT BooleanTypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  *pOut = *static_cast<const bool*>(pValue) ? "true" : "false";
  return ZYM_OK;
}
// Letter case is ignored, so "TRUE" works, but the whole text must match: "1", "yes" or "true "
// with a trailing space fail and leave the destination unchanged.
ZRESULT BooleanTypeInfo::Parse(void* pOut, const char* pText, const void*) {
  if (strcasecmp(pText, "true") == 0) {
    *static_cast<bool*>(pOut) = true;
  } else if (strcasecmp(pText, "false") == 0) {
    *static_cast<bool*>(pOut) = false;
  } else {
    return ZYM_E_FAIL;
  }
  return ZYM_OK;
}
void BooleanTypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << *static_cast<const bool*>(pValue);
}

// ---- Integers. The 8- and 16-bit types refuse numbers outside their range;
// the unsigned ones read a negative number as the large unsigned value it
// stands for, and so refuse it too.

#define ZYM_ARRAY_STREAM_OPS_(Name, T)                                                                                 \
  ZRESULT Name##TypeInfo::Write(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count, \
                                const void*) {                                                                         \
    return Status(pStream->Write(static_cast<const T*>(pValues), count, pName));                                       \
  }                                                                                                                    \
  ZRESULT Name##TypeInfo::Read(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,         \
                               const void*) {                                                                          \
    return Status(pStream->Read(static_cast<T*>(pValues), count, pName));                                              \
  }                                                                                                                    \
  static_assert(true, "")

// Expands to Int8TypeInfo::Write and Read, each a single array call on the stream. The element
// type given here must be the exact in-memory type, since it selects the stream overload and the
// step between elements. The count is not recorded by the stream, so Read must be given the same
// count as Write.
ZYM_ARRAY_STREAM_OPS_(Int8, int8_t);
ZRESULT Int8TypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  return FormatTo(pOut, "%d", (int)*static_cast<const int8_t*>(pValue));
}
// Text that does not start with a number parses as 0 and is accepted, and trailing characters are
// ignored: "12abc" stores 12. "128" fails because the upper bound is 127. A number too large for
// strtol saturates, which still lies outside the range and is refused.
ZRESULT Int8TypeInfo::Parse(void* pOut, const char* pText, const void*) {
  return StoreInRange<int8_t>(pOut, std::strtol(pText, nullptr, 10), -128, 127);
}
// int8_t is a character type on common platforms; widening to int passes the stream a number, so
// 65 is not taken for the letter A.
void Int8TypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << (int)*static_cast<const int8_t*>(pValue);
}

ZYM_ARRAY_STREAM_OPS_(Uint8, uint8_t);
ZRESULT Uint8TypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  return FormatTo(pOut, "%u", (unsigned)*static_cast<const uint8_t*>(pValue));
}
// The number is parsed as signed 64-bit, so "-1" arrives as -1 and fails the lower bound instead
// of wrapping to 255. "256" fails the upper bound.
ZRESULT Uint8TypeInfo::Parse(void* pOut, const char* pText, const void*) {
  return StoreInRange<uint8_t>(pOut, ParseDecimal(pText), 0, 255);
}
void Uint8TypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << (unsigned)*static_cast<const uint8_t*>(pValue);
}

ZYM_ARRAY_STREAM_OPS_(Int16, int16_t);
ZRESULT Int16TypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  return FormatTo(pOut, "%d", (int)*static_cast<const int16_t*>(pValue));
}
// Accepts -32768 to 32767, and anything outside fails instead of saturating as
// Int32TypeInfo::Parse does.
ZRESULT Int16TypeInfo::Parse(void* pOut, const char* pText, const void*) {
  return StoreInRange<int16_t>(pOut, std::strtol(pText, nullptr, 10), -32768, 32767);
}
void Int16TypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << (int)*static_cast<const int16_t*>(pValue);
}

ZYM_ARRAY_STREAM_OPS_(Uint16, uint16_t);
ZRESULT Uint16TypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  return FormatTo(pOut, "%u", (unsigned)*static_cast<const uint16_t*>(pValue));
}
// Parsing through a signed 64-bit number keeps both "-1" and "65536" recognisable as out of range
// before the value is narrowed.
ZRESULT Uint16TypeInfo::Parse(void* pOut, const char* pText, const void*) {
  return StoreInRange<uint16_t>(pOut, ParseDecimal(pText), 0, 65535);
}
void Uint16TypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << (unsigned)*static_cast<const uint16_t*>(pValue);
}

ZYM_ARRAY_STREAM_OPS_(Int32, int32_t);
ZRESULT Int32TypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  return FormatTo(pOut, "%d", (int)*static_cast<const int32_t*>(pValue));
}
ZRESULT Int32TypeInfo::Parse(void* pOut, const char* pText, const void*) {
  // A 32-bit strtol: numbers beyond the range saturate.
  long long v = ParseDecimal(pText);
  // Clamping happens in 64 bits, before the narrowing cast: "3000000000" is stored as 2147483647.
  // Unlike the 8- and 16-bit parsers, this one reports success for such input.
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  *static_cast<int32_t*>(pOut) = (int32_t)v;
  return ZYM_OK;
}
void Int32TypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << (int)*static_cast<const int32_t*>(pValue);
}

ZYM_ARRAY_STREAM_OPS_(Uint32, uint32_t);
ZRESULT Uint32TypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  return FormatTo(pOut, "%u", (unsigned)*static_cast<const uint32_t*>(pValue));
}
// There is no range check here, so the call succeeds for any text; "-1" stores 4294967295 through
// the conversion to unsigned.
ZRESULT Uint32TypeInfo::Parse(void* pOut, const char* pText, const void*) {
  // atoi read as unsigned: every value up to 4294967295 reads back whole.
  *static_cast<uint32_t*>(pOut) = (uint32_t)ParseDecimal(pText);
  return ZYM_OK;
}
void Uint32TypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << (unsigned)*static_cast<const uint32_t*>(pValue);
}

ZYM_ARRAY_STREAM_OPS_(Int64, int64_t);
ZRESULT Int64TypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  // int64_t is long on some platforms and long long on others; the cast makes the argument match
  // "%lld" on both.
  return FormatTo(pOut, "%lld", (long long)*static_cast<const int64_t*>(pValue));
}
ZRESULT Int64TypeInfo::Parse(void* pOut, const char* pText, const void*) {
  // The whole 64-bit range, so that every value's text reads back.
  *static_cast<int64_t*>(pOut) = (int64_t)std::strtoll(pText, nullptr, 10);
  return ZYM_OK;
}
void Int64TypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << (long long)*static_cast<const int64_t*>(pValue);
}

ZYM_ARRAY_STREAM_OPS_(Uint64, uint64_t);
ZRESULT Uint64TypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  return FormatTo(pOut, "%llu", (unsigned long long)*static_cast<const uint64_t*>(pValue));
}
// ParseDecimal would saturate at 9223372036854775807, half of the unsigned range, so this parser
// uses strtoull, which reads up to 18446744073709551615. As with Uint32, a minus sign is accepted:
// "-1" gives that largest value.
ZRESULT Uint64TypeInfo::Parse(void* pOut, const char* pText, const void*) {
  *static_cast<uint64_t*>(pOut) = (uint64_t)std::strtoull(pText, nullptr, 10);
  return ZYM_OK;
}
void Uint64TypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << (unsigned long long)*static_cast<const uint64_t*>(pValue);
}

// ---- Floats

ZYM_ARRAY_STREAM_OPS_(Float32, float);
// "%f" keeps six decimals, so the text is for reading rather than exact storage: 0.0000001 becomes
// "0.000000" and would parse back as 0. Archives go through Write, which passes the float itself.
ZRESULT Float32TypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  return FormatTo(pOut, "%f", (double)*static_cast<const float*>(pValue));
}
// atof reports no errors: text without a leading number stores 0 and the call still succeeds. Its
// decimal point follows the C locale, as does the "%f" in ToString.
ZRESULT Float32TypeInfo::Parse(void* pOut, const char* pText, const void*) {
  *static_cast<float*>(pOut) = (float)std::atof(pText);
  return ZYM_OK;
}
void Float32TypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << *static_cast<const float*>(pValue);
}

ZYM_ARRAY_STREAM_OPS_(Float64, double);
ZRESULT Float64TypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  return FormatTo(pOut, "%f", *static_cast<const double*>(pValue));
}
ZRESULT Float64TypeInfo::Parse(void* pOut, const char* pText, const void*) {
  *static_cast<double*>(pOut) = std::atof(pText);
  return ZYM_OK;
}
void Float64TypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << *static_cast<const double*>(pValue);
}

// ---- String

ZYM_ARRAY_STREAM_OPS_(String, XString);
ZRESULT StringTypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  *pOut = *static_cast<const XString*>(pValue);
  return ZYM_OK;
}
// This assigns to an existing string, so pOut must point to a constructed XString; raw memory
// would be treated as a string to be replaced.
ZRESULT StringTypeInfo::Parse(void* pOut, const char* pText, const void*) {
  ZYM_ASSERT(pOut != nullptr);
  *static_cast<XString*>(pOut) = pText;
  return ZYM_OK;
}
void StringTypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << *static_cast<const XString*>(pValue);
}

#undef ZYM_ARRAY_STREAM_OPS_

// ---- Pointer

ZRESULT PointerTypeInfo::Write(IXObjectOutputStream* pStream, const void*, const char* pName, uint32_t count,
                               const void*) {
  // The pointers themselves are ignored: each element goes out as a 32-bit zero, whatever the
  // pointer size of the machine. Read relies on that width when it takes 32-bit words back. The
  // first failing write ends the loop with its error, leaving the earlier words in the stream.
  for (uint32_t i = 0; i < count; ++i) {
    ZRESULT r = pStream->Write((uint32_t)0, pName, false);
    if (r < 0) return r;
  }
  return ZYM_OK;
}
ZRESULT PointerTypeInfo::Read(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                              const void*) {
  // A null destination means consume and discard. It must return here, because the widening below
  // would write through the null pointer.
  if (!pValues) return Status(pStream->Read(static_cast<uint32_t*>(nullptr), count, pName));
  // The archive holds 32-bit words: read them into the front of the array,
  // then widen them in place from the last one down, so that each word is
  // read before a wider pointer covers it.
  ZRESULT r = pStream->Read(static_cast<uint32_t*>(pValues), count, pName);
  if (r < 0) return r;
  char* pBytes = static_cast<char*>(pValues);
  // With 8-byte pointers and count 2, the words lie at bytes 0 and 4. Step i = 1 reads byte 4 and
  // fills bytes 8 to 15, then i = 0 reads byte 0 and fills bytes 0 to 7. Going upwards, the first
  // step would overwrite the word at byte 4 before it was read. The test i-- > 0 also ends
  // correctly for an unsigned index and for count 0.
  for (uint32_t i = count; i-- > 0;) {
    uint32_t word;
    // memcpy is used because the same bytes are seen first as 32-bit words and then as pointers;
    // access through cast pointers would break the aliasing rules.
    std::memcpy(&word, pBytes + i * sizeof(uint32_t), sizeof(word));
    uintptr_t value = word;
    std::memcpy(pBytes + i * sizeof(void*), &value, sizeof(value));
  }
  return ZYM_OK;
}
// Callers must not ask a pointer for text through ToString, which ends in the assertion; Print is
// the operation that outputs a pointer.
ZRESULT PointerTypeInfo::ToString(XString*, const void*, const StringConvertParams*, const void*) {
  ZymAssertFailed("pointers have no text form", __FILE__, __LINE__);
}
ZRESULT PointerTypeInfo::Parse(void* pOut, const char* pText, const void*) {
  *static_cast<void**>(pOut) = reinterpret_cast<void*>((intptr_t)std::strtol(pText, nullptr, 10));
  return ZYM_OK;
}
void PointerTypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << *static_cast<void* const*>(pValue);
}

// ---- Interface

ZRESULT InterfaceTypeInfo::Write(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                                 const void*) {
  IUnknown* const* ppValues = static_cast<IUnknown* const*>(pValues);
  for (uint32_t i = 0; i < count; ++i) {
    // Reset for each element, so that a null slot is written as a null object and not as the
    // previous element's object.
    IXSerializable* pObject = nullptr;
    // An object that does not offer IXSerializable is also written as a null object, without an
    // error. The array thus keeps its length in the archive, but that element does not come back
    // on reading.
    if (ppValues[i] && ppValues[i]->QueryInterface(IID_IXSerializable, reinterpret_cast<void**>(&pObject)) < 0)
      pObject = nullptr;
    ZRESULT r = pStream->WriteObject(pObject, pName);
    // Gives back the reference QueryInterface added. It comes before the check of r so that a
    // failed write does not leak it.
    if (pObject) pObject->Release();
    if (r < 0) return r;
  }
  return ZYM_OK;
}
// The slots must hold null or a live counted reference beforehand, since the stream releases what
// it replaces; uninitialised slots would make it call through garbage.
ZRESULT InterfaceTypeInfo::Read(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                                const void*) {
  // Every interface starts with IUnknown's operations, so the stream can
  // release and store through the slots as they are.
  return Status(pStream->ReadObjects(static_cast<IXSerializable**>(pValues), count, pName));
}
// Prints the address in hexadecimal, padded with zeros to at least eight digits: null gives
// "00000000", and a longer address is not cut.
ZRESULT InterfaceTypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams*, const void*) {
  return FormatTo(pOut, "%08" PRIxPTR, reinterpret_cast<uintptr_t>(*static_cast<IUnknown* const*>(pValue)));
}
ZRESULT InterfaceTypeInfo::Parse(void* pOut, const char* pText, const void*) {
  *static_cast<IUnknown**>(pOut) = reinterpret_cast<IUnknown*>((intptr_t)std::strtol(pText, nullptr, 10));
  return ZYM_OK;
}
void InterfaceTypeInfo::Print(XTextStream* pStream, const void* pValue, const void*) {
  *pStream << *static_cast<IUnknown* const*>(pValue);
}

// ---- Enum

uint32_t EnumTypeInfo::GetPrefixLength(const char* const* ppNames) {
  // The table must hold at least one name, because the first serves as the yardstick for all the
  // others.
  ZYM_ASSERT(ppNames != nullptr && ppNames[0] != nullptr);
  uint32_t length = (uint32_t)std::strlen(ppNames[0]);
  // Shrinks the length to what each further name shares with the first. For "kRed", "kRose",
  // "kBlue" it goes from 4 to 2 ("kR") and then to 1 ("k"), so the short names are "Red", "Rose"
  // and "Blue". A name shorter than the prefix stops the comparison at its NUL, so the result
  // never exceeds the length of a name and adding it to a name stays inside the string.
  for (const char* const* pp = ppNames + 1; *pp; ++pp) {
    uint32_t i = 0;
    while (i < length && (*pp)[i] == ppNames[0][i]) ++i;
    length = i;
  }
  return length;
}

// The name table in the context argument is not used here; callers that need an enumeration's text
// must go through Print.
ZRESULT EnumTypeInfo::ToString(XString*, const void*, const StringConvertParams*, const void*) {
  ZymAssertFailed("enumerations are printed by name", __FILE__, __LINE__);
}

// pContext must be the null-terminated name table, and the stored value is the position in it, so
// reordering the names changes what a text means. The comparison is case-sensitive.
ZRESULT EnumTypeInfo::Parse(void* pOut, const char* pText, const void* pContext) {
  const char* const* ppNames = static_cast<const char* const*>(pContext);
  uint32_t prefix = GetPrefixLength(ppNames);
  for (uint32_t i = 0; ppNames[i]; ++i) {
    // Accepts the full name or the name without the common prefix, so both "kRed" and the "Red"
    // that Print produces are found. The first match in table order wins, and without a match the
    // destination is left as it was.
    if (std::strcmp(pText, ppNames[i]) == 0 || std::strcmp(pText, ppNames[i] + prefix) == 0) {
      *static_cast<uint32_t*>(pOut) = i;
      return ZYM_OK;
    }
  }
  return ZYM_E_FAIL;
}

void EnumTypeInfo::Print(XTextStream* pStream, const void* pValue, const void* pContext) {
  const char* const* ppNames = static_cast<const char* const*>(pContext);
  uint32_t prefix = GetPrefixLength(ppNames);
  uint32_t value = *static_cast<const uint32_t*>(pValue);
  // The table carries no length, so its names are counted up to the null entry first; only then
  // can the value be tested before it is used as an index. A value equal to the count is already
  // invalid, because it would select the null entry.
  uint32_t count = 0;
  while (ppNames[count]) ++count;
  if (value < count)
    *pStream << (ppNames[value] + prefix);
  else
    pStream->PrintF("Invalid enum value (%d)", (int)value);
}

}  // namespace XBase
