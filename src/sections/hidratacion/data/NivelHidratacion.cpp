/*
 * Holds the level as two constant tables of rows and joins them into one list in world
 * coordinates. The first table is already in world x; the second is shifted by its origin while
 * being copied. The joined list is built on the first call of filas and shared by every later
 * caller.
 */
#include "sections/hidratacion/data/NivelHidratacion.h"

#include <initializer_list>

namespace {
using Pieza = NivelHidratacion::Pieza;
using Fila = NivelHidratacion::Fila;

// Short names that keep each table row to a few columns; each must stay tied to the enumerator
// whose piece it places.
constexpr Pieza POSTES = Pieza::PostesArriba;
constexpr Pieza POSTES_ABAJO = Pieza::PostesAbajo;
constexpr Pieza PASTO = Pieza::Pasto;
constexpr Pieza FLOTANTE = Pieza::Flotante;
constexpr Pieza AGUA_BIG = Pieza::PiedraAguaBig;
constexpr Pieza AGUA_SMALL = Pieza::PiedraAguaSmall;
constexpr Pieza PASTO_BIG = Pieza::PiedraPastoBig;
constexpr Pieza GOTA = Pieza::Gota;
constexpr Pieza CHICO = Pieza::CactusChico;
constexpr Pieza GRANDE = Pieza::CactusGrande;
constexpr Pieza FLOR = Pieza::Flor;

// The level was drawn as two stretches; the second one's x values are offsets from its origin.
constexpr double ORIGEN_TRAMO_2 = 6330;

// Rows follow placing order, not x: the drop at 3393 comes after the one at 4810. A row without a
// fourth value gets largo 0, the same as the platform at 5842 that states it.
const std::initializer_list<Fila> TRAMO_1 = {
    {POSTES, -185, 579},      {PASTO, -106, 663, 4},   {GOTA, 464, 593},        {GOTA, 597, 593},
    {GOTA, 731, 593},         {GOTA, 886, 446},        {GOTA, 1053, 593},       {GOTA, 1444, 446},
    {PASTO, 1572, 663, 1},    {GOTA, 1708, 593},       {GOTA, 1853, 480},       {GOTA, 2006, 593},
    {FLOTANTE, 2115, 542, 6}, {GOTA, 2236, 458},       {GOTA, 2359, 458},       {GOTA, 2492, 458},
    {GOTA, 2686, 333},        {CHICO, 2670, 467},      {GOTA, 2908, 458},       {PASTO, 2980, 663, 5},
    {FLOTANTE, 3118, 400, 4}, {GOTA, 3356, 314},       {GOTA, 3523, 314},       {GOTA, 3683, 314},
    {GOTA, 3848, 314},        {GOTA, 4213, 314},       {GOTA, 4378, 314},       {GOTA, 4515, 314},
    {CHICO, 4636, 327},       {GOTA, 4810, 315},       {GOTA, 3393, 593},       {GOTA, 3592, 593},
    {GOTA, 3799, 593},        {FLOTANTE, 4145, 400, 4}, {GOTA, 4259, 593},      {GOTA, 4461, 593},
    {GOTA, 4636, 480},        {GOTA, 4838, 480},       {GRANDE, 3996, 519},     {FLOTANTE, 4735, 542, 2},
    {GOTA, 5118, 480},        {GOTA, 5343, 383},       {FLOR, 5227, 538},       {GOTA, 5463, 235},
    {AGUA_BIG, 5477, 576},    {GOTA, 5532, 480},       {GOTA, 5728, 403},       {FLOTANTE, 5842, 542, 0},
    {GOTA, 5927, 450},
};

// An x here may be negative: the opening grass at -305 lands at 6330 - 305 = 6025, just past the
// last drop of the first stretch at 5927. Moving the origin shifts this whole stretch and leaves
// the first one in place.
const std::initializer_list<Fila> TRAMO_2 = {
    {PASTO, -305, 663, 2},    {GOTA, -170, 593},       {GOTA, -17, 593},        {GRANDE, 110, 525},
    {GOTA, 164, 430},         {GOTA, 323, 593},        {GOTA, 461, 593},        {GOTA, 561, 504},
    {FLOTANTE, 690, 542, 1},  {GOTA, 776, 471},        {GOTA, 970, 471},        {FLOTANTE, 936, 400, 3},
    {GOTA, 1083, 334},        {CHICO, 1232, 324},      {GOTA, 1405, 334},       {POSTES_ABAJO, 1503, 579},
    {PASTO_BIG, 1386, 488},   {PASTO, 1296, 663, 5},   {GOTA, 1929, 593},       {GOTA, 2169, 593},
    {GOTA, 2414, 593},        {FLOR, 2967, 616},       {GOTA, 3109, 442},       {GOTA, 3253, 302},
    {GOTA, 3444, 264},        {GOTA, 3501, 264},       {GOTA, 3557, 264},       {GOTA, 3610, 264},
    {GOTA, 3670, 264},        {GOTA, 3726, 264},       {GOTA, 3786, 264},       {GOTA, 3839, 264},
    {FLOTANTE, 3406, 326, 2}, {AGUA_SMALL, 3224, 670}, {AGUA_SMALL, 3586, 670}, {AGUA_SMALL, 3958, 670},
    {PASTO, 4375, 663, 8},
};

// Each row of the second stretch is taken by value because the table is const; only the copy is
// shifted. The closing grass, at 4375, ends up at 10705, and y stays as written.
std::vector<Fila> juntar() {
  std::vector<Fila> filas(TRAMO_1);
  for (Fila fila : TRAMO_2) {
    fila.x += ORIGEN_TRAMO_2;
    filas.push_back(fila);
  }
  return filas;
}
}  // namespace

// The static local is filled once and lives until the program ends, so the returned reference
// stays valid between games.
const std::vector<NivelHidratacion::Fila>& NivelHidratacion::filas() {
  static const std::vector<Fila> nivel = juntar();
  return nivel;
}
