// MissionMap: the small graphic steps the campaign map and the war-zone
// mission map share: a mesh made by name, a clip played by name, a node's
// place on the map, and a mission number written in the front-end font.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"

class GridBox;
class XMeshInstance;
class XTextInstance;

namespace MissionMap {

constexpr uint32_t kNoAnim = 0xFFFFFFFFu;
// How far a map's row came down after the screen had placed what stands on
// the map's nodes, in the front end these screens were laid out for: their
// drops below the nodes make up for it. Here the grid is laid out first
// (LayOutGrid), so a drop is taken less this.
constexpr float kLateLayoutDrop = 79.0f;

// Places the grid's rows, and the meshes they hang, where the layout puts
// them: the box sizes and places its menu, the menu its rows and each row
// its mesh, as their next updates would.
void LayOutGrid(GridBox* pGrid);
// A mesh instance of the resource in the scene; null when it cannot be
// made.
ZymPtr<XMeshInstance> CreateMesh(const char* pName, uint8_t scene);
// Plays the clip of the name; its handle, or kNoAnim when the mesh has no
// such clip.
uint32_t Play(XMeshInstance* pMesh, const char* pClip, float delay, bool bLoop);
// Stands the clip of the name still at the time with the weight; false,
// with nothing changed, when the mesh has no such clip.
bool SetTimeWeight(XMeshInstance* pMesh, const char* pClip, float time, float weight);
// The clip's length; 0 when the mesh has no such clip.
float ClipLength(XMeshInstance* pMesh, const char* pClip);
// The place of the map's node "AS_Locator%02d" (number), less twice the
// map's position, less (0, drop, 0); the origin less that without the node.
XVector3 NodePlace(XMeshInstance* pMap, uint32_t number, float drop);
// The number (shadowed, grey or white) at the place, shown at scale 0.
ZymPtr<XTextInstance> CreateNumber(uint32_t number, bool bGrey, const XVector3& place, uint8_t scene);
// Grows the button and its number with the locator's node "AS_Locator01".
void FollowLocator(XMeshInstance* pLocator, XMeshInstance* pButton, XTextInstance* pNumber);

}  // namespace MissionMap
