/*
 * Links reference-counted events into a singly linked chain, where an event holds references on
 * its sender, its clan and its successor, and maps event codes to text keys.
 */
#include "net/tEvent.h"

#include "net/tString.h"

namespace net {

tEvent* tEvent::Create(uint32_t code, tString* pSender, tString* pClan) {
  return new (std::nothrow) tEvent(code, pSender, pClan);
}

tEvent::tEvent(uint32_t code, tString* pSender, tString* pClan) : m_code(code), m_pSender(pSender), m_pClan(pClan) {
  if (m_pSender) m_pSender->IncRef();
  if (m_pClan) m_pClan->IncRef();
}

tEvent::~tEvent() {
  SetNext(nullptr);
  if (m_pSender) m_pSender->DecRef();
  if (m_pClan) m_pClan->DecRef();
}

const char* tEvent::GetTextKey(uint32_t code) {
  static const char* const s_keys[] = {
      "Net.Msg.Binvite",  "Net.Msg.Baccept",   "Net.Msg.Breject", "Net.Msg.Brevoke",
      "Net.Msg.Cinvite",  "Net.Msg.Caccept",   "Net.Msg.Creject", "Net.Msg.Cleft",
      "Net.Msg.Ckicked",  "Net.Msg.Cordinary", "Net.Msg.Cadmin",  "Net.Msg.Cowner",
      "Net.Msg.Cdisband", "Net.Msg.Minvite",   "Net.Msg.Maccept", "Net.Msg.Mreject",
  };
  // Code 0 is refused before code - 1 could wrap; code 16 reads s_keys[15], the last key.
  if (code < 1 || code > sizeof(s_keys) / sizeof(s_keys[0])) return nullptr;
  return s_keys[code - 1];
}

void tEvent::SetNext(tEvent* pNext) {
  // Referenced first, so linking the current successor again cannot destroy it.
  if (pNext) pNext->IncRef();
  tEvent* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

}  // namespace net
