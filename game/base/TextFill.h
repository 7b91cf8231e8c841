#pragma once
#include <string>
#include <string_view>

/// A content caption with its blank filled: every "{}" and "{0}" becomes the
/// value, and nothing else of the caption is read as formatting, so a stray
/// brace written by an author shows as itself instead of failing at run time.
std::string FillIn(std::string_view caption, std::string_view value);
