/*
 * Keeps the flags and the request count of a banner without drawing anything; until Create has
 * run, the other calls change nothing.
 */
#include "haDesktopBanner.h"

#include "core/Log.h"

void haDesktopBanner::Create(const std::string& bannerUnit) {
    unit = bannerUnit;
    created = true;
    visible = false;
    usesLocation = false;
    loadRequests = 0;
}

void haDesktopBanner::Load() {
    if (!created) return;
    if (unit.empty() && !reportedMissingUnit) {
        // Said once: every screen change asks for an advertisement.
        eng::Log::info("banner: no unit configured (HA_BANNER_UNIT or banner_unit), showing none");
        reportedMissingUnit = true;
    }
    // A request counts even when no unit is configured, so LoadRequests follows the calls and not
    // the advertisements shown.
    ++loadRequests;
}

void haDesktopBanner::UseLocation() {
    if (created) usesLocation = true;
}

void haDesktopBanner::Show() {
    if (created) visible = true;
}

void haDesktopBanner::Hide() {
    if (created) visible = false;
}
