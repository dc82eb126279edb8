// Small kernels for texture bakes.
#pragma kernel Fill
#pragma kernel Multiply

layout(binding = 0, rgba8) writeonly uniform image2D _Result;
layout(binding = 1, rgba8) readonly uniform image2D _Input; // may be the same texture as _Result
uniform sampler2D _Source;
uniform vec4 _Color;
uniform ivec2 _Size;

// _Result = _Color over the whole of _Size.
void Fill() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (p.x >= _Size.x || p.y >= _Size.y) return;
    imageStore(_Result, p, _Color);
}

// _Result = _Input * _Source (sampled over the same area) * _Color.
void Multiply() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (p.x >= _Size.x || p.y >= _Size.y) return;
    vec2 uv = (vec2(p) + 0.5) / vec2(_Size);
    imageStore(_Result, p, imageLoad(_Input, p) * texture(_Source, uv) * _Color);
}
