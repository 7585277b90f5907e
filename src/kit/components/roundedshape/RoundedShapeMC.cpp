/*
 * Draws one filled rectangle after clearing, so repeated calls never pile up.
 */
#include "kit/components/roundedshape/RoundedShapeMC.h"

void RoundedShapeMC::drawShape(double width, double height, double corner) {
  clear();
  rt::ShapeStyle style;
  style.fill = bgColor;
  addRect({0, 0, width, height}, style, corner / 2);
}
