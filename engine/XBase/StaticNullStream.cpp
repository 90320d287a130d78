#include "XBase/StaticNullStream.h"

#include <new>

#include "XBase/XBaseUnit.h"

// Registered as a class derived from the null stream, without a factory:
// its one instance comes from ZymGetNullStream.
ZYM_DEFINE_ABSTRACT_CLASS(StaticNullStream, XNullStream, XBase, kCategory_Object, 0xA637B709, 0xB9BE, 0x4EEB, 0x8D61,
                          0x4A8D9F6BA1C2);
ZYM_INTERFACE_MAP(StaticNullStream, ZYM_INTERFACE(IXStream), ZYM_INTERFACE(IXSequentialStream));

ZRESULT StaticNullStream::Read(void*, uint32_t, uint32_t*) { return ZYM_OK; }
ZRESULT StaticNullStream::Write(const void*, uint32_t, uint32_t*) { return ZYM_OK; }
ZRESULT StaticNullStream::Seek(int32_t, int32_t, uint32_t*) { return ZYM_OK; }
ZRESULT StaticNullStream::SetSize(uint32_t) { return ZYM_OK; }
ZRESULT StaticNullStream::Stat(XStreamStats*) { return ZYM_OK; }

IXStream* ZymGetNullStream() {
  // Built in static storage and never destroyed: streams that outlive
  // static destruction may still write to it.
  alignas(StaticNullStream) static unsigned char s_storage[sizeof(StaticNullStream)];
  static StaticNullStream* s_pStream = ::new (s_storage) StaticNullStream();
  return s_pStream;
}
