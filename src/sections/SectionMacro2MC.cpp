/*
 * Supplies the second topic's package, game and pictures to the shared topic screen, which does
 * all the work.
 */
#include "sections/SectionMacro2MC.h"

#include "managers/AssetManager.h"

SectionMacro2MC::SectionMacro2MC()
    : SectionMacroMC({"macro2",
                      "SectionMacro2",
                      AssetManager::MACRO2_ASSETS,
                      "juegoHidratacion",
                      {"img_buho_2_1.png", "img_buho_2_2.png", "img_buho_2_3.png"},
                      {"bm_contenido_2_1.jpg", "bm_contenido_2_2.jpg", "bm_contenido_2_3.jpg"}}) {}
