// Value texts as they come from text archives: every primitive type parses
// the text; an integer that parses prints to a text that parses back to the
// same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/XString.h"

namespace TypeParseFuzz {

using namespace XBase;

namespace {

template <class T>
// True when the type read the text.
bool RoundTrip(TypeInfo* pType, const char* pText) {
  T value{};
  if (pType->Parse(&value, pText, nullptr) < 0) return false;
  XString text;
  if (pType->ToString(&text, &value, nullptr, nullptr) < 0) abort();
  T again{};
  if (pType->Parse(&again, text.c_str(), nullptr) < 0 || again != value) abort();
  return true;
}

}  // namespace

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 4096) return 0;
  std::string text(reinterpret_cast<const char*>(pData), size);
  const char* p = text.c_str();

  // Taken: one of the number and flag types read the text.
  bool bTaken = false;
  bTaken = RoundTrip<int8_t>(&Int8TypeInfo::c_class, p) || bTaken;
  bTaken = RoundTrip<uint8_t>(&Uint8TypeInfo::c_class, p) || bTaken;
  bTaken = RoundTrip<int16_t>(&Int16TypeInfo::c_class, p) || bTaken;
  bTaken = RoundTrip<uint16_t>(&Uint16TypeInfo::c_class, p) || bTaken;
  bTaken = RoundTrip<int32_t>(&Int32TypeInfo::c_class, p) || bTaken;
  bTaken = RoundTrip<uint32_t>(&Uint32TypeInfo::c_class, p) || bTaken;
  bTaken = RoundTrip<uint32_t>(&Bitfield32TypeInfo::c_class, p) || bTaken;
  bTaken = RoundTrip<int64_t>(&Int64TypeInfo::c_class, p) || bTaken;
  bTaken = RoundTrip<uint64_t>(&Uint64TypeInfo::c_class, p) || bTaken;
  bTaken = RoundTrip<uint64_t>(&Bitfield64TypeInfo::c_class, p) || bTaken;
  bTaken = RoundTrip<bool>(&BooleanTypeInfo::c_class, p) || bTaken;

  float f;
  Float32TypeInfo::c_class.Parse(&f, p, nullptr);
  double d;
  Float64TypeInfo::c_class.Parse(&d, p, nullptr);
  XString s;
  StringTypeInfo::c_class.Parse(&s, p, nullptr);
  if (std::string(s.c_str()) != text.substr(0, text.find('\0'))) abort();

  static const char* const names[] = {"kBlendFactorZero", "kBlendFactorOne", "kBlendFactorSrcAlpha", nullptr};
  uint32_t e = 0;
  if (EnumTypeInfo::c_class.Parse(&e, p, names) >= 0 && e > 2) abort();
  Fuzz::CountTaken(bTaken);
  return 0;
}

}  // namespace TypeParseFuzz

ZYM_FUZZ_TARGET(TypeParse, TypeParseFuzz::TestOneInput, nullptr);
