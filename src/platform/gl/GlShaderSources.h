#pragma once

// The GLSL 3.30 core programs of the drawing. Attribute slots: 0 position, 1 normal, 2 uv,
// 3 colour (GlShader binds them before linking).
namespace ghast::glsl {

inline constexpr int kMaxDirectionalLights = 2;
inline constexpr int kMaxPointLights = 8;

// Meshes: ambient, directional and point lights (diffuse with a soft highlight), emission,
// fog. "Unlit" materials skip the lights.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec2 uTextureScale;
uniform vec2 uTextureOffset;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDir[2];
uniform vec3 uDirectionalColor[2];
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec4 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;

float FogFactor(float d) {
  if (uFogMode == 1) return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
  if (uFogMode == 2) return exp(-uFogParams.x * d);
  if (uFogMode == 3) { float k = uFogParams.x * d; return exp(-k * k); }
  return 1.0;
}

void main() {
  vec4 base = uColor * texture(uTexture, vUv * uTextureScale + uTextureOffset);
  vec3 rgb = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 light = uAmbient;
    vec3 shine = vec3(0.0);
    for (int i = 0; i < uDirectionalCount; ++i) {
      vec3 l = -uDirectionalDir[i];
      light += max(dot(n, l), 0.0) * uDirectionalColor[i];
      shine += pow(max(dot(n, normalize(l + toEye)), 0.0), 24.0) * uDirectionalColor[i] * 0.15;
    }
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPositionRange[i].xyz - vWorld;
      float dist = length(d);
      float fade = clamp(1.0 - dist / uPointPositionRange[i].w, 0.0, 1.0);
      light += max(dot(n, d / max(dist, 1e-4)), 0.0) * uPointColor[i] * fade * fade;
    }
    rgb = rgb * light + shine;
  }
  rgb += uEmission;
  rgb = mix(uFogColor.rgb, rgb, FogFactor(length(vWorld - uCameraPosition)));
  fragColor = vec4(rgb, base.a);
}
)";

// Particles and trails: world-space vertices with a colour. Particles without a texture are
// soft round dots.
inline constexpr const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uSoftDot;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec4 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  if (uSoftDot == 1) {
    float r = length(vUv * 2.0 - 1.0);
    c.a *= clamp((1.0 - r) * 2.5, 0.0, 1.0);
  }
  if (c.a <= 0.003) discard;
  float d = length(vWorld - uCameraPosition);
  float f = 1.0;
  if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
  if (uFogMode == 2) f = exp(-uFogParams.x * d);
  if (uFogMode == 3) { float k = uFogParams.x * d; f = exp(-k * k); }
  c.rgb = mix(uFogColor.rgb, c.rgb, f);
  fragColor = c;
}
)";

// The UI: pixel positions (origin lower left) through an orthographic projection. Text samples
// a one-channel atlas as coverage.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.xy / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Full-screen passes: a triangle made from the vertex index, no buffers.
inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One direction of a separable Gaussian blur (9 taps, linear filtering doubles the reach).
inline constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * 0.2270270270;
  c += texture(uTexture, vUv + uStep * 1.3846153846) * 0.3162162162;
  c += texture(uTexture, vUv - uStep * 1.3846153846) * 0.3162162162;
  c += texture(uTexture, vUv + uStep * 3.2307692308) * 0.0702702703;
  c += texture(uTexture, vUv - uStep * 3.2307692308) * 0.0702702703;
  fragColor = c;
}
)";

// Puts a picture on the target with an opacity (the blurred image over the sharp one).
inline constexpr const char* kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uAlpha;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb, uAlpha); }
)";

// The scene onto the window, scaled to its size; with post-processing on, a gentle contrast
// curve, a little more saturation and a vignette.
inline constexpr const char* kFinalFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform int uPost;
out vec4 fragColor;
void main() {
  vec3 c = texture(uTexture, vUv).rgb;
  if (uPost == 1) {
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, 1.15);
    c = clamp(c, 0.0, 1.0);
    c = c * c * (3.0 - 2.0 * c) * 0.35 + c * 0.65;
    vec2 d = vUv - 0.5;
    c *= 1.0 - smoothstep(0.35, 0.85, length(d) * 1.2) * 0.55;
  }
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace ghast::glsl
