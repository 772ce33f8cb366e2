/*
 * Orders browser rows: a preset named exactly "Init" goes before all others, then names are
 * compared ignoring case.
 */
#include "ui/BrowserEntry.h"

bool browserEntryLess (const BrowserEntry& a, const BrowserEntry& b)
{
    const auto aIsInit = a.name == "Init";
    const auto bIsInit = b.name == "Init";

    if (aIsInit != bIsInit)
        return aIsInit;

    return a.name.compareIgnoreCase (b.name) < 0;
}
