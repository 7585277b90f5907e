#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Picture.h"

// The runner's tile pictures, taken from the package once per game and shared by every element:
// each element shows them through a light view of its own.
class HidratacionAssets {
 public:
  HidratacionAssets() = delete;

  static constexpr const char* PIXEL_SNAPPING = "auto";
  static constexpr bool ANTIALIAS = false;

  static inline rt::PicturePtr MONTANAS;
  static inline rt::PicturePtr PISO_1;
  static inline rt::PicturePtr PISO_2;
  static inline rt::PicturePtr FLOTANTE_1;
  static inline rt::PicturePtr FLOTANTE_2;
  static inline rt::PicturePtr AGUA_TOP;
  static inline rt::PicturePtr AGUA_BOTTOM;
  static inline rt::PicturePtr POSTES;
  static inline rt::PicturePtr PIEDRA;
  static inline rt::PicturePtr PIEDRA2;
  static inline rt::PicturePtr PIEDRA4;
  static inline rt::PicturePtr GOTA;
  static inline rt::PicturePtr CACTUS_CHICO;
  static inline rt::PicturePtr CACTUS_GRANDE;

  // Takes every picture afresh; a name missing from the package leaves its field empty.
  static void init();

  // A new view of a shared picture, drawn unsmoothed; null for a missing picture.
  static rt::BitmapPtr vista(const rt::PicturePtr& picture);
  // The width of a picture, 0 when it is missing.
  static double ancho(const rt::PicturePtr& picture) { return picture ? picture->width() : 0; }
  static double alto(const rt::PicturePtr& picture) { return picture ? picture->height() : 0; }
};
