#include "visuals/EffectData.h"

EffectData::EffectData() {
  for (uint32_t i = 0; i < kMaxEmitters; ++i) {
    m_StartDelays[i] = 0;
    m_EmitterIndices[i] = kNoEmitter;
  }
}

EffectData::~EffectData() {
  // One record after another, so that a long list does not nest deletions.
  EffectData* p = m_pNext;
  while (p) {
    EffectData* pNext = p->m_pNext;
    p->m_pNext = nullptr;
    delete p;
    p = pNext;
  }
}
