// The bundle maker's descriptions: any bytes either read as resources
// within their bounds (named once, keyed curves on a clip and a node of
// their mesh, keys rising within the clip and within half precision, bands
// on a node of their mesh, sized and overlapping its square, texts
// naming a face file and its pixels on square pages) or are refused with a
// message; small meshes read are built into a bundle with the engine's own
// writers, and so are small text fonts, drawn from the build's typefaces.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "BundleBuilder.h"
#include "BundleSource.h"
#include "FuzzSupport.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XSUnit.h"
#include "XSAnim/XSAnimUnit.h"
#include "XSPx/XSPxUnit.h"
#include "Xrm/XrmUnit.h"

namespace BundleDescriptionFuzz {

namespace {

void CheckCurves(const BundleSource::Resource& r) {
  for (const BundleSource::Key& k : r.curves) {
    if (k.keys.empty() || k.keys.size() > BundleSource::kMaxKeys || k.component > 2) abort();
    if (k.field != "Translate" && k.field != "Scale" && k.field != "Rotate") abort();
    bool bClip = false, bNode = false;
    for (const BundleSource::Clip& c : r.clips)
      if (c.name == k.clip) {
        bClip = true;
        if (k.keys.back().first > c.seconds) abort();
      }
    for (const BundleSource::Node& n : r.nodes) bNode = bNode || n.name == k.node;
    if (!bClip || !bNode) abort();
    for (size_t i = 0; i < k.keys.size(); ++i) {
      const float t = k.keys[i].first, v = k.keys[i].second;
      if (!std::isfinite(t) || !std::isfinite(v) || t < 0.0f || std::fabs(v) > 60000.0f) abort();
      if (i > 0) {
        const float dt = t - k.keys[i - 1].first;
        if (!(dt > 0.0f) || std::fabs(v - k.keys[i - 1].second) > 60000.0f * dt) abort();
      }
    }
  }
}

void CheckBands(const BundleSource::Resource& r) {
  if (r.kind != BundleSource::Kind::Mesh && !r.bands.empty()) abort();
  if (r.bands.size() > BundleSource::kMaxBands) abort();
  std::set<std::string> banded;
  for (const BundleSource::Band& b : r.bands) {
    if (!banded.insert(b.node).second) abort();
    const BundleSource::Node* pNode = nullptr;
    for (const BundleSource::Node& n : r.nodes)
      if (n.name == b.node) pNode = &n;
    if (!pNode) abort();
    if (b.picture.size() < 5 || b.picture.compare(b.picture.size() - 4, 4, ".svg") != 0) abort();
    if (b.width == 0 || b.width > 1024 || (b.width & (b.width - 1)) != 0) abort();
    if (b.height == 0 || b.height > 1024 || (b.height & (b.height - 1)) != 0) abort();
    if (!(b.tile > 0.0f) || !(b.tall > 0.0f) || b.tile > BundleSource::kMaxBandUnits ||
        b.tall > BundleSource::kMaxBandUnits || !(std::fabs(b.top) <= BundleSource::kMaxBandUnits))
      abort();
    if (!(b.top > -pNode->size) || !(b.top - b.tall < pNode->size)) abort();
  }
}

void CheckText(const BundleSource::Resource& r) {
  if (r.kind != BundleSource::Kind::Text) {
    if (!r.face.empty() || r.pixels != 0 || r.border != 0) abort();
    return;
  }
  if (r.face.empty() || r.face[0] == '.' || r.face.find('/') != std::string::npos) abort();
  if (r.pixels < 6 || r.pixels > 128 || r.border > 8) abort();
  if (r.width != r.height || r.width < 64 || r.width > 256) abort();
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XSAnimStartup();
  XrmStartup();
  XSPxStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 16384) return 0;
  const std::string text(reinterpret_cast<const char*>(pData), size);
  BundleSource source;
  std::string error;
  const bool bRead = source.Parse(text, &error);
  Fuzz::CountTaken(bRead);
  if (!bRead) {
    if (error.empty()) abort();
    return 0;
  }
  std::set<std::string> names;
  bool bSmallMeshes = true, bSmallTexts = true;
  for (const BundleSource::Resource& r : source.GetResources()) {
    if (!names.insert(r.name).second) abort();
    std::set<std::string> nodes, clips;
    for (const BundleSource::Node& n : r.nodes)
      if (!nodes.insert(n.name).second) abort();
    for (const BundleSource::Clip& c : r.clips)
      if (!clips.insert(c.name).second || !(c.seconds > 0.0f) || c.seconds > 600.0f) abort();
    CheckCurves(r);
    CheckBands(r);
    CheckText(r);
    bSmallTexts = bSmallTexts && r.kind == BundleSource::Kind::Text && r.pixels <= 24;
    bSmallMeshes = bSmallMeshes && r.kind == BundleSource::Kind::Mesh && r.width * r.height <= 64 * 64 &&
                   r.nodes.size() <= 16 && r.textures.size() <= 4 && r.bands.size() <= 4;
  }
  if (bSmallMeshes || (bSmallTexts && source.GetResources().size() <= 2)) {
    // The string tables hold every scene the resources name.
    BundleSource::Strings strings;
    strings.scenes.push_back("kSceneA");
    for (const BundleSource::Resource& r : source.GetResources())
      if (!r.scene.empty() && std::find(strings.scenes.begin(), strings.scenes.end(), r.scene) == strings.scenes.end())
        strings.scenes.push_back(r.scene);
    BundleBuilder::Typefaces faces;
    faces.folders.push_back(ZYM_FACE_DIR);
    faces.characters = {' ', '0', '?', 'A', 'g', 0xE9};
    const std::string bundle = BundleBuilder(strings, faces).BuildBundle(source, &error);
    if (bundle.empty() && error.empty()) abort();
  }
  return 0;
}

}  // namespace BundleDescriptionFuzz

ZYM_FUZZ_TARGET(BundleDescription, BundleDescriptionFuzz::TestOneInput, BundleDescriptionFuzz::Initialize);
