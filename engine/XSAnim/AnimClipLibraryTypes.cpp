/*
 * Ranks attribute entries by strcmp of their paths first, so that entries for one node sort
 * together.
 */
#include "XSAnim/AnimClipLibraryTypes.h"

#include <cstring>

bool AttributeMapEntry::operator<(const AttributeMapEntry& other) const {
  int order = std::strcmp(m_nodePath.c_str(), other.m_nodePath.c_str());
  if (order != 0) return order < 0;
  if (m_nField != other.m_nField) return m_nField < other.m_nField;
  return m_nSubEntry < other.m_nSubEntry;
}
