// ProfileSaveBlob: the sealed block of bytes in which the whole profile set
// and the PC key bindings are saved. Little-endian, no padding:
//
//   0     u32  size: payload length + 1112, the meaningful bytes of the blob
//   4     u32  version 0x00010094 (the bytes 94 00 01 00)
//   8     24   check value: the first 24 bytes of the block net::tTiger's
//              Done returns for the payload
//   32    1080 the PC key bindings (ControlMappingItem::s_ControlMappingInfoPC)
//   1112  ...  payload: a binary object archive of the UserProfileDataSet
//
// The blob is built in place in the caller's buffer; bytes behind `size`
// are neither written nor read. UserProfileMan::GetRaw and SetRaw are the
// store's side of it and are defined here.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "data/UserProfileDataSet.h"

class ProfileSaveBlob {
 public:
  static constexpr uint32_t kVersion = 0x00010094;  // g_file_version
  static constexpr uint32_t kCheckOffset = 8;
  static constexpr uint32_t kCheckSize = 24;
  static constexpr uint32_t kKeyMapOffset = 32;
  static constexpr uint32_t kHeaderSize = 1112;
  // The storage task's buffer, used for both directions.
  static constexpr uint32_t kBufferSize = 0xA5000;

  // Writes the blob of the set and returns its size field. A set whose
  // archive does not fit behind the header, a capacity too small for the
  // header or a failing archive give 0 (and a size field of 0 when the
  // buffer holds one): nothing is written past the capacity.
  static uint32_t Write(UserProfileDataSet* pSet, uint8_t* pBuffer, uint32_t capacity);

  // Checks the blob in the first `length` bytes: the length, the size
  // field, the version, the check value, then the archive, which must hold
  // a profile set with at least one profile. Only a blob that passes every
  // check copies its key map over the PC key bindings; the set is returned.
  // Null for a refused blob, which changes nothing.
  static ZymPtr<UserProfileDataSet> Read(const uint8_t* pBuffer, uint32_t length);

  // The check value of a payload.
  static void CheckValue(const uint8_t* pPayload, uint32_t length, uint8_t out[kCheckSize]);
};
