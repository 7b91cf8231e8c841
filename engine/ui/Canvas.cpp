/*
 * Keeps a list of the enabled canvases and lays out the UI tree under a root canvas for a given
 * screen size. Layout works out one scale factor, writes it to the canvas's transform and then
 * walks down the children, handing each the rectangle of its parent. ScreenToCanvas goes through
 * that same transform, so its answers belong to the last Layout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}

void LayoutChildren(SceneObject* obj, const Rect& rect) {
    // A layout group places its children before they are laid out. (By index: runs every
    // frame over the whole UI, so no list is made of them.)
    const auto& comps = obj->Components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (auto* g = CastComponent<LayoutGroup>(comps[i].get()); g && g->Enabled()) g->Arrange(rect);
    for (auto* child : obj->Children()) {
        // An inactive child is skipped with its whole subtree.
        if (!child->ActiveSelf()) continue;
        // The fitter runs before ApplyLayout so that this pass already lays the child out with its
        // fitted size.
        if (auto* fit = child->GetComponent<ContentSizeFitter>(); fit && fit->Enabled()) fit->Fit();
        if (auto* rt = child->GetComponent<RectTransform>()) {
            rt->ApplyLayout(rect);
            LayoutChildren(child, rt->rect());
        } else {
            // Without a RectTransform there is no area to pass on, so the descendants are laid out
            // against an empty rectangle.
            LayoutChildren(child, Rect{0, 0, 0, 0});
        }
    }
}
}  // namespace

void Canvas::Describe(Fields& f) {
    f("renderMode", renderMode);
    f("worldCamera", worldCamera);
    f("sortingOrder", sortingOrder);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
}

void Canvas::OnEnable() {
    Registry().push_back(this);
}
void Canvas::OnDisable() {
    std::erase(Registry(), this);
}
Canvas::~Canvas() {
    // Covers a canvas destroyed while still listed; after OnDisable the erase finds nothing and
    // does no harm.
    std::erase(Registry(), this);
}
const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

bool Canvas::IsRootCanvas() const {
    // A canvas on an ancestor counts even when disabled. Layout returns at once for a nested
    // canvas, which the root reaches as an ordinary child instead.
    for (auto* p = Owner()->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Layout(int w, int h) {
    if (!IsRootCanvas()) return;
    const float sw = static_cast<float>(w), sh = static_cast<float>(h);
    // Blend width and height matching in log space, as a canvas scaler does.
    const float lw = std::log2(sw / std::max(1.0f, referenceResolution.x));
    const float lh = std::log2(sh / std::max(1.0f, referenceResolution.y));
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 2160 x 1920 screen with a 1080 x 1920 reference gives lw = 1 and lh = 0; at a match of 0.5
    // the scale is 2^0.5, about 1.41.
    scale_ = std::exp2(lw + (lh - lw) * m);
    Transform* t = GetTransform();
    // Set only what changed: a set marks the whole UI below as moved.
    const glm::vec3 centre(sw * 0.5f, sh * 0.5f, 0);
    if (t->Position() != centre) t->SetPosition(centre);
    if (t->Rotation() != glm::quat(1, 0, 0, 0)) t->SetRotation(glm::quat(1, 0, 0, 0));
    if (t->LocalScale() != glm::vec3(scale_, scale_, 1)) t->SetLocalScale({scale_, scale_, 1});
    // The screen in canvas units, centred on 0, 0: 540 x 960 pixels at scale 0.5 give a 1080 x
    // 1920 rectangle starting at -540, -960.
    const Rect root{-sw / scale_ * 0.5f, -sh / scale_ * 0.5f, sw / scale_, sh / scale_};
    if (auto* rt = GetComponent<RectTransform>()) rt->SetRootRect(root);
    LayoutChildren(Owner(), root);
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
    const glm::vec3 local = GetTransform()->InverseTransformPoint({screen.x, screen.y, 0});
    return {local.x, local.y};
}

}  // namespace eng
