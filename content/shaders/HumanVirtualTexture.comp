// The five textures of a character, each made by one kernel (8 x 8 texels per group) at the size of its
// target: the head's two at 1024 x 1024, body, hair and beard at the 512 x 512 of their sources.
//
// Source channels:
//   head mask 01: R skin, G iris, B lips.
//   head mask 02: R lids and socket (where eye make-up may lie), G cheeks, B lips, A brows.
//   wrinkle mask: R eyes, G cheeks, B forehead, A lips. Wrinkle base: crease colour, alpha its depth.
//   eye normal mask: R where the eye shape's normal map replaces the head shape's.
//   body mask: R skin.
//   layers (freckles, brows, make-up, hairline, stubble): alpha is coverage; a ramp is read at 1 - alpha,
//     so dense paint takes the dark end of a gradient.
//   hair map: R ramp position, G four highlight masks of two bits each (01 lowest), B ombre position
//     (root 0, tip 1), A alpha. Beard map: R ramp position, A coverage.
#pragma kernel render_head_texture
#pragma kernel render_head_normal_texture
#pragma kernel render_body_texture
#pragma kernel render_hair_texture
#pragma kernel render_facial_hair_texture

layout(binding = 0, rgba8) writeonly uniform image2D _head_texture;
layout(binding = 1, rgba8) writeonly uniform image2D _head_normal_texture;
layout(binding = 2, rgba8) writeonly uniform image2D _body_texture;
layout(binding = 3, rgba8) writeonly uniform image2D _hair_texture_result;
layout(binding = 4, rgba8) writeonly uniform image2D _facial_hair_texture_result;
layout(std430, binding = 0) readonly buffer Ramps { vec4 ramp[]; };

const int IRIS = 0, EYEBROWS = 1, EYESHADOW = 2, HAIR = 3, HIGHLIGHT = 4, OMBRE = 5, BEARD = 6, STUBBLE = 7;

uniform sampler2D _head_skin_texture;
uniform sampler2D _head_mask_01;
uniform sampler2D _head_mask_02;
uniform vec4 _skin_color_balance;
uniform vec4 _skin_color_hsv;
uniform int _iris_enabled;
uniform vec4 _iris_color_hsv;
uniform sampler2D _wrinkles_base_texture;
uniform sampler2D _wrinkles_mask_texture;
uniform sampler2D _wrinkles_normal_texture;
uniform float _wrinkles_eyes;
uniform float _wrinkles_cheeks;
uniform float _wrinkles_forehead;
uniform float _wrinkles_lips;
uniform int _freckles_enabled;
uniform sampler2D _freckles_texture;
uniform int _freckles_override_hue;
uniform float _freckles_hue_override;
uniform float _freckles_saturation_additive;
uniform float _freckles_value_additive;
uniform int _eyebrows_enabled;
uniform sampler2D _eyebrows_texture;
uniform vec4 _lip_color_balance;
uniform vec4 _lip_color_hsv;
uniform int _blush_enabled;
uniform sampler2D _blush_texture;
uniform vec4 _blush_color;
uniform int _eyeliner_enabled;
uniform sampler2D _eyeliner_texture;
uniform vec4 _eyeliner_color;
uniform int _eyeshadow_enabled;
uniform sampler2D _eyeshadow_texture;
uniform float _eyeshadow_strength;
uniform int _lipstick_enabled;
uniform sampler2D _lipstick_texture;
uniform vec4 _lipstick_color;
uniform int _hair_skin_texture_enabled;
uniform sampler2D _hair_skin_texture;
uniform int _facial_hair_enabled;
uniform sampler2D _facial_hair_skin_texture;

uniform sampler2D _eye_normal_mask;
uniform sampler2D _head_shape_normal_texture;
uniform sampler2D _head_eye_shape_normal_texture;

uniform sampler2D _body_skin_texture;
uniform sampler2D _body_mask;

uniform int _hair_enabled;
uniform sampler2D _hair_texture;
uniform vec4 _hair_hsv;
uniform int _hair_highlight_enabled;
uniform vec4 _hair_highlight_hsv;
uniform float _hair_highlight_strength_01;
uniform float _hair_highlight_strength_02;
uniform float _hair_highlight_strength_03;
uniform float _hair_highlight_strength_04;
uniform int _hair_ombre_enabled;
uniform vec4 _hair_ombre_hsv;
uniform float _hair_ombre_strength;

uniform int _facial_hair_mesh_enabled;
uniform sampler2D _facial_hair_texture;

vec3 ToHsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
}

vec3 ToRgb(vec3 c) {
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

// Hue turns by x (a whole turn is 1), saturation and value move by y and z.
vec3 Shift(vec3 c, vec3 hsv) {
    if (hsv == vec3(0.0)) return c;
    vec3 h = ToHsv(c);
    h.x = fract(h.x + hsv.x);
    h.yz = clamp(h.yz + hsv.yz, 0.0, 1.0);
    return ToRgb(h);
}

// The balance offset moves the colour toward its poles; the grey part of the offset is taken out, so
// that a full pole (±10) is a clear cast (ruddy, olive, golden skin) and never a wash of colour.
vec3 Balance(vec3 c, vec3 offset, float reach) {
    vec3 pull = offset - vec3((offset.r + offset.g + offset.b) / 3.0);
    return clamp(c + pull * reach * (0.35 + 0.65 * c), 0.0, 1.0);
}
const float SKIN_REACH = 0.12, LIP_REACH = 0.2;

vec4 Ramp(int which, float t) { return ramp[which * 256 + int(clamp(t, 0.0, 1.0) * 255.0 + 0.5)]; }

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

bool Outside(ivec2 p, ivec2 size) { return p.x >= size.x || p.y >= size.y; }

vec2 Uv(ivec2 p, ivec2 size) { return (vec2(p) + 0.5) / vec2(size); }

// A source the size of the target is read texel for texel: filtering at a texel's centre gives that
// texel anyway, and the software renderer pays dearly for it.
vec4 Read(sampler2D t, ivec2 p, ivec2 size, vec2 uv) {
    return textureSize(t, 0) == size ? texelFetch(t, p, 0) : texture(t, uv);
}

// Creases cost two reads a texel: none are made while every wrinkle slider is at 0.
bool Wrinkled() { return _wrinkles_eyes != 0.0 || _wrinkles_cheeks != 0.0 || _wrinkles_forehead != 0.0 || _wrinkles_lips != 0.0; }

void render_head_texture() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy), size = imageSize(_head_texture);
    if (Outside(p, size)) return;
    vec2 uv = Uv(p, size);
    vec4 base = Read(_head_skin_texture, p, size, uv);
    vec4 m1 = Read(_head_mask_01, p, size, uv);
    vec3 c = base.rgb;
    c = mix(c, Shift(Balance(c, _skin_color_balance.rgb, SKIN_REACH), _skin_color_hsv.xyz), m1.r);
    if (Wrinkled()) {
        vec4 wm = texture(_wrinkles_mask_texture, uv);
        float w = clamp(dot(wm, vec4(_wrinkles_eyes, _wrinkles_cheeks, _wrinkles_forehead, _wrinkles_lips)), 0.0, 1.0);
        vec4 wb = texture(_wrinkles_base_texture, uv);
        c = mix(c, c * wb.rgb, wb.a * w);
    }
    c = mix(c, Shift(Balance(c, _lip_color_balance.rgb, LIP_REACH), _lip_color_hsv.xyz), m1.b);
    vec3 skin = c;
    // Most texels carry no paint of a layer: the ramp reads and colour turns run only where one does.
    if (_freckles_enabled == 1) {
        float a = texture(_freckles_texture, uv).a * m1.r;
        if (a > 0.0) {
            vec3 h = ToHsv(skin);
            if (_freckles_override_hue == 1) h.x = _freckles_hue_override;
            h.y = clamp(h.y + _freckles_saturation_additive, 0.0, 1.0);
            h.z = clamp(h.z + _freckles_value_additive, 0.0, 1.0);
            c = mix(c, ToRgb(h), a);
        }
    }
    if (_facial_hair_enabled == 1) {
        float a = texture(_facial_hair_skin_texture, uv).a * m1.r;
        if (a > 0.0) {
            c = mix(c, c * Ramp(STUBBLE, 1.0 - a).rgb * 1.15, a * 0.85);
        }
    }
    if (_hair_skin_texture_enabled == 1) {
        float a = texture(_hair_skin_texture, uv).a * m1.r;
        if (a > 0.0) {
            c = mix(c, mix(c * 0.85, Ramp(HAIR, 0.35).rgb, 0.5), a * 0.7);
        }
    }
    if (_blush_enabled == 1) {
        float a = texture(_blush_texture, uv).a * _blush_color.a * m1.r * (1.0 - m1.b);
        if (a > 0.0) {
            c = mix(c, mix(c * _blush_color.rgb * 1.12, _blush_color.rgb, 0.3), a * 0.6);
        }
    }
    if (_eyeshadow_enabled == 1) {
        float a = texture(_eyeshadow_texture, uv).a * _eyeshadow_strength * texture(_head_mask_02, uv).r * m1.r;
        if (a > 0.0) {
            vec3 shadow = Ramp(EYESHADOW, 1.0 - a).rgb;
            c = mix(c, mix(c * shadow * 1.1, shadow, 0.45), a);
        }
    }
    if (_eyeliner_enabled == 1) {
        float a = texture(_eyeliner_texture, uv).a * _eyeliner_color.a * texture(_head_mask_02, uv).r;
        if (a > 0.0) {
            c = mix(c, _eyeliner_color.rgb, a);
        }
    }
    if (_eyebrows_enabled == 1) {
        float a = texture(_eyebrows_texture, uv).a * m1.r;
        if (a > 0.0) {
            c = mix(c, Ramp(EYEBROWS, 1.0 - a).rgb, a);
        }
    }
    if (_lipstick_enabled == 1) {
        float a = texture(_lipstick_texture, uv).a * _lipstick_color.a;
        if (a > 0.0) {
            // The lip's own shading stays: the colour is darkened where the painted lip is.
            vec3 tint = _lipstick_color.rgb * clamp(Luma(c) / max(Luma(skin) * 0.9, 0.05), 0.55, 1.1);
            c = mix(c, tint, a * (0.25 + 0.75 * m1.b));
        }
    }
    if (_iris_enabled == 1) {
        // The painted iris is grey: its lightness picks the ramp, pupil and glints keep theirs.
        float l = Luma(base.rgb);
        float a = m1.g * smoothstep(0.05, 0.12, l) * (1.0 - smoothstep(0.86, 0.95, l));
        if (a > 0.0) {
            vec3 iris = Shift(Ramp(IRIS, (l - 0.12) / 0.7).rgb, _iris_color_hsv.xyz) * (0.75 + 0.5 * l);
            c = mix(c, iris, a);
        }
    }
    imageStore(_head_texture, p, vec4(c, 1.0));
}

vec3 Normal(sampler2D t, vec2 uv) { return texture(t, uv).xyz * 2.0 - 1.0; }

void render_head_normal_texture() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy), size = imageSize(_head_normal_texture);
    if (Outside(p, size)) return;
    vec2 uv = Uv(p, size);
    vec3 n = mix(Normal(_head_shape_normal_texture, uv), Normal(_head_eye_shape_normal_texture, uv),
                 texture(_eye_normal_mask, uv).r);
    if (Wrinkled()) {
        vec4 wm = texture(_wrinkles_mask_texture, uv);
        float w = clamp(dot(wm, vec4(_wrinkles_eyes, _wrinkles_cheeks, _wrinkles_forehead, _wrinkles_lips)), 0.0, 1.0);
        vec3 wn = Normal(_wrinkles_normal_texture, uv);
        // Creases add their tilt to the shape's.
        n = normalize(vec3(n.xy + wn.xy * w, n.z));
    } else {
        n = normalize(n);
    }
    imageStore(_head_normal_texture, p, vec4(n * 0.5 + 0.5, 1.0));
}

void render_body_texture() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy), size = imageSize(_body_texture);
    if (Outside(p, size)) return;
    vec2 uv = Uv(p, size);
    vec4 base = Read(_body_skin_texture, p, size, uv);
    float m = Read(_body_mask, p, size, uv).r;
    vec3 c = mix(base.rgb, Shift(Balance(base.rgb, _skin_color_balance.rgb, SKIN_REACH), _skin_color_hsv.xyz), m);
    imageStore(_body_texture, p, vec4(c, 1.0));
}

void render_hair_texture() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy), size = imageSize(_hair_texture_result);
    if (Outside(p, size)) return;
    // Ramp, ombre and alpha are filtered; the highlight bits are decoded per texel and then blended,
    // since blending the packed bits would mix masks.
    vec2 uv = Uv(p, size);
    vec4 h = texture(_hair_texture, uv);
    if (_hair_enabled != 1) {
        imageStore(_hair_texture_result, p, h);
        return;
    }
    float t = h.r;
    vec3 c = Shift(Ramp(HAIR, t).rgb, _hair_hsv.xyz);
    vec4 strength = vec4(_hair_highlight_strength_01, _hair_highlight_strength_02, _hair_highlight_strength_03,
                         _hair_highlight_strength_04);
    if (_hair_highlight_enabled == 1 && strength != vec4(0.0)) {
        ivec2 texels = textureSize(_hair_texture, 0);
        vec2 st = uv * vec2(texels) - 0.5;
        ivec2 i0 = ivec2(floor(st));
        vec2 f = st - vec2(i0);
        vec4 masks = vec4(0.0);
        for (int k = 0; k < 4; ++k) {
            ivec2 o = ivec2(k & 1, k >> 1);
            ivec2 q = clamp(i0 + o, ivec2(0), texels - 1);
            int bits = int(texelFetch(_hair_texture, q, 0).g * 255.0 + 0.5);
            vec4 m = vec4(float(bits & 3), float((bits >> 2) & 3), float((bits >> 4) & 3), float((bits >> 6) & 3)) / 3.0;
            masks += m * (o.x == 1 ? f.x : 1.0 - f.x) * (o.y == 1 ? f.y : 1.0 - f.y);
        }
        float a = clamp(dot(masks, strength), 0.0, 1.0);
        if (a > 0.0) c = mix(c, Shift(Ramp(HIGHLIGHT, t).rgb, _hair_highlight_hsv.xyz), a);
    }
    if (_hair_ombre_enabled == 1) {
        float a = smoothstep(0.3, 0.85, h.b) * _hair_ombre_strength;
        if (a > 0.0) c = mix(c, Shift(Ramp(OMBRE, t).rgb, _hair_ombre_hsv.xyz), a);
    }
    imageStore(_hair_texture_result, p, vec4(c, h.a));
}

void render_facial_hair_texture() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy), size = imageSize(_facial_hair_texture_result);
    if (Outside(p, size)) return;
    vec4 h = texture(_facial_hair_texture, Uv(p, size));
    if (_facial_hair_mesh_enabled != 1) {
        imageStore(_facial_hair_texture_result, p, h);
        return;
    }
    imageStore(_facial_hair_texture_result, p, vec4(Ramp(BEARD, h.r).rgb, h.a));
}
