// A model copy against memcpy of the same number of bytes, the floor a flat value can reach.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/KeyValueStore.h"
#include "haGameModel.h"
#include "haSettingsManager.h"

namespace {

// Two full armies of seven, each being carrying lasting effects, on the fixture content.
haGameModel* FullBattle() {
    // The lambda runs on the first call and the static keeps its result, so later callers get the
    // same model. Each caller asks for it before its timing loop, which keeps this setup out of
    // the measured time.
    static haGameModel* live = [] {
        eng::KeyValueStore::shared().setPath("/tmp/ha-bench-store.txt");
        eng::Assets::setRoot(std::string(HA_TEST_DATA) + "/model");
        haSettingsManager* settings = haSettingsManager::Instance();
        const int humans[7] = {100, 101, 102, 103, 100, 101, 102};
        const int afoul[7] = {128, 129, 130, 128, 129, 130, 128};
        for (int i = 0; i < 7; ++i) {
            // Beings are given by slot: i = 4 puts 100 among the humans again and 129 among the
            // afoul, so ids repeat within an army.
            settings->humansBeings[i] = humans[i];
            settings->afoulBeings[i] = afoul[i];
        }
        settings->humansKing = 103;
        settings->afoulKing = 130;
        settings->map = 501;
        // Asked for after the settings above are filled, so a model built by this call finds both
        // armies, their kings and the map already chosen.
        haGameModel* model = haGameModel::Instance();
        const haAbility::Type kinds[4] = {haAbility::Type::Attack, haAbility::Type::Defense, haAbility::Type::Luck,
                                          haAbility::Type::Speed};
        for (haPlayer* army : {&model->humans, &model->afoul}) {
            for (haBeing& being : army->beings) {
                // Effects differ in id, type and power: e = 0 gives id 210, Attack, power 1.0, and
                // e = 3 gives id 213, Speed, power 4.0. With seven beings a side that makes 56
                // effects.
                for (int e = 0; e < 4; ++e) {
                    haAbility::Info effect;
                    effect.id = 210 + e;
                    effect.type = kinds[e];
                    effect.power = 1.0f + e;
                    effect.duration = 3;
                    being.AddPostEffect(effect);
                }
            }
        }
        return model;
    }();
    return live;
}

void BM_ModelCopy(benchmark::State& state) {
    haGameModel* live = FullBattle();
    for (auto _ : state) {
        // The copy lives for one pass of the loop, so its destructor is timed along with its
        // construction.
        haGameModel copy(*live);
        // Letting the address escape and then clobbering memory makes the compiler treat the copy
        // as read; without the pair it could drop the work.
        benchmark::DoNotOptimize(&copy);
        benchmark::ClobberMemory();
    }
    // sizeof counts the object itself, not memory its members might hold elsewhere.
    state.counters["bytes"] = static_cast<double>(sizeof(haGameModel));
}
BENCHMARK(BM_ModelCopy);

void BM_ModelAssign(benchmark::State& state) {
    haGameModel* live = FullBattle();
    // Allocated once, ahead of the loop, so what is timed is assignment into an object that
    // already holds a model.
    auto copy = std::make_unique<haGameModel>(*live);
    for (auto _ : state) {
        *copy = *live;
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ModelAssign);

void BM_MemcpyOfModelSize(benchmark::State& state) {
    // Filling both buffers here touches their memory before timing starts, so first-use page costs
    // stay out of the loop.
    std::vector<unsigned char> source(sizeof(haGameModel), 1);
    std::vector<unsigned char> destination(sizeof(haGameModel));
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(sizeof(haGameModel));
}
BENCHMARK(BM_MemcpyOfModelSize);

// Times `copyOnce` and memcpy of the model's size in one run, so the ratio compares like with like.
template <typename CopyOnce>
void CopyOverMemcpy(benchmark::State& state, CopyOnce copyOnce) {
    std::vector<unsigned char> source(sizeof(haGameModel), 1);
    std::vector<unsigned char> destination(sizeof(haGameModel));
    // Each clock reading brackets 200 copies, which spreads the cost of reading the clock until it
    // hardly shows in one copy.
    constexpr int kRounds = 200;
    double copySeconds = 0.0, memcpySeconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) copyOnce();
        // One reading ends the first batch and starts the second, so no time falls between them.
        auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) {
            std::memcpy(destination.data(), source.data(), source.size());
            benchmark::DoNotOptimize(destination.data());
            benchmark::ClobberMemory();
        }
        auto end = std::chrono::steady_clock::now();
        copySeconds += std::chrono::duration<double>(middle - start).count();
        memcpySeconds += std::chrono::duration<double>(end - middle).count();
    }
    // Copies made per kind: 1000 iterations give 200000, and 0.002 seconds over those is reported
    // as 10 ns. The library's own time per iteration covers both batches together, so the counters
    // are the figures to read.
    double rounds = static_cast<double>(state.iterations()) * kRounds;
    state.counters["copy_ns"] = copySeconds / rounds * 1e9;
    state.counters["memcpy_ns"] = memcpySeconds / rounds * 1e9;
    // A memcpy time of zero would divide by zero; the ratio is then reported as 0.
    state.counters["copy_over_memcpy"] = memcpySeconds > 0 ? copySeconds / memcpySeconds : 0.0;
    state.counters["bytes"] = static_cast<double>(sizeof(haGameModel));
}

// A new model built as a copy of the live one.
void BM_CopyOverMemcpyRatio(benchmark::State& state) {
    haGameModel* live = FullBattle();
    // The helper guards its memcpy but not the callback's work, so the callback needs its own
    // guards.
    CopyOverMemcpy(state, [live] {
        haGameModel copy(*live);
        benchmark::DoNotOptimize(&copy);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_CopyOverMemcpyRatio);

// What the search does at every node: one of its copies assigned into another it reuses.
void BM_SearchAssignOverMemcpyRatio(benchmark::State& state) {
    haGameModel* live = FullBattle();
    auto parent = std::make_unique<haGameModel>(*live);
    auto child = std::make_unique<haGameModel>(*live);
    // Captured by reference because a unique_ptr cannot be copied; both outlive the call that uses
    // them.
    CopyOverMemcpy(state, [&parent, &child] {
        *child = *parent;
        benchmark::DoNotOptimize(child.get());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_SearchAssignOverMemcpyRatio);

}  // namespace
