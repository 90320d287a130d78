// Static component records (action method tables, container bindings, ...)
// collected during static construction and filed by category at start-up,
// so that a unit can find every record of a category that belongs to a
// given class GUID.
#pragma once

#include "XBase/ZymBase.h"

// A static record of one component. Build it as a constant and hand it to
// XComponentRegistry::AddComponentData during static construction.
struct XComponentData {
  XComponentData* m_pNext;
  int32_t m_nCategory;  // 0 to 13
  uint32_t m_nReserved1;
  const _GUID* m_pGuid;
  const char* m_pName;
  void (*m_pInit)(XComponentData* pData);
  const void* m_pData;
  uint32_t m_nReserved2;
};

class XComponentRegistry {
 public:
  static constexpr int32_t kCategoryCount = 14;

  // Puts the record, with any records already linked behind it, in front of
  // the pending list.
  static void AddComponentData(XComponentData* pData);
  static void RemoveComponentData(XComponentData* pData);
  // Files every pending record under its category, front to back, calling
  // each record's init function; empties the pending list.
  static void InitComponentData();
  // Forgets every filed record (clean-up of the "ComponentRegistry" module).
  static void ReleaseComponentData();

  static XComponentData* GetFirstPending();
  static uint32_t GetComponentCount(int32_t category);
  static XComponentData* GetComponent(int32_t category, uint32_t index);

  // Walks, in filing order, the records of one category whose GUID equals
  // the given one.
  class DerivedComponentIterator {
   public:
    DerivedComponentIterator(int32_t category, const _GUID& guid);

    bool IsEnd() const { return m_nIndex >= GetComponentCount(m_nCategory); }
    XComponentData* Get() const { return IsEnd() ? nullptr : GetComponent(m_nCategory, m_nIndex); }
    XComponentData* operator*() const { return Get(); }
    XComponentData* operator->() const { return Get(); }
    DerivedComponentIterator& operator++();

   private:
    void SkipOthers();

    int32_t m_nCategory;
    _GUID m_guid;
    uint32_t m_nIndex = 0;
  };
};

// Registers a static component record from a source file.
#define ZYM_REGISTER_COMPONENT(var, record) \
  static const bool var = (XComponentRegistry::AddComponentData(&(record)), true)
