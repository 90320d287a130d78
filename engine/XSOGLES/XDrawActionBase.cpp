/*
 * Keeps the default attributes twice: a counted array holds the references, and a plain pointer
 * list is rebuilt from it after each change for callers and the state manager.
 */
#include "XSOGLES/XDrawActionBase.h"

#include "XBase/ZymClass.h"
#include "XS/XAttribute.h"

XDrawActionBase::XDrawActionBase() : m_Transform(XMatrix4::Identity) {}

XDrawActionBase::~XDrawActionBase() = default;

void XDrawActionBase::RebuildDefaultList() {
  m_DefaultList.clear();
  for (uint32_t i = 0; i < m_DefaultAttributes.GetSize(); ++i) m_DefaultList.push_back(m_DefaultAttributes.GetAt(i));
}

ZRESULT XDrawActionBase::AddDefault(XAttribute* pAttribute) {
  ZYM_ASSERT(pAttribute != nullptr);
  const uint32_t id = pAttribute->GetAttributeId();
  bool bReplaced = false;
  for (uint32_t i = 0; i < m_DefaultAttributes.GetSize(); ++i) {
    if (m_DefaultAttributes.GetAt(i)->GetAttributeId() == id) {
      // Replacing in place keeps the order: with ids 3, 5, 7, adding another 5 changes only index
      // 1.
      m_DefaultAttributes[i] = pAttribute;
      bReplaced = true;
      break;
    }
  }
  if (!bReplaced) m_DefaultAttributes.push_back(pAttribute);
  RebuildDefaultList();
  // Must follow the rebuild, which may move the list's storage.
  if (m_pStateManager) m_pStateManager->SetDefaults(m_DefaultList.data(), (uint32_t)m_DefaultList.size());
  return ZYM_OK;
}

ZRESULT XDrawActionBase::RemoveDefault(const ZymClass* pClass) {
  ZYM_ASSERT(pClass != nullptr);
  // Attribute classes are the classes derived from XAttribute.
  ZYM_ASSERT(pClass->IsA(&XAttribute::c_class));
  for (uint32_t i = 0; i < m_DefaultAttributes.GetSize(); ++i) {
    if (m_DefaultAttributes.GetAt(i)->GetContainerId() == pClass->GetId()) {
      // The range is half-open, so exactly one entry goes; returning at once avoids looping over
      // shifted indexes.
      m_DefaultAttributes.Erase(m_DefaultAttributes.begin() + i, m_DefaultAttributes.begin() + i + 1);
      RebuildDefaultList();
      return ZYM_OK;
    }
  }
  return ZYM_E_FAIL;
}

XAttribute* const* XDrawActionBase::GetDefaults(uint32_t& count) const {
  count = (uint32_t)m_DefaultList.size();
  // Points into the list's own storage, so the next add or successful remove can invalidate it.
  return m_DefaultList.data();
}
