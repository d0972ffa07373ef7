/*
 * Turns a running battle into a checked text and that text back into a battle. Going out, Capture
 * copies the model into plain numbers, a Writer prints them, and Sealed adds a checksum before the
 * text goes to the file writer. Coming back, Parse verifies the checksum, a Reader bounds every
 * value, and WholeBattleProblem lays the result over a scratch model before anything is accepted.
 * Resume then sets the match and keeps the parsed save in `pending`, so the new battle's model
 * must be built after it and handed to ApplyToNewBattle. `lastWritten` keeps the latest text for
 * writing again, and `resuming` ties the marker file to the first turn written after a resume.
 */
#include "haBattleSave.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <vector>

#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "core/FileWriter.h"
#include "core/SafeFile.h"
#include "haBattleCheck.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haHistoryManager.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

namespace {

using Event = haHistoryManager::Event;

// The first word of the text. Anything that does not begin with it fails at the first read, before
// its numbers are looked at.
constexpr const char* kMagic = "ha-battle-save";
// Humans, afoul and summoned, in that order. The file holds an army as its index, so ArmyIndex and
// Apply must list the three alike.
constexpr int kArmies = 3;

// A being with its pointers turned into content ids, an army index and cell coordinates. -1 stands
// for a null pointer, so a slot that was never filled reads back as a being without kind, army or
// cell.
struct SavedBeing {
    int kind = -1;
    int army = -1;
    bool valid = false;
    bool king = false;
    float health = 0;
    int abilities[2] = {-1, -1};
    int addons[2] = {-1, -1};
    int x = -1;
    int y = -1;
    // Only this many entries of `effects` are written and read; the entries after them carry
    // nothing.
    int effectCount = 0;
    haAbility::Info effects[haBeing::kMaxPostEffects];
};

// A cell with the beings standing on it named by their runtime ids, of which the first `count` are
// meaningful.
struct SavedCell {
    int kind = -1;
    int trapKind = 0;
    float trapPower = 0;
    int trapAbility = -1;
    int trapLifetime = 0;
    bool trapValid = false;
    int count = 0;
    int stack[haPosition::kStackSize] = {-1, -1};
};

// A model without pointers, which makes it free of the model it was taken from and fit to be laid
// over another one. Cells run column after column: column 2, row 3 is at 2 * kRows + 3.
struct SavedModel {
    int turn = 0;
    SavedBeing beings[haGameModel::kBeings];
    SavedCell cells[haMap::kCells];
    int captureCounter = 0;
    int flagHolder = -1;
    int queue[haQueue::Capacity] = {};
    int queueCount = 0;
    int queueCurrent = 0;
    bool queueRemoved = false;
};

// The acting being's reach and target lists as cell indices, in the order they were found: the
// computer and the player's previews read them in that order. Only the live model has them.
struct SavedReach {
    // Counts come with fixed arrays of one entry a cell, so a list can name the whole map but no
    // more.
    int moveableCount = 0;
    int moveable[haMap::kCells] = {};
    int targetCount[2] = {0, 0};
    int targets[2][haMap::kCells] = {};
};

// Its fields carry the names used by the settings manager, which lets CopyMatch go either way
// between the two. A setting added here also needs a place in CopyMatch, WriteHead and ReadHead.
struct SavedSettings {
    int mission = -1;
    haSettingsManager::Player humans = haSettingsManager::Player::Person;
    haSettingsManager::Player afoul = haSettingsManager::Player::Person;
    haSettingsManager::Mode gameMode = haSettingsManager::Mode::KillAll;
    int map = 500;
    int humansKing = -1;
    int afoulKing = -1;
    bool humansFullPower = false;
    bool afoulFullPower = false;
    int humansBeings[haSettingsManager::kArmySlots] = {};
    int afoulBeings[haSettingsManager::kArmySlots] = {};
};

// The 64-bit FNV-1a hash. The bytes are taken as unsigned, because a signed byte above 127 would
// be widened with ones and give a different digest from platform to platform.
uint64_t Checksum(const std::string& text) {
    uint64_t digest = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        digest ^= c;
        digest *= 0x100000001B3ull;
    }
    return digest;
}

// Pads with zeros to sixteen digits, which Reader::Seed insists on: 255 becomes 00000000000000ff.
std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// The file is words and numbers separated by blanks; floats are written exactly (hexadecimal).
class Writer {
public:
    void Word(const char* word) { Append(word); }
    void Int(long value) { Append(std::to_string(value).c_str()); }
    // Widening to double loses nothing, and strtof reads the same float back from the hexadecimal
    // form: 0.5 is written as 0x1p-1. A decimal rounding here would make a resumed battle drift
    // from the saved one.
    void Float(float value) {
        char text[40];
        std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
        Append(text);
    }
    void Line() { text += '\n'; }
    std::string text;

private:
    // Puts the blank before a word rather than after it, and none at the start of a line, so lines
    // neither begin nor end with a blank.
    void Append(const char* word) {
        if (!text.empty() && text.back() != '\n') text += ' ';
        text += word;
    }
};

// Reads what Writer wrote; the first thing out of place or out of range fails the whole read.
class Reader {
public:
    explicit Reader(const std::string& body) : at(body.c_str()) {}

    // The character after the match must end the word, or "being" would be accepted where the text
    // has "beings". It is looked at only once the match succeeded, which keeps the access inside
    // the text.
    bool Word(const char* expected) {
        Skip();
        const size_t length = std::strlen(expected);
        if (!ok || std::strncmp(at, expected, length) != 0 || !IsEnd(at[length])) return Fail(expected);
        at += length;
        return true;
    }
    // Gives 0 on failure even when 0 lies outside the range. Counts read after a failure are
    // therefore 0 and their loops do not run, so callers can read on and test `ok` once at the
    // end.
    long Int(long lowest, long highest, const char* what) {
        Skip();
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so an older error would otherwise be
        // taken for this number's.
        errno = 0;
        const long value = ok ? std::strtol(at, &end, 10) : 0;
        // `ok` is tested first because after an earlier failure `end` is still null and must not
        // be followed.
        if (!ok || end == at || !IsEnd(*end) || errno != 0 || value < lowest || value > highest) {
            Fail(what);
            return 0;
        }
        at = end;
        return value;
    }
    bool Bool(const char* what) { return Int(0, 1, what) == 1; }
    // Sixteen hexadecimal digits.
    uint64_t Seed(const char* what) {
        Skip();
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = ok ? std::strtoull(at, &end, 16) : 0;
        // The digits must be exactly sixteen: a seed cut to fifteen would still be a number, but
        // another one.
        if (!ok || end != at + 16 || !IsEnd(*end) || errno != 0) {
            Fail(what);
            return 0;
        }
        at = end;
        return value;
    }
    // Unlike the integers, this does not look at errno: a number too large comes back as infinity,
    // and isfinite refuses that together with written infinities and NaN.
    float Float(const char* what) {
        Skip();
        char* end = nullptr;
        const float value = ok ? std::strtof(at, &end) : 0;
        if (!ok || end == at || !IsEnd(*end) || !std::isfinite(value)) {
            Fail(what);
            return 0;
        }
        at = end;
        return value;
    }
    // The value just read does not fit the content or the rest of the battle.
    void Refuse(const char* what) { Fail(what); }
    // Passes over the closing line break first, and is false after a failure even when no text is
    // left.
    bool AtEnd() {
        Skip();
        return ok && *at == '\0';
    }
    // Once false it stays false, and every later read fails without moving on.
    bool ok = true;
    std::string problem;

private:
    // Only the separators that Writer produces end a word; a tab or a carriage return makes the
    // read fail.
    static bool IsEnd(char c) { return c == '\0' || c == ' ' || c == '\n'; }
    void Skip() {
        while (*at == ' ' || *at == '\n') ++at;
    }
    // Keeps the first problem only, since the ones that follow are mere results of it.
    bool Fail(const char* what) {
        if (ok) problem = std::string("unreadable ") + what;
        ok = false;
        return false;
    }
    // Points into the string given to the constructor, which must outlive the Reader and stay
    // unchanged while it reads.
    const char* at;
};

// A cell's trap, between a position and its saved form (the fields share their names).
template <typename From, typename To>
void CopyTrap(const From& from, To& to) {
    to.trapKind = from.trapKind;
    to.trapPower = from.trapPower;
    to.trapAbility = from.trapAbility;
    to.trapLifetime = from.trapLifetime;
    to.trapValid = from.trapValid;
}

// Compares addresses, so the army has to belong to this very model. Null, or an army of another
// model, gives -1.
int ArmyIndex(const haGameModel& model, const haPlayer* army) {
    const haPlayer* armies[kArmies] = {&model.humans, &model.afoul, &model.summoned};
    for (int i = 0; i < kArmies; ++i)
        if (armies[i] == army) return i;
    return -1;
}

// Copies values and keeps no pointer, so the result stays good after the model changes or is
// destroyed.
SavedModel Capture(haGameModel& model) {
    SavedModel saved;
    for (int id = 0; id < haGameModel::kBeings; ++id) {
        const haBeing* being = model.GetBeing(id);
        SavedBeing& out = saved.beings[id];
        // A missing being keeps the defaults of its slot. The slot is still written, because the
        // file gives no count of beings and the reader expects them all.
        if (!being) continue;
        out.kind = being->info ? being->info->id : -1;
        out.army = ArmyIndex(model, being->player);
        out.valid = being->valid;
        out.king = being->king;
        out.health = being->health;
        for (int slot = 0; slot < 2; ++slot) {
            const haAbility& ability = being->abilities[slot];
            out.abilities[slot] = ability.info ? ability.info->id : -1;
            out.addons[slot] = ability.addonInfo ? ability.addonInfo->id : -1;
        }
        out.x = being->position ? being->position->x : -1;
        out.y = being->position ? being->position->y : -1;
        out.effectCount = being->postEffectCount;
        for (int i = 0; i < being->postEffectCount; ++i) out.effects[i] = being->postEffects[i];
    }
    for (int x = 0; x < haMap::kColumns; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            const haPosition& cell = *model.map.GetPosition(x, y);
            // The same index that Apply uses, and that ReadModel uses for the kinds in the map's
            // content; all three must agree or the board comes back with its cells exchanged.
            SavedCell& out = saved.cells[x * haMap::kRows + y];
            out.kind = cell.info ? cell.info->id : -1;
            CopyTrap(cell, out);
            out.count = cell.beingCount;
            for (int i = 0; i < cell.beingCount; ++i) out.stack[i] = cell.beings[i] ? cell.beings[i]->runtimeId : -1;
        }
    }
    saved.captureCounter = model.map.captureCounter;
    saved.flagHolder = model.map.flagHolder;
    saved.queueCount = model.queue.GetCount();
    for (int i = 0; i < saved.queueCount; ++i) saved.queue[i] = model.queue.GetId(i);
    saved.queueCurrent = model.queue.GetCurrent();
    saved.queueRemoved = model.queue.IsCurrentRemoved();
    saved.turn = model.turn;
    return saved;
}

SavedReach CaptureReach(const haMap& map) {
    SavedReach saved;
    saved.moveableCount = map.moveableCount;
    for (int i = 0; i < map.moveableCount; ++i) saved.moveable[i] = map.CellIndex(map.moveablePositions[i]);
    for (int slot = 0; slot < 2; ++slot) {
        saved.targetCount[slot] = map.targetCount[slot];
        for (int i = 0; i < map.targetCount[slot]; ++i) saved.targets[slot][i] = map.CellIndex(map.targetPositions[slot][i]);
    }
    return saved;
}

// Writes the whole record rather than an id, so that Apply can put a running effect back with its
// own power and duration instead of the content's. The order of the fields is the file format:
// ReadEffect must read the same thirteen values in the same order.
void WriteEffect(Writer& out, const haAbility::Info& effect) {
    out.Int(effect.number);
    out.Int(effect.id);
    out.Int(static_cast<int>(effect.influence));
    out.Int(static_cast<int>(effect.type));
    out.Int(static_cast<int>(effect.purpose));
    out.Float(effect.power);
    out.Float(effect.powerSpread);
    out.Int(static_cast<int>(effect.tactic));
    out.Int(effect.duration);
    out.Float(effect.chance);
    out.Int(static_cast<int>(effect.element));
    out.Int(effect.linkedId);
    out.Int(static_cast<int>(effect.effect));
}

// Beings and cells go out without a count, as their numbers are fixed. If kBeings or kCells
// changes, existing files no longer read: the reader meets "cell" where it wants "being", or the
// reverse.
void WriteModel(Writer& out, const SavedModel& model) {
    out.Word("model");
    out.Int(model.turn);
    out.Line();
    for (const SavedBeing& being : model.beings) {
        out.Word("being");
        // The casts give the list a single element type, which the braces need.
        for (int value : {being.kind, being.army, static_cast<int>(being.valid), static_cast<int>(being.king)})
            out.Int(value);
        out.Float(being.health);
        for (int slot = 0; slot < 2; ++slot) {
            out.Int(being.abilities[slot]);
            out.Int(being.addons[slot]);
        }
        out.Int(being.x);
        out.Int(being.y);
        // The count goes before the effects, as the reader has nothing else to tell where they
        // end; cell stacks and the queue do the same.
        out.Int(being.effectCount);
        for (int i = 0; i < being.effectCount; ++i) WriteEffect(out, being.effects[i]);
        out.Line();
    }
    for (const SavedCell& cell : model.cells) {
        out.Word("cell");
        out.Int(cell.kind);
        out.Int(cell.trapKind);
        out.Float(cell.trapPower);
        out.Int(cell.trapAbility);
        out.Int(cell.trapLifetime);
        out.Int(cell.trapValid);
        out.Int(cell.count);
        for (int i = 0; i < cell.count; ++i) out.Int(cell.stack[i]);
        out.Line();
    }
    out.Word("map");
    out.Int(model.captureCounter);
    out.Int(model.flagHolder);
    out.Line();
    out.Word("queue");
    // The length precedes the cursor because ReadModel uses it as the cursor's upper bound.
    out.Int(model.queueCount);
    out.Int(model.queueCurrent);
    out.Int(model.queueRemoved);
    for (int i = 0; i < model.queueCount; ++i) out.Int(model.queue[i]);
    out.Line();
}

// Five numbers an event, whatever its type; ReadEvents decides from the type which values are
// acceptable.
void WriteEvents(Writer& out, const std::vector<Event>& events) {
    out.Word("events");
    out.Int(static_cast<long>(events.size()));
    for (const Event& event : events)
        for (int value : {event.type, event.a, event.b, event.c, static_cast<int>(event.flag)}) out.Int(value);
    out.Line();
}

// Writes the indices in list order, without sorting, since that order has to survive.
void WriteCells(Writer& out, const char* word, const int* cells, int count) {
    out.Word(word);
    out.Int(count);
    for (int i = 0; i < count; ++i) out.Int(cells[i]);
    out.Line();
}

// Both target lists carry the same word and are told apart by their order alone: slot 0, then slot
// 1.
void WriteReach(Writer& out, const SavedReach& reach) {
    WriteCells(out, "reach", reach.moveable, reach.moveableCount);
    for (int slot = 0; slot < 2; ++slot) WriteCells(out, "targets", reach.targets[slot], reach.targetCount[slot]);
}

// The bound for numbers that have no narrower rule of their own. It also lets the long that Int
// returns fit an int without loss.
constexpr long kAnyInt = 1000000;

// An ability id that is none (-1) or names an ability of this content.
int ReadAbilityId(Reader& in, const char* what) {
    const int id = static_cast<int>(in.Int(-1, kAnyInt, what));
    // After a failed read the id is 0 and may be looked up in vain, but Refuse then leaves the
    // first message standing.
    if (id != -1 && !haResourceManager::Instance()->GetAbilityInfo(id)) in.Refuse(what);
    return id;
}

// Accepts -1 for no being, or a kind the present content knows. Apply and the settings can then
// look the kind up without checking it again.
int ReadBeingKind(Reader& in, const char* what) {
    const int id = static_cast<int>(in.Int(-1, kAnyInt, what));
    if (id != -1 && !haResourceManager::Instance()->GetBeingInfo(id)) in.Refuse(what);
    return id;
}

// The range is checked before each cast to an enum. Apart from the type's, these upper bounds are
// plain numbers, so an enum value added beyond them would be written but refused on reading until
// its bound is raised.
haAbility::Info ReadEffect(Reader& in) {
    haAbility::Info effect;
    effect.number = static_cast<int>(in.Int(-kAnyInt, kAnyInt, "effect number"));
    effect.id = static_cast<int>(in.Int(-kAnyInt, kAnyInt, "effect id"));
    effect.influence = static_cast<haAbility::Influence>(in.Int(0, 2, "effect influence"));
    effect.type = static_cast<haAbility::Type>(in.Int(0, static_cast<int>(haAbility::Type::TwoStage), "effect type"));
    effect.purpose = static_cast<haAbility::Purpose>(in.Int(0, 4, "effect purpose"));
    effect.power = in.Float("effect power");
    effect.powerSpread = in.Float("effect spread");
    effect.tactic = static_cast<haAbility::Tactic>(in.Int(0, 4, "effect tactic"));
    effect.duration = static_cast<int>(in.Int(-kAnyInt, kAnyInt, "effect duration"));
    effect.chance = in.Float("effect chance");
    effect.element = static_cast<haAbility::Element>(in.Int(0, 9, "effect element"));
    effect.linkedId = static_cast<int>(in.Int(-kAnyInt, kAnyInt, "effect link"));
    effect.effect = static_cast<haAbility::Effect>(in.Int(0, 3, "effect picture"));
    return effect;
}

// Reads in the order WriteModel writes. A failure leaves `model` partly filled, so it may be used
// only after `in.ok` has been tested.
void ReadModel(Reader& in, SavedModel& model, const haMap::Info& map, int version, int battleTurn) {
    in.Word("model");
    // The first saves kept one turn count, the live battle's.
    model.turn = version >= 2 ? static_cast<int>(in.Int(0, kAnyInt, "model turn")) : battleTurn;
    // The loop goes through every slot even after a failure; the reads then do nothing but return
    // 0.
    for (SavedBeing& being : model.beings) {
        in.Word("being");
        being.kind = ReadBeingKind(in, "being kind");
        being.army = static_cast<int>(in.Int(-1, kArmies - 1, "being army"));
        being.valid = in.Bool("being presence");
        being.king = in.Bool("being king");
        being.health = in.Float("being health");
        for (int slot = 0; slot < 2; ++slot) {
            being.abilities[slot] = ReadAbilityId(in, "being ability");
            being.addons[slot] = ReadAbilityId(in, "being add-on");
        }
        being.x = static_cast<int>(in.Int(-1, haMap::kColumns - 1, "being column"));
        being.y = static_cast<int>(in.Int(-1, haMap::kRows - 1, "being row"));
        // Both coordinates are -1 or neither is: (-1, 3) is refused. Apply looks at the column
        // alone to decide whether a being stands anywhere, and relies on this.
        if ((being.x < 0) != (being.y < 0)) in.Refuse("being cell");
        being.effectCount = static_cast<int>(in.Int(0, haBeing::kMaxPostEffects, "effect count"));
        for (int i = 0; i < being.effectCount && in.ok; ++i) being.effects[i] = ReadEffect(in);
    }
    for (int index = 0; index < haMap::kCells; ++index) {
        SavedCell& cell = model.cells[index];
        in.Word("cell");
        // Only compared, never laid down: Apply leaves a cell's kind as the new model took it from
        // the map.
        cell.kind = static_cast<int>(in.Int(-1, kAnyInt, "cell kind"));
        // The map's content may have changed since: then the battle no longer fits it.
        if (cell.kind != map.cells[index]) in.Refuse("cell kind");
        cell.trapKind = static_cast<int>(in.Int(0, 1, "trap kind"));
        cell.trapPower = in.Float("trap power");
        cell.trapAbility = static_cast<int>(in.Int(-kAnyInt, kAnyInt, "trap ability"));
        cell.trapLifetime = static_cast<int>(in.Int(-kAnyInt, kAnyInt, "trap lifetime"));
        cell.trapValid = in.Bool("trap presence");
        // The bound keeps the loop below inside `stack`.
        cell.count = static_cast<int>(in.Int(0, haPosition::kStackSize, "stack size"));
        for (int i = 0; i < cell.count; ++i)
            cell.stack[i] = static_cast<int>(in.Int(0, haGameModel::kBeings - 1, "stacked being"));
    }
    in.Word("map");
    model.captureCounter = static_cast<int>(in.Int(0, kAnyInt, "capture counter"));
    model.flagHolder = static_cast<int>(in.Int(-1, haGameModel::kBeings - 1, "flag holder"));
    in.Word("queue");
    model.queueCount = static_cast<int>(in.Int(0, haQueue::Capacity, "queue length"));
    // With five entries the cursor may be 0 to 4; with an empty queue only 0 is accepted.
    model.queueCurrent = static_cast<int>(in.Int(0, model.queueCount > 0 ? model.queueCount - 1 : 0, "queue cursor"));
    model.queueRemoved = in.Bool("queue cursor state");
    for (int i = 0; i < model.queueCount; ++i)
        model.queue[i] = static_cast<int>(in.Int(0, haGameModel::kBeings - 1, "queue entry"));
}

// `cells` must have room for kCells numbers, the longest list accepted. A list that fails midway
// counts as empty, so its first entries are not used.
int ReadCells(Reader& in, const char* word, int* cells) {
    in.Word(word);
    const int count = static_cast<int>(in.Int(0, haMap::kCells, "list length"));
    for (int i = 0; i < count; ++i) cells[i] = static_cast<int>(in.Int(0, haMap::kCells - 1, "listed cell"));
    return in.ok ? count : 0;
}

void ReadReach(Reader& in, SavedReach& reach) {
    reach.moveableCount = ReadCells(in, "reach", reach.moveable);
    for (int slot = 0; slot < 2; ++slot) reach.targetCount[slot] = ReadCells(in, "targets", reach.targets[slot]);
}

// Adds to `events` without clearing it, so the caller passes an empty vector. The loop stops at
// the first fault instead of adding empty events up to the count.
void ReadEvents(Reader& in, std::vector<Event>& events) {
    in.Word("events");
    const long count = in.Int(0, 100000, "event count");
    for (long i = 0; i < count && in.ok; ++i) {
        Event event{};
        event.type = static_cast<int>(in.Int(Event::Push, Event::Transform, "event type"));
        // A trap's event names its ability and cell; every other one a being.
        if (event.type == Event::Trap) {
            event.a = ReadAbilityId(in, "trap event");
            event.b = static_cast<int>(in.Int(0, haMap::kColumns - 1, "trap event column"));
            event.c = static_cast<int>(in.Int(0, haMap::kRows - 1, "trap event row"));
        } else {
            event.a = static_cast<int>(in.Int(0, haGameModel::kBeings - 1, "event being"));
            // A range of one value, used as a test for equality: events other than a trap's must
            // hold -1 in both places.
            event.b = static_cast<int>(in.Int(-1, -1, "event value"));
            event.c = static_cast<int>(in.Int(-1, -1, "event value"));
        }
        event.flag = in.Bool("event flag");
        events.push_back(event);
    }
}

// The match settings between the settings manager and their saved form (the fields share their names).
template <typename From, typename To>
void CopyMatch(const From& from, To& to) {
    to.mission = from.mission;
    to.humans = from.humans;
    to.afoul = from.afoul;
    to.gameMode = from.gameMode;
    to.map = from.map;
    to.humansKing = from.humansKing;
    to.afoulKing = from.afoulKing;
    to.humansFullPower = from.humansFullPower;
    to.afoulFullPower = from.afoulFullPower;
    // The length comes from the source, so both sides must have arrays of the same size,
    // kArmySlots.
    std::copy(std::begin(from.humansBeings), std::end(from.humansBeings), to.humansBeings);
    std::copy(std::begin(from.afoulBeings), std::end(from.afoulBeings), to.afoulBeings);
}

// Lays the saved values over a model built from the same match settings. False when the queue
// does not fit the beings (the queue is then left as it was).
bool Apply(const SavedModel& saved, haGameModel& model) {
    const haResourceManager& content = *haResourceManager::Instance();
    // The order in which ArmyIndex numbered them. The pointers lead into this model, not into the
    // one that was saved.
    haPlayer* armies[kArmies] = {&model.humans, &model.afoul, &model.summoned};
    for (int id = 0; id < haGameModel::kBeings; ++id) {
        haBeing* being = model.GetBeing(id);
        const SavedBeing& from = saved.beings[id];
        if (!being) continue;
        // The ids were looked up once while reading, so a kind other than -1 is known to the
        // content here.
        being->info = from.kind == -1 ? nullptr : content.GetBeingInfo(from.kind);
        being->player = from.army == -1 ? nullptr : armies[from.army];
        being->valid = from.valid;
        being->king = from.king;
        being->health = from.health;
        // Selection and shadow are not part of a save and are cleared, so that nothing set in this
        // model earlier shows through.
        being->selected = false;
        being->shadow = false;
        for (int slot = 0; slot < 2; ++slot) {
            haAbility& ability = being->abilities[slot];
            ability.info = from.abilities[slot] == -1 ? nullptr : content.GetAbilityInfo(from.abilities[slot]);
            ability.addonInfo = from.addons[slot] == -1 ? nullptr : content.GetAbilityInfo(from.addons[slot]);
            ability.owner = being;
            ability.selected = false;
        }
        being->position = from.x < 0 ? nullptr : model.map.GetPosition(from.x, from.y);
        being->postEffectCount = from.effectCount;
        // Goes over the whole array, past the saved count, so that effects of a model laid here
        // earlier do not linger.
        for (int i = 0; i < haBeing::kMaxPostEffects; ++i)
            being->postEffects[i] = i < from.effectCount ? from.effects[i] : haAbility::Info();
    }
    // This count is not in the file but found again from the traps below: two present traps of the
    // bad cell kind make it 2.
    model.map.badCells = 0;
    for (int x = 0; x < haMap::kColumns; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            haPosition& cell = *model.map.GetPosition(x, y);
            const SavedCell& from = saved.cells[x * haMap::kRows + y];
            CopyTrap(from, cell);
            if (cell.trapValid && cell.trapKind == haPosition::kTrapBadCell) ++model.map.badCells;
            cell.beingCount = from.count;
            // Places above the saved stack become null; otherwise the beings that the new model
            // set up there would remain.
            for (int i = 0; i < haPosition::kStackSize; ++i)
                cell.beings[i] = i < from.count ? model.GetBeing(from.stack[i]) : nullptr;
            // Leaves the board without marks. For the live model ApplyReach or the controller sets
            // them afterwards, so they have to run after Apply.
            cell.ClearMarks();
        }
    }
    model.map.captureCounter = saved.captureCounter;
    model.map.flagHolder = saved.flagHolder;
    model.turn = saved.turn;
    // Comes last, so on false the beings, the cells and the turn have already been replaced.
    return model.queue.Restore(saved.queue, saved.queueCount, saved.queueCurrent, saved.queueRemoved);
}

// The marks and lists exactly as the saved turn had them. They were found before the turn start
// counted the being's effects down, so finding them again from the saved model could differ.
void ApplyReach(const SavedReach& reach, haMap& map) {
    map.ClearMoveable();
    // Treats the grid as one row of cells, which works because the saved indices follow the order
    // of the positions in memory.
    haPosition* cells = &map.positions[0][0];
    for (int i = 0; i < reach.moveableCount; ++i) cells[reach.moveable[i]].SetMoveable(true);
    for (int slot = 0; slot < 2; ++slot) {
        map.ClearTargets(slot);
        for (int i = 0; i < reach.targetCount[slot]; ++i) map.AddTargetPoint(slot, &cells[reach.targets[slot][i]]);
    }
}

// What every save and every description of a battle begins with: the version, the match
// settings, the battle's seed and the live model (whose turn it is in).
void WriteHead(Writer& out, haGameModel& model) {
    // The match comes from the shared settings, not from the model, so the settings must still be
    // those of `model` when this is called.
    const haSettingsManager& settings = *haSettingsManager::Instance();
    out.Word(kMagic);
    out.Int(haBattleSave::kVersion);
    out.Line();
    out.Word("settings");
    for (int value : {settings.mission, static_cast<int>(settings.humans), static_cast<int>(settings.afoul),
                      static_cast<int>(settings.gameMode), settings.map, settings.humansKing, settings.afoulKing,
                      static_cast<int>(settings.humansFullPower), static_cast<int>(settings.afoulFullPower)})
        out.Int(value);
    for (int id : settings.humansBeings) out.Int(id);
    for (int id : settings.afoulBeings) out.Int(id);
    out.Line();
    out.Word("seed");
    out.Word(Hex(model.seed).c_str());
    out.Line();
    WriteModel(out, Capture(model));
}

// Reads what WriteHead wrote, or the head of a first save, which kept the turn count instead of a
// seed; the map of the settings and the head's version and turn count come back too. An empty
// string, or what is wrong.
std::string ReadHead(Reader& in, const std::string& body, SavedSettings& settings, uint64_t& seed, SavedModel& live,
                     const haMap::Info*& map, int& version, int& battleTurn) {
    in.Word(kMagic);
    // On a failed read this is 0, and the version test below is skipped in favour of the Reader's
    // own message.
    version = static_cast<int>(in.Int(0, kAnyInt, "version"));
    if (in.ok && version != haBattleSave::kVersion && version != haBattleSave::kFirstVersion)
        return "it was written by another version (" + std::to_string(version) + ")";
    const haResourceManager& content = *haResourceManager::Instance();
    in.Word("settings");
    settings.mission = static_cast<int>(in.Int(-1, haSettingsManager::kMissions, "mission"));
    settings.humans = static_cast<haSettingsManager::Player>(in.Int(0, 3, "humans controller"));
    settings.afoul = static_cast<haSettingsManager::Player>(in.Int(0, 3, "afoul controller"));
    settings.gameMode = static_cast<haSettingsManager::Mode>(in.Int(28, 30, "mode"));
    settings.map = static_cast<int>(in.Int(-kAnyInt, kAnyInt, "map"));
    settings.humansKing = ReadBeingKind(in, "humans king");
    settings.afoulKing = ReadBeingKind(in, "afoul king");
    settings.humansFullPower = in.Bool("humans power");
    settings.afoulFullPower = in.Bool("afoul power");
    for (int& id : settings.humansBeings) id = ReadBeingKind(in, "humans being");
    for (int& id : settings.afoulBeings) id = ReadBeingKind(in, "afoul being");
    // Runs even after a failure; then either outcome is harmless, as Refuse changes nothing once
    // `ok` is false.
    map = content.GetMapInfo(settings.map);
    if (!map) in.Refuse("map");
    battleTurn = 0;
    if (version == haBattleSave::kFirstVersion) {
        in.Word("turn");
        battleTurn = static_cast<int>(in.Int(0, kAnyInt, "turn"));
        // It had no seed: one taken from the file itself resumes it alike every time.
        seed = Checksum(body);
    } else {
        in.Word("seed");
        seed = in.Seed("seed");
    }
    // `ok` also means that `map` is not null, because a missing map was refused above.
    if (in.ok) ReadModel(in, live, *map, version, battleTurn);
    return in.ok ? "" : in.problem;
}

// What is wrong with the saved battle as a whole, laid over a model of its own match; empty when
// it holds together. Every model of the file must: the live one and both take-back snapshots.
std::string WholeBattleProblem(const SavedSettings& match, const SavedModel* const (&models)[3]) {
    // A model takes its match from the shared settings when it is built. They are therefore lent
    // the saved match for just that moment and given back before any check can return, so checking
    // a save leaves the player's choices as they were.
    haSettingsManager& settings = *haSettingsManager::Instance();
    SavedSettings current;
    CopyMatch(settings, current);
    CopyMatch(match, settings);
    auto scratch = std::make_unique<haGameModel>();
    CopyMatch(current, settings);
    const char* names[] = {"the battle", "the older take-back snapshot", "the newer take-back snapshot"};
    const haBattleCheck check(*haResourceManager::Instance());
    // One scratch model serves all three, as Apply overwrites whatever the one before left. The
    // first fault ends the check and only that one is reported.
    for (int i = 0; i < 3; ++i) {
        if (!Apply(*models[i], *scratch)) return std::string(names[i]) + " has a queue that does not fit its beings";
        const std::vector<std::string> problems = check.Problems(*scratch);
        if (!problems.empty()) return std::string(names[i]) + " does not hold together: " + problems.front();
    }
    return "";
}

}  // namespace

// Everything one file holds, already read and checked. It lives from Parse until ApplyToNewBattle
// uses it up, or is dropped when the battle is given up.
struct haBattleSave::Saved {
    SavedSettings settings;
    uint64_t seed = 0;
    SavedModel live;
    SavedModel older;
    SavedModel newer;
    int layers = 0;
    std::vector<Event> previousEvents;
    std::vector<Event> currentEvents;
    // Absent from the first saves: the reach is found again then.
    bool hasReach = false;
    SavedReach reach;
    // The whole text with its checksum, kept so that a resumed battle can be written again
    // unchanged before its next turn start.
    std::string text;
};

// Constructor and destructor are defined here, below Saved, because the owning pointer to it needs
// the complete type to destroy it.
haBattleSave::haBattleSave() = default;

haBattleSave::~haBattleSave() = default;

std::string haBattleSave::Path() { return eng::KeyValueStore::shared().folder() + "/battle.sav"; }

// The marker exists while a resume is under way; finding it at a start means that the run before
// did not get through its resume.
std::string haBattleSave::ResumingMarkerPath() { return eng::KeyValueStore::shared().folder() + "/battle.resuming"; }

// A digest for comparing battles in the log. It mixes whole 64-bit values, not bytes like
// Checksum, so the two are not interchangeable.
uint64_t haBattleSave::Fingerprint(haGameModel& model) {
    uint64_t digest = 0xCBF29CE484222325ull;
    const auto mix = [&digest](int64_t value) {
        digest ^= static_cast<uint64_t>(value);
        digest *= 0x100000001B3ull;
    };
    for (int id = 0; id < haGameModel::kBeings; ++id) {
        const haBeing* being = model.GetBeing(id);
        // Health to a thousandth: enough to tell battles apart, blind to nothing that matters.
        mix(static_cast<int64_t>(being->health * 1000.0f));
        mix(being->valid);
        mix(being->position ? being->position->x * haMap::kRows + being->position->y : -1);
        mix(being->postEffectCount);
    }
    // The order counts: the same beings queued differently give another fingerprint.
    for (int i = 0; i < model.queue.GetCount(); ++i) mix(model.queue.GetId(i));
    mix(model.queue.GetCurrent());
    return digest;
}

// Also drops a save waiting in `pending`, so it must not be called between Resume and
// ApplyToNewBattle.
void haBattleSave::BeginBattle() {
    writeFailureTold = false;
    resuming = false;
    GiveUpBattle();
    if (haGameModel::Exists()) eng::Log::info("battle begun, seed %s", Hex(haGameModel::Instance()->seed).c_str());
}

// The save is removed before the hook runs, so whatever the hook starts no longer finds the
// finished battle.
void haBattleSave::FinishBattle() {
    GiveUpBattle();
    if (haGameModel::Exists()) {
        haGameModel& live = *haGameModel::Instance();
        eng::Log::info("battle ended at turn %d, fingerprint %s, seed %s", live.turn, Hex(Fingerprint(live)).c_str(),
                       Hex(live.seed).c_str());
    }
    if (finishedHook) finishedHook();
}

void haBattleSave::GiveUpBattle() {
    // Without this a later SaveAgain would write the abandoned battle back to disk.
    lastWritten.clear();
    pending.reset();
    // After the writes still on their way, which would bring the file back.
    eng::FileWriter::shared().remove(Path());
    eng::FileWriter::shared().remove(ResumingMarkerPath());
}

// The new save is handed over before the marker's removal. The other way round, a stop in between
// would leave the save just resumed without its marker.
void haBattleSave::SaveTurnStart() {
    WriteLive();
    if (resuming) {
        // The resumed turn is live and written: a crash from here on is not the resume's.
        resuming = false;
        eng::FileWriter::shared().remove(ResumingMarkerPath());
    }
}

void haBattleSave::TellWriteFailure() {
    // Takes the failure and resets it to -1, none, in one step, as the write's callback may store
    // a new one meanwhile. A failure is used up even when it is not told: the player hears of one
    // a battle at most.
    const int failure = failedWrite->exchange(-1);
    if (failure < 0 || writeFailureTold || !writeFailureHook) return;
    writeFailureTold = true;
    writeFailureHook(static_cast<WriteFailure>(failure));
}

// Writes the text of the last turn start again, not the model as it stands in the middle of a
// turn. Before the first save and after a battle is given up there is nothing to write.
void haBattleSave::SaveAgain() {
    if (!lastWritten.empty()) Write(lastWritten);
    // In the background the program may be stopped at any moment.
    eng::FileWriter::shared().flush();
}

void haBattleSave::Write(const std::string& text, std::function<void(bool)> done) {
    eng::FileWriter::shared().write(Path(), text, "battle save", std::move(done));
}

// The order of the parts is the format Parse reads: head, older snapshot, newer snapshot, layer
// count, previous events, current events, reach. A change here needs the same change there and a
// new version.
void haBattleSave::WriteLive() {
    haGameModel& live = *haGameModel::Instance();
    const haHistoryManager& history = *haHistoryManager::Instance();
    Writer out;
    WriteHead(out, live);
    // The snapshots are copies that belong to the history; their values are read as the live one's.
    haGameModel older(history.GetOlderSnapshot());
    haGameModel newer(history.GetNewerSnapshot());
    WriteModel(out, Capture(older));
    WriteModel(out, Capture(newer));
    out.Word("layers");
    out.Int(history.GetLayerCount());
    out.Line();
    WriteEvents(out, history.GetPreviousEvents());
    WriteEvents(out, history.GetCurrentEvents());
    WriteReach(out, CaptureReach(live.map));
    // Kept in memory because SaveAgain may be called when the model has already moved on from this
    // state.
    lastWritten = Sealed(out.text);
    // Off the frame: the disk's sync takes a frame's time or more. The line tells what is on disk.
    Write(lastWritten, [turn = live.turn, print = Hex(Fingerprint(live)), failed = failedWrite,
                        folder = eng::KeyValueStore::shared().folder()](bool written) {
        // The write may end after the model has changed, so the callback works on copies of the
        // turn, the fingerprint and the folder taken when it was queued.
        if (written) {
            eng::Log::info("battle saved at turn %d, fingerprint %s", turn, print.c_str());
        } else {
            // A folder that takes files but not this one is full.
            const bool full = ::access(folder.c_str(), W_OK) == 0;
            failed->store(static_cast<int>(full ? WriteFailure::DeviceFull : WriteFailure::FolderNotWritable));
        }
    });
    // Tells mostly of an earlier write that failed; the one just queued may not have ended yet,
    // and its failure is then told at the next save.
    TellWriteFailure();
}

// Null both when there is no file and when it cannot be used, but only in the second case is the
// file moved aside and the reason logged.
std::unique_ptr<haBattleSave::Saved> haBattleSave::Read() {
    // Writes and removals still queued must reach the disk first, or an outdated battle would be
    // read.
    eng::FileWriter::shared().flush();
    const std::string path = Path();
    eng::removeStaleTemporaries(path);
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    std::string problem;
    std::unique_ptr<Saved> saved =
        Parse(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), problem);
    // Closed before the file may be moved, which some platforms refuse while it is open.
    file.close();
    if (!saved) SetAside(problem);
    return saved;
}

// Tries a text without touching the save file; an empty answer means that it could be resumed.
std::string haBattleSave::Problem(const std::string& text) {
    std::string problem;
    Parse(text, problem);
    return problem;
}

// Null exactly when `problem` is filled. The text is moved into the result first, and all later
// steps read it from there.
std::unique_ptr<haBattleSave::Saved> haBattleSave::Parse(std::string whole, std::string& problem) {
    auto saved = std::make_unique<Saved>();
    saved->text = std::move(whole);
    const std::string& text = saved->text;
    // Searches from the end and accepts the word only at the start of a line.
    const size_t mark = text.rfind("checksum ");
    if (mark == std::string::npos || (mark > 0 && text[mark - 1] != '\n')) {
        problem = "it has no checksum (cut short?)";
    } else if (Sealed(text.substr(0, mark)) != text) {
        // The comparison covers the whole text, so extra bytes after the checksum or a lost final
        // line break land here too.
        problem = "its checksum does not match";
    } else {
        // A named copy, because the Reader keeps a pointer into it.
        const std::string body = text.substr(0, mark);
        Reader in(body);
        const haMap::Info* map = nullptr;
        int version = 0, battleTurn = 0;
        problem = ReadHead(in, body, saved->settings, saved->seed, saved->live, map, version, battleTurn);
        if (problem.empty()) {
            for (SavedModel* model : {&saved->older, &saved->newer}) ReadModel(in, *model, *map, version, battleTurn);
            in.Word("layers");
            saved->layers = static_cast<int>(in.Int(0, haHistoryManager::MaxLayers, "layer count"));
            ReadEvents(in, saved->previousEvents);
            ReadEvents(in, saved->currentEvents);
            saved->hasReach = version >= 2;
            if (saved->hasReach) ReadReach(in, saved->reach);
            // Called for its message: text left over does not match the words, and the problem
            // becomes "unreadable end of the battle".
            if (in.ok && !in.AtEnd()) in.Word("end of the battle");
            // The battle as a whole is checked only once every value was read in range, as Apply
            // uses them as indices without testing them.
            if (!in.ok)
                problem = in.problem;
            else
                problem = WholeBattleProblem(saved->settings, {&saved->live, &saved->older, &saved->newer});
        }
    }
    if (!problem.empty()) return nullptr;
    return saved;
}

// Moves the file instead of deleting it, so the next start finds no save but the text can still be
// looked into. An empty name means that the move failed.
void haBattleSave::SetAside(const std::string& problem) {
    const std::string path = Path();
    const std::string aside = eng::moveFileAside(path);
    eng::Log::error("battle save %s cannot be resumed: %s; %s", path.c_str(), problem.c_str(),
                    aside.empty() ? "it could not be moved aside" : ("it is kept as " + aside).c_str());
}

void haBattleSave::SetAsideInterruptedResume() {
    // A start has nothing of an earlier run pending.
    pending.reset();
    resuming = false;
    const std::string marker = ResumingMarkerPath();
    // Removing the marker also tells whether there was one; without it no resume was cut short and
    // the save stays where it is.
    if (std::remove(marker.c_str()) != 0) return;
    // Opened only to learn whether there is a save to move.
    std::ifstream file(Path());
    if (!file) return;
    file.close();
    SetAside("the game stopped while it was being resumed");
}

// The head alone: no snapshots, events, reach or checksum. RebuildBattle reads this form, while
// Parse would refuse it.
std::string haBattleSave::DescribeBattle(haGameModel& model) const {
    Writer out;
    WriteHead(out, model);
    return out.text;
}

std::unique_ptr<haGameModel> haBattleSave::RebuildBattle(const std::string& description, std::string& problem) {
    SavedSettings settings;
    uint64_t seed = 0;
    int version = 0, battleTurn = 0;
    auto saved = std::make_unique<SavedModel>();
    const haMap::Info* map = nullptr;
    Reader in(description);
    problem = ReadHead(in, description, settings, seed, *saved, map, version, battleTurn);
    if (problem.empty() && !in.AtEnd()) problem = "unreadable end of the battle";
    if (!problem.empty()) return nullptr;
    // The shared settings keep the described match afterwards, since the model is built from them
    // here; a caller that needs its own must put them back. A description that fails to read
    // leaves them alone.
    CopyMatch(settings, *haSettingsManager::Instance());
    auto model = std::make_unique<haGameModel>();
    Apply(*saved, *model);
    model->seed = seed;
    return model;
}

// The body must end with a line break, as Parse looks for the checksum at the start of a line.
std::string haBattleSave::Sealed(const std::string& body) { return body + "checksum " + Hex(Checksum(body)) + "\n"; }

// More than a look: it reads and checks the whole save, and a save that fails is moved aside by
// the question itself.
bool haBattleSave::CanResume() { return Read() != nullptr; }

// Sets up the match but builds no battle. Without a usable save it returns before the marker or
// the settings are touched.
bool haBattleSave::Resume() {
    std::unique_ptr<Saved> saved = Read();
    if (!saved) return false;
    // Should this save stop the program, the next start sets it aside. A folder that cannot take
    // the marker (logged) still lets the battle come back.
    eng::writeFileAtomically(ResumingMarkerPath(), "resuming\n", "resume marker");
    // Through SetMission first, so that a mission resumed keeps the quick game's choice aside.
    haSettingsManager::Instance()->SetMission(saved->settings.mission);
    // Comes after SetMission so that the saved values have the last word over whatever choosing
    // the mission set.
    CopyMatch(saved->settings, *haSettingsManager::Instance());
    pending = std::move(saved);
    return true;
}

bool haBattleSave::ApplyToNewBattle(haGameModel& live) {
    if (!pending) return false;
    // Taken out of `pending`, so a second call finds nothing and leaves its battle alone.
    std::unique_ptr<Saved> saved = std::move(pending);
    // Read laid the same values over a model of the same match and found them whole.
    bool laid = Apply(saved->live, live);
    // The seed is no part of a SavedModel, so Apply does not bring it.
    live.seed = saved->seed;
    // The snapshots start as copies of the live model, so they share its kinds, armies and seed.
    haGameModel older(live);
    haGameModel newer(live);
    // `laid` stands last so that a live model that failed does not keep the snapshots from being
    // laid.
    laid = Apply(saved->older, older) && Apply(saved->newer, newer) && laid;
    if (!laid) eng::Log::error("battle save %s: its queue no longer fits its beings", Path().c_str());
    haHistoryManager::Instance()->RestoreLayers(older, newer, std::move(saved->previousEvents),
                                                std::move(saved->currentEvents), saved->layers);
    haGameController* controller = haGameController::Instance();
    // The saved lists are preferred to a new search. A first save has none, so they are found for
    // the being at the head of the queue, and with an empty queue not at all.
    if (saved->hasReach) {
        ApplyReach(saved->reach, live.map);
    } else if (haBeing* head = live.queue.GetBeingFromQueue()) {
        controller->UpdateMovePositions(&live, head);
        controller->UpdateBeingTargets(&live, head);
    }
    controller->UpdateSide();
    // Makes the next SaveTurnStart remove the marker, once the resumed turn has been handed to the
    // writer.
    resuming = true;
    writeFailureTold = false;
    // Lets SaveAgain write the resumed battle even before its first turn start.
    lastWritten = std::move(saved->text);
    eng::Log::info("battle resumed at turn %d, fingerprint %s", live.turn, Hex(Fingerprint(live)).c_str());
    return true;
}
