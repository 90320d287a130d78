// VPadStatus: the state of one input source at one logic step, in the model
// of a console game pad: a word of held buttons, six small analogue axes, the
// mouse position and movement and a second button word. It is what the input
// translator makes of this machine's keyboard, mouse and joystick, what the
// input players receive, what replays record and what the match
// synchronisation exchanges, so its 24-byte form is fixed (little-endian):
//   0 buttons u32, 4 axes 6 x i8, 10 player id u8, 11 source u8,
//   12 mouse x i16, 14 mouse y i16, 16 extra buttons u32,
//   20 mouse dx i8, 21 mouse dy i8, 22 unused u16.
#pragma once

#include <cstdint>

struct VPadStatus {
  static constexpr uint32_t kSize = 24;
  static constexpr uint32_t kNumAxes = 6;

  // Kinds of input source.
  enum : uint8_t { kSource_Local = 0, kSource_Network = 1, kSource_Computer = 2, kSource_Replay = 3, kSource_None = 4 };

  // Bits of the buttons word.
  enum : uint32_t {
    kStart = 0x4,
    kUp = 0x8,
    kRight = 0x10,
    kDown = 0x20,
    kLeft = 0x40,
    kL = 0x80,
    kR = 0x100,
    kTriangle = 0x200,
    kCircle = 0x400,
    kCross = 0x800,
    kSquare = 0x1000,
    kSelect = 0x8000,
    kLMB = 0x10000,
    kRMB = 0x20000,
    kMMB = 0x40000,
    kTalk = 0x80000000u,
  };
  // Bits of the extra buttons word.
  enum : uint32_t { kExtraF11 = 1u << 10, kExtraF12 = 1u << 11 };

  uint32_t m_uButtons = 0;
  int8_t m_Axes[kNumAxes] = {0, 0, 0, 0, 0, 0};
  uint8_t m_nPlayerId = 0;
  uint8_t m_nSource = kSource_None;
  int16_t m_nMouseX = 0;
  int16_t m_nMouseY = 0;
  uint32_t m_uExtraButtons = 0;
  int8_t m_nMouseDX = 0;
  int8_t m_nMouseDY = 0;
  uint16_t m_nUnused = 0;

  // The 24-byte form, field by field.
  void ToBytes(uint8_t* pOut) const;
  static VPadStatus FromBytes(const uint8_t* pIn);

  bool operator==(const VPadStatus& o) const = default;
};
