// FrontEndCallback: the base of the front end's deferred callbacks. A window
// holds one per event slot; when the event happens it stamps the callback
// with its own identifier and queues it, and the front-end manager runs it
// later at a safe point of its logic update. Callbacks are counted by hand
// (ZymPtr<FrontEndCallback>) and live in records of the callback pool, never
// on the general heap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"

class FrontEndCallback {
 public:
  FrontEndCallback();
  virtual ~FrontEndCallback();
  FrontEndCallback(const FrontEndCallback&) = delete;
  FrontEndCallback& operator=(const FrontEndCallback&) = delete;

  // Stamps the callback with the identifier and index and hands it to the
  // front-end manager's queue, holding a reference of its own meanwhile.
  // Without a front-end manager the callback is dropped with a log line.
  virtual void queueUp(const char* pIdentifier, uint32_t index);
  virtual void execute() = 0;

  void AddRef() { ++m_iRefCount; }
  // The new count; the last release destroys the callback and gives its
  // record back to the pool. (ZymPtr never releases a null callback.)
  int32_t Release();

  // Copies the identifier text and the index without queueing.
  void Stamp(const char* pIdentifier, uint32_t index);

  const XString& GetIdentifier() const { return m_strIdentifier; }
  uint32_t GetIndex() const { return m_uIndex; }
  int32_t GetRefCount() const { return m_iRefCount; }

  // One record of the callback pool, whatever the size asked for; null (and
  // so no callback) when the pool has none left or does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* p);

 private:
  XString m_strIdentifier;
  uint32_t m_uIndex;
  int32_t m_iRefCount;
};
