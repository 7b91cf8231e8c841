/*
 * Helpers for writing texts, swapping pictures and emptying or filling lists, which accept null
 * objects so that callers can pass content references unchecked. They keep no state between calls.
 * A list is rebuilt by calling DestroyChildren on its container and then ListItem once per row.
 */
#include "game/ui/UIShow.h"

#include <vector>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UIShow {

void Text(eng::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

bool Sprite(eng::Image* image, std::string_view path) {
    if (!image) return false;
    auto* res = eng::Resources::Current();
    // A missing resource system and a failed load both end as a null sprite, so the image is left
    // alone and the caller gets false.
    auto sprite = res ? res->Load<eng::Sprite>(path, true) : nullptr;
    if (!sprite) return false;
    image->SetSprite(std::move(sprite));
    return true;
}

void ClearSprite(eng::Image* image) {
    if (!image) return;
    image->SetSprite(nullptr);
    // The sprite field is emptied too, so it no longer refers to the old picture.
    image->sprite = eng::Asset<eng::Sprite>();
}

void SoundIcon(eng::Image* image, const eng::Asset<eng::Sprite>& on, const eng::Asset<eng::Sprite>& off, bool soundOn) {
    const auto& sprite = soundOn ? on : off;
    // If the chosen picture is absent, the image keeps what it shows, which may be the picture for
    // the other state.
    if (image && sprite) image->SetSprite(sprite.Shared());
}

void DestroyChildren(eng::SceneObject* container) {
    if (!container) return;
    // This is a copy of the child list, so the loop does not depend on the container's own list
    // while children are being destroyed.
    const std::vector<eng::SceneObject*> children = container->Children();
    for (auto* c : children) {
        // Hiding first keeps old rows from showing beside new ones built in the same frame.
        c->SetActive(false);
        if (auto* scene = c->GetScene()) scene->Destroy(c);
    }
}

eng::SceneObject* ListItem(const eng::Template* t, eng::SceneObject* container, const char* what) {
    eng::SceneObject* o = t && container ? eng::Instantiate(*t, container) : nullptr;
    if (!o) {
        eng::Log::Error("{}: no list template or container", what);
        return nullptr;
    }
    auto* tr = o->GetTransform();
    tr->SetLocalScale({1, 1, 1});
    const glm::vec3 p = tr->LocalPosition();
    // Only z is changed: a copy at (12, -40, 5) ends at (12, -40, 0).
    tr->SetLocalPosition({p.x, p.y, 0});
    return o;
}

}  // namespace UIShow
