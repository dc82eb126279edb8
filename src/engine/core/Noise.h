#pragma once
// Two-dimensional Perlin noise with values in 0..1, the same for every run.

namespace noise {
float Perlin(float x, float y);
}
