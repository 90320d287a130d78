// TabularTextTemplate: the column layout of a table of text rows: up to 12
// columns, each with a share of the row's total width, a justification and
// a font size. A screen builds one per table and makes each row of the
// table from it (TabularTextItem); copies are made by assignment.
#pragma once

#include <cstdint>

#include "Xrm/XTextInstance.h"

class TabularTextTemplate {
 public:
  static constexpr uint32_t kMaxColumns = 12;
  // What AddColumn returns when it refuses a column.
  static constexpr unsigned char kNoColumn = 0xFF;

  // No columns, width 0, every column value 0.
  TabularTextTemplate();
  // No columns and the given total width.
  explicit TabularTextTemplate(float width);
  TabularTextTemplate(const TabularTextTemplate& other);
  // Resets the column count, copies the width, then appends each column of
  // the source in order.
  TabularTextTemplate& operator=(const TabularTextTemplate& other);

  // Appends a column and returns its index. A template full with 12
  // columns refuses the column with a log line and returns kNoColumn.
  unsigned char AddColumn(float fraction, TextJustificationEnum justification, float fontSize);

  uint32_t GetColumnCount() const { return m_uColumnCount; }
  float GetWidth() const { return m_fWidth; }
  // A column's values; 0 for an index of 12 or more.
  float GetFraction(uint32_t column) const { return column < kMaxColumns ? m_fFractions[column] : 0.0f; }
  TextJustificationEnum GetJustification(uint32_t column) const {
    return column < kMaxColumns ? m_eJustifications[column] : kTextJustification_Centre;
  }
  float GetFontSize(uint32_t column) const { return column < kMaxColumns ? m_fFontSizes[column] : 0.0f; }

 private:
  uint32_t m_uColumnCount = 0;
  float m_fWidth = 0.0f;
  float m_fFractions[kMaxColumns] = {};
  TextJustificationEnum m_eJustifications[kMaxColumns] = {};
  float m_fFontSizes[kMaxColumns] = {};
};
