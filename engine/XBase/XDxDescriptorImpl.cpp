/*
 * Defines the class objects and interface maps of the four field descriptors, and the one accessor
 * that differs from the template. Plain values are copied as bytes in and out of the manager's
 * block for the object; references need their own Set because the counts must follow the stored
 * pointer.
 */
#include "XBase/XDxDescriptorImpl.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_CLASS(XDxBoolDescriptor, XDxBoolDescriptor, XBase, kCategory_Object, 0xE2BD3096, 0x8B48, 0x4B17, 0xBA4C,
                 0x9438C4FD0127);
ZYM_INTERFACE_MAP(XDxBoolDescriptor, ZYM_INTERFACE(IXDxBoolDescriptor),
                  ZYM_INTERFACE_AS(IID_IXDxFieldDescriptor, IXDxBoolDescriptor));

ZYM_DEFINE_CLASS(XDxInt32Descriptor, XDxInt32Descriptor, XBase, kCategory_Object, 0x198051AD, 0x4D75, 0x4A0E, 0xAC39,
                 0x410910C41605);
ZYM_INTERFACE_MAP(XDxInt32Descriptor, ZYM_INTERFACE(IXDxInt32Descriptor),
                  ZYM_INTERFACE_AS(IID_IXDxFieldDescriptor, IXDxInt32Descriptor));

ZYM_DEFINE_CLASS(XDxUint32Descriptor, XDxUint32Descriptor, XBase, kCategory_Object, 0x26FA6031, 0x5190, 0x404F, 0x8EA3,
                 0x3C8BE9B884FA);
ZYM_INTERFACE_MAP(XDxUint32Descriptor, ZYM_INTERFACE(IXDxUint32Descriptor),
                  ZYM_INTERFACE_AS(IID_IXDxFieldDescriptor, IXDxUint32Descriptor));

ZYM_DEFINE_CLASS(XDxRefDescriptor, XDxRefDescriptor, XBase, kCategory_Object, 0x96AF0CE2, 0x6110, 0x48E1, 0x9D6D,
                 0x41E8FDC1B1F7);
ZYM_INTERFACE_MAP(XDxRefDescriptor, ZYM_INTERFACE(IXDxRefDescriptor),
                  ZYM_INTERFACE_AS(IID_IXDxFieldDescriptor, IXDxRefDescriptor));

void XDxRefDescriptor::Set(Zym_IdObjectRootBase* pObject, IUnknown* pValue) {
  if (pValue) pValue->AddRef();
  uint8_t* pBlock = m_pManager->EditCtrDxFieldData(pObject, End());
  IUnknown* pOld;
  // Blocks are zero-filled as they grow, so a field that was never set yields null here and
  // nothing is released.
  std::memcpy(&pOld, pBlock + m_nOffset, sizeof(pOld));
  // The new pointer is stored before the old object is released, so code run by that release
  // already reads the new value.
  std::memcpy(pBlock + m_nOffset, &pValue, sizeof(pValue));
  // Last, as releasing may destroy objects that use the manager.
  if (pOld) pOld->Release();
}
