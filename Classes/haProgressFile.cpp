/*
 * Writes the player's progress to a sealed text file and brings one back into the running game.
 * Export has the profile save itself, wraps the store file's text in a version line and a checksum
 * and writes the result; Import undoes the wrapping through Check, and only an accepted file
 * replaces the store. After that the order matters: store, then profile, then the managers that
 * Save reads from, since a Save in between would write earlier values over the imported ones.
 */
#include "haProgressFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "core/SafeFile.h"
#include "haBattleSave.h"
#include "haLocalizationManager.h"
#include "haPlayerProfile.h"
#include "haSettingsManager.h"

namespace {

constexpr int kExported = 1592;
constexpr int kImported = 1593;
constexpr int kNoFile = 1594;
constexpr int kNotWritten = 1595;
constexpr int kForeign = 1596;
constexpr int kDamaged = 1597;
constexpr int kNewer = 1598;
constexpr int kDownloaded = 1599;

// Binary mode keeps the bytes as they are, which the checksum comparison relies on. An empty file
// still counts as read and gives an empty text; false means the file could not be opened.
bool ReadWhole(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

}  // namespace

std::string haProgressFile::DefaultPath() {
    return eng::KeyValueStore::shared().folder() + "/light-and-ash-progress.txt";
}

std::string haProgressFile::Contents() {
    haPlayerProfile::Instance()->Save();
    std::string store;
    if (!ReadWhole(eng::KeyValueStore::shared().path(), &store)) return "";
    // The checksum has to start on a line of its own.
    if (!store.empty() && store.back() != '\n') store += '\n';
    return haBattleSave::Sealed(std::string(kFormat) + " " + std::to_string(kVersion) + "\n" + store);
}

int haProgressFile::MessageOf(Outcome outcome, bool exporting) {
    switch (outcome) {
        case Outcome::Done: return exporting ? (OfferHook() ? kDownloaded : kExported) : kImported;
        case Outcome::NoFile: return kNoFile;
        case Outcome::NotWritten: return kNotWritten;
        case Outcome::Foreign: return kForeign;
        case Outcome::Damaged: return kDamaged;
        case Outcome::Newer: return kNewer;
    }
    // Reached only by a value outside the enum.
    return kDamaged;
}

haProgressFile::Outcome haProgressFile::Export(const std::string& path) {
    const std::string contents = Contents();
    // Empty contents mean an unreadable store, as a readable but empty one still yields the
    // version line and the checksum.
    if (contents.empty() || !eng::writeFileAtomically(path, contents, "the exported progress")) {
        eng::Log::error("progress: could not be exported to %s", path.c_str());
        return Outcome::NotWritten;
    }
    eng::Log::info("progress exported to %s", path.c_str());
    // Runs only after the write has succeeded, as the hook gets nothing but the path.
    if (OfferHook()) OfferHook()(path);
    return Outcome::Done;
}

haProgressFile::Outcome haProgressFile::Check(const std::string& text, std::string* storeLines) {
    // The trailing space belongs to the match, so a longer name that merely begins with kFormat is
    // Foreign. So is a text shorter than this, an empty one included.
    const std::string format = std::string(kFormat) + " ";
    if (text.compare(0, format.size(), format) != 0) return Outcome::Foreign;
    const size_t firstEnd = text.find('\n');
    if (firstEnd == std::string::npos) return Outcome::Damaged;
    // In "light-and-ash-progress 1" the prefix takes 23 characters and the line ends at 24, which
    // leaves "1". Any non-digit makes the file Damaged, even the carriage return of converted line
    // ends.
    const std::string version = text.substr(format.size(), firstEnd - format.size());
    if (version.empty() || version.find_first_not_of("0123456789") != std::string::npos) return Outcome::Damaged;
    // A newer game may have changed anything after the first line, its checksum too.
    if (std::atol(version.c_str()) > kVersion) return Outcome::Newer;
    // The last match is taken, because a store line may contain the same word. Sealing the text
    // before it again must give back the whole file byte for byte, so a changed store line or text
    // added after the checksum is refused.
    const size_t mark = text.rfind("checksum ");
    if (mark == std::string::npos || mark <= firstEnd || haBattleSave::Sealed(text.substr(0, mark)) != text)
        return Outcome::Damaged;
    *storeLines = text.substr(firstEnd + 1, mark - firstEnd - 1);
    return Outcome::Done;
}

haProgressFile::Outcome haProgressFile::Import(const std::string& path) {
    std::string text;
    if (!ReadWhole(path, &text)) {
        eng::Log::error("progress: no file to import at %s", path.c_str());
        return Outcome::NoFile;
    }
    std::string store;
    const Outcome checked = Check(text, &store);
    if (checked != Outcome::Done) {
        const char* why = checked == Outcome::Foreign ? "it is no progress file of this game"
                          : checked == Outcome::Newer ? "a newer version of the game wrote it"
                                                      : "it is damaged";
        eng::Log::error("progress: %s not imported: %s; nothing changed", path.c_str(), why);
        return checked;
    }
    eng::KeyValueStore& shared = eng::KeyValueStore::shared();
    const std::string storePath = shared.path();
    if (!eng::writeFileAtomically(storePath, store, "the imported progress")) return Outcome::NotWritten;
    // Load reads through the shared store, not from the file, so the store is pointed at the
    // replaced file first.
    shared.setPath(storePath);
    haPlayerProfile* profile = haPlayerProfile::Instance();
    profile->Load();
    // Save prefers the managers' live values to the profile's fields, so both managers follow the
    // profile here; otherwise the next Save would put the settings from before the import back
    // into the store.
    if (haSettingsManager::Exists()) haSettingsManager::Instance()->TakeFromProfile();
    // Load passes on whatever number is stored, so the range is checked before the cast; outside
    // 0..2 the current language stays.
    if (haLocalizationManager::Exists() && profile->language >= 0 && profile->language <= 2)
        haLocalizationManager::Instance()->SetCurrentLanguage(
            static_cast<haLocalizationManager::Language>(profile->language));
    eng::Log::info("progress imported from %s", path.c_str());
    return Outcome::Done;
}

// The static is built on the first call, so the hook can be set at any point of startup. It is
// empty until assigned, and calling an empty std::function throws, so test it first as Export
// does.
std::function<void(const std::string& path)>& haProgressFile::OfferHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<void()>& haProgressFile::PickHook() {
    static std::function<void()> hook;
    return hook;
}
