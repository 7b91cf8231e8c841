/*
 * Keeps the list of enabled cameras and converts points between world space, device pixels, screen
 * points and viewport fractions. The conversions stack up: PixelViewport turns the fractional rect
 * into whole pixels, WorldToPixels lays that over WorldToView, and the point functions multiply by
 * this matrix or its inverse. Device pixels count y down from the top while screen points count it
 * up from the bottom, so the point functions flip y on the way in or out.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {
// Cameras stand in the order they were enabled, not by depth.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::Describe(Fields& f) {
    f("orthographicSize", orthographicSize);
    f("depth", depth);
    f("cullingMask", cullingMask);
    f("cullingLayers", cullingLayers);
    f("clearFlags", clearFlags);
    f("backgroundColor", backgroundColor);
    f("rect", rect);
    f("targetTexture", targetTexture);
}

void Camera::Awake() {
    if (targetTexture) target_ = targetTexture.Shared();
    // No names leaves the mask as it was. Otherwise the names replace it, and a name without a
    // layer adds no bit, so a list of unknown names alone gives mask 0, which sees nothing.
    if (cullingLayers.empty()) return;
    cullingMask = 0;
    for (const auto& name : cullingLayers)
        if (int l = Layers::NameToLayer(name); l >= 0) cullingMask |= 1 << l;
}

void Camera::OnEnable() {
    Registry().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Registry(), this);
}
// Erases again in case OnDisable did not run, so no dangling pointer stays listed; erasing an
// absent camera does nothing.
Camera::~Camera() {
    std::erase(Registry(), this);
}

const std::vector<Camera*>& Camera::AllCameras() {
    return Registry();
}

Camera* Camera::main() {
    for (auto* c : Registry())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::Aspect() const {
    const PixelRect r = PixelViewport();
    return r.h > 0 ? static_cast<float>(r.w) / static_cast<float>(r.h) : 1.0f;
}

PixelRect Camera::PixelViewport(int w, int h) const {
    // Clamps the edges, not the size, so a rect hanging off the screen is cut: x -0.25 with width
    // 0.5 covers 0 to 0.25.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    PixelRect r;
    r.x = static_cast<int>(x0 * static_cast<float>(w) + 0.5f);
    // The width is the difference of two rounded edges, so neighbours meet without a gap: on 101
    // pixels the left half gets 0 to 51 and the right half 51 to 101.
    r.w = static_cast<int>(x1 * static_cast<float>(w) + 0.5f) - r.x;
    const int top = static_cast<int>((1 - y1) * static_cast<float>(h) + 0.5f);
    r.h = static_cast<int>((1 - y0) * static_cast<float>(h) + 0.5f) - top;
    r.y = top;
    return r;
}

PixelRect Camera::PixelViewport() const {
    return PixelViewport(Screen::width(), Screen::height());
}

glm::mat4 Camera::WorldToView() const {
    const Transform* t = GetTransform();
    // The camera's scale does not zoom: only position and rotation count.
    const glm::mat4 camToWorld = glm::translate(glm::mat4(1), t->Position()) * glm::mat4_cast(t->Rotation());
    return glm::inverse(camToWorld);
}

glm::mat4 Camera::WorldToPixels(int w, int h) const {
    const PixelRect vp = PixelViewport(w, h);
    const float size = std::max(orthographicSize, 1e-4f);
    const float aspect = vp.h > 0 ? static_cast<float>(vp.w) / static_cast<float>(vp.h) : 1.0f;
    // view x in [-size*aspect, size*aspect] -> [vp.x, vp.x+vp.w]; y flipped.
    glm::mat4 m(1);
    // For a 200 x 100 viewport and size 5 the aspect is 2, so x scales by 200 / 20 = 10 and y by
    // -100 / 10 = -10. The z row stays identity, which passes the view depth through.
    m[0][0] = static_cast<float>(vp.w) / (2 * size * aspect);
    m[1][1] = -static_cast<float>(vp.h) / (2 * size);
    m[3][0] = static_cast<float>(vp.x) + static_cast<float>(vp.w) * 0.5f;
    m[3][1] = static_cast<float>(vp.y) + static_cast<float>(vp.h) * 0.5f;
    return m * WorldToView();
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const int h = Screen::height();
    const glm::vec4 p = WorldToPixels(Screen::width(), h) * glm::vec4(world, 1);
    return {p.x, static_cast<float>(h) - p.y, p.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const int h = Screen::height();
    const glm::mat4 inv = glm::inverse(WorldToPixels(Screen::width(), h));
    const glm::vec4 w = inv * glm::vec4(screen.x, static_cast<float>(h) - screen.y, screen.z, 1);
    return glm::vec3(w);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const PixelRect vp = PixelViewport();
    const glm::vec3 s = WorldToScreenPoint(world);
    // vp.y counts from the top, so the bottom edge must be worked out: on a 100-pixel screen, y 0
    // with height 50 has its bottom at 50.
    const float bottom = static_cast<float>(Screen::height() - vp.y - vp.h);
    return {(s.x - static_cast<float>(vp.x)) / static_cast<float>(std::max(1, vp.w)),
            (s.y - bottom) / static_cast<float>(std::max(1, vp.h)), s.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    const PixelRect vp = PixelViewport();
    const float bottom = static_cast<float>(Screen::height() - vp.y - vp.h);
    return ScreenToWorldPoint(
        {static_cast<float>(vp.x) + v.x * static_cast<float>(vp.w), bottom + v.y * static_cast<float>(vp.h), v.z});
}

}  // namespace eng
