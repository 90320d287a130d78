// Loading a whole binary object archive: from a named file through the
// default storage (with a read-ahead buffer unless the engine setting
// "ZYM.FileBuffering" is 0; the reader takes the file in large blocks
// either way) or from a block of memory.
#pragma once

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXSerializable.h"

// A new binary archive reader made by its class GUID (count 0), or null.
IXObjectInputStream* ZymCreateBinaryObjectInputStream();
// Reads the archive in the named file. On success *ppOut holds the root
// with a reference for the caller; on failure it is null.
ZRESULT ZymLoadObject(const char* pPath, IXSerializable** ppOut);
// The same for an archive held in memory; the bytes are read where they
// are, and nothing loaded refers to them afterwards.
ZRESULT ZymLoadObjectFromMemory(uint8_t* pData, uint32_t size, IXSerializable** ppOut);
