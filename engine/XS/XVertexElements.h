// Packed element types of the vertex-data arrays that have no math value
// struct of their own: two- and four-component 16-bit coordinates and
// three- and four-component signed byte normals. Components are stored x,
// y, z, w, tightly packed, as the archives hold them (three-component
// 16-bit elements use XVector3s).
#pragma once

#include <cstdint>

struct XCoord2s {
  int16_t x, y;
};
static_assert(sizeof(XCoord2s) == 4, "XCoord2s holds two 16-bit integers");

struct XCoord4s {
  int16_t x, y, z, w;
};
static_assert(sizeof(XCoord4s) == 8, "XCoord4s holds four 16-bit integers");

struct XNormal3b {
  int8_t x, y, z;
};
static_assert(sizeof(XNormal3b) == 3, "XNormal3b holds three bytes");

struct XNormal4b {
  int8_t x, y, z, w;
};
static_assert(sizeof(XNormal4b) == 4, "XNormal4b holds four bytes");
