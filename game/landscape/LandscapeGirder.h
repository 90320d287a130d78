// LandscapeGirder: the girder a creature places, as the land sees it. It
// keeps the girder's picture turned into the eight rotations of the girder
// cursor (rotation k is the picture turned k x 22.5 degrees anticlockwise
// about its centre), each a square frame of 1-5-5-5 pixels with a byte mask
// of its solid pixels. It tests a girder against the land and pastes a
// placed girder into the landscape image, storing the region first so that
// a snapshot taken before the girder restores the land without it, and
// rebuilding the collision mask at once so that the land queries see it.
//
// The picture is entry 0 of the texture pack "Girder.Oru" (colour and
// opacity planes; a pixel is solid where its opacity is above 16). Without
// a usable pack the girder is a plain bar of the same size in the girder
// colour, so that a placement never paints nothing. The turning uses fixed
// sine and cosine values, so every peer makes the same frames.
#pragma once

#include <cstdint>
#include <vector>

#include "visuals/TexturePack.h"

class BaseLandscape;
class PCLandscape;

class LandscapeGirder {
 public:
  static constexpr uint32_t kNumRotations = 8;
  // A frame is this many pixels square; the picture's centre is the frame's.
  static constexpr int32_t kFrameSide = 64;
  static constexpr const char* kPictureFile = "common:/Landscape/Girder.Oru";
  // The plain bar used without a picture: its size in pixels and colour.
  static constexpr uint32_t kBarWidth = 60;
  static constexpr uint32_t kBarHeight = 10;
  static constexpr uint8_t kBarColour[3] = {176, 96, 48};
  // A picture pixel is solid where its opacity exceeds this.
  static constexpr uint8_t kSolidOpacity = 16;

  LandscapeGirder();

  // Reads the picture from the pack file; a missing or unusable pack (a
  // log line) leaves the plain bar. Whether the pack's picture is used.
  bool Load(const char* pPath);
  // Makes the frames from a pack entry with a colour plane whose sides fit
  // the frame; false (the frames unchanged) for any other entry.
  bool SetPicture(const TexturePack::Entry& entry);
  // Makes the frames from the plain bar.
  void UsePlainBar();
  bool HasPicture() const { return m_bPicture; }

  // Frame k (taken modulo 8): kFrameSide x kFrameSide pixels, row-major
  // from the top; bit 15 marks a solid pixel. The mask holds 1 for solid.
  const uint16_t* GetFrame(uint32_t rotation) const { return m_Frames[rotation % kNumRotations].data(); }
  const uint8_t* GetMask(uint32_t rotation) const { return m_Masks[rotation % kNumRotations].data(); }

  // The landscape pixel of the frame's top-left corner for a girder
  // centred on the world point.
  static void FrameCorner(const BaseLandscape& land, float x, float y, int32_t& px, int32_t& row);
  // Whether the girder centred on the point, turned by the rotation, covers
  // any land (outside the image counts as land in a cavern).
  bool OverlapsLand(const BaseLandscape& land, float x, float y, uint32_t rotation) const;
  // Whether a solid pixel of the girder lies inside the pixel rectangle
  // [px0, px1] x [row0, row1] (inclusive, landscape pixels).
  bool CoversPixels(const BaseLandscape& land, float x, float y, uint32_t rotation, int32_t px0, int32_t row0,
                    int32_t px1, int32_t row1) const;
  // Draws the girder into the land: the tiles under its frame are stored
  // in the current region set, the frame is pasted over the image (only
  // inside the image) and the collision mask is brought up to date.
  void Place(PCLandscape& land, float x, float y, uint32_t rotation) const;

 private:
  // Turns a picture of w x h pixels (1-5-5-5 in the paste's order, 0 for
  // clear) into the eight frames.
  void MakeFrames(const std::vector<uint16_t>& picture, uint32_t w, uint32_t h);

  std::vector<uint16_t> m_Frames[kNumRotations];
  std::vector<uint8_t> m_Masks[kNumRotations];
  bool m_bPicture = false;
};
