#pragma once
#include <filesystem>
#include <string>

/// The reference of every registered component for content authors: per
/// component its content fields with their type, their default (a fresh
/// component's value) and the line that documents the member in its header,
/// and the handlers a button may bind. Written from the components' own field
/// descriptions; the component types must be registered first.
std::string ComponentsReference(const std::filesystem::path& sourceRoot);
