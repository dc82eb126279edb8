/*
 * Draws smooth paths, gradients and triangles onto a square Cairo image whose transform maps model
 * units to pixels. Curved outlines are sampled from the same spline as the lofts and collect in
 * the context's current path until a fill or stroke consumes it. Pixels and SetPixels bypass the
 * context and work on the raw image bytes.
 */
#include "Paint.h"

#include <cairo.h>

#include <stdexcept>

namespace forge {

vec2 PathAt(const Path& p, float t) {
    std::vector<vec3> q;
    for (auto a : p) q.push_back(vec3(a, 0));
    return vec2(Spline(q, t));
}

Canvas::Canvas(int size, float x0, float x1, float y0, float y1, vec4 bg) : mySize(size) {
    mySurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    myCairo = cairo_create(mySurface);
    Clear(bg);
    // The last transform set applies first: a point moves by (-x0, -y1), then scales with y
    // flipped. With size 1024 over x -100..100, x = 0 lands at pixel 512, and y1 lands on the top
    // edge.
    cairo_scale(myCairo, size / (x1 - x0), -size / (y1 - y0));
    cairo_translate(myCairo, -x0, -y1);
    cairo_set_line_cap(myCairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(myCairo, CAIRO_LINE_JOIN_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(myCairo);
    cairo_surface_destroy(mySurface);
}

void Canvas::Clear(vec4 c) {
    cairo_save(myCairo);
    // SOURCE replaces pixels instead of blending, so a transparent colour really clears them.
    cairo_set_operator(myCairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(myCairo, c.r, c.g, c.b, c.a);
    cairo_paint(myCairo);
    cairo_restore(myCairo);
}

void Canvas::Trace(const Path& p) {
    // cairo_line_to starts a path when there is none and otherwise extends it, so successive parts
    // passed to Shape or Erase join end to end into one outline.
    for (int i = 0; i <= 32; ++i) {
        vec2 q = PathAt(p, float(i) / 32);
        cairo_line_to(myCairo, q.x, q.y);
    }
}

void Canvas::Shape(const std::vector<Path>& parts, vec3 k, float a) {
    for (auto& p : parts) Trace(p);
    cairo_set_source_rgba(myCairo, k.r, k.g, k.b, a);
    cairo_fill(myCairo);
}

void Canvas::Line(const Path& p, float w, vec3 k, float a) {
    Trace(p);
    cairo_set_source_rgba(myCairo, k.r, k.g, k.b, a);
    cairo_set_line_width(myCairo, w);
    cairo_stroke(myCairo);
}

// Walks out along one edge and back along the other, then fills the closed outline. Half the width
// is w/2 * sin(pi * t^peak)^0.8: with peak 1 it is widest at t = 0.5, with peak 2 at about 0.71.
void Canvas::Brush(const Path& p, float w, vec3 k, float a, float peak) {
    for (int s : {1, -1})
        for (int i = 0; i <= 24; ++i) {
            float t = float(s > 0 ? i : 24 - i) / 24;
            vec2 d = PathAt(p, t + .01f) - PathAt(p, t - .01f);
            d = glm::length(d) > 1e-9f ? glm::normalize(d) : vec2(1, 0);
            // std::abs matters at t = 1, where the sine of the float PI comes out slightly
            // negative and pow would give NaN.
            float half = float(s) * w * .5f * std::pow(std::abs(std::sin(PI * std::pow(t, peak))), .8f);
            vec2 q = PathAt(p, t) + vec2(-d.y, d.x) * half;
            cairo_line_to(myCairo, q.x, q.y);
        }
    cairo_set_source_rgba(myCairo, k.r, k.g, k.b, a);
    cairo_fill(myCairo);
}

void Canvas::Ellipse(float x, float y, float rx, float ry, vec3 k, float a, float soft, float rot) {
    cairo_save(myCairo);
    cairo_translate(myCairo, x, y);
    cairo_rotate(myCairo, rot);
    cairo_scale(myCairo, rx, ry);
    cairo_arc(myCairo, 0, 0, 1, 0, 2 * PI);
    if (soft > 0) {
        // The scaled unit circle carries the gradient with it. With soft 0.3, alpha holds to
        // radius 0.7 and falls smoothly to zero at the rim, passing half at 0.85.
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 1 - soft, 0, 0, 1);
        for (int i = 0; i <= 6; ++i)
            cairo_pattern_add_color_stop_rgba(g, i / 6.0, k.r, k.g, k.b, a * Smooth(1, 0, float(i) / 6));
        cairo_set_source(myCairo, g);
        cairo_pattern_destroy(g);
    } else cairo_set_source_rgba(myCairo, k.r, k.g, k.b, a);
    cairo_fill(myCairo);
    cairo_restore(myCairo);
}

void Canvas::Rect(float x0, float y0, float x1, float y1, vec3 k, float a) {
    cairo_rectangle(myCairo, x0, y0, x1 - x0, y1 - y0);
    cairo_set_source_rgba(myCairo, k.r, k.g, k.b, a);
    cairo_fill(myCairo);
}

void Canvas::Triangle(vec2 a, vec2 b, vec2 c, vec3 k, float al, bool aa) {
    cairo_set_antialias(myCairo, aa ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_move_to(myCairo, a.x, a.y);
    cairo_line_to(myCairo, b.x, b.y);
    cairo_line_to(myCairo, c.x, c.y);
    cairo_close_path(myCairo);
    cairo_set_source_rgba(myCairo, k.r, k.g, k.b, al);
    cairo_fill(myCairo);
    cairo_set_antialias(myCairo, CAIRO_ANTIALIAS_DEFAULT);
}

void Canvas::Mirrored(const std::vector<Canvas*>& all, const std::function<void(float)>& f) {
    for (float s : {1.0f, -1.0f}) {
        for (Canvas* c : all) {
            // The save also shields the canvases from state that f leaves behind, such as
            // Multiply(true).
            cairo_save(c->myCairo);
            cairo_scale(c->myCairo, s, 1);
        }
        f(s);
        for (Canvas* c : all) cairo_restore(c->myCairo);
    }
}

void Canvas::Erase(const std::vector<Path>& parts) {
    for (auto& p : parts) Trace(p);
    cairo_save(myCairo);
    cairo_set_operator(myCairo, CAIRO_OPERATOR_CLEAR);
    cairo_fill(myCairo);
    cairo_restore(myCairo);
}

void Canvas::Multiply(bool on) { cairo_set_operator(myCairo, on ? CAIRO_OPERATOR_MULTIPLY : CAIRO_OPERATOR_OVER); }

std::vector<uint8_t> Canvas::Pixels() const {
    cairo_surface_flush(mySurface);
    const uint8_t* d = cairo_image_surface_get_data(mySurface);
    int stride = cairo_image_surface_get_stride(mySurface);
    std::vector<uint8_t> out(size_t(mySize) * size_t(mySize) * 4);
    for (int y = 0; y < mySize; ++y)
        for (int x = 0; x < mySize; ++x) {
            const uint8_t* p = d + ptrdiff_t(y) * stride + ptrdiff_t(x) * 4; // premultiplied BGRA
            uint8_t* o = out.data() + (size_t(y) * size_t(mySize) + size_t(x)) * 4;
            int a = p[3];
            // Undoes premultiplied alpha: 64 stored at alpha 128 reads as 127. Alpha 0 holds no
            // colour and reads as black.
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(a ? std::min(255, p[2 - c] * 255 / a) : 0);
            o[3] = uint8_t(a);
        }
    return out;
}

void Canvas::SetPixels(const std::vector<uint8_t>& rgba) {
    cairo_surface_flush(mySurface);
    uint8_t* d = cairo_image_surface_get_data(mySurface);
    int stride = cairo_image_surface_get_stride(mySurface);
    for (int y = 0; y < mySize; ++y)
        for (int x = 0; x < mySize; ++x) {
            const uint8_t* i = rgba.data() + (size_t(y) * size_t(mySize) + size_t(x)) * 4;
            uint8_t* p = d + ptrdiff_t(y) * stride + ptrdiff_t(x) * 4;
            int a = i[3];
            // Premultiplies, rounding down, so a trip through Pixels and back can darken a
            // half-transparent value: 64 at alpha 128 becomes 127, then 63.
            for (int c = 0; c < 3; ++c) p[2 - c] = uint8_t(i[c] * a / 255);
            p[3] = uint8_t(a);
        }
    // Tells Cairo that the bytes changed behind its back, so later drawing starts from them.
    cairo_surface_mark_dirty(mySurface);
}

void Canvas::Antialias(bool on) { cairo_set_antialias(myCairo, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE); }

void Canvas::SavePng(const std::string& path) const {
    cairo_surface_flush(mySurface);
    if (cairo_surface_write_to_png(mySurface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

} // namespace forge
