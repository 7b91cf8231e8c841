/*
 * Enters seven render component types in ComponentRegistry, then gives SpriteRenderer and
 * ShapeRenderer their colour channels in PropertyBinding. It is one plain function with no state
 * of its own, and a further component type joins them only once a line here names it.
 */
#include "engine/render/RenderModule.h"

#include "engine/anim/PropertyBinding.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<ShapeRenderer>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<LineRenderer>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<SortingGroup>();
    PropertyBinding::RegisterColorChannels<SpriteRenderer>();
    PropertyBinding::RegisterColorChannels<ShapeRenderer>();
}

}  // namespace eng
