// An auto-initialised module: an init and a clean-up function with a
// priority, linked into its unit's module list by static construction and
// run by ZymInitialize and ZymCleanup (higher priority runs earlier).
#pragma once

#include "XBase/XAutoInitManager.h"
#include "XBase/XUnit.h"

typedef ZRESULT (*XAutoInitFn)();

struct XAutoInit {
  XAutoInit* m_pNext;
  const char* m_pName;
  XAutoInitFn m_pInit;
  XAutoInitFn m_pCleanup;
  int32_t m_nPriority;
  XUnit* m_pUnit;

  XAutoInit(XUnit* pUnit, const char* pName, XAutoInitFn pInit, XAutoInitFn pCleanup, int32_t priority);
  ~XAutoInit();
  XAutoInit(const XAutoInit&) = delete;
  XAutoInit& operator=(const XAutoInit&) = delete;
};

// Defines a module of unit U in the current source file.
#define ZYM_AUTO_INIT(var, U, name, init, cleanup, priority) \
  static XAutoInit var(&g_##U##Unit, name, init, cleanup, priority)
