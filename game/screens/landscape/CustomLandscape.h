// CustomLandscape: the copy of a landscape file the host of a networked
// match loaded on the set-up screen, sent to every other peer over the
// match session in chunks and loaded there into the landscape owner. It
// also reads and writes the landscape set-up messages that keep every
// peer's preview on the host's choice. It has no instances: class-wide data
// and state functions, one of which at a time sits in g_update, which the
// landscape preview task runs once per update.
//
// Messages (type byte, then the fields, little-endian; a blob is a u32
// length and its bytes):
//   143 u32 seed, u8 theme, u8 game type, u8 landscape type, u8 objects
//   144 u8 rope-race course (0 to 9), u8 theme
//   174 (none): a landscape file follows
//   171 u32 size: start of the data (at most 512 000 bytes)
//   172 blob of at most 1024 bytes: the next chunk
//   173 (none): end of the data
// Peers' messages are outside data: only the session host's are acted on,
// and a message of the wrong length or with a field out of range is
// dropped with a log line.
#pragma once

#include <cstdint>
#include <vector>

struct SessionMessage;

class CustomLandscape {
 public:
  enum : uint8_t {
    kMsgSetUp = 143,
    kMsgRace = 144,
    kMsgStart = 171,
    kMsgChunk = 172,
    kMsgEnd = 173,
    kMsgLoaded = 174,
  };
  static constexpr uint32_t kChunkSize = 1024;
  static constexpr uint32_t kChunkInterval = 25;
  // The largest landscape file the host copies (the landscape owner's file
  // buffer).
  static constexpr uint32_t kMaxLandSize = 512000;
  static constexpr uint8_t kNumRaces = 10;
  static constexpr uint8_t kNumThemes = 17;
  static constexpr uint8_t kMaxGameType = 6;
  static constexpr uint8_t kMaxLandscapeType = 7;
  static constexpr uint8_t kMaxPlacedObjects = 52;
  // The highest water level the set-up offers.
  static constexpr uint8_t kMaxWaterLevel = 200;

  // Message 143.
  struct SetUp {
    uint32_t m_uSeed = 0;
    uint8_t m_uTheme = 0;
    uint8_t m_uGameType = 0;
    uint8_t m_uLandscapeType = 0;
    uint8_t m_uNumObjects = 0;
    // The host's mines, oil barrels and water level: the round's first
    // placements draw from the logic random stream by them, so every peer
    // must start the round with the host's.
    uint8_t m_uNumMines = 0;
    uint8_t m_uNumBarrels = 0;
    uint8_t m_uWaterLevel = 0;
  };
  // Message 144.
  struct Race {
    uint8_t m_uRace = 0;
    uint8_t m_uTheme = 0;
  };

  using UpdateFunction = void (*)();

  // The current state function; null before the first preview task.
  static UpdateFunction g_update;
  // The landscape bytes (host: the copy to send; receiver: the buffer being
  // filled) and its size.
  static std::vector<uint8_t> g_land_data;
  static uint32_t g_land_size;
  // The host's send position and end of data; on a receiver the tail stays
  // at 0 and the head is the end of the bytes received so far.
  static uint32_t g_tail;
  static uint32_t g_head;
  // The earliest time of the next chunk (ZymGetSystemTime).
  static uint32_t g_time;
  // A custom landscape has been received (or, on the host, fully sent).
  static bool g_land_done;
  // A receiver refused the size of the data announced last: its chunks
  // are dropped and its end message loads nothing.
  static bool g_bRefused;

  // ---- State functions -------------------------------------------------
  static void Update_Idle();
  static void Update_Init_Landdata();
  static void Update_Send_Landdata();
  static void Update_Recv_Landdata();
  static void Update_Null_Landdata();
  static void Update_Done_Landdata();

  // The host's data: the previous buffer goes, the buffer becomes a copy of
  // the bytes (at most kMaxLandSize of them).
  static void SetHostData(const uint8_t* pData, uint32_t size);
  // Everything back to empty and Idle (a new preview task, and tests).
  static void Reset();

  // ---- Messages --------------------------------------------------------
  static std::vector<uint8_t> WriteSetUp(const SetUp& setUp);
  static std::vector<uint8_t> WriteRace(const Race& race);
  static std::vector<uint8_t> WriteStart(uint32_t size);
  static std::vector<uint8_t> WriteChunk(const uint8_t* pData, uint32_t size);
  static std::vector<uint8_t> WriteEmpty(uint8_t type);
  // False (logged) for a wrong type or length or a field out of range.
  static bool ReadSetUp(const std::vector<uint8_t>& bytes, SetUp& out);
  static bool ReadRace(const std::vector<uint8_t>& bytes, Race& out);
  static bool ReadStart(const std::vector<uint8_t>& bytes, uint32_t& size);
  // The chunk's bytes lie inside the message: offset and length.
  static bool ReadChunk(const std::vector<uint8_t>& bytes, uint32_t& offset, uint32_t& length);
  static bool ReadEmpty(const std::vector<uint8_t>& bytes, uint8_t type);
  // The next queued message of the types that the session host sent;
  // messages of other senders are taken, logged and dropped. False when
  // none is left.
  static bool RecvFromHost(uint8_t first, uint8_t last, SessionMessage& out);
  // Sends the message over the session.
  static void Send(const std::vector<uint8_t>& bytes);
};
