#include "shell/ApplicationClasses.h"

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
#include "sections/SectionInicioMC.h"
#include "windows/WindowAcercaDeMC.h"

void ApplicationClasses::bind(rt::ClassRegistry& registry) {
  registry.bind<ButtonMC>("ButtonMC");
  registry.bind<MobileButtonMC>("MobileButtonMC");
  registry.bind<HeaderMC>("HeaderMC");
  registry.bind<HeaderPuntosMC>("HeaderPuntosMC");
  registry.bind<HeaderBestScoreMC>("HeaderBestScoreMC");
  registry.bind<HeaderVidasMC>("HeaderVidasMC");
  registry.bind<SectionMainLoaderMC>("SectionMainLoaderMC");
  registry.bind<SectionTransitionMC>("SectionTransitionMC");
  registry.bind<TooltipMC>("TooltipMC");
  registry.bind<SectionInicioMC>("SectionInicioMC");
  registry.bind<WindowAcercaDeMC>("WindowAcercaDeMC");
}
