// An archivable object: writes itself to an object output stream and reads
// itself back from an object input stream, one typed value per field.
#pragma once

#include "XBase/IUnknown.h"

class IXObjectOutputStream;
class IXObjectInputStream;

ZYM_DECLARE_GUID(IID_IXSerializable);

class IXSerializable : public IXTypedObject {
 public:
  // Write may run more than once per archive and must make the same calls
  // each time; Read must ask for exactly the values Write wrote, in order.
  virtual ZRESULT Write(IXObjectOutputStream* pStream) = 0;
  virtual ZRESULT Read(IXObjectInputStream* pStream) = 0;

 protected:
  ~IXSerializable() = default;
};
