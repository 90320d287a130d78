// CallbackPool: the game service whose fixed records hold every front-end
// callback, so that buttons' callbacks are built and dropped without the
// general allocator. Records are handed out last-in first-out: the first
// callback takes the last record, and a record given back is the next one
// handed out. Given-back records are filled with 0xEEEEEEEE.
#pragma once

#include <cstddef>
#include <cstdint>

#include "XApp/Service.h"

ZYM_DECLARE_CLASS(CallbackPool);

class CallbackPool : public Service {
  ZYM_CLASS_EX(CallbackPool, XServiceClass);

 public:
  static constexpr uint32_t kNumRecords = 200;
  // A record holds the largest binding on this ABI: a two-argument binding
  // over two pointers (base with identifier, index and count, object, two
  // arguments, a 16-byte member pointer).
  static constexpr uint32_t kRecordSize = 64;
  static constexpr uint32_t kRecordAlign = 16;
  static constexpr uint32_t kRecordWords = kRecordSize / 4;
  static constexpr uint32_t kFillWord = 0xEEEEEEEEu;

  static CallbackPool* c_pTheInstance;

  CallbackPool();
  ~CallbackPool() override;

  // Called every 40 ms; there is nothing to do.
  int32_t LogicUpdate(uint32_t time) override;
  // The start message fills the free stack; a failed start returns
  // 0x80004005 and leaves the pool without records.
  ZRESULT HandleMessage(const Message* pMessage) override;

  // Puts every record on the free stack and fills them all.
  void Initialize();

  // A record (the size is not looked at), or null with a log line when none
  // is free.
  void* Alloc(size_t size);
  // Gives a record back; null is ignored, and so is a pointer that is no
  // record of the pool or a record too many, with a log line.
  void Free(void* pRecord);

  uint32_t GetFreeCount() const { return m_uFreeCount; }
  // The address of record i.
  void* GetRecord(uint32_t i) { return m_Records[i]; }

 private:
  alignas(kRecordAlign) uint8_t m_Records[kNumRecords][kRecordSize];
  void* m_pFreeStack[kNumRecords];
  uint32_t m_uFreeCount = 0;
};
