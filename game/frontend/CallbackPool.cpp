/*
 * Keeps a fixed array of records and a stack of pointers to the free ones, so taking or returning
 * a record costs one step on the stack. The stack's count starts at zero and is filled when the
 * task birth message arrives, so a request before that gets null. The constructor publishes the
 * instance through a static pointer, and the destructor clears it only if it still points here.
 */
#include "frontend/CallbackPool.h"

#include <cstring>

#include "XApp/Message.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(CallbackPool, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x3E85B1C7, 0x9D24,
                      0x4A6F, 0xB813, 0x27C4E9F05D61);
ZYM_INTERFACE_MAP(CallbackPool, ZYM_INTERFACE(IXSerializable));

CallbackPool* CallbackPool::c_pTheInstance = nullptr;

namespace {

void FillRecord(void* pRecord) {
  const uint32_t fill = CallbackPool::kFillWord;
  auto* pBytes = static_cast<uint8_t*>(pRecord);
  for (uint32_t word = 0; word < CallbackPool::kRecordWords; ++word) std::memcpy(pBytes + word * 4, &fill, 4);
}

}  // namespace

CallbackPool::CallbackPool() {
  c_pTheInstance = this;
  for (void*& p : m_pFreeStack) p = nullptr;
}

CallbackPool::~CallbackPool() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

int32_t CallbackPool::LogicUpdate(uint32_t) { return 40; }

ZRESULT CallbackPool::HandleMessage(const Message* pMessage) {
  if (pMessage->GetType() != kMsgTaskBirth) return Service::HandleMessage(pMessage);
  // The base must accept the message first: on failure the free count stays untouched and no
  // record becomes available.
  if (ZYM_FAILED(Service::HandleMessage(pMessage))) return ZYM_E_FAIL;
  Initialize();
  return ZYM_OK;
}

void CallbackPool::Initialize() {
  m_uFreeCount = kNumRecords;
  for (uint32_t i = 0; i < kNumRecords; ++i) {
    m_pFreeStack[i] = m_Records[i];
    FillRecord(m_Records[i]);
  }
}

void* CallbackPool::Alloc(size_t) {
  if (m_uFreeCount == 0) {
    g_Global_LogContext.Error().PrintF("The callback pool is empty: no callback is made\n");
    return nullptr;
  }
  --m_uFreeCount;
  // The count, once lowered, is the index of the top entry: with 200 free it becomes 199 and the
  // last record goes out.
  return m_pFreeStack[m_uFreeCount];
}

void CallbackPool::Free(void* pRecord) {
  if (!pRecord) return;
  const uintptr_t address = reinterpret_cast<uintptr_t>(pRecord);
  const uintptr_t first = reinterpret_cast<uintptr_t>(&m_Records[0][0]);
  // The lower bound is tested first because the subtraction is unsigned. An offset of 130 fails,
  // as 130 % 64 is 2, and a full stack takes nothing more.
  if (address < first || address - first >= sizeof(m_Records) || (address - first) % kRecordSize != 0 ||
      m_uFreeCount >= kNumRecords) {
    g_Global_LogContext.Error().PrintF("The callback pool was given back a record it does not hand out\n");
    return;
  }
  FillRecord(pRecord);
  m_pFreeStack[m_uFreeCount] = pRecord;
  ++m_uFreeCount;
}
