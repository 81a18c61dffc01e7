#pragma once
// The inner loop of a cell blend: one row of colour bytes, each byte p becoming
// mul(mul(p, keepLeft), keep) + mul(colour, coverage), which is the blend of a pixel after the
// one-pixel shadow of its left neighbour. Built twice: for the vector unit every x86-64 has, and
// for the wider one most have (chosen once per cell by the caller).
#include <cstdint>

namespace talemill {

struct RowBlend {
  uint8_t* dst = nullptr;
  const uint8_t* premul3 = nullptr;
  const uint8_t* keep3 = nullptr;
  const uint8_t* keepLeft3 = nullptr;  // unused without the edge shadow
  int bytes = 0;
};

enum class VectorUnit { Baseline, Wide };

// The widest unit this processor runs.
VectorUnit MachineVectorUnit();

void BlendRow(const RowBlend& r, bool edgeShadow, VectorUnit unit);

}  // namespace talemill
