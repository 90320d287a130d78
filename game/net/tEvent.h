// net::tEvent: one entry of a gamer's inbox: an invitation or notice that
// another gamer sent (buddy, clan and match invitations, their answers and
// clan changes), with its sender and the clan it concerns. Nothing in this
// system delivers events; the inbox, its deletion queue and its look-ups
// still run over whatever a gamer holds.
#pragma once

#include <cstdint>

#include "net/tObject.h"

namespace net {

class tString;

class tEvent final : public tObject {
 public:
  enum eCode : uint32_t {
    kCode_Binvite = 1,
    kCode_Baccept = 2,
    kCode_Breject = 3,
    kCode_Brevoke = 4,
    kCode_Cinvite = 5,
    kCode_Caccept = 6,
    kCode_Creject = 7,
    kCode_Cleft = 8,
    kCode_Ckicked = 9,
    kCode_Cordinary = 10,
    kCode_Cadmin = 11,
    kCode_Cowner = 12,
    kCode_Cdisband = 13,
    kCode_Minvite = 14,
    kCode_Maccept = 15,
    kCode_Mreject = 16,
  };

  // An event of that code from the sender about the clan (either name may
  // be null; both are referenced); null when no memory is left.
  static tEvent* Create(uint32_t code, tString* pSender, tString* pClan);
  ~tEvent() override;

  // The text key the message screens show for a code ("Net.Msg.Binvite",
  // ...), or null for a code outside 1 to 16.
  static const char* GetTextKey(uint32_t code);

  uint32_t GetCode() const { return m_code; }
  tString* GetSenderName() const { return m_pSender; }
  tString* GetClanName() const { return m_pClan; }
  bool HasBeenRead() const { return m_bRead != 0; }
  void MarkAsRead() { m_bRead = 1; }

  tEvent* GetNext() const { return m_pNext; }
  // Links the following event (a reference), releasing the old one.
  void SetNext(tEvent* pNext);

 private:
  tEvent(uint32_t code, tString* pSender, tString* pClan);

  uint32_t m_code;
  uint8_t m_bRead = 0;
  tString* m_pSender;
  tString* m_pClan;
  tEvent* m_pNext = nullptr;
};

}  // namespace net
