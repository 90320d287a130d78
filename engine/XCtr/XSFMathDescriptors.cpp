#include "XCtr/XSFMathDescriptors.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XTextStream.h"
#include "XCtr/XContainer.h"

template <class Traits>
XSFMathDescriptor<Traits>* XSFMathDescriptor<Traits>::Initialize(XContainerClass* pClass, const FieldInfo* pInfo) {
  XSFMathDescriptor* p = CreateInstance();
  p->InitializeFromInfo(pInfo);
  p->m_pGetter = pInfo->m_pGetter;
  p->m_pSetter = pInfo->m_pSetter;
  pClass->AddFieldDescriptor(p);
  return p;
}

template <class Traits>
typename XSFMathDescriptor<Traits>::FieldInfo XSFMathDescriptor<Traits>::MakeObsoleteInfo(
    const char* pName, uint32_t id, uint32_t flags, const XBase::AttributeSpec* pAttributes,
    const XFieldSubType* pSubType) {
  return MakeObsoleteFieldInfo<FieldInfo>(pName, id, flags, Traits::Type(), pAttributes, pSubType);
}

template <class Traits>
ZRESULT XSFMathDescriptor<Traits>::CopyField(XContainer* pDest, const XContainer* pSource,
                                             const XFieldDescriptor* pSourceDesc) const {
  const XSFMathDescriptor* pSrc = CopySource<XSFMathDescriptor>(pSourceDesc);
  ZYM_ASSERT(m_pSetter && pSrc->m_pGetter);
  m_pSetter(pDest, pSrc->m_pGetter(pSource));
  return ZYM_OK;
}

template <class Traits>
int32_t XSFMathDescriptor<Traits>::Compare(const XContainer* pA, const XContainer* pB) const {
  if (IsObsolete()) return 1;
  return std::memcmp(FieldAddress(pA), FieldAddress(pB), GetType()->GetSize()) == 0 ? 1 : 0;
}

template <class Traits>
void XSFMathDescriptor<Traits>::SetFieldComponents(XContainer* pContainer, uint32_t mask, float* pValues) const {
  constexpr uint32_t n = Traits::kComponents;
  constexpr uint32_t full = (1u << n) - 1;
  ZYM_ASSERT(mask != 0 && (mask & ~full) == 0);
  ZYM_ASSERT(m_pSetter != nullptr);
  if constexpr (Traits::kBytes) {
    ValueType value;
    uint8_t* pBytes = reinterpret_cast<uint8_t*>(&value);
    if (mask != full) std::memcpy(&value, m_pGetter(pContainer), sizeof(value));
    for (uint32_t i = 0; i < n; ++i)
      if (mask & (1u << i)) pBytes[i] = (uint8_t)(uint32_t)ZymTruncateToInt32(pValues[i]);
    m_pSetter(pContainer, &value);
  } else {
    if (mask != full) {
      const float* pCurrent = reinterpret_cast<const float*>(m_pGetter(pContainer));
      for (uint32_t i = 0; i < n; ++i)
        if (!(mask & (1u << i))) pValues[i] = pCurrent[i];
    }
    m_pSetter(pContainer, reinterpret_cast<const ValueType*>(pValues));
  }
}

template <class Traits>
void XSFMathDescriptor<Traits>::Write(XTextStream& stream, const XContainer* pContainer) const {
  if (WriteMissingValue(stream, pContainer)) return;
  XString text;
  if (GetType()->ToString(&text, FieldAddress(pContainer), nullptr, nullptr) >= 0) stream << text;
}

template <class Traits>
ZRESULT XSFMathDescriptor<Traits>::DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const {
  return GetType()->Write(pStream, FieldAddress(pContainer), GetName(), 1, nullptr);
}

template <class Traits>
ZRESULT XSFMathDescriptor<Traits>::DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const {
  return GetType()->Read(pStream, pContainer ? FieldAddress(pContainer) : nullptr, GetName(), 1, nullptr);
}

template class XSFMathDescriptor<XSFVector2fTraits>;
template class XSFMathDescriptor<XSFVector3fTraits>;
template class XSFMathDescriptor<XSFCoord3fTraits>;
template class XSFMathDescriptor<XSFVector4fTraits>;
template class XSFMathDescriptor<XSFCoord4fTraits>;
template class XSFMathDescriptor<XSFColor4fTraits>;
template class XSFMathDescriptor<XSFColor4ubTraits>;
template class XSFMathDescriptor<XSFQuatTraits>;
template class XSFMathDescriptor<XSFBoundSphereTraits>;
template class XSFMathDescriptor<XSFBoundBoxTraits>;
template class XSFMathDescriptor<XSFMatrix3fTraits>;
template class XSFMathDescriptor<XSFMatrix43fTraits>;
template class XSFMathDescriptor<XSFMatrix4fTraits>;
