// The path mapper of the search-path storage: a table of at most 16 mapped
// prefixes ("common" in "common:/Scripts/x") with their target folders and
// optional storages, and the replay (LAF) stream that can serve read-only
// opens in turn.
#pragma once

#include "XBase/IXStorage.h"
#include "XBase/XLafStream.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"

class XDiscHelp {
 public:
  static constexpr int32_t kMaxMappedPaths = 16;

  struct MappedPath {
    XString m_prefix;
    XString m_target;
    ZymPtr<IXStorage> m_pStorage;
  };

  // Maps pPrefix to the folder pTarget and optionally a storage of its own;
  // an existing prefix is replaced. A 17th distinct prefix stops the program.
  ZRESULT InsertMappedPath(const char* pPrefix, const char* pTarget, IXStorage* pStorage);
  // Prefixes are never removed.
  ZRESULT RemoveMappedPath(const char* pPrefix);
  // Resolves a leading mapped prefix and normalises the slashes. With
  // ppStorage given, a prefix that has a storage yields it (no reference
  // added). A mapped path whose part after the colon holds a ".." segment
  // would leave its folder and is refused with 0x80004005 (empty result).
  ZRESULT MapPath(const char* pPath, XString* pResult, IXStorage** ppStorage);

  void EnableLafMode(bool bEnable);
  // Wraps pStream in a new replay stream; null drops the replay stream.
  void SetLafStream(IXStream* pStream);
  // Serves a read-only open (mode exactly 1) from the next replay chunk while
  // LAF mode is on and a replay stream is set; true when it did. Broken
  // replay data is reported on the error log, the replay stream is dropped
  // and the open is left to the normal search.
  bool OpenLafStream(const char* pName, uint32_t mode, IXStream** ppStream);

 private:
  int32_t m_nLafDisableCount = 1;
  ZymPtr<XLafStream> m_pLafStream;
  int32_t m_nMappedPaths = 0;
  MappedPath m_mappedPaths[kMaxMappedPaths];
};
