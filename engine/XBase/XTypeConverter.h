// The type converter singleton: converts arrays of values of one type into
// another through conversion functions bound per pair of types, keyed by
// (source type id x 65536) + target type id. Values of the same type are
// copied.
#pragma once

#include <map>

#include "XBase/ZymSingletonClass.h"

ZYM_DECLARE_CLASS(XTypeConverter);

// Converts count values of pSourceType into pDestType.
typedef ZRESULT (*XTypeConvertFn)(const void* pSource, TypeInfo* pSourceType, void* pDest, TypeInfo* pDestType,
                                  uint32_t count);

class XTypeConverter : public IUnknown, public ZymObjectBase {
  ZYM_CLASS_EX(XTypeConverter, ZymSingletonClass);

 public:
  XTypeConverter() = default;
  ~XTypeConverter() override = default;

  // Whether ConvertBlock can convert between the two types: the same type,
  // or a pair with a bound function.
  virtual bool CanConvert(TypeInfo* pSourceType, TypeInfo* pTargetType);
  virtual ZRESULT Convert(const void* pSource, TypeInfo* pSourceType, void* pDest, TypeInfo* pTargetType);
  // Copies values of the same type; otherwise runs the bound function, or
  // returns 0x80004001 when there is none.
  virtual ZRESULT ConvertBlock(const void* pSource, TypeInfo* pSourceType, void* pDest, TypeInfo* pTargetType,
                               uint32_t count);
  // Binds (or with null unbinds) the function for a pair of types; returns
  // the function it replaces, or null.
  virtual XTypeConvertFn BindMethod(TypeInfo* pSourceType, TypeInfo* pTargetType, XTypeConvertFn pFunction);
  virtual XTypeConvertFn GetMethod(TypeInfo* pSourceType, TypeInfo* pTargetType);

  // The "BaseTypeConverters" module: binds the conversions between the
  // booleans, the integers up to 32 bits and Float32; its clean-up hands
  // the singleton back to the object manager.
  static ZRESULT InitBaseConverters();
  static ZRESULT CleanupBaseConverters();

 private:
  static uint32_t Key(TypeInfo* pSourceType, TypeInfo* pTargetType) {
    return ((uint32_t)pSourceType->GetTypeId() << 16) + pTargetType->GetTypeId();
  }

  std::map<uint32_t, XTypeConvertFn> m_methods;
};
