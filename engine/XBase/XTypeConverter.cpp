/*
 * Converts arrays between value types by looking up a function in a map keyed by the pair of type
 * ids. Convert is a block of one, and ConvertBlock copies directly when both types are the same
 * object, so such pairs need no binding. The template functions below do the numeric work, and
 * InitBaseConverters binds them through the auto-init module at the end. BindMethod can replace or
 * remove a binding later.
 */
#include "XBase/XTypeConverter.h"

#include <cmath>

#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XAutoInit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XString.h"

ZYM_DEFINE_SINGLETON_CLASS(XTypeConverter, XTypeConverter, XBase, kCategory_Singleton, 0x981585F1, 0xE150, 0x48ED,
                           0x8EF7, 0x6EA89E850217);
ZYM_INTERFACE_MAP(XTypeConverter, ZYM_INTERFACE(IUnknown));

bool XTypeConverter::CanConvert(TypeInfo* pSourceType, TypeInfo* pTargetType) {
  return pSourceType == pTargetType || GetMethod(pSourceType, pTargetType) != nullptr;
}

ZRESULT XTypeConverter::Convert(const void* pSource, TypeInfo* pSourceType, void* pDest, TypeInfo* pTargetType) {
  return ConvertBlock(pSource, pSourceType, pDest, pTargetType, 1);
}

ZRESULT XTypeConverter::ConvertBlock(const void* pSource, TypeInfo* pSourceType, void* pDest, TypeInfo* pTargetType,
                                     uint32_t count) {
  if (pSourceType == pTargetType) {
    // Strings and interface references own what they point to: copy them
    // by assignment so that every copy holds its own reference.
    if (pSourceType == &XBase::StringTypeInfo::c_class) {
      // Assignment works on existing objects, so the destination must already hold constructed
      // strings, not raw memory.
      const XString* pFrom = static_cast<const XString*>(pSource);
      XString* pTo = static_cast<XString*>(pDest);
      for (uint32_t i = 0; i < count; ++i) pTo[i] = pFrom[i];
    } else if (pSourceType == &XBase::InterfaceTypeInfo::c_class) {
      IUnknown* const* pFrom = static_cast<IUnknown* const*>(pSource);
      IUnknown** pTo = static_cast<IUnknown**>(pDest);
      for (uint32_t i = 0; i < count; ++i) {
        IUnknown* p = pFrom[i];
        // The new reference is taken before the old one is released. If both slots hold the same
        // object and the destination has its last reference, releasing first would destroy it
        // before it could be stored again. Destination slots must be null or hold a reference,
        // since the old value is released.
        if (p) p->AddRef();
        IUnknown* pOld = pTo[i];
        pTo[i] = p;
        if (pOld) pOld->Release();
      }
    } else if (count != 0) {
      // Other types are copied as plain bytes, GetSize() per value; memmove lets the two blocks
      // overlap. The size is widened before multiplying, so a large count does not wrap at 32 bits
      // where size_t is wider.
      std::memmove(pDest, pSource, (size_t)count * pSourceType->GetSize());
    }
    return ZYM_OK;
  }
  XTypeConvertFn pFunction = GetMethod(pSourceType, pTargetType);
  // An unbound pair fails before the destination is touched.
  if (!pFunction) return ZYM_E_NOTIMPL;
  return pFunction(pSource, pSourceType, pDest, pTargetType, count);
}

// Binding null erases the entry instead of storing it, so the map holds no null functions and
// CanConvert can rely on GetMethod alone. The returned function lets a caller put the earlier
// binding back; null means that the pair had none.
XTypeConvertFn XTypeConverter::BindMethod(TypeInfo* pSourceType, TypeInfo* pTargetType, XTypeConvertFn pFunction) {
  uint32_t key = Key(pSourceType, pTargetType);
  XTypeConvertFn pOld = nullptr;
  auto it = m_methods.find(key);
  if (it != m_methods.end()) {
    pOld = it->second;
    if (pFunction)
      it->second = pFunction;
    else
      m_methods.erase(it);
  } else if (pFunction) {
    m_methods.emplace(key, pFunction);
  }
  return pOld;
}

XTypeConvertFn XTypeConverter::GetMethod(TypeInfo* pSourceType, TypeInfo* pTargetType) {
  auto it = m_methods.find(Key(pSourceType, pTargetType));
  return it == m_methods.end() ? nullptr : it->second;
}

namespace {

// Booleans are read as bytes: 0 or 1, widened without sign.
template <class T>
ZRESULT BooleanTo(const void* pSource, TypeInfo*, void* pDest, TypeInfo*, uint32_t count) {
  const uint8_t* pFrom = static_cast<const uint8_t*>(pSource);
  T* pTo = static_cast<T*>(pDest);
  for (uint32_t i = 0; i < count; ++i) pTo[i] = (T)pFrom[i];
  return ZYM_OK;
}

ZRESULT Uint8ToBoolean(const void* pSource, TypeInfo*, void* pDest, TypeInfo*, uint32_t count) {
  const uint8_t* pFrom = static_cast<const uint8_t*>(pSource);
  bool* pTo = static_cast<bool*>(pDest);
  // Every nonzero byte becomes true, so 2 turns into 1 when it is converted to a boolean and back.
  for (uint32_t i = 0; i < count; ++i) pTo[i] = pFrom[i] != 0;
  return ZYM_OK;
}

// Truncation toward zero to a 32-bit integer. Values beyond its range
// saturate and NaN gives 0, where a plain conversion would be undefined.
int32_t TruncateToInt32(float f) {
  if (std::isnan(f)) return 0;
  // 2147483648.0f is 2^31, which a float holds exactly, while INT32_MAX would round up to it. The
  // largest float below it is 2147483520, so whatever passes both tests fits the cast.
  if (f >= 2147483648.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return (int32_t)f;
}

// Float32 to the narrower integers: truncate to 32 bits, keep the low bits.
template <class T>
ZRESULT Float32To(const void* pSource, TypeInfo*, void* pDest, TypeInfo*, uint32_t count) {
  const float* pFrom = static_cast<const float*>(pSource);
  T* pTo = static_cast<T*>(pDest);
  // Narrow targets wrap rather than saturate: 300.7 becomes 300 (0x12C) and leaves 44 in a
  // uint8_t, and -1.5 becomes -1 and leaves 255. Only the step to 32 bits saturates.
  for (uint32_t i = 0; i < count; ++i) pTo[i] = (T)(uint32_t)TruncateToInt32(pFrom[i]);
  return ZYM_OK;
}

// Needs its own function because going through int32_t would cap 3000000000.0f at 2147483647.
// Negative values and NaN give 0, and values from 2^32 upwards give the largest uint32_t.
ZRESULT Float32ToUint32(const void* pSource, TypeInfo*, void* pDest, TypeInfo*, uint32_t count) {
  const float* pFrom = static_cast<const float*>(pSource);
  uint32_t* pTo = static_cast<uint32_t*>(pDest);
  for (uint32_t i = 0; i < count; ++i) {
    float f = pFrom[i];
    if (std::isnan(f) || f <= 0.0f)
      pTo[i] = 0;
    else if (f >= 4294967296.0f)
      pTo[i] = 0xFFFFFFFFu;
    else
      pTo[i] = (uint32_t)f;
  }
  return ZYM_OK;
}

// Integers to the nearest float.
template <class T>
ZRESULT ToFloat32(const void* pSource, TypeInfo*, void* pDest, TypeInfo*, uint32_t count) {
  const T* pFrom = static_cast<const T*>(pSource);
  float* pTo = static_cast<float*>(pDest);
  // A float has 24 significant bits, so 8- and 16-bit integers convert exactly, but larger ones
  // may be rounded: 16777217 becomes 16777216.
  for (uint32_t i = 0; i < count; ++i) pTo[i] = (float)pFrom[i];
  return ZYM_OK;
}

}  // namespace

// Only pairs with a boolean or Float32 on one side are bound here. Integer to integer and boolean
// to Float32 have no function, and the only integer that converts to a boolean is Uint8. Running
// this again just rebinds the same functions, replacing any put in their place since.
ZRESULT XTypeConverter::InitBaseConverters() {
  using namespace XBase;
  XTypeConverter* c = ZymGetSingleton<XTypeConverter>();
  if (!c) return ZYM_E_FAIL;
  TypeInfo* pBoolean = &BooleanTypeInfo::c_class;
  TypeInfo* pFloat32 = &Float32TypeInfo::c_class;
  c->BindMethod(pBoolean, &Uint8TypeInfo::c_class, &BooleanTo<uint8_t>);
  c->BindMethod(pBoolean, &Int8TypeInfo::c_class, &BooleanTo<int8_t>);
  c->BindMethod(pBoolean, &Uint16TypeInfo::c_class, &BooleanTo<uint16_t>);
  c->BindMethod(pBoolean, &Int16TypeInfo::c_class, &BooleanTo<int16_t>);
  c->BindMethod(pBoolean, &Uint32TypeInfo::c_class, &BooleanTo<uint32_t>);
  c->BindMethod(pBoolean, &Int32TypeInfo::c_class, &BooleanTo<int32_t>);
  c->BindMethod(&Uint8TypeInfo::c_class, pBoolean, &Uint8ToBoolean);
  c->BindMethod(pFloat32, &Uint8TypeInfo::c_class, &Float32To<uint8_t>);
  c->BindMethod(pFloat32, &Int8TypeInfo::c_class, &Float32To<int8_t>);
  c->BindMethod(pFloat32, &Uint16TypeInfo::c_class, &Float32To<uint16_t>);
  c->BindMethod(pFloat32, &Int16TypeInfo::c_class, &Float32To<int16_t>);
  c->BindMethod(pFloat32, &Int32TypeInfo::c_class, &Float32To<int32_t>);
  c->BindMethod(pFloat32, &Uint32TypeInfo::c_class, &Float32ToUint32);
  c->BindMethod(&Uint8TypeInfo::c_class, pFloat32, &ToFloat32<uint8_t>);
  c->BindMethod(&Int8TypeInfo::c_class, pFloat32, &ToFloat32<int8_t>);
  c->BindMethod(&Uint16TypeInfo::c_class, pFloat32, &ToFloat32<uint16_t>);
  c->BindMethod(&Int16TypeInfo::c_class, pFloat32, &ToFloat32<int16_t>);
  c->BindMethod(&Int32TypeInfo::c_class, pFloat32, &ToFloat32<int32_t>);
  c->BindMethod(&Uint32TypeInfo::c_class, pFloat32, &ToFloat32<uint32_t>);
  return ZYM_OK;
}

ZRESULT XTypeConverter::CleanupBaseConverters() {
  Zym_IdObjectRootBase* p = c_class.GetTheInstance();
  // Without an instance there is nothing to hand back, and the clean-up still succeeds.
  if (p) ZymGetVezed()->UnregisterSingleton(CLSID_XTypeConverter, p->GetUnknown());
  return ZYM_OK;
}

ZYM_AUTO_INIT(s_baseTypeConvertersModule, XBase, "BaseTypeConverters", &XTypeConverter::InitBaseConverters,
              &XTypeConverter::CleanupBaseConverters, 0);
