// Dizudive: the cosmetics store, one plain object made by the start-up
// service and alive until shut-down (c_pTheInstance in between). It dresses
// creature meshes with a skin and a hat and club meshes with a club skin,
// loads the creature add-on bundle, keeps the theme's scorch and cut-out
// textures and the explosion texture pack whose masks the explosions cut
// out of the land, formats millisecond times, and keeps the ten stock team
// flags and makes the teams' avatar flags.
//
// The dressing writes the placeholder resources' own images, so every mesh
// dressed from one placeholder shows the last dressing. Presentation only:
// nothing here draws from the logic random stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XS/XImage.h"
#include "XS/XSimpleShader.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "data/FlagData.h"
#include "visuals/TexturePack.h"

class BaseMesh;
class TeamData;

class Dizudive {
 public:
  // Pack slots and the files of the slots under kPackFolder; only slot 0,
  // the explosion masks, is ever loaded.
  static constexpr uint32_t kPackSlots = 14;
  static constexpr const char* kPackFolder = "common:/Landscape/";
  static const char* const c_PackFiles[kPackSlots];

  static constexpr const char* kAddonBundle = "bundles:/PlobAddons.bdl";
  // The dressing's resources.
  static constexpr const char* kSkinResource = "Skins00";
  static constexpr const char* kHatHolder = "TempHatHolder";
  static constexpr const char* kFrontendTarget = "FrontendPlobSkin";
  static constexpr const char* kClubTarget = "PlobClubSkinPlaceholder";
  // "Plob%dSkinPlaceholder" numbers 1 to kPlobPlaceholders.
  static constexpr uint32_t kPlobPlaceholders = 5;
  // Where PasteHat puts the hat's last row (a pixel index of the target):
  // row 384 column 384 of a 512-wide large target, row 64 column 0 of a
  // 256-wide club target, row 192 column 192 of a 256-wide creature one.
  static constexpr uint32_t kLargeHatPixel = 196992;
  static constexpr uint32_t kClubHatPixel = 16384;
  static constexpr uint32_t kHatPixel = 49344;

  // Team flags: "common:/Flags/Flag%d.flg", numbers 0 to kNumFlags - 1.
  static constexpr uint32_t kNumFlags = 10;
  static constexpr uint32_t kMaxFlagFile = 1u << 20;
  // The avatar flag: type 3, 64 x 64 pixels of R, G, B, A bytes, the
  // bottom row first, framed by the "AvatarBox" picture.
  static constexpr uint8_t kAvatarFlagType = 3;
  static constexpr uint32_t kAvatarSide = 64;
  static constexpr uint32_t kAvatarBytes = kAvatarSide * kAvatarSide * 4;
  static constexpr const char* kAvatarBox = "AvatarBox";
  // The avatar's golfer is drawn in scenes 36 and 37 only.
  static constexpr unsigned char kAvatarScene = 36;
  static constexpr unsigned char kAvatarLastScene = 37;

  static Dizudive* c_pTheInstance;

  Dizudive();
  ~Dizudive();
  Dizudive(const Dizudive&) = delete;
  Dizudive& operator=(const Dizudive&) = delete;

  // ---- Dressing ----------------------------------------------------------
  // Gives the creature mesh a texture of the skin ("Skins00"; the skin
  // argument does not choose it) with the hat pasted in, in a new shader
  // that becomes the mesh's paper shader; returns that shader. The target
  // is "FrontendPlobSkin" in the front end, else "Plob%dSkinPlaceholder"
  // numbered min(slot, 4) + 1. A hat image that does not load leaves the
  // creature without hat. Null (nothing changed) without a mesh instance
  // in paper mode or without the target resource.
  ZymPtr<XSimpleShader> SetRuvaPlobHatAndSkin(unsigned char hat, unsigned char skin, unsigned int slot, BaseMesh* pMesh,
                                              bool bFrontend, bool bCivilian);
  // SetRuvaPlobHatAndSkin outside the front end, not as a civilian; the two
  // flags are not used.
  ZymPtr<XSimpleShader> SetPlobHatAndSkin(unsigned char hat, unsigned char skin, unsigned int slot, BaseMesh* pMesh,
                                          bool, bool);
  // Gives the club mesh the club's skin "common:/Cust/Clubs/club%03dipad.tga"
  // pasted into "PlobClubSkinPlaceholder"; the second argument is not used.
  ZymPtr<XSimpleShader> SetRuvaClubSkin(unsigned char club, unsigned int, BaseMesh* pMesh);
  // The hat's image file, empty for no hat.
  static std::string HatFile(unsigned char hat, bool bFrontend, bool bCivilian);
  static std::string ClubFile(unsigned char club);
  // The target's pixels become its own, filled from the start of the
  // skin's (as many bytes as both hold); two 8-bit paletted images also
  // get the skin's palette over the start of the target's.
  static void PasteSkin(XImage* pTarget, XImage* pSkin);
  // Pastes the hat into the target: two 8-bit paletted images get the hat's
  // palette entries 0 to 127 as entries 128 to 255; two 32-bit images get
  // the hat's rows, its last row from the pixel index for the kind (large,
  // club or creature) and each earlier row one target row above. Hat
  // pixels that fall outside the target are dropped. Other formats:
  // nothing.
  static void PasteHat(XImage* pTarget, XImage* pHat, bool bLarge, bool bClub);

  // ---- Loading -----------------------------------------------------------
  // Loads "bundles:/PlobAddons.bdl".
  void LoadPlobAddons();
  // Loads pack slot 0 ("Explosions.Oru").
  void LoadLandscapePacks();
  // Reads the slot's pack (opacity unchanged) in place of what the slot
  // held; a missing or bad pack leaves the slot empty. A slot past the
  // table is refused with a log line.
  void LoadLandscapePack(uint32_t slot);
  const TexturePack& GetPack(uint32_t slot) const { return m_Packs[slot < kPackSlots ? slot : 0]; }
  // Makes the current theme's cut-out and scorch instances (hidden) and
  // keeps the scorch picture's pixels; a missing resource leaves its part
  // empty.
  void LoadScorch();
  static const char* CutOutResource(uint32_t theme);
  static const char* ScorchResource(uint32_t theme);

  // ---- Queries -----------------------------------------------------------
  // The explosion mask: the opacity plane of the last entry of pack slot 0,
  // its width and height set. Null, with both sizes 0, while the pack is
  // not loaded or holds no entry: the caller then cuts no crater. The
  // explosion removes the land wherever the mask's value exceeds 8.
  const uint8_t* GetRandomExplosionMask(unsigned int& width, unsigned int& height) const;
  // The scorch picture's 32-bit pixels (null without one), its width (the
  // row stride) and height.
  const uint32_t* GetScorchPixels() const { return m_pScorchPixels; }
  uint32_t GetScorchWidth() const { return m_uScorchWidth; }
  uint32_t GetScorchHeight() const { return m_uScorchHeight; }
  IXResourceInstance* GetScorchBitmap() const { return m_pScorch.Get(); }
  IXResourceInstance* GetCutOutBitmap() const { return m_pCutOut.Get(); }
  // "minutes:seconds" with the seconds to two decimals and two digits
  // before the point; the seconds do not carry into the minutes.
  static void MilliSecToString(float ms, XString& out);

  // ---- Team flags --------------------------------------------------------
  // Reads flags 0 to 9 until the first file that does not read; the flags
  // after it are empty.
  void LoadFlags();
  // Flag n, null when empty or n is past 9.
  const FlagData* GetFlag(uint32_t n) const;
  // A flag file's bytes: a binary object archive whose root is a FlagData;
  // null (with a log line naming pWhat) for anything else.
  static ZymPtr<FlagData> ReadFlag(const uint8_t* pData, size_t size, const char* pWhat);
  // Renders the team's golfer (its hat and skin) into a 64 x 64 avatar,
  // framed by "AvatarBox", and makes it the team's flag. Without a render
  // manager or with a window smaller than 64 x 64 the flag stays.
  void RenderTeamFlag(TeamData* pTeam);
  // Writes every box pixel that is not the key colour (255, 0, 255, 255)
  // over the avatar's; the box's own row pitch is followed and only its
  // pixels within 64 x 64 count. A box that is not 32-bit is not used.
  static void FrameAvatar(uint8_t* pAvatar, const XImage* pBox);
  // Hides the sprite set's first sprite for an empty flag, else shows it;
  // the colours and the flag's pixels are not used.
  static void FannyFlag(ZymPtr<FlagData> pFlag, XColor4ub* pColours, ZymPtr<XSpriteSetInstance> pSprite);

 private:
  TexturePack m_Packs[kPackSlots];
  ZymPtr<IXResourceInstance> m_pCutOut;
  ZymPtr<IXResourceInstance> m_pScorch;
  ZymPtr<XImage> m_pScorchImage;  // keeps the pixels alive
  const uint32_t* m_pScorchPixels = nullptr;
  uint32_t m_uScorchWidth = 0;
  uint32_t m_uScorchHeight = 0;
  ZymPtr<FlagData> m_Flags[kNumFlags];
};
