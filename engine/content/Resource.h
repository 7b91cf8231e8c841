#pragma once
#include <string>

namespace eng {

class Resources;

/// Something loaded from content by resource path.
class Resource {
public:
    virtual ~Resource() = default;
    const std::string& ResourcePath() const { return resourcePath_; }

private:
    friend class Resources;
    std::string resourcePath_;
};

}  // namespace eng
