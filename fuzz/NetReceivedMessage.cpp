// Network messages received from a peer, in both encodings: the input's
// first byte says how many read operations follow, the next bytes pick them
// (the field kind and, for a byte block, the buffer's capacity), and the
// rest is the message as it came off the wire. The same bytes are read
// field by field from an infrastructure message and from an ad-hoc one: no
// read may leave the received bytes, a block never stores more than the
// buffer holds, and both encodings must read the same values until the
// first field that is not there (after which the ad-hoc message counts as
// exhausted and reads zeros).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "net/tDebug.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"
#include "net/tSetup.h"

namespace NetReceivedMessageFuzz {

namespace {

enum ReadOp : uint8_t {
  kRead_Flag,
  kRead_8,
  kRead_16,
  kRead_32,
  kRead_64,
  kRead_Blob,
  kRead_Last = kRead_Blob,
};

void* Alloc(size_t size) { return std::malloc(size ? size : 1); }
void* Realloc(void* p, size_t size) { return std::realloc(p, size); }
void Free(void* p) { std::free(p); }
void* AlignedAlloc(size_t size, size_t) { return std::malloc(size ? size : 1); }
void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

// One field read from a message: the value (a block's bytes are folded in)
// and how many bytes a block stored.
struct Field {
  uint64_t m_value = 0;
  uint32_t m_stored = 0;
};

Field ReadField(net::tMessage& message, uint8_t op) {
  Field field;
  const uint8_t kind = (uint8_t)(op % (kRead_Last + 1));
  switch ((ReadOp)kind) {
    case kRead_Flag: {
      bool b = false;
      message.Get1(&b);
      field.m_value = b;
      break;
    }
    case kRead_8: {
      uint8_t v = 0;
      message.Get8(&v);
      field.m_value = v;
      break;
    }
    case kRead_16: {
      uint16_t v = 0;
      message.Get16(&v);
      field.m_value = v;
      break;
    }
    case kRead_32: {
      uint32_t v = 0;
      message.Get32(&v);
      field.m_value = v;
      break;
    }
    case kRead_64: {
      uint64_t v = 0;
      message.Get64(&v);
      field.m_value = v;
      break;
    }
    case kRead_Blob: {
      // The capacity comes from the op byte: 0 to 42 bytes, with a guard
      // byte behind the buffer that must stay untouched.
      const uint32_t capacity = op / (kRead_Last + 1);
      uint8_t buffer[64];
      std::memset(buffer, 0xA5, sizeof buffer);
      uint32_t length = capacity;
      message.GetBlob(buffer, &length);
      if (length > capacity || buffer[capacity] != 0xA5) std::abort();
      field.m_stored = length;
      for (uint32_t i = 0; i < length; ++i) field.m_value = field.m_value * 131 + buffer[i];
      break;
    }
  }
  return field;
}

}  // namespace

int Initialize(int*, char***) {
  net::tSetup& setup = net::tSetup::Get();
  setup.SetAlloc(&Alloc);
  setup.SetRealloc(&Realloc);
  setup.SetFree(&Free);
  setup.SetAlignedAlloc(&AlignedAlloc);
  setup.SetAlignedRealloc(&AlignedRealloc);
  setup.SetAlignedFree(&Free);
  // The layer's diagnostics stay silent: nothing is written for a refused
  // field anyway.
  net::tDebug::SetGlobalLevel(-1);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size == 0 || size > 65536) return 0;
  const uint32_t ops = pData[0];
  if (size < 1 + (size_t)ops) return 0;
  const uint8_t* pOps = pData + 1;
  const uint8_t* pWire = pOps + ops;
  const uint32_t wireSize = (uint32_t)(size - 1 - ops);

  net::tMessageInfra* pInfra = net::tMessageInfra::CreateFromBytes(pWire, wireSize);
  net::tMessageAdhoc* pAdhoc = net::tMessageAdhoc::CreateFromBytes(pWire, wireSize);
  if (!pInfra || !pAdhoc) std::abort();
  pInfra->IncRef();
  pAdhoc->IncRef();
  if (pInfra->IsWritable() || pAdhoc->IsWritable()) std::abort();
  if (pInfra->GetType() != pAdhoc->GetType()) std::abort();
  if (pInfra->GetType() != (wireSize ? pWire[0] : 0)) std::abort();

  bool bAgreeing = true;
  // Taken: at least one field was read from the bytes (a read past the
  // end leaves the reader's variable as it was).
  bool bTaken = false;
  for (uint32_t i = 0; i < ops; ++i) {
    const uint32_t position = pInfra->GetReadPosition();
    const Field infra = ReadField(*pInfra, pOps[i]);
    const Field adhoc = ReadField(*pAdhoc, pOps[i]);
    bTaken = bTaken || pInfra->GetReadPosition() != position;
    if (pInfra->GetReadPosition() > wireSize && wireSize != 0) std::abort();
    if (pAdhoc->IsExhausted()) bAgreeing = false;
    if (bAgreeing && (infra.m_value != adhoc.m_value || infra.m_stored != adhoc.m_stored)) std::abort();
  }
  // Once exhausted, every further ad-hoc read is zero.
  if (pAdhoc->IsExhausted()) {
    uint64_t v = 1;
    pAdhoc->Get64(&v);
    if (v != 0) std::abort();
  }
  Fuzz::CountTaken(bTaken);
  pInfra->DecRef();
  pAdhoc->DecRef();
  return 0;
}

}  // namespace NetReceivedMessageFuzz

ZYM_FUZZ_TARGET(NetReceivedMessage, NetReceivedMessageFuzz::TestOneInput, NetReceivedMessageFuzz::Initialize);
