// The root host storage that serves as the default storage until the
// application installs its search-path storage. At most one exists at a
// time; it is the registered default host instance while it lives.
#pragma once

#include "XBase/XIPhoneStorage.h"

ZYM_DECLARE_CLASS(XDefaultIPhoneStorage);

class XDefaultIPhoneStorage : public XIPhoneStorage {
  ZYM_CLASS(XDefaultIPhoneStorage);

 public:
  XDefaultIPhoneStorage();
  ~XDefaultIPhoneStorage() override;

  // The living default host instance, or null.
  static XDefaultIPhoneStorage* GetInstance() { return c_pInstance; }

 private:
  static XDefaultIPhoneStorage* c_pInstance;
};
