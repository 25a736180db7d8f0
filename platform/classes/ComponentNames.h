#pragma once
// A count of the changes to the names that components hold.
#include <cstdint>

// Moves whenever a component is renamed, joins or leaves an owner (a new one joining its
// owner unnamed and empty holds no name and does not count) or is freed. A holder of
// components outside ownership (a chart's series) moves it with ComponentNamesChanged when one
// joins or leaves it. What is known of the names under a component holds while it stays.
std::uint64_t ComponentNamesVersion();
void ComponentNamesChanged();
