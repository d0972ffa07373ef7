/*
 * Compares a battle's state with the loaded content and with itself, and describes each mismatch
 * in a line of text. Problems runs three passes, over beings, cells and the turn queue, which
 * append to one list; it comes back empty when no test fails. The passes only read the model. The
 * numeric bounds are fetched from the content once, in the constructor. A count that is out of
 * range is reported and then never used to index an array, so that a damaged state can still be
 * walked.
 */
#include "haBattleCheck.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "haGameModel.h"
#include "haResourceManager.h"

namespace {

// Formats like printf into a fixed buffer; a text beyond 159 characters is cut off, not overrun.
// The arguments must match the format, as the compiler may not check them here.
void Note(std::vector<std::string>& problems, const char* format, ...) {
    char line[160];
    va_list values;
    va_start(values, format);
    std::vsnprintf(line, sizeof line, format, values);
    va_end(values);
    problems.emplace_back(line);
}

double ContentLimit(const char* element, const char* name) {
    for (const haResourceManager::NumberAttribute& attribute : haResourceManager::NumberAttributes())
        if (std::strcmp(attribute.element, element) == 0 && std::strcmp(attribute.name, name) == 0)
            return attribute.limit;
    // An attribute the content does not list gets a limit of 0, under which only the value 0
    // passes.
    return 0.0;
}

bool Within(double value, double lowest, double highest) {
    // Both ends are allowed. NaN and the infinities fail whatever the bounds.
    return std::isfinite(value) && value >= lowest && value <= highest;
}

// For numbers that may be negative: a limit of 50 admits -50 to 50.
bool WithinMagnitude(double value, double limit) { return Within(value, -limit, limit); }

constexpr int kArmies = 3;

haPlayer& ArmyOfSlot(haGameModel& model, int runtimeId) {
    // Runtime ids run through the armies in this order, kSlots ids to each. With 10 slots, id 9
    // would be the humans' last, 10 the first afoul and 20 the first summoned. The id must lie
    // below three times kSlots, or the index leaves the array.
    haPlayer* armies[kArmies] = {&model.humans, &model.afoul, &model.summoned};
    return *armies[runtimeId / haPlayer::kSlots];
}

}  // namespace

haBattleCheck::haBattleCheck(const haResourceManager& content)
    : content(content),
      healthLimit(ContentLimit("being", "health")),
      powerLimit(std::fmax(ContentLimit("ability", "power"), ContentLimit("ability", "powerSpread"))),
      durationLimit(ContentLimit("ability", "duration")),
      chanceLimit(ContentLimit("ability", "chance")) {}

std::vector<std::string> haBattleCheck::Problems(haGameModel& model) const {
    std::vector<std::string> problems;
    CheckBeings(model, problems);
    CheckCells(model, problems);
    CheckQueue(model, problems);
    return problems;
}

void haBattleCheck::CheckBeings(haGameModel& model, std::vector<std::string>& problems) const {
    for (int id = 0; id < haGameModel::kBeings; ++id) {
        haBeing* being = model.GetBeing(id);
        if (!being) {
            Note(problems, "no being has runtime id %d", id);
            // Everything below reads through the pointer, so a missing being ends its checks here.
            continue;
        }
        if (being->player != &ArmyOfSlot(model, id)) Note(problems, "being %d is in another army than its slot", id);
        // Compares addresses, not contents: the being must point at the very record the content
        // holds for that id. An equal copy elsewhere counts as a problem.
        if (being->info && content.GetBeingInfo(being->info->id) != being->info)
            Note(problems, "being %d is of a kind the content lacks", id);
        if (being->valid && !being->info) Note(problems, "present being %d has no kind", id);
        // Tested for removed beings too; a health of 0 is within bounds.
        if (!Within(being->health, 0.0, healthLimit))
            Note(problems, "being %d has health %g, beyond the content's bounds", id, static_cast<double>(being->health));
        for (const haAbility& ability : being->abilities) {
            // Either record may be null, which is no problem in itself.
            for (const haAbility::Info* record : {ability.info, ability.addonInfo})
                if (record && content.GetAbilityInfo(record->id) != record)
                    Note(problems, "being %d has an ability the content lacks", id);
        }
        // With a bad count the effects are not looked at, since the loop could run past the array.
        if (being->postEffectCount < 0 || being->postEffectCount > haBeing::kMaxPostEffects) {
            Note(problems, "being %d has %d lasting effects", id, being->postEffectCount);
        } else {
            for (int i = 0; i < being->postEffectCount; ++i) {
                // A lasting effect carries its own numbers and is not a pointer to the content's
                // record, so the id is looked up and the numbers are tested separately.
                const haAbility::Info& effect = being->postEffects[i];
                if (!content.GetAbilityInfo(effect.id))
                    Note(problems, "being %d has an effect of ability %d, which the content lacks", id, effect.id);
                if (!WithinMagnitude(effect.power, powerLimit) || !WithinMagnitude(effect.powerSpread, powerLimit) ||
                    !WithinMagnitude(effect.duration, durationLimit) || !WithinMagnitude(effect.chance, chanceLimit))
                    Note(problems, "an effect of being %d has a number beyond the content's bounds", id);
            }
        }

        // Counts the being's entries over the whole board, so two entries in one stack also make
        // 2. The inner loop stops at kStackSize even if a cell's count is too high; CheckCells
        // reports that count.
        int stacks = 0;
        const haPosition* holder = nullptr;
        for (auto& column : model.map.positions)
            for (const haPosition& cell : column)
                for (int i = 0; i < cell.beingCount && i < haPosition::kStackSize; ++i)
                    if (cell.beings[i] == being) {
                        ++stacks;
                        holder = &cell;
                    }
        // The holder is compared only when exactly one entry was found, as it is otherwise null or
        // merely the last one met.
        if (being->valid && stacks != 1)
            Note(problems, "present being %d stands on %d stacks", id, stacks);
        else if (being->valid && being->position != holder)
            Note(problems, "present being %d does not point at its stack", id);
        else if (!being->valid && stacks != 0)
            Note(problems, "removed being %d is still on %d stacks", id, stacks);
    }
}

void haBattleCheck::CheckCells(haGameModel& model, std::vector<std::string>& problems) const {
    haMap& map = model.map;
    int badCells = 0;
    for (int x = 0; x < haMap::kColumns; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            const haPosition& cell = map.positions[x][y];
            // Numbers the cells column by column: with 10 rows, the cell at x 2, y 3 is position
            // 23.
            const int index = x * haMap::kRows + y;
            if (!cell.info || content.GetPositionInfo(cell.info->id) != cell.info)
                Note(problems, "position %d is of a kind the content lacks", index);
            if (cell.beingCount < 0 || cell.beingCount > haPosition::kStackSize)
                Note(problems, "position %d holds %d beings", index, cell.beingCount);
            for (int i = 0; i < cell.beingCount && i < haPosition::kStackSize; ++i)
                if (!cell.beings[i]) Note(problems, "position %d has a hole at %d", index, i);
            // Kind and numbers are tested even when no trap is in force; the ability only when one
            // is.
            if (cell.trapKind != haPosition::kTrapOneShot && cell.trapKind != haPosition::kTrapBadCell)
                Note(problems, "position %d has a trap of kind %d", index, cell.trapKind);
            if (cell.trapValid && !content.GetAbilityInfo(cell.trapAbility))
                Note(problems, "position %d has a trap of ability %d, which the content lacks", index, cell.trapAbility);
            if (!WithinMagnitude(cell.trapPower, powerLimit) || !WithinMagnitude(cell.trapLifetime, durationLimit))
                Note(problems, "the trap of position %d has a number beyond the content's bounds", index);
            if (cell.trapValid && cell.trapKind == haPosition::kTrapBadCell) ++badCells;
        }
    }
    // The turn start skips the bad cells' countdown when it counts none in force.
    if (badCells != map.badCells) Note(problems, "%d bad cells are in force, counted as %d", badCells, map.badCells);
    // -1 stands for a flag that nobody holds.
    if (map.flagHolder < -1 || map.flagHolder >= haGameModel::kBeings)
        Note(problems, "the flag is held by being %d, which does not exist", map.flagHolder);
    if (map.captureCounter < 0) Note(problems, "the flag has been held for %d turns", map.captureCounter);
}

void haBattleCheck::CheckQueue(haGameModel& model, std::vector<std::string>& problems) const {
    const haQueue& queue = model.queue;
    const int count = queue.GetCount();
    if (count < 0 || count > haQueue::Capacity) {
        Note(problems, "queue holds %d entries", count);
        // The entries cannot be read with such a count, so the pass ends.
        return;
    }
    bool seen[haGameModel::kBeings] = {};
    for (int i = 0; i < count; ++i) {
        const int id = queue.GetId(i);
        const haBeing* being = model.GetBeing(id);
        if (!being || id < 0 || id >= haGameModel::kBeings) {
            Note(problems, "queue entry %d names no being (%d)", i, id);
            // Skipping here also keeps an id outside the range from indexing the seen array.
            continue;
        }
        // Reported at the later entry: ids 4, 7, 4 give one note, for entry 2.
        if (seen[id]) Note(problems, "being %d is twice in the queue (entry %d)", id, i);
        seen[id] = true;
        if (!being->info) Note(problems, "queue entry %d names being %d, which has no kind", i, id);
    }
    if (count == 0) return;
    if (queue.GetCurrent() < 0 || queue.GetCurrent() >= count) {
        Note(problems, "queue cursor %d lies outside %d entries", queue.GetCurrent(), count);
        // The being under the cursor is fetched below, which needs a cursor inside the entries.
        return;
    }
    // The cursor's being is the one whose turn it is: the turn controller commands it. After a
    // round in which nobody could act the cursor stays where the round began, perhaps on the
    // being that fell in its own turn, and the controller passes that turn on: no fault then.
    const haBeing* head = queue.GetBeingFromQueue();
    bool someoneCanAct = false;
    for (int i = 0; i < count && !someoneCanAct; ++i) someoneCanAct = haQueue::CanAct(model.GetBeing(queue.GetId(i)));
    // Reported only if the cursor's being was not marked as removed, is dead or off the board, and
    // some other entry could still act.
    if (!queue.IsCurrentRemoved() && head && !(head->valid && IsAlive(head)) && someoneCanAct)
        Note(problems, "the queue's cursor is on being %d, which is not a living being on the board", head->runtimeId);
}
