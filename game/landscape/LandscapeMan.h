// LandscapeMan: the manager task that owns the one landscape of a game or
// of the landscape set-up. It embeds the PCLandscape, creates the landscape
// when it starts as the current landscape reference record says, loads
// landscape blobs (a landscape shared as one block of bytes: reference
// record, object placements and land data) and level files, and switches
// cavern mode. Every other part of the game reaches the landscape through
// LandscapeMan::c_pTheInstance.
//
// Landscape blob (little-endian; offsets from the start of the blob):
//   0 magic 0x80087322, 4/8 picture offset and size (not read), 12/16
//   reference record offset and size (a binary archive of a LandRefData),
//   20 theme (byte), 21 placement count N (byte), 22 not read, 24 offset of
//   N 44-byte placement records, 28 not read, 32/36 image width and height,
//   40/44 land data offset and size.
// Blobs come from outside: every offset and size must lie inside the blob,
// N must be at most 52 and, for the mask types, the land data must unpack
// to width x height / 8 bytes of a size the landscape can take. A blob that
// breaks this is refused like a wrong magic (false, status unchanged,
// logged).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "landscape/PCLandscape.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(LandscapeMan);

class LandscapeMan : public BaseManager {
  ZYM_CLASS_EX(LandscapeMan, XEntityClass);

 public:
  static constexpr uint32_t kBlobMagic = 0x80087322u;
  static constexpr uint32_t kBlobHeaderSize = 48;
  static constexpr uint32_t kPlacementSize = 44;
  static constexpr uint32_t kExitPointPlacement = 9;
  // Load statuses of LoadLandscape.
  enum LoadStatus : int32_t {
    kLoaded = 0,
    kLevelFileRefused = 1,
    kNoExitPoint = 2,
    kLevelFileFailed = 3,
  };
  // Load flags.
  static constexpr uint32_t kRefuseLevelFiles = 1;
  static constexpr uint32_t kRequireExitPoint = 2;

  static LandscapeMan* c_pTheInstance;
  // A placement record's landscape pixel point in the world; false without
  // a landscape. Records come from level files: a coordinate that is no
  // number or out of the integer range stands at the landscape's edge.
  static bool PlacementToWorld(float x, float y, XVector3& out);

  LandscapeMan();
  ~LandscapeMan() override;

  // Sets the level paths and 0.24 world units per pixel, then builds the
  // landscape of the current reference record: its level file (type 4),
  // its mask level (type 5) or a blank 2560 x 1280 landscape for the
  // generator (others); then its cavern mode.
  void Initialize() override;
  // Updates the collision mask and, once the storage is idle, loads a
  // pending saved landscape; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  // Logic and graphic updates.
  int32_t GetUpdateType() override { return 6; }
  // Destroys the level.
  void CleanUp() override;

  // Loads a landscape blob; true when a landscape was built (status 0).
  // A type-4 blob whose level file fails has already set the reference
  // record, theme, placements and seed (status 3).
  bool LoadLandscape(const uint8_t* pBlob, uint32_t length, bool bForce);
  // Loads the level file the current reference record names.
  void LoadLevel();
  // Loads the mask level the current reference record names and lets the
  // generator texture it.
  void LoadMaskOnDisc();
  // Sets or clears the cavern flag (outside the image counts as land) and
  // shows or hides the border.
  void SetCavern(bool bOn);
  // With bOn, a frame of "LevelBorder" sprites (scene 5) outside the left,
  // top and right edges so that a cavern looks closed; without, none. The
  // sprite set is made once and laid out again on each call.
  void CreateBorder(bool bOn);
  // One border sprite: centre (world units, z 0), half-extents and frame.
  struct BorderSprite {
    XVector3 position;
    XVector2f size;
    uint8_t frame;
  };
  // The border of an image of width x height pixels whose top edge is at
  // world y `top`, sx and sy world units per pixel: the left column from
  // the top down, the top-left corner, the top row from the left, the
  // top-right corner and the right column; at most `max` written; the
  // sprite count.
  static uint32_t LayoutBorder(uint32_t width, uint32_t height, float sx, float sy, float top, BorderSprite* pOut,
                               uint32_t max);
  IXResourceInstance* GetBorder() const { return m_pBorder.Get(); }
  // CavernLandscape of the current record: 1 cavern, 2 open, else no change.
  void SetCavernFromLandRef();

  // A random standing position on a land surface (x drawn over the whole
  // width, or between the pixel columns min x and max x when either is
  // set): at most tries + 1 attempts of two logic-stream draws each. On
  // success the position is (x, surface y, 0); on failure it is untouched.
  bool GetRandomPlacement(float radius, bool bCheckObjects, XVector3& position, uint32_t minX, uint32_t maxX,
                          uint32_t tries);
  // A random column a crate can fall in: (x, ground, start height), or
  // (-1, -1, -1) after 100 passes without one. A negative start height (or
  // one above the world) starts at the top, 32 units higher when open.
  XVector3 GetRandomDrop(float radius, float startHeight, bool bCheckLanding, bool bAvoidCreatures, bool bAvoidFlames,
                         bool bAllCrates);

  // Bytes of the file buffer a saved landscape file is read into.
  static constexpr uint32_t kFileBufferSize = 512000;
  // Reads the saved landscape file into a cleared file buffer and starts a
  // pending load: the next LogicUpdate, once the storage is idle, loads it
  // (nothing read: a load of 0 bytes, which is refused). With pSize the
  // buffer's size is given, with ppCopy too a copy the caller owns (free
  // with delete[]). Preview after load and the load flags take the values
  // given; the load status becomes 0.
  void LoadLandscapeCurrentFile(bool bPreview, uint32_t flags, const XString& name, void** ppCopy, uint32_t* pSize);
  // The title line ("<Text.Type>: <Downloaded|Generated|Custom>") and the
  // theme line ("<Text.Theme>: <Text.<theme name>>") of a saved landscape,
  // every theme named by its theme name.
  void GenerateSaveFileInfo(XString* pTitle, XString* pText) const;
  bool IsLoadPending() const { return m_uPendingLoad != 0; }
  // How the last landscape file load ended: none started, pending, loaded,
  // the file could not be read, or its blob was refused (logged; the
  // landscape stays as it was).
  enum FileLoadResult : int32_t {
    kFileLoadNone = 0,
    kFileLoadPending = 1,
    kFileLoaded = 2,
    kFileUnreadable = 3,
    kFileRefused = 4,
  };
  int32_t GetFileLoadResult() const { return m_nFileLoadResult; }

  // Composes the blob of the present landscape for a landscape file: the
  // current reference record (its water level replaced by the level
  // given), the theme, the placements and the packed mask of the image.
  // False (logged, nothing composed) without a reference record or a mask,
  // for the level-file types 4 and 7 (their land is no mask), while the
  // generator is still making or dressing the landscape, or when the blob
  // would not fit the file buffer a load reads it into.
  bool ComposeBlob(int16_t waterLevel, std::vector<uint8_t>& out);

  // Whether a level name names a file inside the level folder: not
  // absolute, no prefix and no ".." segment. Names come from blobs.
  static bool IsLevelName(const char* pName);

  PCLandscape& GetLandscape() { return m_Landscape; }
  int32_t GetLoadStatus() const { return m_nLoadStatus; }
  void SetLoadStatus(int32_t status) { m_nLoadStatus = status; }
  // Indestructible land: explosions cut no craters (set by the in-game
  // root for multiplayer golf games or by the scheme).
  bool IsIndestructible() const { return m_bIndestructible; }
  void SetIndestructible(bool bOn) { m_bIndestructible = bOn; }
  uint32_t GetLoadFlags() const { return m_uLoadFlags; }
  void SetLoadFlags(uint32_t flags) { m_uLoadFlags = flags; }
  bool GetPreviewAfterLoad() const { return m_bPreviewAfterLoad; }
  void SetPreviewAfterLoad(bool b) { m_bPreviewAfterLoad = b; }

 private:
  // Creates the level file of the record's name; false when it fails.
  bool CreateLevelOf(const LandRefData* pRecord, IXStream* pStream);

  ZymPtr<IXResourceInstance> m_pBorder;
  uint32_t m_uPendingLoad = 0;
  int32_t m_nFileLoadResult = kFileLoadNone;
  bool m_bPreviewAfterLoad = false;
  uint32_t m_uLoadFlags = 0;
  bool m_bIndestructible = false;
  int32_t m_nLoadStatus = kLoaded;
  PCLandscape m_Landscape;
  std::unique_ptr<uint8_t[]> m_pFileBuffer;
};
