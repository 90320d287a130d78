// MessageRegistrationService: keeps, per registered message (a type with bit
// 15 set; the rest is the message index), the lists of tasks interested in it
// and forwards such messages to them: services and entities, for the logic
// and for the graphic side. Its state is class-wide and outlives the service
// until the last interest is released.
#pragma once

#include "XApp/MessageInterest.h"
#include "XApp/Service.h"
#include "XApp/XtlVector.h"

ZYM_DECLARE_CLASS(MessageRegistrationService);

class MessageRegistrationService : public Service {
  ZYM_CLASS_EX(MessageRegistrationService, XServiceClass);

 public:
  typedef xtl::vector<MessageInterest*> InterestList;

  static uint32_t c_uMaxMessages;
  static uint32_t c_uMaxInterests;
  static MessageRegistrationService* c_pTheInstance;
  static const char** c_pMessageNames;
  static MessageInterest* c_pInterestList;
  static InterestList c_FreeInterests;
  static InterestList c_PendingInterests;
  // Interest lists per message index.
  static InterestList* c_RegMsgLogServ;
  static InterestList* c_RegMsgGraphServ;
  static InterestList* c_RegMsgLogEnt;
  static InterestList* c_RegMsgGraphEnt;

  // Reads MRS.MaxMessages and MRS.MaxInterests and builds the class-wide
  // arrays (kept from an earlier service while interests are still held).
  MessageRegistrationService();
  ~MessageRegistrationService() override;

  int32_t Update(uint32_t time) override;
  ZRESULT HandleMessage(const Message* pMessage) override;

  // Removes the interest's entry from the first list of its message that
  // holds its target; an unknown interest is logged and stops the program.
  static ZRESULT UnregisterForMessage(MessageInterest* pInterest);
  // Removes the entry with the interest's target from one list; 0x80004005
  // when the list holds none.
  static ZRESULT UnregisterForMessage(InterestList& list, MessageInterest* pInterest);
  // Sends the message at once to the target of every enabled interest of a
  // copy of the list, in list order.
  static void ForwardMessages(const InterestList& list, const Message* pMessage);
  // Sends the message to the registration service itself.
  static ZRESULT ForwardMessage(const Message* pMessage);
  static void FreePendingInterests();
  // Frees the interest array and the four list arrays.
  static void FreeInterestLists();
};
