// net::tObject: the root of every object of the network layer. It carries
// the reference count that the value handles (hObject) share, an optional
// debug name for the diagnostics, and the class identifier test. Objects
// take their memory from the layer's allocation hooks (tSetup) and give it
// back through the free hook; a failed allocation yields no object, so
// objects are made with `new (std::nothrow)` and the result is checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace net {

// Class identifiers. IsKindOf answers true for the class's own identifier
// and for kClass_Object, never for intermediate bases. 1, 4, 5, 17, 20 and
// 21 are not used.
enum eClassId : int32_t {
  kClass_Setup = 0,
  kClass_Object = 2,
  kClass_String = 3,
  kClass_Matron = 6,
  kClass_Account = 7,
  kClass_DataDesc = 8,
  kClass_DataPage = 9,
  kClass_PublicProfile = 10,
  kClass_PrivateProfile = 11,
  kClass_Gamer = 12,
  kClass_Enemy = 13,
  kClass_EnemyList = 14,
  kClass_Buddy = 15,
  kClass_BuddyList = 16,
  kClass_Clan = 18,
  kClass_ClanList = 19,
  kClass_File = 22,
  kClass_Match = 23,
  kClass_Finder = 24,
  kClass_Session = 25,
  kClass_Player = 26,
  kClass_Message = 27,
  kClass_StatsEditor = 28,
  kClass_StatsViewer = 29,
};

class tObject {
 public:
  tObject() = default;
  tObject(const tObject&) = delete;
  tObject& operator=(const tObject&) = delete;
  // Stops when references remain ("m_refs == 0"); frees the debug name.
  virtual ~tObject();

  // True for kClass_Object; classes with an identifier of their own add it.
  virtual bool IsKindOf(eClassId id) const;
  // Runs when the last reference goes: destroys the object and returns its
  // memory through the free hook. Classes with other storage override it.
  virtual void OnFinalDecRef();

  // Adds a reference; stops at "m_refs > 0" when the count would overflow.
  void IncRef() const;
  // Removes a reference (stopping at "m_refs > 0" when there is none) and
  // returns the new count; the last one calls OnFinalDecRef.
  int32_t DecRef() const;
  int32_t GetRefs() const { return m_refs; }

  // Formats with printf rules into at most 1024 characters and keeps a copy,
  // replacing the previous name; an empty result leaves no name.
  void SetDebugName(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
  // The debug name, or "<unnamed>".
  const char* GetDebugName() const;

  // Objects come from the layer's allocation hook; a plain new is refused
  // at compile time so that every creation checks for no object.
  static void* operator new(size_t size) = delete;
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void* operator new(size_t, void* pPlace) noexcept { return pPlace; }
  static void operator delete(void* pBlock) noexcept;
  static void operator delete(void* pBlock, const std::nothrow_t&) noexcept;
  static void operator delete(void*, void*) noexcept {}

 private:
  mutable int32_t m_refs = 0;
  char* m_pDebugName = nullptr;
};

}  // namespace net
