#include "presets/PresetOrder.h"

bool presetOrderLess (const PresetEntry& a, const PresetEntry& b)
{
    const auto aIsInit = a.name == "Init";
    const auto bIsInit = b.name == "Init";

    if (aIsInit != bIsInit)
        return aIsInit;

    return a.name.compareIgnoreCase (b.name) < 0;
}
