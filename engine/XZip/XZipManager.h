// The zip manager: a singleton that opens zip archives and keeps a list of
// the archives alive (not referenced; each archive enters and leaves the
// list itself and holds the manager alive meanwhile).
#pragma once

#include "XBase/ZymSingletonClass.h"
#include "XZip/IXZipManager.h"

class XZipArchive;

ZYM_DECLARE_CLASS(XZipManager);

class XZipManager : public IXZipManager, public ZymObjectBase {
  ZYM_CLASS_EX(XZipManager, ZymSingletonClass);

 public:
  XZipManager() = default;
  ~XZipManager() override;

  ZRESULT OpenArchive(const char* pPath, IXStorage** ppStorage) override;
  ZRESULT OpenArchive(IXStream* pStream, IXStorage** ppStorage) override;

  // The list of live archives, newest first.
  void AddArchive(XZipArchive* pArchive);
  void RemoveArchive(XZipArchive* pArchive);
  XZipArchive* GetFirstArchive() const { return m_pFirstArchive; }
  static XZipArchive* GetNextArchive(const XZipArchive* pArchive);
  uint32_t GetArchiveCount() const;

 private:
  XZipArchive* m_pFirstArchive = nullptr;
};
