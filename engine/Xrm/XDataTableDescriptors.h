// The entries of the data resource manager's registration tables, one
// struct per kind: the name, the section, the flags and the value.
#pragma once

#include <cstdint>

#include "XBase/ZymBase.h"
#include "XMath/XColor4ub.h"

class XContainer;

struct XIntDataTableDescriptor {
  const char* m_pName;
  uint8_t m_nSection;
  uint32_t m_nFlags;
  int32_t m_nValue;
};

struct XUintDataTableDescriptor {
  const char* m_pName;
  uint8_t m_nSection;
  uint32_t m_nFlags;
  uint32_t m_nValue;
};

struct XFloatDataTableDescriptor {
  const char* m_pName;
  uint8_t m_nSection;
  uint32_t m_nFlags;
  float m_fValue;
};

struct XVectorDataTableDescriptor {
  const char* m_pName;
  uint8_t m_nSection;
  uint32_t m_nFlags;
  float m_fValue[3];
};

struct XStringDataTableDescriptor {
  const char* m_pName;
  uint8_t m_nSection;
  uint32_t m_nFlags;
  const char* m_pValue;
};

struct XContainerDataTableDescriptor {
  const char* m_pName;
  uint8_t m_nSection;
  uint32_t m_nFlags;
  // The class of the container to make, or null for none.
  const _GUID* m_pClsid;

  // A new container of the entry's class (count 0), or null without a
  // class. The class must exist and make containers.
  XContainer* GetValue() const;
};

struct XStringTableDataTableDescriptor {
  const char* m_pName;
  uint8_t m_nSection;
  uint32_t m_nFlags;
};

struct XColorDataTableDescriptor {
  const char* m_pName;
  uint8_t m_nSection;
  uint32_t m_nFlags;
  XColor4ub m_Value;
};
