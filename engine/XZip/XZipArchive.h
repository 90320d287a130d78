// A zip archive opened as a read-only storage. Opening reads the central
// directory once into a flat table of entries; each entry opens as a stream
// that reads it straight from the archive's byte stream, inflating deflated
// entries on the fly. Writing is not supported.
#pragma once

#include "XBase/IXStorage.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

class XZipManager;

// One entry of the table, in central-directory order.
struct XZipFileEntry {
  // Most characters of an entry name.
  static constexpr uint32_t kMaxNameLength = 1022;

  // NUL-terminated, every "\" turned into "/".
  char m_szName[1024];
  // The name's length as stored; a name holding a NUL byte is longer than
  // its C string and is never matched.
  uint32_t m_nNameLength;
  uint32_t m_nLocalHeaderOffset;
  uint32_t m_nCompressedSize;
  uint32_t m_nUncompressedSize;
  uint32_t m_nCrc32;
  uint16_t m_nMethod;
  uint16_t m_nFlags;
};

ZYM_DECLARE_CLASS(XZipArchive);

class XZipArchive : public IXStorage, public ZymObjectBase {
  ZYM_CLASS(XZipArchive);
  friend class XZipManager;

 public:
  // Compression methods read.
  enum : uint16_t { kMethodStored = 0, kMethodDeflated = 8 };

  XZipArchive();
  ~XZipArchive() override;

  // Read-only storage: only OpenStream and EnumElements do anything.
  ZRESULT CreateStream(const char* pName, uint32_t mode, IXStream** ppStream) override;
  ZRESULT OpenStream(const char* pName, uint32_t mode, IXStream** ppStream) override;
  ZRESULT CreateStorage(const char* pName, uint32_t mode, IXStorage** ppStorage) override;
  ZRESULT OpenStorage(const char* pName, uint32_t mode, IXStorage** ppStorage) override;
  ZRESULT EnumElements(IXStorageEnum** ppEnum) override;
  ZRESULT Stat(XStreamStats* pStats) override;
  ZRESULT EnableLafMode(bool bEnable) override;
  ZRESULT SetLafStream(const char* pName) override;
  ZRESULT InsertMappedPath(const char* pPrefix, const char* pTarget, IXStorage* pStorage) override;
  ZRESULT RemoveMappedPath(const char* pPrefix) override;
  ZRESULT MapPath(const char* pPath, XString* pResult, IXStorage** ppStorage) override;
  ZRESULT SetObservers(XStorageObserverFn pOpen, XStorageObserverFn pClose) override;
  const char* GetBasePath() { return nullptr; }
  bool IsMappingEnabled() { return false; }

  // Keeps the stream and reads the central directory; on failure drops the
  // stream and returns the status. Once the table exists, further calls
  // return 0.
  ZRESULT Open(IXStream* pStream);

  const XZipFileEntry* GetFirstFileEntry() const;
  const XZipFileEntry* GetNextFileEntry(const XZipFileEntry* pEntry) const;
  uint32_t GetFileCount() const { return m_nFileCount; }
  // The first entry whose whole name equals pName, ignoring case and
  // taking "\" as "/"; null when there is none.
  const XZipFileEntry* FindFileEntry(const char* pName) const;

  IXStream* GetStream() const { return m_pStream; }
  uint32_t GetArchiveSize() const { return m_nArchiveSize; }
  XZipManager* GetManager() const { return m_pManager; }

  // Positions pStream at offset from the start; offsets cover the whole
  // 32-bit range.
  static ZRESULT SeekTo(IXStream* pStream, uint32_t offset);
  // Reads exactly count bytes at offset of pStream; any error or short read
  // fails.
  static ZRESULT ReadAt(IXStream* pStream, uint32_t offset, void* pBuffer, uint32_t count);

  // Where the entry's data starts, from its own local header; fails unless
  // the header is sound and the data lies before the central directory.
  ZRESULT GetDataOffset(const XZipFileEntry& entry, uint32_t* pOffset);

 private:
  ZRESULT ReadDirectory();
  void FreeTable();

  ZymPtr<IXStream> m_pStream;
  ZymPtr<XZipManager> m_pManager;
  bool m_bDirectoryRead = false;
  uint32_t m_nFileCount = 0;
  XZipFileEntry* m_pFiles = nullptr;
  // Size of the archive and offset of its central directory: every entry
  // lies below the latter.
  uint32_t m_nArchiveSize = 0;
  uint32_t m_nDirectoryOffset = 0;
  // Link in the manager's list of live archives.
  XZipArchive* m_pNextArchive = nullptr;
};
