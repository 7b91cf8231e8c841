#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;

/// Component types that content may name, registered once per module
/// (one line each) by the module's Register...Components function.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register() {
        Add(T::StaticTypeName(), [] { return std::make_unique<T>(); });
    }
    static void Add(std::string_view name, Factory factory);
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace eng
