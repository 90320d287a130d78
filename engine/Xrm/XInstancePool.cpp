/*
 * Keeps one pool per resource type in a table that pools enter on construction and leave on
 * destruction, and runs each pool's stack of free positions.
 */
#include "Xrm/XInstancePool.h"

namespace {

XInstancePoolBase* g_pPools[kResourceDescriptorType_Base] = {};

}  // namespace

XInstancePoolBase::XInstancePoolBase(ResourceDescriptorTypeEnum type) : m_eType(type) {
  ZYM_ASSERT(type < kResourceDescriptorType_Base && g_pPools[type] == nullptr);
  g_pPools[type] = this;
}

XInstancePoolBase::~XInstancePoolBase() {
  if (g_pPools[m_eType] == this) g_pPools[m_eType] = nullptr;
}

XInstancePoolBase* XInstancePoolBase::GetPool(ResourceDescriptorTypeEnum type) {
  ZYM_ASSERT(type < kResourceDescriptorType_Base);
  return g_pPools[type];
}

uint16_t XInstancePoolBase::Pop() {
  ZYM_ASSERT(m_nAvailable != 0);
  // The position pushed last goes out first; a fresh pool of 4 hands out 3.
  return m_pAvailable[--m_nAvailable];
}

void XInstancePoolBase::Push(uint16_t index) {
  ZYM_ASSERT(index < m_nSize && m_nAvailable < m_nSize);
  m_pAvailable[m_nAvailable++] = index;
}
