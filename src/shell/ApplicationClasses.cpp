/*
 * Pairs class names with C++ types in the registry it is handed, so that clips made from the
 * layouts come out as the types that carry their behaviour. Main::create runs it on the asset
 * library's registry before it makes the root, and so before the shell asks for its first header,
 * curtain or screen. Callers then request a clip by linkage name and cast the result to the type
 * they need; a clip of another type fails that cast.
 */
#include "shell/ApplicationClasses.h"

#include "components/combobox/OrvanComboMC.h"
#include "components/combobox/OrvanComboMenu.h"
#include "components/combobox/OrvanComboRowMC.h"
#include "components/multimediaslider/MultimediaSliderItemMC.h"
#include "components/multimediaslider/MultimediaSliderMC.h"
#include "components/textinput/TextInputMC.h"
#include "home/header/HeaderBestScoreMC.h"
#include "home/header/HeaderMC.h"
#include "home/header/HeaderPuntosMC.h"
#include "home/header/HeaderVidasMC.h"
#include "home/sectiontransition/SectionMainLoaderMC.h"
#include "home/sectiontransition/SectionTransitionMC.h"
#include "home/tooltip/TooltipMC.h"
#include "kit/buttons/ButtonMC.h"
#include "kit/buttons/MobileButtonMC.h"
#include "runtime/ClassRegistry.h"
#include "sections/alimentacion/elements/AnimacionPuntosAlimentacionMC.h"
#include "sections/alimentacion/elements/BonusAlimentacionMC.h"
#include "sections/alimentacion/elements/PersonajeAlimentacionLenguaMC.h"
#include "sections/alimentacion/elements/TimerAlimentacionMC.h"
#include "sections/alimentacion/JuegoAlimentacionMC.h"
#include "sections/hidratacion/JuegoHidratacionMC.h"
#include "sections/hidratacion/ui/EnergiaHidratacionMC.h"
#include "sections/hidratacion/ui/TimerHidratacionMC.h"
#include "sections/registro/ErrorMC.h"
#include "sections/registro/SectionRegistroMC.h"
#include "sections/SectionCasaBuhoMC.h"
#include "sections/SectionInicioMC.h"
#include "sections/SectionJuegoAlimentacionMC.h"
#include "sections/SectionJuegoHidratacionMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMacro2MC.h"
#include "sections/SectionMundoMC.h"
#include "sections/SectionTriviaMC.h"
#include "sections/trivia/TriviaOpcionMC.h"
#include "windows/WindowAcercaDeMC.h"
#include "windows/WindowConfigMC.h"
#include "windows/WindowContenidoEducativoMC.h"
#include "windows/WindowFinJuegoMC.h"
#include "windows/WindowInstruccionesMC.h"
#include "windows/WindowPauseMC.h"
#include "windows/WindowVidaExtraMC.h"

// The compiler checks the type argument but not the string, so a misspelt name still builds. When
// a C++ class is renamed, the string has to stay as the layouts spell it.
void ApplicationClasses::bind(rt::ClassRegistry& registry) {
  // The plain buttons are bound in their own right, although MobileButtonMC is also a base class,
  // for instance of TriviaOpcionMC below.
  registry.bind<ButtonMC>("ButtonMC");
  registry.bind<MobileButtonMC>("MobileButtonMC");
  // Main gets header_mc through layoutClip<HeaderMC>, which falls back to an empty header when the
  // library's clip does not cast to this type.
  registry.bind<HeaderMC>("HeaderMC");
  registry.bind<HeaderPuntosMC>("HeaderPuntosMC");
  registry.bind<HeaderBestScoreMC>("HeaderBestScoreMC");
  registry.bind<HeaderVidasMC>("HeaderVidasMC");
  registry.bind<SectionMainLoaderMC>("SectionMainLoaderMC");
  registry.bind<SectionTransitionMC>("SectionTransitionMC");
  // AppManager::showTooltip casts tooltip_mc to this type; if the cast fails it logs a line and
  // shows nothing.
  registry.bind<TooltipMC>("TooltipMC");
  // AppManager::init opens "inicio", which SectionNavigator::createSection turns into the linkage
  // section_inicio_mc. The clip has to cast to OrvanSectionMC to be accepted as a screen.
  registry.bind<SectionInicioMC>("SectionInicioMC");
  registry.bind<WindowAcercaDeMC>("WindowAcercaDeMC");
  registry.bind<MultimediaSliderMC>("MultimediaSliderMC");
  registry.bind<MultimediaSliderItemMC>("MultimediaSliderItemMC");
  registry.bind<SectionMundoMC>("SectionMundoMC");
  registry.bind<SectionMacro1MC>("SectionMacro1MC");
  registry.bind<SectionMacro2MC>("SectionMacro2MC");
  registry.bind<SectionCasaBuhoMC>("SectionCasaBuhoMC");
  registry.bind<WindowContenidoEducativoMC>("WindowContenidoEducativoMC");
  registry.bind<WindowInstruccionesMC>("WindowInstruccionesMC");
  registry.bind<WindowPauseMC>("WindowPauseMC");
  registry.bind<WindowConfigMC>("WindowConfigMC");
  registry.bind<WindowFinJuegoMC>("WindowFinJuegoMC");
  registry.bind<WindowVidaExtraMC>("WindowVidaExtraMC");
  registry.bind<SectionTriviaMC>("SectionTriviaMC");
  registry.bind<TriviaOpcionMC>("TriviaOpcionMC");
  registry.bind<SectionJuegoAlimentacionMC>("SectionJuegoAlimentacionMC");
  registry.bind<JuegoAlimentacionMC>("JuegoAlimentacionMC");
  registry.bind<PersonajeAlimentacionLenguaMC>("PersonajeAlimentacionLenguaMC");
  registry.bind<BonusAlimentacionMC>("BonusAlimentacionMC");
  registry.bind<TimerAlimentacionMC>("TimerAlimentacionMC");
  registry.bind<AnimacionPuntosAlimentacionMC>("AnimacionPuntosAlimentacionMC");
  registry.bind<SectionJuegoHidratacionMC>("SectionJuegoHidratacionMC");
  registry.bind<JuegoHidratacionMC>("JuegoHidratacionMC");
  registry.bind<TimerHidratacionMC>("TimerHidratacionMC");
  registry.bind<EnergiaHidratacionMC>("EnergiaHidratacionMC");
  registry.bind<TextInputMC>("TextInputMC");
  registry.bind<OrvanComboMC>("OrvanComboMC");
  registry.bind<OrvanComboMenu>("OrvanComboMenu");
  registry.bind<OrvanComboRowMC>("OrvanComboRowMC");
  registry.bind<ErrorMC>("ErrorMC");
  registry.bind<SectionRegistroMC>("SectionRegistroMC");
}
