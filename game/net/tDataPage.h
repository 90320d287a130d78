// net::tDataPage: one record laid out by a schema (tDataDesc): a block of
// the schema's record size, zeroed at creation (every number 0, every
// string none), read and written by column name, and a mask of enabled
// columns. String columns hold a reference on their tString. The hosted
// match's settings and the statistics boards' rows are pages.
#pragma once

#include <cstdint>

#include "net/tDataDesc.h"
#include "net/tObject.h"
#include "net/tString.h"

namespace net {

class tDataPage : public tObject {
 public:
  // A page of the schema (a reference is taken on it); null when no memory
  // is left for the object. When the block cannot be had the page exists
  // without data and every read and write of it does nothing.
  static tDataPage* Create(tDataDesc* pDesc);
  ~tDataPage() override;

  // Reading or writing a column the schema lacks, or of another kind, is a
  // fault of the caller (the layer stops); so is a string of 1024 bytes or
  // more.
  void GetSint32(const char* pName, int32_t* pValue) const;
  void GetSint64(const char* pName, int64_t* pValue) const;
  // The stored string without a reference (null for none).
  void GetString(const char* pName, tString** ppString) const;
  void SetSint32(const char* pName, int32_t value);
  void SetSint64(const char* pName, int64_t value);
  // Takes a reference on the new string before it lets the old one go.
  void SetString(const char* pName, tString* pString);
  // Sets or clears the column's bit of the enable mask.
  void Enable(const char* pName, bool bFlag);

  tDataDesc* GetDesc() const { return m_pDesc; }
  bool HasData() const { return m_pData != nullptr; }
  uint32_t GetEnableMask() const { return m_enable; }

  bool IsKindOf(eClassId id) const override;

 protected:
  explicit tDataPage(tDataDesc* pDesc);
  // Allocates and zeroes the block; false when no memory is left.
  bool AllocateData();

 private:
  const tDataDesc::tItem* Column(const char* pName, int32_t type) const;
  tObject** ObjectAt(const tDataDesc::tItem* pItem) const;

  tDataDesc* m_pDesc;
  // The record's bytes (numbers little-endian at their columns; the 4 bytes
  // of a reference column stay zero) and, one slot per column, the objects
  // the reference columns hold.
  uint8_t* m_pData = nullptr;
  tObject** m_pObjects = nullptr;
  uint32_t m_enable = 0xFFFFFFFFu;
};

}  // namespace net
