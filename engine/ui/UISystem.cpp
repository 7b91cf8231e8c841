/*
 * Routes touches and the wheel to UI handlers, lays out the canvases and draws them. Hit testing
 * and drawing share Walk and CanvasesInDrawOrder, so what is drawn last is also what a touch hits
 * first. BeginFrame turns each touch into down, drag, up and click calls, keeping one entry in
 * pointers_ per held finger. It hit-tests against the rectangles of the latest layout, which
 * AfterLateUpdate refreshes each frame. Screen points count y from the bottom, while clip
 * rectangles count it from the top.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasGroupUtil.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
UISystem* g_current = nullptr;

// Climbs from the object through its parents to the nearest one with an active H, so a touch on a
// button's label finds the button.
template <class H>
SceneObject* FindHandler(SceneObject* o) {
    for (; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return o;
    return nullptr;
}

// Collects references before calling anything, because a handler may destroy or disable
// components, or change the list being walked. Each one is checked again just before its call.
template <class H, class F>
void Send(SceneObject* o, F&& f) {
    if (!o) return;
    std::vector<Ref<Component>> comps;
    for (const auto& c : o->Components())
        if (dynamic_cast<H*>(c.get())) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->IsActiveAndEnabled()) f(*dynamic_cast<H*>(c));
}

struct Clip {
    bool on = false;
    PixelRect px;
};

// Walks a canvas in drawing order, with the clip rectangles of masks.
template <class F>
void Walk(SceneObject* o, const glm::mat4& toPixels, Clip clip, float alpha, F& f) {
    // Checking the object's own flag is enough, since the walk never goes below an inactive
    // parent. Clip and alpha are passed by value, so a change reaches the children but not the
    // siblings.
    if (!o->ActiveSelf()) return;
    // Groups multiply on the way down: 0.5 inside 0.5 draws at 0.25.
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) alpha *= g->alpha;
    if (o->GetComponent<RectMask2D>() && o->GetComponent<RectMask2D>()->Enabled()) {
        if (auto* rt = o->GetComponent<RectTransform>()) {
            glm::vec3 c[4];
            rt->GetWorldCorners(c);
            // The clip is the upright box around the four corners, so a rotated mask clips to its
            // bounds, not its shape.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (auto& w : c) {
                const glm::vec4 p = toPixels * glm::vec4(w, 1);
                lo = glm::min(lo, glm::vec2(p));
                hi = glm::max(hi, glm::vec2(p));
            }
            PixelRect r{static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x + 0.5f),
                        static_cast<int>(hi.y - lo.y + 0.5f)};
            if (clip.on) {
                // A nested mask can only narrow the clip: 0 to 100 with 80 to 150 leaves x 80,
                // width 20. Masks that do not meet give size 0 with the clip still on.
                const int x0 = std::max(r.x, clip.px.x), y0 = std::max(r.y, clip.px.y);
                const int x1 = std::min(r.x + r.w, clip.px.x + clip.px.w),
                          y1 = std::min(r.y + r.h, clip.px.y + clip.px.h);
                r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            }
            clip = {true, r};
        }
    }
    // An object's own graphics come before its children's, so children cover their parent and
    // later siblings cover earlier ones.
    for (const auto& c : o->Components())
        if (auto* g = CastComponent<Graphic>(c.get()); g && g->Enabled()) f(*g, clip, alpha);
    for (auto* ch : o->Children()) Walk(ch, toPixels, clip, alpha, f);
}

// Flips y from upward to downward: on a screen 960 high, y 100 becomes 860.
glm::mat4 CanvasToPixels(int h) {
    glm::mat4 m(1);
    m[1][1] = -1;
    m[3][1] = static_cast<float>(h);
    return m;
}

// The point counts y from the bottom and the clip from the top, so y is flipped before comparing.
bool ClipContains(const Clip& c, glm::vec2 screen, int h) {
    if (!c.on) return true;
    const float y = static_cast<float>(h) - screen.y;
    return screen.x >= static_cast<float>(c.px.x) && screen.x <= static_cast<float>(c.px.x + c.px.w) &&
           y >= static_cast<float>(c.px.y) && y <= static_cast<float>(c.px.y + c.px.h);
}
}  // namespace

UISystem::UISystem() {
    g_current = this;
    // The render system may not exist yet; AfterLateUpdate then adds the pass later, and
    // registered_ keeps it from being added twice.
    if (RenderSystem::Current()) {
        RenderSystem::Current()->AddPass(this);
        registered_ = true;
    }
}
UISystem::~UISystem() {
    if (registered_ && RenderSystem::Current()) RenderSystem::Current()->RemovePass(this);
    if (g_current == this) g_current = nullptr;
}
UISystem* UISystem::Current() {
    return g_current;
}

// Camera canvases come first, by camera depth and then sorting order, and overlays go on top. A
// camera canvas with no camera set counts as an overlay, as in DrawOverlay. Ties keep the order of
// Canvas::All. For raycasts, canvases their camera does not show are left out here; drawing makes
// its layer check in DrawForCamera.
std::vector<Canvas*> UISystem::CanvasesInDrawOrder(bool forRaycast) const {
    std::vector<Canvas*> cams, overlays;
    for (auto* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        Camera* cam = c->worldCamera.get();
        if (c->renderMode == CanvasRenderMode::ScreenSpaceCamera && cam) {
            if (forRaycast && (!cam->IsActiveAndEnabled() || !cam->SeesLayer(c->Owner()->Layer()))) continue;
            cams.push_back(c);
        } else {
            overlays.push_back(c);
        }
    }
    std::stable_sort(cams.begin(), cams.end(), [](Canvas* a, Canvas* b) {
        if (a->worldCamera->depth != b->worldCamera->depth) return a->worldCamera->depth < b->worldCamera->depth;
        return a->sortingOrder < b->sortingOrder;
    });
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    cams.insert(cams.end(), overlays.begin(), overlays.end());
    return cams;
}

void UISystem::LayoutAll() {
    for (auto* c : Canvas::All())
        if (c->IsActiveAndEnabled()) c->Layout(Screen::width(), Screen::height());
}

void UISystem::AfterLateUpdate() {
    if (!registered_ && RenderSystem::Current()) {
        RenderSystem::Current()->AddPass(this);
        registered_ = true;
    }
    LayoutAll();
}

Graphic* UISystem::RaycastTop(glm::vec2 screen) {
    Graphic* top = nullptr;
    const int h = Screen::height();
    const glm::mat4 toPx = CanvasToPixels(h);
    for (auto* canvas : CanvasesInDrawOrder(true)) {
        auto visit = [&](Graphic& g, const Clip& clip, float) {
            if (!g.raycastTarget || !ClipContains(clip, screen, h) || !GroupsBlockRaycasts(g.Owner())) return;
            // No early exit: the walk runs in drawing order, so the last graphic hit is the
            // topmost.
            if (g.Raycast(screen)) top = &g;
        };
        Walk(canvas->Owner(), toPx, Clip{}, 1, visit);
    }
    return top;
}

glm::vec2 UISystem::ScreenCentre(const Button& button) {
    auto* rt = button.Owner()->GetComponent<RectTransform>();
    if (!rt) return glm::vec2(button.GetTransform()->Position());
    // The rectangle's centre, not the pivot. The world position is used as screen pixels directly,
    // as RaycastTop expects.
    return glm::vec2(rt->GetTransform()->TransformPoint({rt->rect().center(), 0}));
}

std::vector<Button*> UISystem::ReachableButtons() {
    // Positions must be current before the centres are tested, as this may be called between a
    // change and the next layout.
    LayoutAll();
    std::vector<std::pair<glm::vec2, Button*>> found;
    for (auto* canvas : CanvasesInDrawOrder(true))
        for (auto* b : canvas->Owner()->GetComponentsInChildren<Button>(false)) {
            if (!b->IsActiveAndEnabled() || !b->IsInteractable()) continue;
            const glm::vec2 c = ScreenCentre(*b);
            Graphic* hit = RaycastTop(c);
            // The hit may be the button's own label or picture, so the click handler above it is
            // compared, not the graphic.
            if (!hit || FindHandler<IPointerClickHandler>(hit->Owner()) != b->Owner()) continue;
            found.emplace_back(c, b);
        }
    // Rows within a few pixels count as one row.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (std::abs(a.first.y - b.first.y) > 8) return a.first.y > b.first.y;
        return a.first.x < b.first.x;
    });
    std::vector<Button*> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

bool UISystem::IsPointerOverUI(int fingerId) const {
    return pointers_.contains(fingerId);
}

void UISystem::BeginFrame() {
    auto* input = InputSystem::Current();
    if (!input) return;
    // The wheel scrolls the scroll view under the cursor; elsewhere it zooms the game's view.
    if (input->WheelSteps() != 0) {
        Graphic* hit = RaycastTop(input->WheelPosition());
        if (SceneObject* scroll = hit ? FindHandler<IScrollHandler>(hit->Owner()) : nullptr) {
            PointerEventData e;
            e.position = input->WheelPosition();
            e.scrollDelta = input->WheelSteps();
            Send<IScrollHandler>(scroll, [&](IScrollHandler& h) { h.OnScroll(e); });
            // Reached only when a scroll handler was found; otherwise the wheel gesture carries
            // on.
            input->CancelWheelGesture();
        }
    }
    for (auto& t : input->Touches()) {
        // A zoom gesture's fingers press nothing they land on.
        if (t.gesture) continue;
        PointerEventData e;
        e.pointerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;
        e.pressPosition = t.pressPosition;
        if (t.phase == TouchPhase::Began) {
            Graphic* hit = RaycastTop(t.position);
            // With no entry stored, the later phases of this finger are skipped below and the
            // touch stays with the game.
            if (!hit) continue;
            t.overUI = true;
            Pointer p;
            p.pressPosition = t.position;
            SceneObject* o = hit->Owner();
            SceneObject* press = FindHandler<IPointerDownHandler>(o);
            SceneObject* click = FindHandler<IPointerClickHandler>(o);
            // An object that only handles clicks still counts as pressed, though the down event
            // goes to down handlers alone.
            p.press = press ? press : click;
            p.click = click;
            p.drag = FindHandler<IDragHandler>(o);
            e.pointerPress = p.press.get();
            pointers_[t.fingerId] = p;
            Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            continue;
        }
        auto it = pointers_.find(t.fingerId);
        if (it == pointers_.end()) continue;
        t.overUI = true;
        Pointer& p = it->second;
        e.pointerPress = p.press.get();
        if (t.phase == TouchPhase::Moved && p.drag) {
            // Measured from where the finger landed, not per frame: with the default of 5, two
            // moves of 3 px the same way start a drag. That same frame sends both OnBeginDrag and
            // OnDrag.
            if (!p.dragging && glm::length(t.position - p.pressPosition) >= dragThresholdPx) {
                p.dragging = true;
                e.dragging = true;
                Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnBeginDrag(e); });
                // When one object takes both press and drag, the press lives on, and releasing
                // over it can still click.
                if (p.drag.get() != p.press.get()) {
                    // A drag that belongs to something else (a list) ends the press.
                    Send<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                    p.eligibleForClick = false;
                    p.press = nullptr;
                }
            }
            if (p.dragging) {
                e.dragging = true;
                Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
            }
        }
        // The order is up, click, end of drag. A cancelled touch gets the up and the end of drag
        // but no click.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Send<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            if (p.eligibleForClick && p.click && t.phase == TouchPhase::Ended) {
                // Tested again at release, so sliding off a button before lifting the finger does
                // not click it.
                Graphic* hit = RaycastTop(t.position);
                SceneObject* under = hit ? FindHandler<IPointerClickHandler>(hit->Owner()) : nullptr;
                if (under == p.click.get())
                    Send<IPointerClickHandler>(under, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
            }
            if (p.dragging) {
                e.dragging = false;
                Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnEndDrag(e); });
            }
            pointers_.erase(it);
        }
    }
}

void UISystem::DrawCanvas(RenderDevice& device, Canvas& canvas) {
    const int h = device.Height();
    // Laid out again for the device's own size, which need not match the screen size LayoutAll
    // used.
    canvas.Layout(device.Width(), h);
    const glm::mat4 toPx = CanvasToPixels(h);
    DrawContext ctx(device, toPx);
    bool clipped = false;
    auto draw = [&](Graphic& g, const Clip& clip, float alpha) {
        if (clip.on) {
            device.SetClip(&clip.px);
            clipped = true;
        } else if (clipped) {
            device.SetClip(nullptr);
            clipped = false;
        }
        g.DrawUI(ctx, alpha);
        if (recordDrawn_) {
            const Rect a = g.DrawnArea();
            const glm::mat4& model = g.GetTransform()->LocalToWorld();
            glm::vec2 lo(1e9f), hi(-1e9f);
            // All four corners are taken, since under rotation any of them can be the outermost.
            for (glm::vec2 c : {a.min(), a.max(), glm::vec2(a.x, a.y + a.height), glm::vec2(a.x + a.width, a.y)}) {
                const glm::vec2 p = ctx.ToPixels(model, c);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            recordDrawn_->push_back({&g, lo, hi, g.FinalColor(alpha).a, clip.on});
        }
    };
    Walk(canvas.Owner(), toPx, Clip{}, 1, draw);
    // Clears the last mask's clip so that it does not carry over to whatever is drawn next.
    device.SetClip(nullptr);
}

void UISystem::DrawForCamera(RenderDevice& device, const Camera& camera) {
    for (auto* c : CanvasesInDrawOrder(false))
        if (c->renderMode == CanvasRenderMode::ScreenSpaceCamera && c->worldCamera.get() == &camera &&
            camera.SeesLayer(c->Owner()->Layer()))
            DrawCanvas(device, *c);
}

void UISystem::DrawOverlay(RenderDevice& device) {
    // The second test catches camera canvases without a camera, which DrawForCamera never matches.
    for (auto* c : CanvasesInDrawOrder(false))
        if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay || !c->worldCamera) DrawCanvas(device, *c);
}

}  // namespace eng
