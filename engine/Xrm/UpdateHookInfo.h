// One update hook of the data resource manager's hook pool: a callback
// with its user data, attached to one resource and called whenever that
// resource's value changes. Hooks of one resource form a singly linked list
// in the order they were attached. Dropping the last reference to a hook
// unregisters it and returns it to the pool.
#pragma once

#include <cstdint>

class IXDataResourceDescriptor;

typedef int (*DataResourceUpdateFn)(IXDataResourceDescriptor* pDescriptor, void* pUserData);

class UpdateHookInfo {
 public:
  static constexpr uint16_t kNoSlot = 0xFFFF;

  uint32_t AddRef() { return ++m_nRefCount; }
  // At zero, OnFinalRelease.
  uint32_t Release();
  // Hands the hook back to the manager (UnRegisterUpdateHook).
  void OnFinalRelease();

  DataResourceUpdateFn m_pCallback = nullptr;
  void* m_pUserData = nullptr;
  UpdateHookInfo* m_pNext = nullptr;
  uint32_t m_nRefCount = 0;
  uint16_t m_nSlot = kNoSlot;
};
