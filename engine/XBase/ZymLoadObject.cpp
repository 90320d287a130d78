/*
 * Both loaders clear the caller's pointer, wrap their source in a stream and pass it to
 * ReadArchive, which attaches a fresh reader and reads the root object. Failures come back as
 * negative results and are logged here.
 */
#include "XBase/ZymLoadObject.h"

#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBufferedStream.h"
#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XStaticStream.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymDefaultStorage.h"

IXObjectInputStream* ZymCreateBinaryObjectInputStream() {
  // The reader's primary interface is its input stream interface.
  return ZymFromPrimaryInterface<XBinaryObjectIn>(ZymInternalCreateInstance(CLSID_XBinaryObjectIn));
}

namespace {

// Reads one archive from pStream with a new reader.
ZRESULT ReadArchive(IXStream* pStream, IXSerializable** ppOut) {
  // The new reader starts with no references, so the smart pointer holds the only one and frees
  // the reader on every return path.
  ZymPtr<IXObjectInputStream> pReader(ZymCreateBinaryObjectInputStream());
  if (!pReader) return ZYM_E_FAIL;
  ZRESULT r = pReader->AttachStream(pStream);
  if (r < 0) return r;
  return pReader->ReadObject(ppOut, nullptr);
}

}  // namespace

ZRESULT ZymLoadObject(const char* pPath, IXSerializable** ppOut) {
  if (!ppOut) return ZYM_E_POINTER;
  *ppOut = nullptr;
  XFile file;
  ZRESULT r = file.Open(pPath, kXStreamRead);
  if (r < 0) {
    // Suppression silences only the message; the caller still gets the error.
    if (!ZymAreFileOpenWarningsSuppressed())
      g_Global_LogContext.Error().PrintF("ZymLoadObject: failed to open file '%s'!\n", pPath);
    return r;
  }
  // The lookup leaves the value alone when the key is missing, so this non-zero start makes
  // buffering the default.
  uint32_t buffering = 0xFFFFFFFFu;
  ZymGetInternalConfigVar("ZYM.FileBuffering", &buffering);
  {
    // The inner block makes pSource drop its stream before file.Close() runs, and before the file
    // object on the stack goes away.
    ZymPtr<IXStream> pSource;
    if (buffering != 0) {
      XBufferedStream* pBuffered = ZymCreate<XBufferedStream>();
      if (!pBuffered) {
        file.Close();
        return ZYM_E_FAIL;
      }
      pSource = pBuffered;
      pBuffered->SetStream(&file);
    } else {
      pSource = &file;
    }
    r = ReadArchive(pSource, ppOut);
  }
  if (r < 0) g_Global_LogContext.Error().PrintF("ZymLoadObject: ReadObject failed on file '%s'!\n", pPath);
  file.Close();
  return r;
}

ZRESULT ZymLoadObjectFromMemory(uint8_t* pData, uint32_t size, IXSerializable** ppOut) {
  if (!ppOut) return ZYM_E_POINTER;
  *ppOut = nullptr;
  // The reader takes the bytes in blocks of its own: a stream straight over
  // them is all it needs.
  ZymPtr<IXStream> pMemory(ZymCreateStaticStream(pData, size));
  // A stream that could not be made counts as a failed read and is logged the same way.
  ZRESULT r = pMemory ? ReadArchive(pMemory, ppOut) : ZYM_E_FAIL;
  if (r < 0) g_Global_LogContext.Error() << "ZymLoadObjectFromMemory: ReadObject failed!\n";
  return r;
}
