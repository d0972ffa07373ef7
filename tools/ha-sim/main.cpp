// ha-sim: plays battles headless through the real turn controller and reports who won, how
// long battles last, broken model invariants and how fast the computer opponent decides.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BattleRunner.h"
#include "SimReport.h"
#include "core/Assets.h"
#include "core/Log.h"
#include "haAIController.h"
#include "haResourceManager.h"

namespace {

using Content = haResourceManager;

// Goes to stdout for --help and to stderr after a bad flag. Its defaults and ranges are plain
// text, so they have to be kept in step with Options and ParseOptions by hand.
const char* const kUsage =
    "usage: ha-sim [--mission N | --random] [--mode killall|killking|captureflag]\n"
    "              [--humans person|easy|medium|hard] [--afoul person|easy|medium|hard]\n"
    "              [--battles N] [--seed S] [--jobs J] [--max-turns T] [--node-budget N]\n"
    "              [--humans-army ID,...] [--afoul-army ID,...] [--map ID]\n"
    "              [--force-humans ID] [--force-afoul ID] [--full-power humans|afoul|both]\n"
    "              [--campaign normal|veteran|heroic] [--stats FILE] [--assets DIR] [--json] [--inline]\n"
    "Defaults: --random --mode killall --humans easy --afoul easy --battles 10 --seed 1 --jobs 1\n"
    "          --max-turns 500, the game's own node budget; a mission keeps its own controllers\n"
    "          unless --humans or --afoul is given.\n"
    "  --humans-army, --afoul-army  a fixed army for a random game: seven being ids of that side\n"
    "                               by slot, -1 for an empty slot, the king in slot 3\n"
    "  --map ID                     a fixed map for a random game (509..511 for captureflag)\n"
    "  --force-humans, --force-afoul  put that being into an otherwise random army\n"
    "  --full-power SIDE            that side searches at its level but deals a person's damage,\n"
    "                               without the Easy or Hard damage factor\n"
    "  --campaign LEVEL             the campaign level a mission is played at, as the missions file\n"
    "                               sets it up for that level (default normal)\n"
    "  --stats FILE                 one JSON line per battle: armies, kings, map, winner, turns\n"
    "                               and every ability use (being, ability, beings reached), the\n"
    "                               computer's steps by being\n"
    "  --inline                     the computer searches within the frame instead of on a thread\n"
    "Exit status: 0 when every battle ended or reached the turn cap with the model intact,\n"
    "1 for a bad flag or missing content, 2 when a battle broke an invariant, got stuck or crashed.\n";

// What the command line asked for. The setup is a template: RunShare copies it for each battle and
// gives the copy its own seed derived from seed here.
struct Options {
    BattleSetup setup;
    std::string statsFile;
    int battles = 10;
    uint64_t seed = 1;
    int jobs = 1;
    bool json = false;
    std::string assets;
    // Lets ParseOptions tell an explicit --mode killall from the default, which matters because a
    // mission refuses the flag.
    bool modeGiven = false;
};

// Accepts only text that is a number to its last character and lies within the bounds, and leaves
// value alone otherwise. "12x" fails because parsing stops at the x, and an empty text because no
// digit was read.
bool ParseInt(const char* text, long minimum, long maximum, long& value) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would be
    // mistaken for a new one.
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < minimum || parsed > maximum) return false;
    value = parsed;
    return true;
}

// Like ParseMode, changes its output only when the name is known, so the default survives a failed
// call.
bool ParsePlayer(const std::string& text, haSettingsManager::Player& player) {
    static const std::map<std::string, haSettingsManager::Player> players = {
        {"person", haSettingsManager::Player::Person},
        {"easy", haSettingsManager::Player::Easy},
        {"medium", haSettingsManager::Player::Medium},
        {"hard", haSettingsManager::Player::Hard}};
    auto found = players.find(text);
    if (found == players.end()) return false;
    player = found->second;
    return true;
}

bool ParseMode(const std::string& text, haSettingsManager::Mode& mode) {
    static const std::map<std::string, haSettingsManager::Mode> modes = {
        {"killall", haSettingsManager::Mode::KillAll},
        {"killking", haSettingsManager::Mode::KillKing},
        {"captureflag", haSettingsManager::Mode::CaptureFlag}};
    auto found = modes.find(text);
    if (found == modes.end()) return false;
    mode = found->second;
    return true;
}

// Takes exactly as many items as the army has slots. It checks the form only; whether the ids
// exist and belong to the side is left to CheckArmy, which needs the content loaded. A failed call
// may have filled some slots already.
bool ParseArmy(const std::string& text, BattleSetup::Army& army) {
    std::istringstream in(text);
    std::string item;
    size_t slot = 0;
    while (std::getline(in, item, ',')) {
        long id = 0;
        // The slot test comes first, so an eighth item is refused before it could be written past
        // the end. An empty item, as in "100,,101", fails in ParseInt.
        if (slot >= army.size() || !ParseInt(item.c_str(), -1, 199, id)) return false;
        army[slot++] = static_cast<int>(id);
    }
    // getline yields no item after a final comma, so seven ids followed by a comma would otherwise
    // pass as seven. An empty text fails the count first, so back() is not reached on it.
    return slot == army.size() && text.back() != ',';
}

// An empty string when every being id of the army belongs to `side` in the content, no being
// stands in it twice and its king's slot is filled.
std::string CheckArmy(const char* flag, const BattleSetup::Army& army, haBeing::Side side) {
    const haResourceManager& content = *haResourceManager::Instance();
    for (size_t slot = 0; slot < army.size(); ++slot) {
        const int id = army[slot];
        // Empty slots are skipped before the duplicate check, so -1 may appear several times.
        if (id == -1) continue;
        const haBeing::Info* record = content.GetBeingInfo(id);
        if (!record || record->side != side)
            return std::string(flag) + ": " + std::to_string(id) + " is no being of that side";
        if (std::count(army.begin(), army.end(), id) > 1)
            return std::string(flag) + ": " + std::to_string(id) + " stands in it twice";
    }
    // Checked after the ids, so a wrong id is reported ahead of a missing king.
    if (army[haSettingsManager::kKingSlot] == -1) return std::string(flag) + ": slot 3 holds the king and must not be empty";
    return "";
}

// An id of -1 means the flag was not given and is no problem.
std::string CheckForced(const char* flag, int id, haBeing::Side side) {
    if (id == -1) return "";
    const haBeing::Info* record = haResourceManager::Instance()->GetBeingInfo(id);
    if (!record || record->side != side) return std::string(flag) + ": " + std::to_string(id) + " is no being of that side";
    return "";
}

// What is wrong with the fixed beings and map given the loaded content, or an empty string.
std::string CheckContentChoices(const Options& options) {
    // Reports the first problem found; each later check runs only while the text is still empty.
    // It reads the loaded content, so main calls it after the resource manager has been created.
    const BattleSetup& setup = options.setup;
    std::string problem;
    if (setup.humansArmyGiven) problem = CheckArmy("--humans-army", setup.humansArmy, haBeing::Side::Humans);
    if (problem.empty() && setup.afoulArmyGiven)
        problem = CheckArmy("--afoul-army", setup.afoulArmy, haBeing::Side::Afoul);
    if (problem.empty()) problem = CheckForced("--force-humans", setup.forceHumans, haBeing::Side::Humans);
    if (problem.empty()) problem = CheckForced("--force-afoul", setup.forceAfoul, haBeing::Side::Afoul);
    if (problem.empty() && setup.map != -1 && !haResourceManager::Instance()->GetMapInfo(setup.map))
        problem = "--map: the content has no map " + std::to_string(setup.map);
    return problem;
}

// An empty string when the flags make sense, else what is wrong with them.
std::string ParseOptions(int argc, char** argv, Options& options) {
    // Random games are the default, so --random changes nothing by itself; it is remembered only
    // to refuse it together with --mission.
    bool randomGiven = false;
    bool campaignGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--json") {
            options.json = true;
            continue;
        }
        if (flag == "--inline") {
            // Takes effect on the controller at once instead of going through Options. Since
            // parsing comes before any fork, every job inherits it.
            haAIController::SetThreaded(false);
            continue;
        }
        if (flag == "--random") {
            randomGiven = true;
            continue;
        }
        // Each name here needs its own branch below, except --assets: the final else takes
        // whatever is left as the asset directory, so a flag added only to this list would
        // silently set that.
        static const char* const valueFlags[] = {"--mission", "--mode",      "--humans",      "--afoul",
                                                 "--battles", "--seed",      "--jobs",        "--max-turns",
                                                 "--assets",  "--node-budget", "--humans-army", "--afoul-army",
                                                 "--map",     "--force-humans", "--force-afoul", "--full-power",
                                                 "--stats", "--campaign"};
        if (std::find(std::begin(valueFlags), std::end(valueFlags), flag) == std::end(valueFlags))
            return "unknown flag " + flag;
        if (i + 1 >= argc) return flag + " needs a value";
        // The next argument is taken as the value whatever it looks like, so "--stats --json"
        // writes to a file named --json.
        const char* value = argv[++i];
        long number = 0;
        if (flag == "--mission") {
            // The limit comes from kMissions but the message spells out 16, so the two have to be
            // changed together.
            if (!ParseInt(value, 1, haSettingsManager::kMissions, number))
                return "--mission takes a mission number 1..16, not '" + std::string(value) + "'";
            options.setup.mission = static_cast<int>(number);
        } else if (flag == "--mode") {
            if (!ParseMode(value, options.setup.mode))
                return "--mode takes killall, killking or captureflag, not '" + std::string(value) + "'";
            options.modeGiven = true;
        } else if (flag == "--humans") {
            if (!ParsePlayer(value, options.setup.humans))
                return "--humans takes person, easy, medium or hard, not '" + std::string(value) + "'";
            // Marks the controller as chosen by the user. A mission keeps its own controllers
            // otherwise, and the default in the setup cannot be told from a choice.
            options.setup.overrideHumans = true;
        } else if (flag == "--afoul") {
            if (!ParsePlayer(value, options.setup.afoul))
                return "--afoul takes person, easy, medium or hard, not '" + std::string(value) + "'";
            options.setup.overrideAfoul = true;
        } else if (flag == "--battles") {
            if (!ParseInt(value, 1, 1000000, number))
                return "--battles takes a count of at least 1, not '" + std::string(value) + "'";
            options.battles = static_cast<int>(number);
        } else if (flag == "--seed") {
            // Parsed apart from ParseInt to allow the full unsigned range. strtoull accepts a
            // minus sign and wraps the value, so "-1" would become the largest seed if the sign
            // were not refused.
            char* end = nullptr;
            errno = 0;
            const unsigned long long seed = std::strtoull(value, &end, 10);
            if (errno != 0 || end == value || *end != '\0' || value[0] == '-')
                return "--seed takes a non-negative integer, not '" + std::string(value) + "'";
            options.seed = seed;
        } else if (flag == "--jobs") {
            if (!ParseInt(value, 1, 256, number))
                return "--jobs takes a count 1..256, not '" + std::string(value) + "'";
            options.jobs = static_cast<int>(number);
        } else if (flag == "--max-turns") {
            if (!ParseInt(value, 1, 1000000, number))
                return "--max-turns takes a count of at least 1, not '" + std::string(value) + "'";
            options.setup.maxTurns = static_cast<int>(number);
        } else if (flag == "--node-budget") {
            if (!ParseInt(value, 0, 1000000000, number))
                return "--node-budget takes a count of nodes, not '" + std::string(value) + "'";
            options.setup.nodeBudget = number;
        } else if (flag == "--humans-army" || flag == "--afoul-army") {
            // One branch serves both sides; the flag picks which army is filled and which given
            // mark is set.
            const bool humans = flag == "--humans-army";
            if (!ParseArmy(value, humans ? options.setup.humansArmy : options.setup.afoulArmy))
                return flag + " takes seven being ids or -1 separated by commas, not '" + std::string(value) + "'";
            (humans ? options.setup.humansArmyGiven : options.setup.afoulArmyGiven) = true;
        } else if (flag == "--map") {
            if (!ParseInt(value, Content::kMapBase, Content::kMapBase + Content::kMapSlots - 1, number))
                return "--map takes a map id 500..511, not '" + std::string(value) + "'";
            options.setup.map = static_cast<int>(number);
        } else if (flag == "--force-humans" || flag == "--force-afoul") {
            // Only the range of ids is checked here; CheckForced looks at the side once the
            // content is loaded.
            if (!ParseInt(value, Content::kBeingBase, Content::kBeingBase + Content::kBeingSlots - 1, number))
                return flag + " takes a being id, not '" + std::string(value) + "'";
            (flag == "--force-humans" ? options.setup.forceHumans : options.setup.forceAfoul) = static_cast<int>(number);
        } else if (flag == "--full-power") {
            const std::string side = value;
            if (side != "humans" && side != "afoul" && side != "both")
                return "--full-power takes humans, afoul or both, not '" + side + "'";
            // "both" differs from either name, so it sets both marks, while "humans" sets the
            // first and clears the second. Both are assigned each time, so a repeated flag
            // replaces the earlier one.
            options.setup.humansFullPower = side != "afoul";
            options.setup.afoulFullPower = side != "humans";
        } else if (flag == "--campaign") {
            static const std::map<std::string, haPlayerProfile::CampaignLevel> levels = {
                {"normal", haPlayerProfile::CampaignLevel::Normal},
                {"veteran", haPlayerProfile::CampaignLevel::Veteran},
                {"heroic", haPlayerProfile::CampaignLevel::Heroic}};
            const auto found = levels.find(value);
            if (found == levels.end())
                return "--campaign takes normal, veteran or heroic, not '" + std::string(value) + "'";
            options.setup.campaignLevel = found->second;
            campaignGiven = true;
        } else if (flag == "--stats") {
            options.statsFile = value;
            // Collecting is switched on together with the file, so battles gather statistics only
            // when they will be written.
            options.setup.stats = true;
        } else {
            options.assets = value;
        }
    }
    // Combinations are checked after the loop, so the order of the flags on the command line makes
    // no difference.
    const BattleSetup& setup = options.setup;
    // True when any part of a random game was fixed; -1 stands for a map or being that was not
    // given.
    const bool fixedParts = setup.humansArmyGiven || setup.afoulArmyGiven || setup.map != -1 ||
                            setup.forceHumans != -1 || setup.forceAfoul != -1;
    if (fixedParts && setup.mission > 0)
        return "--humans-army, --afoul-army, --map and --force-* apply to random games, not to --mission";
    if (campaignGiven && setup.mission <= 0) return "--campaign applies to --mission";
    if (setup.humansArmyGiven && setup.forceHumans != -1) return "--force-humans has no place in a fixed --humans-army";
    if (setup.afoulArmyGiven && setup.forceAfoul != -1) return "--force-afoul has no place in a fixed --afoul-army";
    // Map and mode must agree in both directions: --map 510 without --mode captureflag is refused,
    // and so is --map 503 with it. Without --map there is nothing to compare.
    const bool flagMap = setup.map >= Content::kFlagMapBase;
    if (setup.map != -1 && flagMap != (setup.mode == haSettingsManager::Mode::CaptureFlag))
        return "--map: captureflag is played on maps 509..511 and only there";
    if (randomGiven && options.setup.mission > 0) return "--mission and --random exclude each other";
    // A mission brings its own mode and map.
    if (options.modeGiven && options.setup.mission > 0) return "--mode applies to random games, not to --mission";
    return "";
}

// Writes one battle as lines of text for the pipe. The B line comes first and the V, P and S lines
// after it belong to that battle. The order of the fields, including the count ahead of the
// decisions, is a contract with Decode: change both together.
std::string Encode(int index, const BattleOutcome& outcome) {
    std::ostringstream out;
    out << "B " << index << ' ' << static_cast<int>(outcome.end) << ' ' << static_cast<int>(outcome.winner) << ' '
        << outcome.turns << ' ' << outcome.invariantViolations << ' ' << outcome.fingerprint << ' '
        << outcome.decisions.size();
    for (const Decision& decision : outcome.decisions)
        out << ' ' << decision.level << ' ' << decision.milliseconds << ' ' << decision.nodes << ' '
            << decision.budgetSpent << ' ' << decision.plies;
    out << '\n';
    for (const std::string& violation : outcome.violations) out << "V " << violation << '\n';
    if (!outcome.problem.empty()) out << "P " << outcome.problem << '\n';
    if (!outcome.stats.empty()) out << "S " << outcome.stats << '\n';
    return out.str();
}

// Reads the records of one job's output into `outcomes`, by battle index.
void Decode(const std::string& text, std::map<int, BattleOutcome>& outcomes) {
    std::istringstream in(text);
    std::string line;
    // The battle of the latest B line, to which the following lines are attached; lines that come
    // before any B line are ignored.
    BattleOutcome* last = nullptr;
    while (std::getline(in, line)) {
        // A line needs its letter and the separator, because substr(2) throws on anything shorter.
        if (line.size() < 2) continue;
        if (line[0] == 'B') {
            std::istringstream fields(line.substr(2));
            int index = 0, end = 0, winner = 0;
            size_t decisions = 0;
            BattleOutcome outcome;
            fields >> index >> end >> winner >> outcome.turns >> outcome.invariantViolations >> outcome.fingerprint >>
                decisions;
            outcome.end = static_cast<BattleOutcome::End>(end);
            outcome.winner = static_cast<haBeing::Side>(winner);
            // The stream is tested as well as the count, so a line cut short ends the loop instead
            // of running it for the full number announced.
            for (size_t i = 0; i < decisions && fields; ++i) {
                Decision decision;
                fields >> decision.level >> decision.milliseconds >> decision.nodes >> decision.budgetSpent >>
                    decision.plies;
                outcome.decisions.push_back(decision);
            }
            // Points at the entry inside the map. Map entries stay in place when others are
            // inserted, so the pointer holds until the next B line.
            last = &(outcomes[index] = outcome);
        } else if (last && line[0] == 'V') {
            last->violations.push_back(line.substr(2));
        } else if (last && line[0] == 'S') {
            last->stats = line.substr(2);
        } else if (last && line[0] == 'P') {
            last->problem = line.substr(2);
        }
    }
}

// Plays every jobs-th battle from its own number on: with 10 battles and 4 jobs, job 1 plays 1, 5
// and 9. With output at -1 the outcomes go into the map; otherwise they are written to that
// descriptor and the map stays untouched.
void RunShare(const Options& options, int job, std::map<int, BattleOutcome>& outcomes, int output) {
    BattleRunner runner;
    for (int index = job; index < options.battles; index += options.jobs) {
        BattleSetup setup = options.setup;
        // The seed depends on the battle's index and not on the job, so a battle plays the same
        // however the work is split.
        setup.seed = BattleRunner::BattleSeed(options.seed, index);
        BattleOutcome outcome = runner.Run(setup);
        if (output >= 0) {
            // Written right after each battle, so the results of finished battles are already out
            // if a later one brings the process down.
            const std::string record = Encode(index, outcome);
            size_t written = 0;
            while (written < record.size()) {
                // A pipe may take only part of a record, so the rest is sent in further rounds. An
                // interrupted write is tried again; any other failure ends this job's share.
                const ssize_t n = write(output, record.data() + written, record.size() - written);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return;
                written += static_cast<size_t>(n);
            }
        } else {
            outcomes[index] = outcome;
        }
        // Bad content breaks every battle alike.
        if (outcome.end == BattleOutcome::End::BadContent) return;
    }
}

// Runs the battles in `jobs` forked processes; false when one of them did not finish cleanly.
bool RunForked(const Options& options, std::map<int, BattleOutcome>& outcomes) {
    // children, pipes, received and the poll list below all share one index, the job number.
    std::vector<pid_t> children;
    std::vector<int> pipes;
    std::vector<std::string> received;
    // Text still buffered at the fork would be copied into each child and printed again when that
    // child exits.
    std::fflush(nullptr);
    for (int job = 0; job < options.jobs; ++job) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::fprintf(stderr, "ha-sim: cannot open a pipe for job %d: %s\n", job, std::strerror(errno));
            return false;
        }
        const pid_t child = fork();
        if (child < 0) {
            std::fprintf(stderr, "ha-sim: cannot start job %d: %s\n", job, std::strerror(errno));
            close(fds[0]);
            close(fds[1]);
            return false;
        }
        if (child == 0) {
            close(fds[0]);
            // The child inherited the reading ends of the earlier jobs' pipes and has no use for
            // them.
            for (int earlier : pipes) close(earlier);
            std::map<int, BattleOutcome> unused;
            RunShare(options, job, unused, fds[1]);
            close(fds[1]);
            // The child must leave here; returning would let it go on with the loop and fork jobs
            // of its own.
            std::exit(0);
        }
        // The reading end reports end of file only once every copy of the writing end is closed.
        // Closing it before the next fork also keeps later children from inheriting it.
        close(fds[1]);
        children.push_back(child);
        pipes.push_back(fds[0]);
        received.emplace_back();
    }

    // All pipes are drained before any child is waited for. A pipe holds a limited amount, so a
    // child with much to report would block in write while the parent blocked in waitpid.
    std::vector<pollfd> open;
    for (int fd : pipes) open.push_back({fd, POLLIN, 0});
    size_t remaining = open.size();
    char buffer[65536];
    while (remaining > 0) {
        // No time limit: the call sleeps until some job has written or closed its end.
        if (poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = 0; i < open.size(); ++i) {
            // A hang-up or error has to lead to a read too, since that read is what shows the end
            // of the data.
            if (open[i].fd < 0 || !(open[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(open[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // After taking data the pipe stays in the list; 0 for end of file, or an error, falls
            // through to closing it.
            if (n > 0) {
                received[i].append(buffer, static_cast<size_t>(n));
                continue;
            }
            close(open[i].fd);
            // poll skips entries with a negative descriptor, so the slot can stay and the job
            // numbers keep matching.
            open[i].fd = -1;
            --remaining;
        }
    }

    bool clean = true;
    for (size_t job = 0; job < children.size(); ++job) {
        int status = 0;
        // Repeated when a signal interrupts it, so that each child's status is really collected.
        while (waitpid(children[job], &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) {
            std::fprintf(stderr, "ha-sim: job %zu was killed by signal %d\n", job, WTERMSIG(status));
            clean = false;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "ha-sim: job %zu failed with status %d\n", job, WEXITSTATUS(status));
            clean = false;
        }
        // Done for failed jobs too: the battles they reported before failing still count, and main
        // notices the ones that are absent.
        Decode(received[job], outcomes);
    }
    return clean;
}

}  // namespace

int main(int argc, char** argv) {
    // Looked for ahead of the real parsing, so help is shown even when other flags are wrong.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    Options options;
    const std::string problem = ParseOptions(argc, argv, options);
    if (!problem.empty()) {
        std::fprintf(stderr, "ha-sim: %s\n%s", problem.c_str(), kUsage);
        return 1;
    }
    eng::Assets::setExecutablePath(argv[0]);
    // Comes after the executable's path has been set, so a directory given by the user has the
    // last word.
    if (!options.assets.empty()) eng::Assets::setRoot(options.assets);
    // Checked before loading, so that missing content ends with a message naming the file and the
    // directory searched.
    for (const char* file : haResourceManager::kContentFiles) {
        if (!eng::Assets::exists(file)) {
            std::fprintf(stderr, "ha-sim: content file %s is missing under %s\n", file, eng::Assets::root().c_str());
            return 1;
        }
    }
    // Loaded once, before any job starts, so every process shares the same tables.
    haResourceManager::Instance();
    const std::string choiceProblem = CheckContentChoices(options);
    if (!choiceProblem.empty()) {
        std::fprintf(stderr, "ha-sim: %s\n", choiceProblem.c_str());
        return 1;
    }
    // Opened before the battles, so a path that cannot be written is reported at once and not
    // after a long run.
    FILE* stats = nullptr;
    if (!options.statsFile.empty()) {
        stats = std::fopen(options.statsFile.c_str(), "w");
        if (!stats) {
            std::fprintf(stderr, "ha-sim: cannot write %s: %s\n", options.statsFile.c_str(), std::strerror(errno));
            return 1;
        }
    }

    std::map<int, BattleOutcome> outcomes;
    bool clean = true;
    // A single job runs in this process without pipes; a crash then ends the program itself
    // instead of being reported as a failed job.
    if (options.jobs == 1) {
        RunShare(options, 0, outcomes, -1);
    } else {
        clean = RunForked(options, outcomes);
    }

    SimReport report;
    // The map is walked by rising index, whichever job finished first. Since the report's
    // fingerprint depends on order, this gives the same fingerprint for any --jobs value.
    for (const auto& [index, outcome] : outcomes) {
        // Ends the program before the outcome reaches the report, which would count it as stalled.
        if (outcome.end == BattleOutcome::End::BadContent) {
            std::fprintf(stderr, "ha-sim: battle %d cannot be built: the content has no %s\n", index,
                         outcome.problem.c_str());
            return 1;
        }
        report.Add(outcome);
        // The battle's number leads its line, so lines can be matched with a seed.
        if (stats) std::fprintf(stats, "{\"battle\": %d, %s\n", index, outcome.stats.c_str() + 1);
    }
    // Output is buffered, so a full disk may show up only when the file is closed.
    if (stats && std::fclose(stats) != 0) {
        std::fprintf(stderr, "ha-sim: cannot finish %s\n", options.statsFile.c_str());
        return 1;
    }
    // Battles lost with a crashed job leave gaps in the map. The report is still printed from the
    // rest, but the exit status becomes 2.
    if (static_cast<int>(outcomes.size()) != options.battles) {
        std::fprintf(stderr, "ha-sim: only %zu of %d battles reported\n", outcomes.size(), options.battles);
        clean = false;
    }
    std::fputs(options.json ? report.Json().c_str() : report.Text().c_str(), stdout);
    // Reaching the turn cap is not a failure: unfinished battles leave the status at 0.
    if (!clean || report.invariantViolations > 0 || report.stalled > 0) return 2;
    return 0;
}
