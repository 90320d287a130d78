/*
 * Registers the one living instance in a static pointer: the constructor asserts that the pointer
 * is free before taking it, and the destructor gives it up again.
 */
#include "XBase/XDefaultIPhoneStorage.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_ABSTRACT_CLASS(XDefaultIPhoneStorage, XIPhoneStorage, XBase, kCategory_Object, 0x19B5FA03, 0x320B, 0x4B02,
                          0x830E, 0xBB6AD81E1B9B);
ZYM_INTERFACE_MAP(XDefaultIPhoneStorage, ZYM_INTERFACE(IXStorage));

XDefaultIPhoneStorage* XDefaultIPhoneStorage::c_pInstance = nullptr;

XDefaultIPhoneStorage::XDefaultIPhoneStorage() {
  ZYM_ASSERT(c_pInstance == nullptr);
  c_pInstance = this;
}

XDefaultIPhoneStorage::~XDefaultIPhoneStorage() {
  if (c_pInstance == this) c_pInstance = nullptr;
}
