/*
 * Creates messages and passes field reads and writes on to the message held. Init picks the
 * message class from g_matron at that moment; later calls go through the tMessage interface and do
 * not look at g_matron again.
 */
#include "net/hMessage.h"

#include <cstring>

#include "net/tMatron.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"

namespace net {

void hMessage::Init(uint8_t type) {
  // The old message goes first, so when creation yields null the handle ends up empty instead of
  // keeping the earlier message.
  Done();
  // While a service root exists messages travel as Steam packets.
  tMessage* pMessage = g_matron ? static_cast<tMessage*>(tMessageInfra::Create(type))
                                : static_cast<tMessage*>(tMessageAdhoc::Create(type));
  Reset(pMessage);
}

uint8_t hMessage::GetType() const { return IsValid() ? Get()->GetType() : 0; }

void hMessage::Set8(uint8_t value) {
  if (IsValid()) Get()->Set8(value);
}

void hMessage::Set32(uint32_t value) {
  if (IsValid()) Get()->Set32(value);
}

void hMessage::Set64(uint64_t value) {
  if (IsValid()) Get()->Set64(value);
}

void hMessage::SetBlob(const void* pData, uint32_t length) {
  if (IsValid()) Get()->SetBlob(pData, length);
}

void hMessage::Get8(uint8_t* pValue) {
  if (IsValid())
    Get()->Get8(pValue);
  else
    *pValue = 0;
}

void hMessage::Get32(uint32_t* pValue) {
  if (IsValid())
    Get()->Get32(pValue);
  else
    *pValue = 0;
}

void hMessage::Get64(uint64_t* pValue) {
  if (IsValid())
    Get()->Get64(pValue);
  else
    *pValue = 0;
}

void hMessage::GetBlob(void* pBuffer, uint32_t* pLength) {
  if (IsValid()) return Get()->GetBlob(pBuffer, pLength);
  // With *pLength at 16 the caller gets 16 zero bytes and still reads 16, so the length does not
  // tell whether a blob was there.
  if (pBuffer && pLength && *pLength != 0) std::memset(pBuffer, 0, *pLength);
}

}  // namespace net
