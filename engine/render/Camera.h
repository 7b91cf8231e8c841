#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/EnumNames.h"
#include "engine/content/Fields.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace eng {

enum class CameraClearFlags { SolidColor, Depth, Nothing };
RH_ENUM_NAMES(CameraClearFlags, "SolidColor", "Depth", "Nothing")

/// An orthographic view: it looks along its +z axis, shows orthographicSize
/// world units from the centre to the top edge, and draws the layers of its
/// culling mask into its viewport. Cameras draw in depth order.
class Camera : public Component {
    RH_COMPONENT(Camera)
public:
    float orthographicSize = 5;              ///< half the height of the view, in world units
    float depth = 0;                         ///< cameras draw in order of depth, lowest first
    int cullingMask = -1;                    ///< one bit per layer
    std::vector<std::string> cullingLayers;  ///< names; when given they make the mask
    /// What it clears before drawing: a solid colour, depth only, or nothing
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  ///< the colour a solid-colour clear fills with
    glm::vec4 rect{0, 0, 1, 1};                    ///< viewport x, y, width, height, 0..1 from the bottom-left
    /// A picture to draw into instead of the screen (a render texture:
    /// a drawing with "renderTexture": true); sprites and materials show it.
    Asset<Texture> targetTexture;

    Texture* TargetTexture() const { return target_.get(); }
    /// nullptr draws to the screen again.
    void SetTargetTexture(std::shared_ptr<Texture> t) { target_ = std::move(t); }

    void Describe(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    /// The enabled camera tagged "MainCamera", or nothing.
    static Camera* main();
    static const std::vector<Camera*>& AllCameras();

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1); }
    float Aspect() const;
    PixelRect PixelViewport(int screenWidth, int screenHeight) const;
    PixelRect PixelViewport() const;
    /// World to device pixels (y down); z of the result is the depth in view.
    glm::mat4 WorldToPixels(int screenWidth, int screenHeight) const;
    glm::mat4 WorldToView() const;

    /// Screen points are pixels from the bottom-left corner; z is the
    /// distance along the camera's forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

private:
    std::shared_ptr<Texture> target_;
};

}  // namespace eng
