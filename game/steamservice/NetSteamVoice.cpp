// The Steam service's voice chat: recording always or while push-to-talk is
// held, sending the captured voice to the other members as voice messages
// (one empty message when a talk spurt ends), and decoding received voice
// into the audio layer's voice streams, one per lobby slot, silent for a
// muted slot. A member's talking flag follows its messages.
#include <cinttypes>
#include <cstring>
#include <vector>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XSound/VoiceStreamPlayer.h"
#include "input/RawInputTranslator.h"
#include "input/VPadStatus.h"
#include "profile/UserProfileMan.h"
#include "steam/SteamApi.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"
#include "steamservice/SteamIdText.h"

namespace {

// Voice from our Steam layer: 16-bit mono samples at 11,025 Hz.
constexpr uint32_t kVoiceSampleRate = 11025;

// Whether recording is wanted: always with push-to-talk off; with it on
// (and while no profile says otherwise, as a new profile has it on) only
// while the push-to-talk button is held.
bool IsVoiceWanted() {
  const bool bPushToTalk = UserProfileMan::GetCurrent() ? UserProfileMan::GetPushToTalk() : true;
  if (!bPushToTalk) return true;
  RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  const VPadStatus* pPad = pInput ? pInput->GetPad(0) : nullptr;
  return pPad && (pPad->m_uButtons & VPadStatus::kTalk) != 0;
}

}  // namespace

void NetSteam::StartStopVoice() {
  if (!CheckSteamApi(kApi_User, &m_eLastError)) return;
  const bool bWanted = IsVoiceWanted();
  NetSteamImpl& s = *m_pImpl;
  if (bWanted == s.m_bRecording) return;
  if (bWanted) {
    SteamUser()->StartVoiceRecording();
    s.m_bRecording = true;
  } else {
    // The flag stays set until the end of the spurt has been sent.
    SteamUser()->StopVoiceRecording();
  }
}

void NetSteam::TransmitVoice() {
  if (!CheckSteamApi(kApi_Matchmaking | kApi_User, &m_eLastError)) return;
  NetSteamImpl& s = *m_pImpl;
  char id[SteamIdText::kMaxText];
  SteamIdText::Format(s.LocalId(), id);
  // "V:<id>:" and two bytes for the length.
  std::vector<uint8_t> blob(2 + std::strlen(id) + 1);
  std::memcpy(blob.data(), "V:", 2);
  std::memcpy(blob.data() + 2, id, std::strlen(id));
  blob.back() = ':';
  const uint32_t header = (uint32_t)blob.size() + 2;
  for (uint32_t capacity = NetSteamImpl::kVoiceCapacity;; capacity += NetSteamImpl::kVoiceGrowth) {
    if (capacity > NetSteamImpl::kMaxVoiceCapture) {
      g_Global_LogContext.Warning().PrintF("NetSteam: captured voice needs more than %u bytes; dropped\n",
                                           NetSteamImpl::kMaxVoiceCapture);
      return;
    }
    blob.resize(capacity);
    uint32_t written = 0;
    const EVoiceResult result =
        SteamUser()->GetVoice(true, blob.data() + header, capacity - header, &written, false, nullptr, 0, nullptr);
    if (result == k_EVoiceResultBufferTooSmall) continue;
    if (result == k_EVoiceResultOK) {
      if (written > capacity - header || written > 0xFFFF) return;
      blob[header - 2] = (uint8_t)(written & 0xFF);
      blob[header - 1] = (uint8_t)(written >> 8);
      if (s.m_state != kState_Idle) s.SendVoiceToMembers(blob.data(), header + written);
    } else if (result == k_EVoiceResultNotRecording && s.m_bRecording) {
      blob[header - 2] = 0;
      blob[header - 1] = 0;
      if (s.m_state != kState_Idle) s.SendVoiceToMembers(blob.data(), header);
      s.m_bRecording = false;
    }
    return;
  }
}

void NetSteamImpl::SendVoiceToMembers(const uint8_t* pBlob, uint32_t size) {
  if (!SteamNetworking()) return;
  // The message: its type, the blob's length (u32, little-endian), the blob.
  std::vector<uint8_t> message(5 + size);
  message[0] = kVoiceMessageType;
  for (int i = 0; i < 4; ++i) message[1 + i] = (uint8_t)(size >> (8 * i));
  std::memcpy(message.data() + 5, pBlob, size);
  const uint64_t self = LocalId();
  for (const auto& record : m_players)
    if (record->GetId() != self)
      SteamNetworking()->SendP2PPacket(record->GetId(), message.data(), (uint32_t)message.size(),
                                       k_EP2PSendReliableWithBuffering, 0);
}

void NetSteam::HandleVoiceMessage(uint64_t from, const char* pText, uint32_t length) {
  if (!CheckSteamApi(kApi_User, &m_eLastError)) return;
  NetSteamImpl& s = *m_pImpl;
  uint64_t sender = 0;
  size_t used = 0;
  // The sender's id as the message writes it, then the colon.
  if (!SteamIdText::Parse(pText, length, &sender, &used) || used >= length || pText[used] != ':') {
    g_Global_LogContext.Warning().PrintF("NetSteam: a malformed voice message from %" PRIx64 " is dropped\n", from);
    return;
  }
  if (sender != from) {
    g_Global_LogContext.Warning().PrintF("NetSteam: a voice message of %" PRIx64 " sent by %" PRIx64 " is dropped\n",
                                         sender, from);
    return;
  }
  if (sender == s.LocalId()) return;
  PlayerInfo* pRecord = s.FindPlayer(sender);
  if (!pRecord) return;
  const uint32_t at = (uint32_t)used + 1;
  if (length < at + 2) return;
  const uint8_t* pBytes = reinterpret_cast<const uint8_t*>(pText) + at;
  const uint32_t voice = (uint32_t)pBytes[0] | (uint32_t)pBytes[1] << 8;
  if (voice == 0) {
    pRecord->SetFlag(PlayerInfo::kFlag_Talking, false);
    return;
  }
  if (voice > length - at - 2) {
    g_Global_LogContext.Warning().PrintF("NetSteam: a voice message of %" PRIx64 " claims %u bytes of %u; dropped\n",
                                         sender, voice, length - at - 2);
    return;
  }
  pRecord->SetFlag(PlayerInfo::kFlag_Talking, true);
  std::vector<uint8_t> decoded;
  for (uint32_t capacity = NetSteamImpl::kVoiceCapacity;; capacity += NetSteamImpl::kVoiceGrowth) {
    if (capacity > NetSteamImpl::kMaxVoiceBuffer) {
      g_Global_LogContext.Warning().PrintF("NetSteam: voice of %" PRIx64 " decodes past %u bytes; dropped\n", sender,
                                           NetSteamImpl::kMaxVoiceBuffer);
      return;
    }
    decoded.resize(capacity);
    uint32_t written = 0;
    const EVoiceResult result = SteamUser()->DecompressVoice(pBytes + 2, voice, decoded.data(), capacity, &written);
    if (result == k_EVoiceResultBufferTooSmall) continue;
    if (result != k_EVoiceResultOK || written > capacity) return;
    const int32_t slot = s.SlotOf(sender);
    if (slot >= 0 && slot < (int32_t)kNumSlots && s.m_mute[slot] == 0) return;
    std::vector<int16_t> samples(written / 2);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = (int16_t)(uint16_t)(decoded[2 * i] | (uint16_t)decoded[2 * i + 1] << 8);
    VoiceStreamPlayer::GetInstance()->Queue(slot < 0 ? 0u : (uint32_t)slot, samples.data(), (uint32_t)samples.size(),
                                            kVoiceSampleRate);
    return;
  }
}

uint8_t NetSteam::GetMuteStatus(int32_t slot) const {
  return slot >= 0 && slot < (int32_t)kNumSlots ? m_pImpl->m_mute[slot] : 0;
}

void NetSteam::ToggleMuteStatus(int32_t slot) {
  if (slot < 0 || slot >= (int32_t)kNumSlots) return;
  m_pImpl->m_mute[slot] ^= 1;
}
