// Service object for volatile memory. Its operations have nothing to do in
// this system; one static instance is installed as c_pTheInstance unless
// another instance was installed first.
#pragma once

#include "XBase/ZymBase.h"

class XVolatileMem {
 public:
  virtual ~XVolatileMem() = default;
  virtual ZRESULT Init();
  virtual ZRESULT Cleanup();

  static XVolatileMem* c_pTheInstance;
};
