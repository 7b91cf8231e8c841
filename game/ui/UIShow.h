#pragma once
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class Image;
class Template;
class Text;
}  // namespace eng

/// Small helpers the screens share: absent content objects are skipped, as
/// every screen treats a missing reference.
namespace UIShow {
inline void Set(eng::SceneObject* o, bool show) {
    if (o) o->SetActive(show);
}
inline void Set(const eng::Ref<eng::SceneObject>& o, bool show) {
    Set(o.get(), show);
}
inline void Set(const eng::Component* c, bool show) {
    if (c) c->Owner()->SetActive(show);
}
inline bool Shown(const eng::SceneObject* o) {
    return o && o->ActiveSelf();
}
inline bool Shown(const eng::Component* c) {
    return c && c->Owner()->ActiveSelf();
}
void Text(eng::Text* text, std::string value);
/// Puts the sprite at `path` on the image; false (image unchanged) when it does not load.
bool Sprite(eng::Image* image, std::string_view path);
void ClearSprite(eng::Image* image);
/// The speaker of a sound switch: its on or off picture (either may be absent in content).
void SoundIcon(eng::Image* image, const eng::Asset<eng::Sprite>& on, const eng::Asset<eng::Sprite>& off, bool soundOn);
/// Destroys every child of a container (hidden at once, gone at the end of the frame).
void DestroyChildren(eng::SceneObject* container);
/// A copy of a list template under its container, at scale 1 and depth 0 (the
/// container's layout places it); nullptr, with a log line, when it cannot be made.
eng::SceneObject* ListItem(const eng::Template* t, eng::SceneObject* container, const char* what);
template <class T>
T* ListItem(const eng::Template* t, eng::SceneObject* container) {
    eng::SceneObject* o = ListItem(t, container, T::StaticTypeName());
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace UIShow
