// net::tPublicProfile: the part of a gamer's record that others may see:
// network and offline medal bits and a map position. The medal screens,
// the location screens and the account set-up read and change it through
// hPublicProfile; changes stay local until an upload.
#pragma once

#include <cstdint>

#include "net/tProfile.h"

namespace net {

class tPublicProfile final : public tProfile {
 public:
  // Medals 0 to 63: medal i is bit (i mod 32) of word (i div 32).
  static constexpr int32_t kMedal_Count = 64;

  // A closed profile of the owner (for the named gamer, the owner's name
  // when null); null when no memory is left.
  static tPublicProfile* Create(tGamer* pOwner, tString* pGamer);
  ~tPublicProfile() override;

  bool IsKindOf(eClassId id) const override;
  // All medals clear, position 0, an empty text: kResult_Success, or
  // kResult_OutOfMemory ("out of memory") when the text cannot be made.
  int32_t Init() override;

  // Indices outside 0 to 63 have no medal: false, and nothing is set.
  bool GetNetworkMedal(int32_t i) const { return GetBit(m_network, i); }
  bool GetOfflineMedal(int32_t i) const { return GetBit(m_offline, i); }
  void SetNetworkMedal(int32_t i, bool bOn) { SetBit(m_network, i, bOn); }
  void SetOfflineMedal(int32_t i, bool bOn) { SetBit(m_offline, i, bOn); }
  double GetLongitude() const { return m_longitude; }
  double GetLatitude() const { return m_latitude; }
  void SetLongitude(double value) { m_longitude = value; }
  void SetLatitude(double value) { m_latitude = value; }

 private:
  tPublicProfile(tGamer* pOwner, tString* pGamer);

  static bool GetBit(const uint64_t (&words)[2], int32_t i);
  static void SetBit(uint64_t (&words)[2], int32_t i, bool bOn);

  uint64_t m_network[2] = {0, 0};
  uint64_t m_offline[2] = {0, 0};
  double m_longitude = 0.0;
  double m_latitude = 0.0;
  uint64_t m_value = 0;
  tString* m_pText = nullptr;
};

}  // namespace net
