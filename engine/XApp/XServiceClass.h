// XServiceClass: the class-object class of services (long-lived managers such as the timer service). The task manager
// tells the kinds of task apart by their class's component category; this
// class marks the classes of that kind. Class objects are static and never
// counted.
#pragma once

#include "XBase/ZymObject.h"

ZYM_DECLARE_GUID(CLSID_XServiceClass);
ZymClass* XServiceClass_GetRegistrationClass();

class XServiceClass : public ZymClass {
 public:
  // The class object of this class-object class.
  static const TypeInfoData c_typeinfodata;
  static ZymClass c_class;
  static const _ZYM_INTMAP_ENTRY* _GetEntries();

  using ZymClass::ZymClass;
  ~XServiceClass() override;

  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZymClass* GetClass() override { return &c_class; }
};
