/*
 * Turns a whole profile set into one checkable block of bytes and back. On the way out the set is
 * archived straight into the caller's buffer behind the header, then the hash of that payload and
 * the total size are filled in; on the way in the same fields are checked before the archive is
 * decoded. UserProfileMan::GetRaw and SetRaw feed the store's list into this path and put an
 * accepted set in its place. The PC key bindings travel along through the shared table
 * s_ControlMappingInfoPC.
 */
#include "profile/ProfileSaveBlob.h"

#include <cstring>

#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XStaticStream.h"
#include "XBase/ZymClass.h"
#include "base/PlobsVAZUnit.h"
#include "profile/ControlMappingItem.h"
#include "profile/UserProfileMan.h"
#include "profile/tTiger.h"

ZYM_DECLARE_CLASS(ProfileBlobStream);

// A fixed stream over the payload area that refuses a write running past its
// end (the archive then fails) instead of treating it as a caller's error.
class ProfileBlobStream : public XStaticStream {
  ZYM_CLASS(ProfileBlobStream);

 public:
  ProfileBlobStream(uint8_t* pBuffer, uint32_t size) : XStaticStream(pBuffer, size) {}

  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override {
    // The room is found by subtraction, so a huge count cannot wrap a sum: with size 100 and
    // position 90, 10 bytes pass and 11 are refused.
    if (count > m_nSize - m_nPosition) {
      if (pDone) *pDone = 0;
      return ZYM_E_FAIL;
    }
    return XStaticStream::Write(pBuffer, count, pDone);
  }
};

ZYM_DEFINE_ABSTRACT_CLASS(ProfileBlobStream, XStaticStream, PlobsVAZ, kCategory_Object, 0x5D0C7A93, 0x2B61, 0x4E0F,
                          0x9A4C, 0x71E3B58D02F6);
ZYM_INTERFACE_MAP(ProfileBlobStream, ZYM_INTERFACE(IXMemoryMappedStream), ZYM_INTERFACE(IXStream),
                  ZYM_INTERFACE(IXSequentialStream));

namespace {

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
  // Widened before the shift: as int, a top byte of 0x80 or more would overflow at << 24.
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

}  // namespace

void ProfileSaveBlob::CheckValue(const uint8_t* pPayload, uint32_t length, uint8_t out[kCheckSize]) {
  net::tTiger tiger;
  tiger.Init();
  tiger.Hash(pPayload, length);
  std::memcpy(out, tiger.Done(), kCheckSize);
}

uint32_t ProfileSaveBlob::Write(UserProfileDataSet* pSet, uint8_t* pBuffer, uint32_t capacity) {
  if (!pBuffer || capacity < 4) return 0;
  // Cleared first, so a failure further down leaves a size field that Read refuses, 0 being below
  // the header size.
  PutU32(pBuffer, 0);
  if (!pSet || capacity < kHeaderSize) return 0;
  PutU32(pBuffer + 4, kVersion);
  ControlMappingItem::KeyMapToBytes(ControlMappingItem::s_ControlMappingInfoPC, pBuffer + kKeyMapOffset);

  ZymPtr<ProfileBlobStream> pStream(ZymCreate<ProfileBlobStream>(pBuffer + kHeaderSize, capacity - kHeaderSize));
  ZymPtr<XBinaryObjectOut> pWriter(ZymCreate<XBinaryObjectOut>());
  if (!pStream || !pWriter) return 0;
  if (pWriter->AttachStream(pStream) < 0 || pWriter->WriteObject(pSet, nullptr) < 0) return 0;
  uint32_t payload = 0;
  // A seek by 0 moves nothing and reports the position, which is the archive's length.
  if (pStream->Seek(0, kXSeekCur, &payload) < 0 || payload > capacity - kHeaderSize) return 0;

  CheckValue(pBuffer + kHeaderSize, payload, pBuffer + kCheckOffset);
  uint32_t size = payload + kHeaderSize;
  PutU32(pBuffer, size);
  return size;
}

ZymPtr<UserProfileDataSet> ProfileSaveBlob::Read(const uint8_t* pBuffer, uint32_t length) {
  if (!pBuffer || length < kKeyMapOffset) return nullptr;
  uint32_t size = GetU32(pBuffer);
  // Both bounds are needed before hashing: the lower keeps size - kHeaderSize from wrapping, the
  // upper keeps the hash inside the buffer.
  if (size < kHeaderSize || size > length) return nullptr;
  if (GetU32(pBuffer + 4) != kVersion) return nullptr;

  uint8_t check[kCheckSize];
  CheckValue(pBuffer + kHeaderSize, size - kHeaderSize, check);
  if (std::memcmp(check, pBuffer + kCheckOffset, kCheckSize) != 0) return nullptr;

  // The reader only reads: the stream's buffer is the caller's, never
  // written through.
  ZymPtr<IXStream> pStream(ZymCreateStaticStream(const_cast<uint8_t*>(pBuffer) + kHeaderSize, size - kHeaderSize));
  ZymPtr<XBinaryObjectIn> pReader(ZymCreate<XBinaryObjectIn>());
  if (!pStream || !pReader || pReader->AttachStream(pStream) < 0) return nullptr;
  IXSerializable* pRoot = nullptr;
  if (pReader->ReadObject(&pRoot, nullptr) < 0 || !pRoot) return nullptr;
  ZymPtr<UserProfileDataSet> pSet;
  if (pRoot->GetClass()->IsA(&UserProfileDataSet::c_class))
    pSet = static_cast<UserProfileDataSet*>(static_cast<XContainer*>(pRoot));
  // Reached on a class mismatch too, so the reader's object is released either way.
  pRoot->Release();
  if (!pSet || pSet->m_UserProfileList.GetCount() == 0 || !pSet->m_UserProfileList[0]) return nullptr;

  ControlMappingItem::KeyMapFromBytes(pBuffer + kKeyMapOffset, ControlMappingItem::s_ControlMappingInfoPC);
  return pSet;
}

// ---- The store's side

uint32_t UserProfileMan::GetRaw(uint8_t* pBuffer, uint32_t capacity) {
  return ProfileSaveBlob::Write(GetList(), pBuffer, capacity);
}

void UserProfileMan::SetRaw(const uint8_t* pBuffer, uint32_t length) {
  ZymPtr<UserProfileDataSet> pSet = ProfileSaveBlob::Read(pBuffer, length);
  if (!pSet) return;
  // The list and the current data are replaced together, so g_data points into the new set.
  ZymSet(g_list, pSet.Get());
  ZymSet(g_data, pSet->m_UserProfileList[0]);
}
