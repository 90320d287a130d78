// Loading an object graph from an XML object archive file.
#pragma once

#include "XBase/ZymBase.h"

class IXSerializable;

// Reads the XML archive in the named file through a buffered stream and a
// new XXmlObjectIn. On success *ppOut holds the root with a reference for
// the caller (what it held before is released). A failure returns the open
// status or the reader's status with a message on the global error stream;
// the root may still be stored (callers test the status first).
ZRESULT ZymLoadObjectXml(const char* pPath, IXSerializable** ppOut);
