/*
 * Keeps a table's columns in parallel arrays that are filled only through AddColumn: assignment,
 * which the copy constructor also uses, replays the source's columns through it, so one method
 * places every column and enforces the limit.
 */
#include "widgets/TabularTextTemplate.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"

TabularTextTemplate::TabularTextTemplate() = default;

TabularTextTemplate::TabularTextTemplate(float width) : m_fWidth(width) {}

TabularTextTemplate::TabularTextTemplate(const TabularTextTemplate& other) { *this = other; }

TabularTextTemplate& TabularTextTemplate::operator=(const TabularTextTemplate& other) {
  // Without this test a self-assignment would reset the very count that is read below and lose its
  // columns.
  if (this == &other) return *this;
  m_uColumnCount = 0;
  m_fWidth = other.m_fWidth;
  const uint32_t count = other.m_uColumnCount < kMaxColumns ? other.m_uColumnCount : kMaxColumns;
  for (uint32_t i = 0; i < count; ++i)
    AddColumn(other.m_fFractions[i], other.m_eJustifications[i], other.m_fFontSizes[i]);
  return *this;
}

unsigned char TabularTextTemplate::AddColumn(float fraction, TextJustificationEnum justification, float fontSize) {
  if (m_uColumnCount >= kMaxColumns) {
    g_Global_LogContext.Error().PrintF("A table template holds %u columns: another column is refused\n", kMaxColumns);
    return kNoColumn;
  }
  const uint32_t index = m_uColumnCount++;
  m_fFractions[index] = fraction;
  m_eJustifications[index] = justification;
  m_fFontSizes[index] = fontSize;
  // An accepted index is at most 11, so it never equals kNoColumn.
  return (unsigned char)index;
}
