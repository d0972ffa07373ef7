#include "haBanner.h"

#include <cstdlib>

#include "core/KeyValueStore.h"
#include "haDesktopBanner.h"

std::unique_ptr<haBanner> haBanner::ForThisPlatform() {
    std::unique_ptr<haBanner> banner = std::make_unique<haDesktopBanner>();
    banner->Create(ConfiguredUnit());
    return banner;
}

std::string haBanner::ConfiguredUnit() {
    if (const char* unit = std::getenv("HA_BANNER_UNIT"); unit && *unit) return unit;
    // The store keeps only numbers, so a unit configured there is its numeric identifier.
    int stored = eng::KeyValueStore::shared().getInt("banner_unit", 0);
    return stored > 0 ? std::to_string(stored) : std::string();
}
