// What every interface slot has, whatever its interface: the interface's
// name, whether an implementation is registered, the list of all slots (for
// the report of those the program leaves unregistered), and the one log
// line a slot, or a method its fallback alone answers, writes the first
// time a caller reaches it.
#pragma once

#include <cstdint>

class GameInterfaceSlotBase {
 public:
  // Links the slot into the list of slots (static construction; the list
  // head is constant-initialised, so slots may be made in any order).
  explicit GameInterfaceSlotBase(const char* pName);
  GameInterfaceSlotBase(const GameInterfaceSlotBase&) = delete;
  GameInterfaceSlotBase& operator=(const GameInterfaceSlotBase&) = delete;

  const char* GetName() const { return m_pName; }
  virtual bool IsRegistered() const = 0;
  // Clears the registered implementation, whatever the interface.
  virtual void Unregister() = 0;

  // The slots, most recently constructed first.
  static GameInterfaceSlotBase* GetFirst() { return c_pFirst; }
  GameInterfaceSlotBase* GetNext() const { return m_pNext; }
  // Writes one line per slot without an implementation, "Interface <name>
  // is not registered", in the order of their names; returns their count.
  static uint32_t ReportUnregistered();
  // For a fallback's method that the game leaves unanswered although its
  // interface is registered ("I::Method", listed with its reason among the
  // methods left to their fallbacks): logs, the first time bNoted is
  // false, that the method is answered by no area and what its callers get.
  static void NoteUnansweredMethod(bool& bNoted, const char* pMethod, const char* pConsequence = nullptr);

 protected:
  ~GameInterfaceSlotBase() = default;
  // Logs, once per slot until something is registered, that a caller
  // reached the fallback.
  void NoteFallback();
  void ResetNote() { m_bNoted = false; }

 private:
  const char* m_pName;
  GameInterfaceSlotBase* m_pNext;
  bool m_bNoted = false;
  static GameInterfaceSlotBase* c_pFirst;
};
