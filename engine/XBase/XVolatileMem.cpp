#include "XBase/XVolatileMem.h"

// Constant-initialised, so an instance installed by an earlier static
// constructor is seen below.
XVolatileMem* XVolatileMem::c_pTheInstance = nullptr;

ZRESULT XVolatileMem::Init() { return ZYM_OK; }

ZRESULT XVolatileMem::Cleanup() { return ZYM_OK; }

namespace {

XVolatileMem s_theVolatileMem;

struct XVolatileMemInstaller {
  XVolatileMemInstaller() {
    if (!XVolatileMem::c_pTheInstance) XVolatileMem::c_pTheInstance = &s_theVolatileMem;
  }
};
XVolatileMemInstaller s_installer;

}  // namespace
