#pragma once
#include "engine/base/EnumNames.h"
#include "engine/scene/Component.h"

namespace eng {

enum class FitMode { Unconstrained, PreferredSize };
RH_ENUM_NAMES(FitMode, "Unconstrained", "PreferredSize")

/// Sizes its object to what its layout group (or text) needs: the content
/// of a scrolled list grows with its items.
class ContentSizeFitter : public Component {
    RH_COMPONENT(ContentSizeFitter)
public:
    /// The width: left as it is, or the content's preferred width
    FitMode horizontalFit = FitMode::Unconstrained;
    /// The height: left as it is, or the content's preferred height
    FitMode verticalFit = FitMode::PreferredSize;
    void Describe(Fields& f) override;
    void Fit();
};

}  // namespace eng
