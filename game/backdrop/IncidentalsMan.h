// IncidentalsMan: dresses the current golf hole with its incidentals, small
// animated decorations that only look alive (bees, a butterfly, balloons, a
// bat, a ghost, fireflies, sparkles, a drip). For every record of the
// hole's data it makes an animated mesh as its own child, picks the mesh
// among the kind's variants and starts its "Go" clip at a random point,
// both from the logic stream (one or two draws per incidental, in record
// order, so that every peer places the same meshes), and places and scales
// it. Afterwards the meshes animate by themselves.
//
// Snapshot record (5 bytes): the mesh count (u32, little-endian), the
// task's byte. The meshes take part in snapshots as tasks of their own.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "tasks/BaseManager.h"

class BaseMesh;

ZYM_DECLARE_CLASS(IncidentalsMan);

class IncidentalsMan : public BaseManager {
  ZYM_CLASS_EX(IncidentalsMan, XEntityClass);

 public:
  static constexpr uint32_t kNumKinds = 8;
  static constexpr uint32_t kNamesPerKind = 5;
  static constexpr uint32_t kMaxIncidentals = 21;
  static constexpr uint32_t kDataSize = 5;

  // The mesh variants of every kind (leading non-empty names) and the
  // kind's scale.
  static const char* const ms_sIncidentalMeshNames[kNumKinds][kNamesPerKind];
  static const float ms_fIncidentalMeshScales[kNumKinds];

  static IncidentalsMan* c_pTheInstance;

  IncidentalsMan();
  ~IncidentalsMan() override;

  // The number of variants of the kind (0 for a kind beyond the table).
  static uint32_t NumVariants(uint32_t kind);

  // Builds the incidentals of the current hole. A record of a kind beyond
  // the table is skipped with a warning and draws nothing.
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  uint32_t GetCount() const { return m_uCount; }
  BaseMesh* GetMesh(uint32_t i) const { return i < kMaxIncidentals ? m_apMeshes[i].Get() : nullptr; }

 private:
  void ReleaseMeshes();

  uint32_t m_uCount = 0;
  ZymPtr<BaseMesh> m_apMeshes[kMaxIncidentals];
};
