/*
 * Supplies the first topic's names and pictures to the shared topic screen and keeps its animation
 * layer from catching presses.
 */
#include "sections/SectionMacro1MC.h"

#include "managers/AssetManager.h"

SectionMacro1MC::SectionMacro1MC()
    : SectionMacroMC({"macro1",
                      "SectionMacro1",
                      AssetManager::MACRO1_ASSETS,
                      "juegoAlimentacion",
                      {"img_buho_1_1.png", "img_buho_1_2.png"},
                      {"bm_contenido_1_1.jpg", "bm_contenido_1_2.jpg", "bm_contenido_1_3.jpg", "bm_contenido_1_4.jpg",
                       "bm_contenido_1_5.jpg"}}) {}

// The decoration never takes a press meant for the buttons.
void SectionMacro1MC::onConstructed() {
  SectionMacroMC::onConstructed();
  if (auto animation = child<rt::Container>("animacion_mc")) {
    // Two settings are needed: the first covers the container itself, the second the parts inside
    // it.
    animation->setMouseEnabled(false);
    animation->setMouseChildren(false);
  }
}
