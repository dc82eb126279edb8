#pragma once
// Painting in model units on a Cairo surface: textures are drawn in millimetres (faces) or metres
// (garments) of the UV layout they cover, so strokes keep their size whatever the resolution.

#include "Loft.h"

#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace forge {

using Path = std::vector<vec2>;

class Canvas {
public:
    /// A size x size canvas showing x0..x1 left to right and y0..y1 bottom to top (the UV's v up).
    Canvas(int size, float x0, float x1, float y0, float y1, vec4 background);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Shape(const std::vector<Path>& parts, vec3 colour, float alpha = 1);
    void Line(const Path& p, float width, vec3 colour, float alpha = 1);
    /// A stroke that tapers to points at both ends (brows, liner, creases).
    void Brush(const Path& p, float width, vec3 colour, float alpha = 1, float peak = 1);
    void Ellipse(float x, float y, float rx, float ry, vec3 colour, float alpha = 1, float soft = 0, float rot = 0);
    void Rect(float x0, float y0, float x1, float y1, vec3 colour, float alpha = 1);
    void Triangle(vec2 a, vec2 b, vec2 c, vec3 colour, float alpha = 1, bool antialias = true);
    /// Calls f(+1) and f(-1) with x mirrored for the second, on every canvas of `all` at once.
    static void Mirrored(const std::vector<Canvas*>& all, const std::function<void(float)>& f);
    void Multiply(bool on);
    /// Makes the area fully transparent.
    void Erase(const std::vector<Path>& parts);
    void Clear(vec4 colour);

    /// RGBA8, top row first (as PNG stores it).
    std::vector<uint8_t> Pixels() const;
    /// Replaces every pixel (RGBA8, top row first).
    void SetPixels(const std::vector<uint8_t>& rgba);
    /// Off for maps whose values must not blend at shape edges.
    void Antialias(bool on);
    int Size() const { return mySize; }
    void SavePng(const std::string& path) const;

private:
    void Trace(const Path& p);

    cairo_surface_t* mySurface;
    cairo_t* myCairo;
    int mySize;
};

vec2 PathAt(const Path& p, float t);

} // namespace forge
