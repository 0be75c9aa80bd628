// The renderer's shaders, written once for GLSL 330 core and GLSL ES 3.00: engine/gl adds the #version line.
#include <string>

#include "engine/gl/GlProgram.h"
#include "engine/render/GlBackend.h"

namespace vz::gfx {

// Holds the GLSL bodies of the mesh, shadow, sky, rope and billboard passes, with the helpers that
// turn a body into compilable source. ShaderSource passes a body through the GL layer for a
// dialect, and LitDefines or EffectDefines supply the macros that decide which of its branches
// exist. The two stages of a pass meet by varying name, so both lit stages need the same defines.
// Attribute locations are fixed in the text and must match the buffer setup: per-instance data
// starts at location 4, and the rope shader takes plain vertices only.
std::string ShaderSource(const char* body) { return gl::ShaderSource(body, gl::CurrentDialect()); }

// Takes the dialect from the caller instead of asking for the current one, so source for either
// dialect can be built whatever is current. The defines have to be in the text before the body, as
// the body tests them from its first declarations on.
std::string ShaderSource(const char* body, bool es, const std::string& defines) {
  return gl::ShaderSource(body, es ? gl::Dialect::Es : gl::Dialect::Desktop, defines);
}

// Turns a feature mask into one #define line per set bit; a mask of 17 (bits 0 and 4) yields FLAT
// and SHADOWS. A mask of 0 gives an empty string, which is the smooth, lit, untextured look
// without fog.
std::string LitDefines(uint32_t f) {
  // The position in this table is the bit number, so the order has to follow the feature bits.
  // Raising kLitFeatureCount without adding a name leaves a null pointer at the end, which the
  // string concatenation below must not meet.
  static const char* const names[kLitFeatureCount] = {"FLAT",    "UNLIT", "WINDOWS", "TEXTURED",
                                                      "SHADOWS", "RIM",   "FOG",     "ADDITIVE"};
  std::string d;
  for (int i = 0; i < kLitFeatureCount; ++i)
    if (f & (1u << i)) d += std::string("#define ") + names[i] + "\n";
  return d;
}

// Kinds 0 to 4 have branches of their own in the effect fragment shader; any other number compiles
// the footprint, its #else branch.
std::string EffectDefines(int kind) { return "#define KIND " + std::to_string(kind) + "\n"; }

// Section index: lit (meshes), depth (shadow map), sky, line (ropes), effect (billboards).

// The lit shader is compiled per look (FLAT, UNLIT, WINDOWS, TEXTURED, SHADOWS, RIM, FOG, ADDITIVE):
// software GL runs both sides of every branch, so features a material does not use must not be there.
const char* const kLitVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uSunToward;
out vec3 vWorld;
out vec4 vColour;
#ifndef FLAT
out vec3 vNormal;
#endif
#ifdef TEXTURED
out vec2 vUV;
#endif
#ifdef WINDOWS
out vec2 vFacade;
// The wall's size is the same at every vertex of a face; flat, it reaches every fragment exactly, so
// the rows and columns it decides cannot change from pixel to pixel.
flat out vec2 vWallSize;
flat out vec4 vFace;
#endif
#ifdef SHADOWS
uniform vec4 uShadowParams;  // texel size, strength, normal offset (m), bias
out vec4 vLight;
#endif
flat out vec3 vEmissive;
void main() {
  // The instance's emissive colour rides in the model matrix's bottom row, which is 0 0 0 1 for any
  // rotation, scale and translation: glowing items then share their look's draw.
  mat4 model = mat4(vec4(aModel0.xyz, 0.0), vec4(aModel1.xyz, 0.0), vec4(aModel2.xyz, 0.0), aModel3);
  vEmissive = vec3(aModel0.w, aModel1.w, aModel2.w);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 scale = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
#ifndef FLAT
  // Equal to the inverse transpose for rotation-and-scale matrices, and much cheaper.
  vNormal = mat3(model) * (aNormal / max(scale * scale, vec3(1e-8)));
#endif
#ifdef WINDOWS
  // Facade coordinates in metres from the wall's lower corner, for the window pattern.
  vec3 o = aPosition * scale + 0.5 * scale;
  bool sideX = abs(aNormal.x) > 0.5;
  vFacade = vec2(sideX ? o.z : o.x, o.y);
  vWallSize = vec2(sideX ? scale.z : scale.x, abs(aNormal.y) < 0.5 ? scale.y : -1.0);
  // Which wall of which building: keeps the lit windows of neighbours different.
  vFace = vec4(aNormal, fract(dot(aModel3.xyz, vec3(0.1031, 0.0713, 0.0973))));
#endif
#ifdef TEXTURED
  vUV = aUV;
#endif
#ifdef SHADOWS
  // Looked up a little off the surface, more where the light grazes it: a lit face never finds itself
  // in the map, and the shadow moves by only a part of a texel.
  vec3 wn = mat3(model) * (aNormal / max(scale * scale, vec3(1e-8)));
  wn *= inversesqrt(max(dot(wn, wn), 1e-12));  // a mesh without normals gets no offset
  float grazing = 1.0 - clamp(abs(dot(wn, uSunToward)), 0.0, 1.0);
  vLight = uLightViewProjection * vec4(world.xyz + wn * (uShadowParams.z * grazing), 1.0);
#endif
  vWorld = world.xyz;
  vColour = aColour * aTint;
  gl_Position = uViewProjection * world;
}
)";

// Windows runs before lighting, so glass is shaded like the wall while lit panes also add glow. It
// stretches the cell to fit whole columns: a wall 10 wide with cell 3 gets floor(3.83) = 3 columns
// of 3.33. A wall height of -1 from the vertex stage marks roofs and floors, which get none.
// ShadowAt raises the bias up to fourfold as the surface turns from the sun. FLAT takes its normal
// from screen derivatives, and swapping their order would flip it. Additive looks fade to black in
// fog, since adding the fog colour would brighten what lies behind.
const char* const kLitFragmentShader = R"(
precision highp sampler2DShadow;
in vec3 vWorld;
in vec4 vColour;
#ifndef FLAT
in vec3 vNormal;
#endif
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTexture;
#endif
#ifdef WINDOWS
in vec2 vFacade;
flat in vec2 vWallSize;
flat in vec4 vFace;
uniform vec4 uWindowCell;   // cell across, cell up, glass share across, glass share up
uniform vec3 uWindowGlass;
uniform vec3 uWindowLit;
uniform vec3 uWindowParams;  // lit share, ground floor, top margin
#endif
#ifdef SHADOWS
in vec4 vLight;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;  // texel size, strength, normal offset (m), bias
#endif
uniform vec4 uColour;
uniform vec3 uEmissive;
flat in vec3 vEmissive;
uniform vec3 uSunToward;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec3 uHemiSky;
uniform vec3 uHemiGround;
uniform vec3 uFogColour;
uniform vec3 uFogParams;  // start, 1 / (end - start)
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uOrthographic;
layout(location = 0) out vec4 oColour;

#ifdef WINDOWS
float Hash(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}

void Windows(inout vec3 albedo, inout vec3 emissive) {
  float height = vWallSize.y;
  float width = vWallSize.x;
  float cell = uWindowCell.x;
  // The small margins settle walls whose size lands on a rounding edge the same way on every face.
  if (width >= cell * 0.75) cell = width / max(1.0, floor(width / cell + 0.5 + 1e-3));
  float u = vFacade.x / cell;
  float v = (vFacade.y - uWindowParams.y) / uWindowCell.y;
  float rows = floor((height - uWindowParams.y - uWindowParams.z) / uWindowCell.y + 0.25 + 1e-3);
  // Roofs and floors (height < 0), the ground floor and the parapet have none.
  float wall = step(0.0, height) * step(0.0, v) * step(v, rows - 1e-4);
  vec2 f = vec2(fract(u), fract(v));
  vec2 id = vec2(floor(u), floor(v));
  vec2 m = 0.5 - 0.5 * uWindowCell.zw;
  vec2 aa = max(fwidth(vec2(u, v)), vec2(1e-4));
  vec2 inside = smoothstep(m - aa, m + aa, f) * (1.0 - smoothstep(1.0 - m - aa, 1.0 - m + aa, f));
  float w = inside.x * inside.y * wall;
  float seed = Hash(id + vec2(dot(vFace.xyz, vec3(7.0, 13.0, 19.0)), vFace.w * 97.0));
  float lit = step(seed, uWindowParams.x);
  vec3 glass = mix(uWindowGlass * (0.75 + 0.5 * f.y), uWindowLit, lit);
  emissive += uWindowLit * (0.55 * w * lit);
  // A darker sill under each window gives the walls some depth.
  float sill = wall * inside.x * smoothstep(m.y - 0.08, m.y - 0.04, f.y) * (1.0 - smoothstep(m.y - aa.y, m.y, f.y));
  albedo *= 1.0 - 0.25 * sill;
  albedo = mix(albedo, glass, w);
}
#endif

#ifdef SHADOWS
float ShadowAt(vec3 n) {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  float edge = min(min(p.x, 1.0 - p.x), min(p.y, 1.0 - p.y));
  float t = uShadowParams.x;
  float slope = 1.0 - clamp(dot(n, uSunToward), 0.0, 1.0);
  float ref = p.z - uShadowParams.w * (1.0 + 3.0 * slope);
  // Two bilinear comparisons half a texel apart: eight texels of soft edge for two fetches.
  float s = texture(uShadowMap, vec3(p.xy + vec2(-0.6, -0.3) * t, ref));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.6, 0.3) * t, ref));
  // Outside the map (or past its far side) is lit; fade out near the border instead of a hard line.
  float inside = smoothstep(0.0, 0.06, edge) * step(p.z, 1.0);
  return mix(1.0, s * 0.5, inside);
}
#endif

void main() {
#ifdef FLAT
  // The view mirrors z (forward is +Z, right is +X), so screen x then y is a left-handed pair.
  vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#endif
  vec4 base = uColour * vColour;
#ifdef TEXTURED
  base *= texture(uTexture, vUV);
#endif
  vec3 albedo = base.rgb;
  vec3 emissive = uEmissive + vEmissive;
#ifdef WINDOWS
  Windows(albedo, emissive);
#endif
#ifdef UNLIT
  vec3 colour = albedo;
#else
  float sun = max(dot(n, uSunToward), 0.0);
#ifdef SHADOWS
  sun *= mix(1.0, ShadowAt(n), uShadowParams.y);
#endif
  vec3 hemi = mix(uHemiGround, uHemiSky, n.y * 0.5 + 0.5);
  vec3 colour = albedo * (uAmbient + hemi + uSunColour * sun);
#endif
  colour += emissive;
  float alpha = base.a;
#ifdef RIM
  vec3 toEye = uOrthographic > 0.5 ? -uCameraForward : normalize(uCameraPosition - vWorld);
  float rim = 1.0 - abs(dot(n, toEye));
  alpha *= mix(0.2, 1.0, rim * rim);
#endif
#ifdef FOG
  float f = clamp((length(vWorld - uCameraPosition) - uFogParams.x) * uFogParams.y, 0.0, 1.0);
#ifdef ADDITIVE
  colour *= 1.0 - f;
#else
  colour = mix(colour, uFogColour, f);
#endif
#endif
  oColour = vec4(colour, alpha);
}
)";

// Uses the same locations as the lit shader, so the same mesh and instance data can feed both. The
// bottom row of the model matrix has to be reset here too: it carries the emissive colour, and
// left in place it would change w and distort the shadow of a glowing item. No bias is applied
// here; the lit shader shifts and biases its lookup instead.
const char* const kDepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
  mat4 model = mat4(vec4(aModel0.xyz, 0.0), vec4(aModel1.xyz, 0.0), vec4(aModel2.xyz, 0.0), aModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The shadow map needs only the depth that rasterisation writes, so the colour is a constant.
// Nothing is discarded and no alpha is read, so whatever is drawn here casts a solid shadow,
// translucent or not.
const char* const kDepthFragmentShader = R"(
layout(location = 0) out vec4 oColour;
void main() { oColour = vec4(1.0); }
)";

// Needs no vertex buffer: a draw of three vertices gives the corners (-1, -1), (3, -1) and (-1,
// 3), whose triangle contains the whole screen without a diagonal seam. With z equal to w it lands
// exactly on the far plane, so a strict less-than test against a depth buffer cleared to 1 would
// reject it.
const char* const kSkyVertexShader = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is the difference of the pixel's unprojected near and far points, which also holds
// for an orthographic camera, where all rays are parallel. Below the horizon the ground colour is
// fully reached at d.y = -0.25, and the min keeps the blend from running past it. The sun's disc
// fades in between about 3.1 and 2.3 degrees from its centre, which relies on uSunToward having
// unit length. The fog blend comes last so that it also covers the sun's glow below the horizon.
const char* const kSkyFragmentShader = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunToward;
uniform vec3 uSunColour;
uniform vec4 uSkyFog;  // fog colour, 1 with fog
layout(location = 0) out vec4 oColour;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c = d.y > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(d.y, 0.6))
                     : mix(uSkyHorizon, uSkyGround, pow(min(-d.y * 4.0, 1.0), 0.7));
  float s = max(dot(d, uSunToward), 0.0);
  c += uSunColour * (smoothstep(0.9985, 0.9992, s) * 0.9 + pow(s, 14.0) * 0.22);
  // With fog, whatever lies below the horizon out there would be fogged through: the sky takes the fog's
  // colour there, so the ground's far edge and the far plane leave no seam (seen from high up above all).
  c = mix(c, uSkyFog.rgb, uSkyFog.a * (1.0 - smoothstep(-0.01, 0.03, d.y)));
  oColour = vec4(c, 1.0);
}
)";

// There is no model matrix and no width here: positions arrive in world space, with the ribbon
// already widened into triangles. The world position is passed on because the fog is worked out
// per fragment.
const char* const kLineVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColour;
void main() {
  vWorld = aPosition;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Ropes are unlit, and fog is switched at run time by uFogParams.z rather than by a define. With a
// start of 100 and an end of 300, y is 0.005, so a point 200 away is half fogged. The distance is
// measured straight from the camera, so fog does not shift as the view turns. The formula has to
// stay the same as in the lit shader, or ropes would stand out from the meshes beside them.
const char* const kLineFragmentShader = R"(
in vec3 vWorld;
in vec4 vColour;
uniform vec3 uFogColour;
uniform vec3 uFogParams;
uniform vec3 uCameraPosition;
layout(location = 0) out vec4 oColour;
void main() {
  vec3 c = vColour.rgb;
  if (uFogParams.z > 0.5) {
    float f = clamp((length(vWorld - uCameraPosition) - uFogParams.x) * uFogParams.y, 0.0, 1.0);
    c = mix(c, uFogColour, f);
  }
  oColour = vec4(c, vColour.a);
}
)";

// Expects six vertices per instance and picks the corner by gl_VertexID. Corners lie at -1 and 1,
// so the size is half the quad's side. On the ground, a yaw of 90 degrees turns sprite up from +Z
// to +X, and the small lift keeps the quad from fighting with the surface. Other sprites turn
// within the camera's right and up plane. vCorner stays unrotated, so the pattern turns with its
// quad. The kind is passed along, but the fragment stage reads only the seed, so a draw must hold
// instances of a single kind.
const char* const kEffectVertexShader = R"(
layout(location = 4) in vec4 aPositionSize;
layout(location = 5) in vec4 aColour;
layout(location = 6) in vec4 aParams;  // rotation, kind, on the ground, seed
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColour;
out vec3 vWorld;
flat out vec2 vKind;
const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                 vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
  vec2 c = kCorners[gl_VertexID];
  float cr = cos(aParams.x), sr = sin(aParams.x);
  float s = aPositionSize.w;
  vec3 world;
  if (aParams.z > 0.5) {
    // Flat on the ground, turned by yaw: sprite up is the heading, +Z at zero.
    world = aPositionSize.xyz + vec3(c.x * cr + c.y * sr, 0.0, c.y * cr - c.x * sr) * s + vec3(0.0, 0.03, 0.0);
  } else {
    vec2 r = vec2(c.x * cr - c.y * sr, c.x * sr + c.y * cr) * s;
    world = aPositionSize.xyz + uCameraRight * r.x + uCameraUp * r.y;
  }
  vCorner = c;
  vColour = aColour;
  vWorld = world;
  vKind = aParams.yw;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Sprite shapes the quad without a texture. The bolt splits its height into eight segments and
// hashes both ends of each; neighbours share an end value, so the line stays joined. Dust and
// footprints leave heat at zero and keep their own colour. Coverage under 0.004, about one step of
// an 8-bit channel, is discarded. Additive output is already multiplied by alpha and fades out in
// fog, while the other path blends toward the fog colour and leaves alpha to the blend stage, so
// uAdditive must agree with the blend mode set for the draw.
const char* const kEffectFragmentShader = R"(
in vec2 vCorner;
in vec4 vColour;
in vec3 vWorld;
flat in vec2 vKind;
uniform float uAdditive;
uniform vec3 uFogColour;
uniform vec3 uFogParams;
uniform vec3 uCameraPosition;
layout(location = 0) out vec4 oColour;

float Hash1(float n) { return fract(sin(n) * 43758.5453); }

// Coverage of the sprite at c (-1..1); heat is how much it whitens toward its hot core. Compiled once
// per KIND, as the lit shader is per look.
float Sprite(vec2 c, float seed, out float heat) {
  float r = length(c);
  heat = 0.0;
#if KIND == 0
  // soft round glow
  heat = exp(-r * r * 12.0) * 0.5;
  return exp(-r * r * 3.5) * (1.0 - smoothstep(0.8, 1.0, r));
#elif KIND == 1
  // spark star: four long rays, four short ones, a hot core
  vec2 a = abs(c);
  float rays = max(exp(-a.x * 20.0) * (1.0 - a.y), exp(-a.y * 20.0) * (1.0 - a.x));
  vec2 d = abs(vec2(c.x + c.y, c.x - c.y)) * 0.7071;
  rays = max(rays, 0.7 * max(exp(-d.x * 24.0) * max(1.0 - d.y * 1.7, 0.0),
                              exp(-d.y * 24.0) * max(1.0 - d.x * 1.7, 0.0)));
  float core = exp(-r * r * 16.0);
  heat = core;
  return clamp(rays + core, 0.0, 1.0);
#elif KIND == 2
  // flame: round at the foot, pointed and flickering at the top
  float y = c.y * 0.5 + 0.5;
  float x = c.x + sin(c.y * 5.0 + seed * 6.283) * 0.1 * y;
  float width = 0.7 * pow(clamp(1.0 - y, 0.0, 1.0), 0.6);
  float body = 1.0 - smoothstep(width * 0.55, width, abs(x));
  body *= smoothstep(-1.0, -0.6, c.y);
  heat = body * (1.0 - smoothstep(0.0, 0.75, abs(x) / max(width, 1e-3) + y * 0.9));
  return body;
#elif KIND == 3
  // lightning bolt: a jagged line top to bottom with a glow
  float t = c.y * 4.0 + 4.0;
  float i = floor(t);
  float off = (mix(Hash1(i + seed * 91.0), Hash1(i + 1.0 + seed * 91.0), fract(t)) - 0.5) * 0.9;
  float dd = abs(c.x - off);
  float fade = 1.0 - smoothstep(0.85, 1.0, abs(c.y));
  heat = exp(-dd * dd * 1600.0);
  return clamp(exp(-dd * dd * 400.0) + 0.35 * exp(-dd * 9.0), 0.0, 1.0) * fade;
#elif KIND == 4
  // dust puff: a lumpy soft cloud
  float ang = atan(c.y, c.x);
  float lump = 0.1 * sin(ang * 5.0 + seed * 6.283) + 0.07 * sin(ang * 3.0 - seed * 4.0);
  return (1.0 - smoothstep(0.4, 0.95, r + lump)) * (0.7 + 0.3 * smoothstep(0.0, 0.7, r));
#else
  // footprint: sole and heel
  float sole = length(vec2(c.x / 0.42, (c.y - 0.22) / 0.66));
  float heel = length(vec2(c.x / 0.34, (c.y + 0.64) / 0.3));
  return 1.0 - smoothstep(0.82, 1.0, min(sole, heel));
#endif
}

void main() {
  float heat;
  float a = Sprite(vCorner, vKind.y, heat) * vColour.a;
  if (a < 0.004) discard;
  vec3 c = mix(vColour.rgb, vec3(1.0, 1.0, 0.9), clamp(heat, 0.0, 1.0));
  float f = 0.0;
  if (uFogParams.z > 0.5) f = clamp((length(vWorld - uCameraPosition) - uFogParams.x) * uFogParams.y, 0.0, 1.0);
  if (uAdditive > 0.5) {
    oColour = vec4(c * a * (1.0 - f), a);
  } else {
    oColour = vec4(mix(c, uFogColour, f), a);
  }
}
)";

}  // namespace vz::gfx
