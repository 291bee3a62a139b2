// The sky item: its dome settings as properties, the sky map and following the camera.
#include "engine/terrain/sky.h"

#include "engine/resources/image_resources.h"
#include "engine/resources/resource_manager.h"
#include "engine/world/item_mesh.h"
#include "engine/terrain/sky_dome_tesselator.h"

const TItemClass TSky::Class = {"TSky", CreateItemOf<TSky>};

namespace {

constexpr int32_t kSkyOrder = -300;

}  // namespace

// Gives null when the main mesh is not a sky dome, which each caller checks.
TSkyDomeTesselator* TSky::Mesh() const { return dynamic_cast<TSkyDomeTesselator*>(MainMesh); }

void TSky::CreateDefaults() {
  // The base defaults come first; the dome and the render pass below are then added on top of
  // them.
  TFollowsCamera::CreateDefaults();
  auto dome = std::make_unique<TSkyDomeTesselator>();
  // Passing 32 as the ring count leaves Segments at 31; the dome is built with inner faces and
  // stands vertically.
  dome->Setup(16, 32, 65536, 65536, 1.0f, false, true, true);
  AddItemMesh(*this, std::move(dome));
  // The passes are cleared, leaving one pass that writes colour unblended (source One, destination
  // Zero) and always passes both compare tests.
  ClearPasses();
  AddRenderPass(blend_factor::One, blend_factor::Zero, compare_func::Always, compare_func::Always, 0, false, false);
  SetPassMaterialName(0, "Sky");
  Order = kSkyOrder;
}

int32_t TSky::SetProperties(const TProperties& List) {
  // Each value below falls back to its current setting when the list lacks it.
  const int32_t result = TFollowsCamera::SetProperties(List);
  using namespace sky_property;
  AttachedToCamera = GetPropertyBool(List, sky_property::AttachedToCamera, AttachedToCamera);
  FixedY = GetPropertyBool(List, sky_property::FixedY, FixedY);
  // Segments is handed over as Segments + 1 because Setup takes a ring count and stores rings - 1;
  // for example, a stored 31 goes out as 32 and comes back as 31.
  if (TSkyDomeTesselator* dome = Mesh())
    dome->Setup(GetPropertyValue(List, Sectors, dome->Sectors), GetPropertyValue(List, Segments, dome->Segments + 1),
                GetPropertySingle(List, Radius, dome->Radius), GetPropertySingle(List, Height, dome->Height),
                GetPropertySingle(List, TextureScale, dome->TexScale),
                GetPropertyBool(List, ClampTexture, dome->ClampTexture),
                GetPropertyBool(List, InnerDomeSurface, dome->InnerSurface),
                GetPropertyBool(List, sky_property::Vertical, dome->Vertical));
  // A missing entry passes the current index again, so the same image is reapplied; an invalid
  // index changes nothing.
  SetSkyMap(GetPropertyValue(List, sky_property::SkyMap, SkyMap));
  return result;
}

void TSky::GetProperties(TProperties& List) const {
  TFollowsCamera::GetProperties(List);
  const TSkyDomeTesselator* dome = Mesh();
  // Without a dome, only the base class's properties are listed.
  if (!dome) return;
  using namespace sky_property;
  AddProperty(List, sky_property::AttachedToCamera, ptBoolean, AttachedToCamera);
  AddProperty(List, sky_property::FixedY, ptBoolean, FixedY);
  AddProperty(List, sky_property::Vertical, ptBoolean, dome->Vertical);
  // The geometry properties sit between this group entry and the unnamed ptGroupEnd entry.
  AddProperty(List, Geometry, ptGroup, 0);
  AddProperty(List, Sectors, ptInteger, dome->Sectors);
  AddProperty(List, Segments, ptInteger, dome->Segments + 1);
  AddSingleProperty(List, Radius, dome->Radius);
  AddSingleProperty(List, Height, dome->Height);
  AddProperty(List, InnerDomeSurface, ptBoolean, dome->InnerSurface);
  AddProperty(List, "", ptGroupEnd, 0);
  AddSingleProperty(List, TextureScale, dome->TexScale);
  AddProperty(List, ClampTexture, ptBoolean, dome->ClampTexture);
  // Without a world or resources, the image kind falls back to 0.
  const int32_t imageKind = World && World->Resources ? World->Resources->Kinds().Image : 0;
  AddProperty(List, sky_property::SkyMap, ResourcePropertyType(imageKind), SkyMap);
}

void TSky::SetSkyMap(int32_t I) {
  // Out-of-range indices are ignored, and so are resources that are not images, or that are empty
  // or shorter than Width times Height times 4 bytes; the product is taken in int64_t to avoid
  // overflow. For example, a 256 x 128 image needs 131072 bytes.
  if (!World || !World->Resources || I < 0 || I >= World->Resources->Count()) return;
  auto* image = dynamic_cast<TImageResource*>(World->Resources->GetResource(I));
  // The colour table is read as Width x Height 32-bit colours.
  if (!image || !image->Data() || image->Width <= 0 || image->Height <= 0 ||
      int64_t(image->Width) * image->Height * 4 > image->Size())
    return;
  // SkyMap changes only after every check has passed.
  SkyMap = I;
  if (TSkyDomeTesselator* dome = Mesh()) {
    // The dome keeps a pointer into the image's data, so the image must stay loaded while the dome
    // uses it.
    dome->SetColorTable(reinterpret_cast<const uint32_t*>(image->Data()), image->Width, image->Height);
    dome->Invalidate(false);
  }
}
