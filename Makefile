# Quick start: `make play` builds and opens the game, `make test` builds and runs every test.
BUILD      ?= build
TEST_BUILD ?= build/sanitize
JOBS       ?= $(shell nproc)
STAMP      := $(BUILD)/.deps-installed

TSAN_BUILD ?= build/tsan
FUZZ_BUILD ?= build/fuzz
# How long `make fuzz` runs the fuzzer, in seconds.
FUZZ_SECONDS ?= 300

.PHONY: all build play test check tsan fuzz bench deps clean assets balance web web-serve test-web online-serve probe-web

all: build

deps: $(STAMP)
$(STAMP): tools/install-deps
	tools/install-deps
	@mkdir -p $(BUILD) && touch $@

WEB_STAMP := $(BUILD)/.web-deps-installed
$(WEB_STAMP): tools/install-deps
	tools/install-deps --web
	@mkdir -p $(BUILD) && touch $@

$(BUILD)/build.ninja $(BUILD)/Makefile: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/bin/ha-game

$(TEST_BUILD)/Makefile: | deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DHA_SANITIZE=ON -DHA_WITH_BENCH=OFF -DHA_WERROR=ON

# Every test, one process per test case, with the sanitizers: what CI runs.
test: deps $(TEST_BUILD)/Makefile
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) -LE whole

# The quick loop while working: the same tests on the optimised build, without sanitizers,
# without the simulator soak or the rebuild of every asset, each test binary run whole in a
# few shards. `make test` is what counts.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE 'soak|case|assets-fresh'

# The computer's search and its cancelling under ThreadSanitizer: the rules tests of the search,
# and the game tests that run it through the board, so it stays short; and the online room
# link's worker thread, in the game and in the headless device.
$(TSAN_BUILD)/Makefile: | deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DHA_TSAN=ON -DHA_WITH_BENCH=OFF -DHA_WERROR=ON

tsan: deps $(TSAN_BUILD)/Makefile
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target ha-rules-tests ha-game-tests ha-online-tests ha-online-battle
	$(TSAN_BUILD)/bin/ha-rules-tests --gtest_filter='AIControllerTest.*:*PinnedMovesTest.*:SearchThreadTest.*:FrameDriverTest.*:HistoryTest.*:FileWriter.*'
	$(TSAN_BUILD)/bin/ha-game-tests --gtest_filter='BoardSimulatorTest.*:BoardTest.ThePauseScreenDropsTheComputersSearch*:BoardPlaybackTest.TwoComputerSides*:ResumeTest.*'
	$(TSAN_BUILD)/bin/ha-online-tests --gtest_filter='OnlineGameTest.*:TwoDevicesTest.TwoDevicesSeated*:TwoDevicesTest.ThePlayerLeft*'

# The battle save reader under libFuzzer, built with clang, for FUZZ_SECONDS from the saves in
# tests/data/battle-saves; what it finds is left in $(FUZZ_BUILD)/findings. Not part of `make test`.
FUZZ_STAMP := $(BUILD)/.fuzz-deps-installed
$(FUZZ_STAMP): tools/install-deps
	tools/install-deps --fuzz
	@mkdir -p $(BUILD) && touch $@

$(FUZZ_BUILD)/Makefile: | $(FUZZ_STAMP)
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHA_FUZZ=ON \
	  -DHA_WITH_GAME=OFF -DHA_WITH_TESTS=OFF -DHA_WITH_BENCH=OFF -DHA_WERROR=ON

fuzz: $(FUZZ_STAMP) $(FUZZ_BUILD)/Makefile
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target ha-fuzz-battle-save
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	$(FUZZ_BUILD)/bin/ha-fuzz-battle-save -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	  -artifact_prefix=$(FUZZ_BUILD)/findings/ $(FUZZ_BUILD)/corpus tests/data/battle-saves

bench: build
	$(BUILD)/bin/ha-bench

clean:
	rm -rf $(BUILD)

assets: deps
	tools/assets/build-assets

# Seeded battles of every mission, the beings' and abilities' figures and quick games:
# $(BUILD)/balance/report.md with its plots. Needs matplotlib, which `make test` does not.
balance: build
	tools/install-deps --balance
	tools/balance/report --sim $(BUILD)/bin/ha-sim --out $(BUILD)/balance --jobs $(JOBS)

# The browser build: the libraries from Debian's sources once, then the game, into build/web/.
web: $(WEB_STAMP)
	JOBS=$(JOBS) platform/web/build-web

# Serves build/web/ at http://127.0.0.1:8080 (HOST=0.0.0.0 to reach it from a phone on this network),
# passing the page's room requests on to the room service at ROOMS_URL (http://127.0.0.1:8444).
web-serve: web
	node platform/web/serve.mjs --root build/web --host $(or $(HOST),127.0.0.1) --port $(or $(PORT),8080) \
	  --rooms $(or $(ROOMS_URL),http://127.0.0.1:8444)

# The message server online battles go through, on 127.0.0.1 (HOST=0.0.0.0 for a phone on this network).
online-serve: deps
	HOST=$(or $(HOST),127.0.0.1) tools/online/serve $(BUILD)/online

# The browser build in headless Chromium with a phone's screen and touch; online play against
# a message server and room service of its own.
test-web: web build
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tools/online && npm ci --no-audit --no-fund --loglevel=error
	node tests/web/run.mjs --root build/web --native $(BUILD)/bin/ha-game
	node tests/web/online.mjs --root build/web --battle $(BUILD)/bin/ha-online-battle

# Probes, not tests: the longest stretch of the page's main thread while the computer plays
# Hard against Hard for 60 s on a CPU slowed down 4 times, as a low-end phone's; and a first
# visit through a throttled link (4 and 0.75 Mbit/s, 170 ms): the bytes and the time until the
# main menu can be played, and until the later packs are in; then going online there.
probe-web: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tools/online && npm ci --no-audit --no-fund --loglevel=error
	node tests/web/frames-probe.mjs --root build/web
	node tests/web/first-visit.mjs --root build/web
