/*
 * Folds battle outcomes into running totals and prints them as a readable table or as one line of
 * JSON. Add is the only step that changes the totals; it files each computer decision under its
 * level, and both outputs derive averages, percentiles and rates from those totals on demand, so
 * they can be called at any point. The combined fingerprint depends on the order of the Add calls,
 * so runs that are to be compared must add their battles in the same order.
 */
#include "SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Indexed by decision level. Both outputs start at level 1, so "person" only keeps the other names
// at their places.
const char* const kLevelNames[] = {"person", "easy", "medium", "hard"};

// Nearest rank: the smallest value with at least `fraction` of the values at or below it.
double Percentile(std::vector<double> values, double fraction) {
    // Without this, the index below would reach into an empty vector.
    if (values.empty()) return 0.0;
    // Sorts the by-value copy, so the caller's list keeps its order.
    std::sort(values.begin(), values.end());
    // With 10 values, 0.5 gives rank 5 and so index 4, while 0.95 gives 9.5, rounded up to rank
    // 10, the largest value. Rank 0 arises only from a fraction of 0 and is treated as the first.
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[rank == 0 ? 0 : rank - 1];
}

// All figures travel as doubles, so every conversion in the format must be a floating one; counts
// use %.0f. Unused trailing arguments are ignored, and text beyond 255 characters is cut off,
// which is why free text such as violations is appended without it.
std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char line[256];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    return line;
}

// Padded to 16 digits, so fingerprints line up and compare as text.
std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

void SimReport::Add(const BattleOutcome& outcome) {
    ++battles;
    turns += outcome.turns;
    invariantViolations += outcome.invariantViolations;
    // Multiplying before the xor makes the order count: the same battles added in another order
    // give another value. The first battle leaves its own fingerprint, since the sum starts at 0.
    fingerprint = fingerprint * 0x100000001B3ull ^ outcome.fingerprint;
    // Keeps the first 20 messages of the whole run, while invariantViolations goes on counting all
    // of them.
    for (const std::string& violation : outcome.violations)
        if (violations.size() < 20) violations.push_back(violation);
    switch (outcome.end) {
        case BattleOutcome::End::Won:
            (outcome.winner == haBeing::Side::Humans ? humansWins : afoulWins)++;
            break;
        case BattleOutcome::End::TurnCap:
            ++unfinished;
            break;
        default:
            ++stalled;
            break;
    }
    for (const Decision& decision : outcome.decisions) {
        // The per-level arrays have four slots, so this check also keeps a stray level from
        // indexing past them.
        if (decision.level < 1 || decision.level > 3) continue;
        milliseconds[decision.level].push_back(decision.milliseconds);
        nodes[decision.level] += decision.nodes;
        maxNodes[decision.level] = std::max(maxNodes[decision.level], decision.nodes);
        if (decision.budgetSpent) ++budgetSpent[decision.level];
        plies[decision.level] += decision.plies;
    }
}

SimReport::LevelFigures SimReport::Figures(int level) const {
    LevelFigures figures;
    const std::vector<double>& times = milliseconds[level];
    // Each counted decision adds exactly one time, so the length of the list is the number of
    // decisions.
    figures.decisions = static_cast<int>(times.size());
    figures.maxNodes = maxNodes[level];
    figures.budgetSpent = budgetSpent[level];
    // Returns before the divisions and max_element, which need at least one time; the remaining
    // figures stay 0.
    if (times.empty()) return figures;
    figures.plies = static_cast<double>(plies[level]) / static_cast<double>(times.size());
    figures.p50 = Percentile(times, 0.5);
    figures.p95 = Percentile(times, 0.95);
    figures.max = *std::max_element(times.begin(), times.end());
    double total = 0.0;
    for (double time : times) total += time;
    // Times are in milliseconds: 50000 nodes in 250 ms make 200000 per second. A total of 0 yields
    // 0 instead of a division by zero.
    figures.nodesPerSecond = total > 0.0 ? static_cast<double>(nodes[level]) / (total / 1000.0) : 0.0;
    return figures;
}

// Divides all nodes by all time rather than averaging the levels' rates: 1000 nodes in 10 ms and
// 3000 in 90 ms give 40000 per second, so slow levels weigh by the time they took.
double SimReport::NodesPerSecond() const {
    double total = 0.0;
    long allNodes = 0;
    for (int level = 1; level <= 3; ++level) {
        for (double time : milliseconds[level]) total += time;
        allNodes += nodes[level];
    }
    return total > 0.0 ? static_cast<double>(allNodes) / (total / 1000.0) : 0.0;
}

double SimReport::AverageTurns() const {
    return battles > 0 ? static_cast<double>(turns) / battles : 0.0;
}

std::string SimReport::Text() const {
    std::string text;
    text += Format("battles               %.0f\n", battles);
    text += Format("humans wins           %.0f\n", humansWins);
    text += Format("afoul wins            %.0f\n", afoulWins);
    text += Format("unfinished (turn cap) %.0f\n", unfinished);
    text += Format("stalled               %.0f\n", stalled);
    text += Format("average turns         %.1f\n", AverageTurns());
    text += Format("invariant violations  %.0f\n", static_cast<double>(invariantViolations));
    text += "fingerprint           " + Hex(fingerprint) + "\n";
    for (const std::string& violation : violations) text += "  " + violation + "\n";
    for (int level = 1; level <= 3; ++level) {
        const LevelFigures figures = Figures(level);
        // Levels that made no decision get no line.
        if (figures.decisions == 0) continue;
        text += std::string(kLevelNames[level]) + ":";
        // The line is built in three parts because Format takes at most four figures.
        text += Format(" %.0f decisions, p50 %.2f ms, p95 %.2f ms,", figures.decisions, figures.p50, figures.p95);
        text += Format(" max %.2f ms, %.0f nodes, %.0f nodes/s,", figures.max, static_cast<double>(nodes[level]),
                       figures.nodesPerSecond);
        text += Format(" at most %.0f nodes, %.0f out of budget, %.2f plies ahead\n",
                       static_cast<double>(figures.maxNodes), figures.budgetSpent, figures.plies);
    }
    return text;
}

std::string SimReport::Json() const {
    std::string json = "{";
    json += Format("\"battles\": %.0f, \"humans_wins\": %.0f, \"afoul_wins\": %.0f, ", battles, humansWins, afoulWins);
    json +=
        Format("\"unfinished\": %.0f, \"stalled\": %.0f, \"avg_turns\": %.3f, ", unfinished, stalled, AverageTurns());
    json += Format("\"invariant_violations\": %.0f, ", static_cast<double>(invariantViolations));
    // The fingerprint is written as a string, because many JSON readers hold numbers as doubles
    // and would lose digits of a 64-bit value.
    json += "\"fingerprint\": \"" + Hex(fingerprint) + "\", \"decision_ms\": {";
    bool first = true;
    for (int level = 1; level <= 3; ++level) {
        const LevelFigures figures = Figures(level);
        if (figures.decisions == 0) continue;
        // The comma goes before every level but the first one printed, which need not be level 1,
        // as levels without decisions are skipped.
        if (!first) json += ", ";
        first = false;
        json += std::string("\"") + kLevelNames[level] + "\": {";
        json += Format("\"p50\": %.3f, \"p95\": %.3f, \"max\": %.3f, ", figures.p50, figures.p95, figures.max);
        json += Format("\"decisions\": %.0f, \"nodes\": %.0f, \"max_nodes\": %.0f, \"budget_spent\": %.0f, ",
                       figures.decisions, static_cast<double>(nodes[level]), static_cast<double>(figures.maxNodes),
                       figures.budgetSpent);
        json += Format("\"plies\": %.3f, \"nodes_per_s\": %.0f}", figures.plies, figures.nodesPerSecond);
    }
    // The leading brace closes decision_ms, so this last rate belongs to the whole run.
    json += Format("}, \"nodes_per_s\": %.0f}\n", NodesPerSecond());
    return json;
}
