// net::tMatch: the record of a match being set up, hosted or found: a data
// page with the match's settings and its four slot counts.
#pragma once

#include <cstdint>

#include "net/tDataPage.h"

namespace net {

class tMatch final : public tDataPage {
 public:
  // A match of the schema; null when no memory is left.
  static tMatch* Create(tDataDesc* pDesc);
  ~tMatch() override;

  bool IsKindOf(eClassId id) const override;

  int32_t GetOpenSlots() const { return m_openPub + m_openPri; }
  int32_t GetUsedSlots() const { return m_usedPub + m_usedPri; }
  int32_t GetOpenPubSlots() const { return m_openPub; }
  int32_t GetOpenPriSlots() const { return m_openPri; }
  int32_t GetUsedPubSlots() const { return m_usedPub; }
  int32_t GetUsedPriSlots() const { return m_usedPri; }
  void SetOpenPubSlots(int32_t count) { m_openPub = count; }
  void SetOpenPriSlots(int32_t count) { m_openPri = count; }
  void SetUsedPubSlots(int32_t count) { m_usedPub = count; }
  void SetUsedPriSlots(int32_t count) { m_usedPri = count; }

  tMatch* GetNext() const { return m_pNext; }
  // Links the following match (a reference), releasing the old one.
  void SetNext(tMatch* pNext);

 private:
  explicit tMatch(tDataDesc* pDesc);

  int32_t m_openPub = 0;
  int32_t m_openPri = 0;
  int32_t m_usedPub = 0;
  int32_t m_usedPri = 0;
  tMatch* m_pNext = nullptr;
};

}  // namespace net
