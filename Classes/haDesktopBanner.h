#pragma once
#include "haBanner.h"

// The desktop has no ad network: this banner draws nothing, but it keeps the state a real
// banner would have, so the show and hide rule can be followed and tested.
class haDesktopBanner : public haBanner {
public:
    void Create(const std::string& unit) override;
    void Load() override;
    void UseLocation() override;
    void Show() override;
    void Hide() override;

    bool IsCreated() const override { return created; }
    bool IsVisible() const override { return visible; }
    bool UsesLocation() const override { return usesLocation; }
    int LoadRequests() const override { return loadRequests; }
    const std::string& Unit() const override { return unit; }

private:
    std::string unit;
    bool created = false;
    bool visible = false;
    bool usesLocation = false;
    bool reportedMissingUnit = false;
    int loadRequests = 0;
};
