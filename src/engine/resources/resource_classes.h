// The resource kinds this engine knows, found by class name (for tools and for
// databases opened with extra classes).
#pragma once

#include <span>
#include <string_view>

struct TResourceClass;

std::span<const TResourceClass* const> KnownResourceClasses();
// Null when no known kind has that exact class name.
const TResourceClass* FindResourceClass(std::string_view name);
