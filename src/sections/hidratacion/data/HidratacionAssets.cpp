/*
 * Looks up the runner's pictures by file name and keeps them in static fields, from which vista
 * wraps a separate bitmap per call. The fields are null until init has run, so it must come before
 * the first element is built.
 */
#include "sections/hidratacion/data/HidratacionAssets.h"

#include "managers/AssetManager.h"

namespace {
// A failed lookup becomes a null picture, which vista, ancho and alto each check for.
rt::PicturePtr take(const char* name) {
  auto image = AssetManager::getImage(name, AssetManager::MACRO2_ASSETS);
  return image ? image->picture() : nullptr;
}
}  // namespace

void HidratacionAssets::init() {
  MONTANAS = take("montañas.png");
  PISO_1 = take("piso_1.png");
  PISO_2 = take("piso_2.png");
  FLOTANTE_1 = take("plataforma_flotante_1.png");
  FLOTANTE_2 = take("plataforma_flotante_2.png");
  AGUA_TOP = take("agua_top.png");
  AGUA_BOTTOM = take("agua_bottom.png");
  POSTES = take("postes.png");
  PIEDRA = take("piedra.png");
  PIEDRA2 = take("piedra_2.png");
  PIEDRA4 = take("piedra_4.png");
  GOTA = take("gota.png");
  CACTUS_CHICO = take("cactus_2.png");
  CACTUS_GRANDE = take("cactus_1.png");
}

rt::BitmapPtr HidratacionAssets::vista(const rt::PicturePtr& picture) {
  if (!picture) return nullptr;
  auto view = std::make_shared<rt::Bitmap>(picture);
  view->setSmoothing(ANTIALIAS);
  return view;
}
