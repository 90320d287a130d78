// The dynamic-field descriptors: XDxDescriptorImpl holds what every field
// has (name, index, offset in the data block, type, manager);
// XDxSetGetDescriptorImpl adds the value accessors over the owning
// manager's data blocks. The four concrete descriptors (bool, signed and
// unsigned 32-bit, counted reference) are declared here too: each is the
// template with its class object.
#pragma once

#include "XBase/XDxFieldManager.h"
#include "XBase/XString.h"

template <class I, class T>
class XDxDescriptorImpl : public I, public ZymObjectBase {
 public:
  void Initialize(const char* pName, uint16_t index, uint16_t offset, TypeInfo* pType, XDxFieldManager* pManager) {
    m_name = pName;
    m_nIndex = index;
    m_nOffset = offset;
    m_pType = pType;
    m_pManager = pManager;
  }

  const char* GetName() override { return m_name.c_str(); }
  uint32_t GetIndex() override { return m_nIndex; }
  TypeInfo* GetType() override { return m_pType; }
  uint32_t GetSize() override { return sizeof(T); }
  uint32_t GetOffset() const { return m_nOffset; }

 protected:
  XString m_name;
  uint16_t m_nIndex = 0;
  uint16_t m_nOffset = 0;
  TypeInfo* m_pType = nullptr;
  XDxFieldManager* m_pManager = nullptr;
};

template <class I, class T>
class XDxSetGetDescriptorImpl : public XDxDescriptorImpl<I, T> {
 public:
  T Get(Zym_IdObjectRootBase* pObject) override {
    const uint8_t* pBlock = this->m_pManager->ReadCtrDxFieldData(pObject, End());
    if (!pBlock) return T();
    T value;
    std::memcpy(&value, pBlock + this->m_nOffset, sizeof(T));
    return value;
  }
  void Set(Zym_IdObjectRootBase* pObject, T value) override {
    uint8_t* pBlock = this->m_pManager->EditCtrDxFieldData(pObject, End());
    std::memcpy(pBlock + this->m_nOffset, &value, sizeof(T));
  }
  bool IsDefault(Zym_IdObjectRootBase* pObject) override {
    return this->m_pManager->ReadCtrDxFieldData(pObject, End()) == nullptr;
  }
  ZRESULT CopyField(Zym_IdObjectRootBase* pDest, Zym_IdObjectRootBase* pSource, IXDxFieldDescriptor*) override {
    Set(pDest, Get(pSource));
    return ZYM_OK;
  }
  bool Compare(Zym_IdObjectRootBase* pA, Zym_IdObjectRootBase* pB) override { return Get(pA) == Get(pB); }

 protected:
  // Bytes a block needs to hold this field.
  uint32_t End() const { return (uint32_t)this->m_nOffset + sizeof(T); }
};

ZYM_DECLARE_CLASS(XDxBoolDescriptor);
class XDxBoolDescriptor : public XDxSetGetDescriptorImpl<IXDxBoolDescriptor, bool> {
  ZYM_CLASS(XDxBoolDescriptor);
};

ZYM_DECLARE_CLASS(XDxInt32Descriptor);
class XDxInt32Descriptor : public XDxSetGetDescriptorImpl<IXDxInt32Descriptor, int32_t> {
  ZYM_CLASS(XDxInt32Descriptor);
};

ZYM_DECLARE_CLASS(XDxUint32Descriptor);
class XDxUint32Descriptor : public XDxSetGetDescriptorImpl<IXDxUint32Descriptor, uint32_t> {
  ZYM_CLASS(XDxUint32Descriptor);
};

ZYM_DECLARE_CLASS(XDxRefDescriptor);
class XDxRefDescriptor : public XDxSetGetDescriptorImpl<IXDxRefDescriptor, IUnknown*> {
  ZYM_CLASS(XDxRefDescriptor);

 public:
  // Holds one reference to the new value and lets go of the old one. The
  // new value gains its reference before the old one loses its own, so
  // storing the value already held is safe.
  void Set(Zym_IdObjectRootBase* pObject, IUnknown* pValue) override;
};
