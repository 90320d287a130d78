/*
 * Numbers tags in construction order and keeps only the name's pointer.
 */
#include "XBase/ProfileBlockTag.h"

namespace {
uint32_t s_nNextProfileBlockId = 0;
}  // namespace

ProfileBlockTag::ProfileBlockTag(const char* pName) : m_pName(pName), m_nId(s_nNextProfileBlockId++) {}
