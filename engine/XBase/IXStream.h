// Byte stream interfaces: sequential streams, seekable streams, extended
// (flushable) streams and memory-mapped streams.
#pragma once

#include "XBase/IUnknown.h"

ZYM_DECLARE_GUID(IID_IXSequentialStream);
ZYM_DECLARE_GUID(IID_IXStream);
ZYM_DECLARE_GUID(IID_IXExtendedStream);
ZYM_DECLARE_GUID(IID_IXMemoryMappedStream);

// Open modes.
enum : uint32_t { kXStreamRead = 0x1, kXStreamWrite = 0x2, kXStreamCreate = 0x4, kXStreamAppend = 0x8 };
// Seek origins.
enum : int32_t { kXSeekSet = 0, kXSeekCur = 1, kXSeekEnd = 2 };

struct XStreamStats {
  uint32_t m_nSize;
  const char* m_pName;  // kind of stream: null for files
  uint32_t m_nKind;     // 2 for a stream
};

struct XMemoryMappedFileData {
  void* m_pData;
  uint32_t m_nCapacity;
};

class IXSequentialStream : public IUnknown {
 public:
  virtual ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) = 0;
  virtual ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) = 0;

 protected:
  ~IXSequentialStream() = default;
};

class IXStream : public IXSequentialStream {
 public:
  // The offset is signed while sizes are unsigned 32-bit numbers, so one call can move at most
  // 2147483647 bytes forward even though m_nSize can express up to 4294967295.
  virtual ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) = 0;
  virtual ZRESULT SetSize(uint32_t size) = 0;
  virtual ZRESULT Stat(XStreamStats* pStats) = 0;

 protected:
  ~IXStream() = default;
};

// Extended and memory-mapped streams derive from IXStream separately, so neither converts to the
// other. A class that implements both contains two IXStream bases and must choose one when it
// converts itself to IXStream or IUnknown.
class IXExtendedStream : public IXStream {
 public:
  virtual ZRESULT Flush() = 0;

 protected:
  ~IXExtendedStream() = default;
};

class IXMemoryMappedStream : public IXStream {
 public:
  virtual ZRESULT GetMapData(XMemoryMappedFileData* pData) = 0;

 protected:
  ~IXMemoryMappedStream() = default;
};
