/*
 * Loads an object graph from an XML file by chaining file, buffered stream and reader, and returns
 * the first failure after logging it.
 */
#include "XXml/ZymLoadObjectXml.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBufferedStream.h"
#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XXml/XXmlObjectIn.h"

ZRESULT ZymLoadObjectXml(const char* pPath, IXSerializable** ppOut) {
  // Only for the log lines, where a null path must not reach %s.
  const char* pShownPath = pPath ? pPath : "";
  XFile file;
  ZRESULT r = file.Open(pPath, kXStreamRead);
  if (r < 0) {
    g_Global_LogContext.Error().PrintF("ZymLoadObjectXml: failed to open file '%s'!\n", pShownPath);
    return r;
  }
  {
    // The inner scope releases the reader and the buffered stream before file.Close(), since both
    // work on the local file object.
    ZymPtr<XBufferedStream> buffered(ZymCreate<XBufferedStream>());
    ZymPtr<IUnknown> created(ZymInternalCreateInstance(CLSID_XXmlObjectIn));
    IXObjectInputStream* pReader = nullptr;
    if (!buffered || !created ||
        created->QueryInterface(IID_IXObjectInputStream, reinterpret_cast<void**>(&pReader)) < 0 || !pReader) {
      r = ZYM_E_FAIL;
    } else {
      ZymPtr<IXObjectInputStream> reader;
      reader.Attach(pReader);
      buffered->SetStream(&file);
      reader->AttachStream(buffered);
      r = reader->ReadObject(ppOut, nullptr);
    }
    if (r < 0) g_Global_LogContext.Error().PrintF("ZymLoadObjectXml: ReadObject failed on file '%s'!\n", pShownPath);
  }
  file.Close();
  return r;
}
