/*
 * Resolves prefixed paths to target folders and can serve read-only opens from a replay stream.
 * InsertMappedPath fills the table that MapPath searches; MapPath then joins target and rest,
 * refuses results that climb or are too long, and tidies the slashes. The replay side is separate:
 * SetLafStream supplies the stream, EnableLafMode moves a counter, and OpenLafStream serves an
 * open only when both allow it.
 */
#include "XBase/XDiscHelp.h"

#include <string>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Whether a path, its backslashes read as slashes, has a ".." segment.
bool ClimbsUp(const char* p) {
  const char* pSeg = p;
  for (;; ++p) {
    if (IsSeparator(*p) || *p == 0) {
      // Only a segment of exactly two dots counts: "a/../b" is caught, while "a..b" and "..."
      // pass. The test comes before the end check so that a final ".." is caught too.
      if (p - pSeg == 2 && pSeg[0] == '.' && pSeg[1] == '.') return true;
      if (*p == 0) return false;
      pSeg = p + 1;
    }
  }
}

}  // namespace

ZRESULT XDiscHelp::InsertMappedPath(const char* pPrefix, const char* pTarget, IXStorage* pStorage) {
  ZYM_ASSERT(pPrefix != nullptr);
  if (!pTarget) pTarget = "";
  for (int32_t i = 0; i < m_nMappedPaths; ++i) {
    MappedPath& entry = m_mappedPaths[i];
    if (strcmp(entry.m_prefix.c_str(), pPrefix) == 0) {
      entry.m_target = pTarget;
      entry.m_pStorage = pStorage;
      return ZYM_OK;
    }
  }
  // Only a new prefix gets this far, so replacing an existing one still works when the table is
  // full.
  ZYM_ASSERT(m_nMappedPaths < kMaxMappedPaths);
  MappedPath& entry = m_mappedPaths[m_nMappedPaths++];
  entry.m_prefix = pPrefix;
  entry.m_target = pTarget;
  entry.m_pStorage = pStorage;
  return ZYM_OK;
}

ZRESULT XDiscHelp::RemoveMappedPath(const char*) { return ZYM_OK; }

ZRESULT XDiscHelp::MapPath(const char* pPath, XString* pResult, IXStorage** ppStorage) {
  ZYM_ASSERT(pResult != nullptr);
  if (ppStorage) *ppStorage = nullptr;
  if (!pPath) {
    *pResult = "";
    return ZYM_E_POINTER;
  }

  std::string result;
  const char* pColon = strchr(pPath, ':');
  const MappedPath* pEntry = nullptr;
  if (pColon) {
    size_t prefixLength = (size_t)(pColon - pPath);
    for (int32_t i = 0; i < m_nMappedPaths; ++i) {
      const XString& prefix = m_mappedPaths[i].m_prefix;
      // The colon is not part of the prefix. For "common:/Scripts/x" the length is 6, and the
      // match is exact and case-sensitive, so an entry "com" does not match.
      if (prefix.GetLength() == prefixLength && memcmp(prefix.c_str(), pPath, prefixLength) == 0) {
        pEntry = &m_mappedPaths[i];
        break;
      }
    }
  }
  if (!pEntry) {
    result = pPath;
  } else {
    const char* pRest = pColon + 1;
    const char* pTarget = pEntry->m_target.c_str();
    if (pEntry->m_pStorage && ppStorage) {
      *ppStorage = pEntry->m_pStorage;
      // An empty target drops the colon and the character after it
      // (normally "/"); a path that ends at the colon leaves nothing.
      if (!*pTarget) pRest = *pRest ? pRest + 1 : pRest;
    }
    // A mapped path stays inside its folder: no ".." segment, also none made
    // by joining the folder's last segment with the rest.
    std::string joint;
    // Without a separator between them, two harmless halves can form a climbing segment: target
    // "data/." and rest "./x" give the joint "../x", which is refused. Testing *pTarget first
    // keeps strlen - 1 from wrapping on an empty target.
    if (*pTarget && !IsSeparator(pRest[0]) && !IsSeparator(pTarget[strlen(pTarget) - 1])) {
      const char* pLast = pTarget + strlen(pTarget);
      while (pLast > pTarget && !IsSeparator(pLast[-1])) --pLast;
      joint = pLast;
    }
    joint += pRest;
    if (ClimbsUp(joint.c_str())) {
      if (ppStorage) *ppStorage = nullptr;
      *pResult = "";
      return ZYM_E_FAIL;
    }
    result = pTarget;
    result += pRest;
  }
  // The length is tested before slashes collapse, so a path that would only fit afterwards is
  // refused as well.
  if (result.size() > XString::kMaxLength) {
    if (ppStorage) *ppStorage = nullptr;
    *pResult = "";
    return ZYM_E_INVALIDARG;
  }

  // Backslashes become slashes and runs of slashes collapse to one, in place.
  size_t kept = 0;
  for (size_t i = 0; i < result.size(); ++i) {
    char c = result[i] == '\\' ? '/' : result[i];
    // For example, "data//\x" becomes "data/x". The write position never passes the read position,
    // so no unread character is overwritten.
    if (c == '/' && kept > 0 && result[kept - 1] == '/') continue;
    result[kept++] = c;
  }
  result.resize(kept);
  pResult->Set(result.c_str(), (uint32_t)result.size());
  return ZYM_OK;
}

// The counter starts at 1 and LAF mode is on at exactly 0, so two disabling calls in a row need
// two enabling calls to undo them.
void XDiscHelp::EnableLafMode(bool bEnable) { m_nLafDisableCount += bEnable ? -1 : 1; }

void XDiscHelp::SetLafStream(IXStream* pStream) {
  if (!pStream) {
    m_pLafStream = nullptr;
    return;
  }
  m_pLafStream = ZymCreate<XLafStream>(pStream);
}

bool XDiscHelp::OpenLafStream(const char*, uint32_t mode, IXStream** ppStream) {
  if (mode != kXStreamRead || m_nLafDisableCount != 0 || !m_pLafStream) return false;
  if (m_pLafStream->NextChunk() < 0) {
    g_Global_LogContext.Error() << "Broken LAF replay data: replay stopped"
                                << "\r\n";
    m_pLafStream = nullptr;
    return false;
  }
  IXStream* pStream = m_pLafStream.Get();
  // The caller gets a reference of its own, so the stream survives if the member is replaced or
  // dropped while the caller still uses it.
  pStream->AddRef();
  *ppStream = pStream;
  return true;
}
