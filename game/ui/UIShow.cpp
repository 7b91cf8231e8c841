#include "game/ui/UIShow.h"

#include <vector>

#include "engine/content/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UIShow {

void Text(eng::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

bool Sprite(eng::Image* image, std::string_view path) {
    if (!image) return false;
    auto* res = eng::Resources::Current();
    auto sprite = res ? res->Load<eng::Sprite>(path, true) : nullptr;
    if (!sprite) return false;
    image->SetSprite(std::move(sprite));
    return true;
}

void ClearSprite(eng::Image* image) {
    if (!image) return;
    image->SetSprite(nullptr);
    image->sprite = eng::Asset<eng::Sprite>();
}

void DestroyChildren(eng::SceneObject* container) {
    if (!container) return;
    const std::vector<eng::SceneObject*> children = container->Children();
    for (auto* c : children) {
        c->SetActive(false);
        if (auto* scene = c->GetScene()) scene->Destroy(c);
    }
}

}  // namespace UIShow
