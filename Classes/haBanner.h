#pragma once
#include <memory>
#include <string>

// The advertising banner view. It belongs to the main menu layer; the screen manager hides it
// on the line-up and battle screens and asks it to load and show itself everywhere else.
class haBanner {
public:
    virtual ~haBanner() = default;

    // The banner of this build, already created with the configured unit.
    static std::unique_ptr<haBanner> ForThisPlatform();
    // $HA_BANNER_UNIT, else the number stored under "banner_unit"; empty when neither is set.
    static std::string ConfiguredUnit();

    virtual void Create(const std::string& unit) = 0;
    virtual void Load() = 0;
    virtual void UseLocation() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    virtual bool IsCreated() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool UsesLocation() const = 0;
    // How many advertisements were asked for since creation.
    virtual int LoadRequests() const = 0;
    virtual const std::string& Unit() const = 0;
};
