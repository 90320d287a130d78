// The default loader behind the scene resource cache. An image is looked
// for first as an engine archive (the name with ".zym" appended, holding an
// XImage), then as a file decoded by the reader its extension names (TGA
// only). Graph sets are binary archives whose root is a graph set. Files
// are opened through the engine's default storage, taken on first use.
//
// Names come from data files, so a name that would reach outside the data
// folders (an absolute path, or a ".." path segment) is refused with
// 0x80070057 before any file is opened.
#pragma once

#include "XBase/IXStorage.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XS/IXResourceRequestHandler.h"

ZYM_DECLARE_CLASS(XResourceRequestHandler);

class XResourceRequestHandler : public IXResourceRequestHandler, public ZymObjectBase {
  ZYM_CLASS(XResourceRequestHandler);

 public:
  // Names longer than this are not tried as engine archives.
  static constexpr size_t kMaxArchiveNameLength = 250;

  XResourceRequestHandler() = default;

  // The image of that name with the requested name as its own name. A
  // ".zym" archive that loads but holds no image is passed over for the
  // file itself. Fails with the storage's status when the file cannot be
  // opened or read, 0x80004005 when no reader fits the extension or the
  // reader refuses the file; null arguments give 0x80070057.
  ZRESULT LoadImage(const char* pName, XImage** ppOut) override;
  // The graph set at the root of the archive of that name (no extension
  // added): the loader's status when it fails ("Object not found: "),
  // 0x80004005 when the root is no graph set.
  ZRESULT LoadGraphSet(const char* pName, IXGraphSet** ppOut) override;
  ZRESULT LoadFromUri(const char* pUri, IXTypedObject** ppOut) override;

  // The storage files are opened in: the default storage, taken on first
  // use and kept.
  IXStorage* GetStorage();

  // Whether a name stays inside the data folders: not empty, not starting
  // with a slash or backslash or a drive letter and colon ("C:"), and
  // without a ".." segment (slashes and backslashes both separate). A
  // mapped prefix ("common:/x") is fine: the storage resolves it.
  static bool IsSafeName(const char* pName);

 private:
  ZymPtr<IXStorage> m_pStorage;
};
