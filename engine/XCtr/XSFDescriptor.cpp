/*
 * Implements the fields that hold a single value: scalars, enumerations, strings and container
 * references. Initialize builds a descriptor, copies the accessors out of the static record and
 * adds it to the class. Copying, parsing and setting components go through the setter, while
 * archive reads store straight into the field's memory without calling it. Obsolete fields have no
 * memory of their own, so comparing treats them as equal, printing puts out a placeholder or an
 * enumeration's default, and reading passes a null address to consume the value.
 */
#include "XCtr/XSFDescriptor.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XTextStream.h"
#include "XCtr/XContainer.h"

int32_t ZymTruncateToInt32(float value) {
  // The lower bound is the next float below -2147483648, so that value itself still converts; the
  // upper bound is the first float too large. Written as a negated test, the condition also
  // catches NaN, for which every comparison is false. Thus 2.9 gives 2, -2.9 gives -2, and 3e9 or
  // NaN gives INT32_MIN, where a plain cast would be undefined.
  if (!(value > -2147483904.0f && value < 2147483648.0f)) return INT32_MIN;
  return (int32_t)value;
}

// ---- XSFDescriptor

const void* XSFDescriptor::ReadField(const XContainer* pContainer) const { return ValueAddress(pContainer); }

void* XSFDescriptor::EditField(XContainer* pContainer) const { return ValueAddress(pContainer); }

// Reached only by kinds that do not override Parse; the kinds in this unit do.
ZRESULT XSFDescriptor::Parse(const char*, XContainer*) const {
  ZymAssertFailed("this field kind has no text parser", __FILE__, __LINE__);
}

const char* XSFDescriptor::ValueAddress(const XContainer* pContainer) const {
  // An obsolete field has offset 0, so without this check the address returned would be the start
  // of the container object itself.
  ZYM_ASSERT(pContainer != nullptr && !IsObsolete());
  return FieldAddress(pContainer);
}

char* XSFDescriptor::ValueAddress(XContainer* pContainer) const {
  ZYM_ASSERT(pContainer != nullptr && !IsObsolete());
  return FieldAddress(pContainer);
}

// Returns true when it has printed the placeholder, which tells the caller to stop before it
// touches the field's memory.
bool XSFDescriptor::WriteMissingValue(XTextStream& stream, const XContainer* pContainer) const {
  if (pContainer && !IsObsolete()) return false;
  stream << "N/A (temporarily disabled)";
  return true;
}

// ---- Numeric kinds

template <class Traits>
XSFScalarDescriptor<Traits>* XSFScalarDescriptor<Traits>::Initialize(XContainerClass* pClass, const FieldInfo* pInfo) {
  XSFScalarDescriptor* p = CreateInstance();
  p->InitializeFromInfo(pInfo);
  // The accessors and the default are set before the class receives the descriptor, so the class
  // is never handed a half-filled one.
  p->m_pGetter = pInfo->m_pGetter;
  p->m_pSetter = pInfo->m_pSetter;
  p->m_default = pInfo->m_default;
  pClass->AddFieldDescriptor(p);
  return p;
}

template <class Traits>
typename XSFScalarDescriptor<Traits>::FieldInfo XSFScalarDescriptor<Traits>::MakeObsoleteInfo(
    const char* pName, uint32_t id, uint32_t flags, const XBase::AttributeSpec* pAttributes,
    const XFieldSubType* pSubType) {
  return MakeObsoleteFieldInfo<FieldInfo>(pName, id, flags, Traits::Type(), pAttributes, pSubType);
}

template <class Traits>
ZRESULT XSFScalarDescriptor<Traits>::CopyField(XContainer* pDest, const XContainer* pSource,
                                               const XFieldDescriptor* pSourceDesc) const {
  const XSFScalarDescriptor* pSrc = CopySource<XSFScalarDescriptor>(pSourceDesc);
  ZYM_ASSERT(m_pSetter && pSrc->m_pGetter);
  // The source descriptor reads and this one writes, so the field may lie at different offsets in
  // the two containers. Using the setter lets any work tied to a change of the field take place.
  m_pSetter(pDest, pSrc->m_pGetter(pSource));
  return ZYM_OK;
}

template <class Traits>
int32_t XSFScalarDescriptor<Traits>::Compare(const XContainer* pA, const XContainer* pB) const {
  // Obsolete fields have no storage to differ in.
  if (IsObsolete()) return 1;
  // Stored bytes are compared, not values from the getter. For floats this means 0.0 and -0.0
  // differ, while two NaNs with the same bits are equal.
  return std::memcmp(FieldAddress(pA), FieldAddress(pB), GetType()->GetSize()) == 0 ? 1 : 0;
}

template <class Traits>
void XSFScalarDescriptor<Traits>::SetFieldComponents(XContainer* pContainer, uint32_t mask, float* pValues) const {
  ZYM_ASSERT(Traits::kComponents);
  // A scalar has one component, so bit 0 is the only valid mask and only the first float is read.
  ZYM_ASSERT(mask == 1);
  ZYM_ASSERT(m_pSetter != nullptr);
  m_pSetter(pContainer, Traits::FromFloat(pValues[0]));
}

template <class Traits>
void XSFScalarDescriptor<Traits>::Write(XTextStream& stream, const XContainer* pContainer) const {
  if constexpr (std::is_same_v<Traits, XSFEnumTraits>) {
    // An enumeration prints its default when there is no container or no storage, where the other
    // scalar kinds print the placeholder.
    uint32_t value = (pContainer && !IsObsolete()) ? m_pGetter(pContainer) : m_default;
    const char* const* ppNames = GetEnumNames();
    if (!ppNames || !ppNames[0]) {
      stream << (unsigned int)value;
      return;
    }
    uint32_t count = 0;
    while (ppNames[count]) ++count;
    // The names are counted up to their null terminator first, because the value is used as an
    // index into them. With three names, 3 is already invalid; 0xFFFFFFFF prints as "Invalid (-1)"
    // through the signed cast.
    if (value >= count) {
      stream.PrintF("Invalid (%d)", (int)value);
      return;
    }
    // A single name is printed whole.
    uint32_t prefix = count > 1 ? XBase::EnumTypeInfo::GetPrefixLength(ppNames) : 0;
    // Leading text shared by the names is left out: with a prefix length of 11,
    // "kUpdateModeStatic" prints as "Static".
    stream << (ppNames[value] + prefix);
  } else {
    if (WriteMissingValue(stream, pContainer)) return;
    static_cast<XBase::PrimitiveTypeInfo*>(GetType())->Print(&stream, FieldAddress(pContainer), GetEnumNames());
  }
}

template <class Traits>
ZRESULT XSFScalarDescriptor<Traits>::DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const {
  // The value is taken from storage without the getter. XFieldDescriptor::Write has already turned
  // obsolete fields away, so the offset is a real one here.
  return GetType()->Write(pStream, FieldAddress(pContainer), GetName(), 1, GetEnumNames());
}

template <class Traits>
ZRESULT XSFScalarDescriptor<Traits>::DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const {
  // Without a container the stream consumes the value.
  char* pValue = pContainer ? FieldAddress(pContainer) : nullptr;
  ZRESULT r = GetType()->Read(pStream, pValue, GetName(), 1, GetEnumNames());
  // The byte is tested as uint8_t because loading a bool whose byte is neither 0 nor 1 is
  // undefined. A stored 5 becomes 1.
  if constexpr (std::is_same_v<typename Traits::ValueType, bool>) {
    // A bool holds 0 or 1 whatever byte the archive had.
    if (pValue) *reinterpret_cast<uint8_t*>(pValue) = *reinterpret_cast<uint8_t*>(pValue) != 0;
  }
  return r;
}

template <class Traits>
ZRESULT XSFScalarDescriptor<Traits>::Parse(const char* pText, XContainer* pContainer) const {
  ZYM_ASSERT(m_pSetter != nullptr);
  ValueType value = ValueType();
  ZRESULT r;
  if constexpr (std::is_same_v<Traits, XSFEnumTraits>) {
    // By name when the field has names, else as a number.
    const char* const* ppNames = GetEnumNames();
    if (ppNames && ppNames[0])
      r = GetType()->Parse(&value, pText, ppNames);
    else
      r = XBase::Uint32TypeInfo::c_class.Parse(&value, pText, nullptr);
  } else {
    r = GetType()->Parse(&value, pText, nullptr);
  }
  // The setter runs only after a successful parse, so bad text leaves the field unchanged.
  if (r < 0) return r;
  m_pSetter(pContainer, value);
  return r;
}

// The member templates are defined in this source file, so other files can link only against the
// kinds instantiated here. A new traits type needs its own line in this list.
template class XSFScalarDescriptor<XSFBoolTraits>;
template class XSFScalarDescriptor<XSFInt8Traits>;
template class XSFScalarDescriptor<XSFUint8Traits>;
template class XSFScalarDescriptor<XSFInt16Traits>;
template class XSFScalarDescriptor<XSFUint16Traits>;
template class XSFScalarDescriptor<XSFInt32Traits>;
template class XSFScalarDescriptor<XSFUint32Traits>;
template class XSFScalarDescriptor<XSFFloat32Traits>;
template class XSFScalarDescriptor<XSFEnumTraits>;
template class XSFScalarDescriptor<XSFPointerTraits>;
template class XSFScalarDescriptor<XSFBitfield64Traits>;

// ---- Strings

XSFStringDescriptor* XSFStringDescriptor::Initialize(XContainerClass* pClass, const FieldInfo* pInfo) {
  // Strings follow the same steps as the scalars but carry no default value.
  XSFStringDescriptor* p = CreateInstance();
  p->InitializeFromInfo(pInfo);
  p->m_pGetter = pInfo->m_pGetter;
  p->m_pSetter = pInfo->m_pSetter;
  pClass->AddFieldDescriptor(p);
  return p;
}

XSFStringDescriptor::FieldInfo XSFStringDescriptor::MakeObsoleteInfo(const char* pName, uint32_t id, uint32_t flags,
                                                                     const XBase::AttributeSpec* pAttributes,
                                                                     const XFieldSubType* pSubType) {
  return MakeObsoleteFieldInfo<FieldInfo>(pName, id, flags, &XBase::StringTypeInfo::c_class, pAttributes, pSubType);
}

ZRESULT XSFStringDescriptor::CopyField(XContainer* pDest, const XContainer* pSource,
                                       const XFieldDescriptor* pSourceDesc) const {
  const XSFStringDescriptor* pSrc = CopySource<XSFStringDescriptor>(pSourceDesc);
  ZYM_ASSERT(m_pSetter && pSrc->m_pGetter);
  m_pSetter(pDest, pSrc->m_pGetter(pSource));
  return ZYM_OK;
}

int32_t XSFStringDescriptor::Compare(const XContainer* pA, const XContainer* pB) const {
  if (IsObsolete()) return 1;
  const char* a = m_pGetter(pA).c_str();
  const char* b = m_pGetter(pB).c_str();
  ZYM_ASSERT(a != nullptr && b != nullptr);
  // Strings are equal when their text is equal. Comparing the stored bytes, as the scalars do,
  // would test the string object rather than its characters.
  return std::strcmp(a, b) == 0 ? 1 : 0;
}

void XSFStringDescriptor::SetFieldComponents(XContainer*, uint32_t, float*) const {
  ZymAssertFailed("strings have no float components", __FILE__, __LINE__);
}

void XSFStringDescriptor::Write(XTextStream& stream, const XContainer* pContainer) const {
  if (WriteMissingValue(stream, pContainer)) return;
  XBase::StringTypeInfo::c_class.Print(&stream, FieldAddress(pContainer), nullptr);
}

ZRESULT XSFStringDescriptor::DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const {
  return GetType()->Write(pStream, FieldAddress(pContainer), GetName(), 1, nullptr);
}

ZRESULT XSFStringDescriptor::DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const {
  // A null address makes the stream consume the text of an obsolete field without storing it.
  return GetType()->Read(pStream, pContainer ? FieldAddress(pContainer) : nullptr, GetName(), 1, nullptr);
}

ZRESULT XSFStringDescriptor::Parse(const char* pText, XContainer* pContainer) const {
  ZYM_ASSERT(m_pSetter != nullptr);
  // Any text is a valid string, so there is no parse step that could fail and the status is always
  // ZYM_OK.
  m_pSetter(pContainer, XString(pText));
  return ZYM_OK;
}

// ---- Container references

XSFCtrDescriptor* XSFCtrDescriptor::Initialize(XContainerClass* pClass, const FieldInfo* pInfo) {
  XSFCtrDescriptor* p = CreateInstance();
  p->InitializeFromInfo(pInfo);
  p->m_pGetter = pInfo->m_pGetter;
  p->m_pSetter = pInfo->m_pSetter;
  pClass->AddFieldDescriptor(p);
  return p;
}

XSFCtrDescriptor::FieldInfo XSFCtrDescriptor::MakeObsoleteInfo(const char* pName, uint32_t id, uint32_t flags,
                                                               const XBase::AttributeSpec* pAttributes,
                                                               const XFieldSubType* pSubType) {
  return MakeObsoleteFieldInfo<FieldInfo>(pName, id, flags, &XCtr::ContainerTypeInfo::c_class, pAttributes, pSubType);
}

ZRESULT XSFCtrDescriptor::CopyField(XContainer* pDest, const XContainer* pSource,
                                    const XFieldDescriptor* pSourceDesc) const {
  const XSFCtrDescriptor* pSrc = CopySource<XSFCtrDescriptor>(pSourceDesc);
  ZYM_ASSERT(m_pSetter && pSrc->m_pGetter);
  // The setter receives the pointer the source holds, not a clone, so the copy is shallow: both
  // fields then name the same container.
  m_pSetter(pDest, pSrc->m_pGetter(pSource));
  return ZYM_OK;
}

int32_t XSFCtrDescriptor::Compare(const XContainer* pA, const XContainer* pB) const {
  if (IsObsolete()) return 1;
  // This tests identity. Two separate containers with equal contents compare as different, and two
  // null references as equal.
  return std::memcmp(FieldAddress(pA), FieldAddress(pB), sizeof(XContainer*)) == 0 ? 1 : 0;
}

void XSFCtrDescriptor::SetFieldComponents(XContainer*, uint32_t, float*) const {
  ZymAssertFailed("container references have no float components", __FILE__, __LINE__);
}

void XSFCtrDescriptor::Write(XTextStream& stream, const XContainer* pContainer) const {
  if (WriteMissingValue(stream, pContainer)) return;
  XCtr::ContainerTypeInfo::c_class.Print(&stream, FieldAddress(pContainer), GetSubType());
}

ZRESULT XSFCtrDescriptor::DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const {
  // References are written through the getter.
  XContainer* pValue = m_pGetter(pContainer);
  // The type's Write takes the address of the reference, hence the local variable; the sub-type
  // passed along names the expected container class.
  return GetType()->Write(pStream, &pValue, GetName(), 1, GetSubType());
}

ZRESULT XSFCtrDescriptor::DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const {
  // The reference lands directly in the field, although DoWrite fetched it through the getter, so
  // the setter does not see values that come from an archive.
  return GetType()->Read(pStream, pContainer ? FieldAddress(pContainer) : nullptr, GetName(), 1, GetSubType());
}

ZRESULT XSFCtrDescriptor::Parse(const char* pText, XContainer* pContainer) const {
  ZYM_ASSERT(m_pSetter != nullptr);
  // Starting from null gives the parser a defined value to fill in. On failure the function
  // returns before the setter, and the field keeps its old reference.
  XContainer* pValue = nullptr;
  ZRESULT r = GetType()->Parse(&pValue, pText, GetSubType());
  if (r < 0) return r;
  m_pSetter(pContainer, pValue);
  return r;
}
