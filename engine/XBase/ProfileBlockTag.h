// A named block of the frame code for profiling: each tag takes the next id
// of a process-wide counter starting at 0.
#pragma once

#include "XBase/ZymBase.h"

struct ProfileBlockTag {
  const char* m_pName;
  uint32_t m_nId;

  explicit ProfileBlockTag(const char* pName);
};
