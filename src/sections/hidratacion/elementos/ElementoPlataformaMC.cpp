/*
 * Reads the middle count of a platform and places single pieces for the platforms laid from them.
 */
#include "sections/hidratacion/elementos/ElementoPlataformaMC.h"

#include "sections/hidratacion/data/HidratacionAssets.h"

unsigned ElementoPlataformaMC::largo() const {
  if (!cfg.is_object()) return 0;
  const auto found = cfg.find("largo");
  if (found == cfg.end() || !found->is_number()) return 0;
  const double n = found->get<double>();
  // The fraction is cut off, so 2.7 gives 2; zero or a negative number gives 0.
  return n > 0 ? static_cast<unsigned>(n) : 0;
}

void ElementoPlataformaMC::addPiece(const rt::PicturePtr& picture, double px, bool mirrored) {
  auto piece = HidratacionAssets::vista(picture);
  if (!piece) return;
  piece->setX(px);
  piece->setMirrored(mirrored);
  addChild(piece);
}
