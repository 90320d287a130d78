// net::tDataDesc: a record schema of the network layer, an ordered list of
// named, typed columns packed without alignment. Records laid out by a
// schema are data pages (tDataPage), read and written by column name. The
// game builds its schemas once (the hosted match's settings, the rows of the
// statistics boards) and makes pages from them.
#pragma once

#include <cstdint>

#include "net/tObject.h"

namespace net {

// Column kinds.
enum eDataType : int32_t {
  kDataType_Sint32 = 2,
  kDataType_Sint64 = 3,
  kDataType_String = 4,
  // A reference to another network object; declared by no schema of the
  // game, released like a string when a page goes.
  kDataType_Object = 5,
};

class tDataDesc final : public tObject {
 public:
  // One column: the name is not copied (it must live as long as the
  // schema: the game's column names are literals).
  struct tItem {
    const char* m_pName;
    int32_t m_type;
    uint8_t m_offset;
    uint8_t m_size;
  };

  // An empty schema; null when no memory is left.
  static tDataDesc* Create();
  ~tDataDesc() override;

  // Grow the column array by one and fill the new entry; when the array
  // cannot grow, or the column would start past the 8-bit offsets (byte
  // 255), nothing is appended (with a line in the layer's diagnostics).
  void AppendSint32(const char* pName) { Append(pName, kDataType_Sint32); }
  void AppendSint64(const char* pName) { Append(pName, kDataType_Sint64); }
  void AppendString(const char* pName) { Append(pName, kDataType_String); }

  // The first column whose name equals pName without regard to case; a
  // missing column is a fault of the caller (the layer stops).
  const tItem* GetItem(const char* pName) const;
  // The same, null when there is none.
  const tItem* FindItem(const char* pName) const;
  // The column's index (the bit of a page's enable mask).
  uint32_t IndexOf(const tItem* pItem) const { return (uint32_t)(pItem - m_pItems); }
  // The record size: the last column's offset plus its size (0 without
  // columns).
  uint32_t GetSize() const;
  uint32_t GetCount() const { return m_count; }
  const tItem* GetHead() const { return m_pItems; }
  const tItem* GetTail() const { return m_pItems + m_count; }

  bool IsKindOf(eClassId id) const override;

 private:
  tDataDesc() = default;
  void Append(const char* pName, int32_t type);

  tItem* m_pItems = nullptr;
  uint32_t m_count = 0;
};

}  // namespace net
