// A stream over one file of the host system, opened by the host storage
// through the C library's buffered file functions. It keeps its own position
// so that seeks that do not move cost no system call, and repositions the
// file only when switching between reading and writing.
#pragma once

#include <cstdio>

#include "XBase/IXStorage.h"
#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(XIPhoneStream);

class XIPhoneStream : public IXStream, public ZymObjectBase {
  ZYM_CLASS(XIPhoneStream);

 public:
  // pStorage is the storage that opens the stream; the stream keeps it alive.
  explicit XIPhoneStream(IXStorage* pStorage = nullptr);
  ~XIPhoneStream() override;

  // Opens the file at pPath; the mode bits choose the C mode string.
  // 0x90000004 when the file cannot be opened.
  ZRESULT Open(const char* pPath, uint32_t mode, XStorageObserverFn pOpen, XStorageObserverFn pClose);
  // Closes the file and tells the close observer.
  void Close();
  bool IsOpen() const { return m_pFile != nullptr; }

  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;

 private:
  enum : int32_t { kLastRead = -1, kLastNone = 0, kLastWrite = 1 };

  XString m_path;
  XStorageObserverFn m_pOpenObserver = nullptr;
  XStorageObserverFn m_pCloseObserver = nullptr;
  ZymPtr<IXStorage> m_pStorage;
  FILE* m_pFile = nullptr;
  uint32_t m_nPosition = 0;
  int32_t m_nLastOp = kLastNone;
};
