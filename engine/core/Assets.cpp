/*
 * Turns relative asset names into paths and picks between a picture and its denser twin. Existence
 * checks go through fullPath, which asks root() afresh, so exists and choosePicture follow a
 * changed root. The root settings and the set of pending packs are function-local statics shared
 * by the whole process and taken without a lock.
 */
#include "Assets.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "Log.h"
#include "NotificationCenter.h"

#ifndef HA_SOURCE_ASSETS
#define HA_SOURCE_ASSETS "assets"
#endif

namespace eng {
namespace {

std::string& flagRoot() {
    static std::string value;
    return value;
}

std::string& executableDir() {
    static std::string value;
    return value;
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

std::set<std::string>& pendingPacks() {
    static std::set<std::string> names;
    return names;
}

std::string selfDirectory() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

}  // namespace

void Assets::setRoot(const std::string& root) { flagRoot() = root; }

void Assets::setExecutablePath(const std::string& argv0) {
    std::filesystem::path path(argv0);
    // A bare name such as "game" has no parent path, so the folder becomes ".".
    executableDir() = path.has_parent_path() ? path.parent_path().string() : ".";
}

std::string Assets::root() {
    if (!flagRoot().empty()) return flagRoot();
    if (const char* env = std::getenv("HA_ASSETS"); env && *env) return env;
    std::string next = (executableDir().empty() ? selfDirectory() : executableDir()) + "/assets";
    return isDirectory(next) ? next : std::string(HA_SOURCE_ASSETS);
}

std::string Assets::fullPath(const std::string& relative) {
    std::filesystem::path path(relative);
    // Compared part by part, so "a..b.png" passes while "ui/../x.png" is refused.
    for (const auto& part : path)
        if (part == "..") {
            Log::error("asset path %s leaves the assets root; refused", relative.c_str());
            return "";
        }
    if (path.is_absolute()) return relative;
    return root() + "/" + relative;
}

bool Assets::exists(const std::string& relative) {
    std::string full = fullPath(relative);
    std::error_code error;
    return !full.empty() && std::filesystem::is_regular_file(full, error);
}

Assets::PictureFile Assets::choosePicture(const std::string& relative, float pixelScale) {
    const std::size_t dot = relative.find_last_of('.');
    const std::size_t slash = relative.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {relative, 1};
    std::string twin = relative.substr(0, dot) + "@2x" + relative.substr(dot);
    const bool dense = pixelScale > kDoubleAbove;
    // A build that ships only the sharper set (the browser's) draws it at design size anywhere.
    if ((dense || !exists(relative)) && exists(twin)) return {std::move(twin), 2};
    return {relative, 1};
}

void Assets::expectPack(const std::string& name) { pendingPacks().insert(name); }

void Assets::packArrived(const std::string& name) {
    // erase returns 0 for a name not expected or already arrived, so nothing is posted then. The
    // name is gone before the post, so observers already see packPending as false.
    if (pendingPacks().erase(name)) NotificationCenter::shared().post(kPackArrived);
}

bool Assets::packPending(const std::string& name) { return pendingPacks().count(name) != 0; }

bool Assets::anyPackPending() { return !pendingPacks().empty(); }

}  // namespace eng
