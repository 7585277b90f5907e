# The two commands a newcomer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
WEB_DIR ?= build-web
PORT ?= 8080
TEST_DIR ?= build-asan
CMAKE_FLAGS ?=
FUZZ_DIR ?= build-fuzz
# Seconds each fuzz target runs under `make fuzz`.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = SaveFileFuzz FormAnswerFuzz PackageFuzz ClipDefinitionFuzz RecipeFuzz

.PHONY: setup configure build run test package tsan bench tour fuzz web serve webtest webbench clean

setup:
	@./scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/aventura

test: setup
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The Debian package of the release build, in $(BUILD_DIR)/package/; its dependencies come from the
# libraries the game links (dpkg-shlibdeps). Only what is installed is built for it.
package: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target aventura packages icons
	@cd $(BUILD_DIR) && cpack
	@ls $(BUILD_DIR)/package/*.deb

# The runtime's and the managers' threads (package loader, sound decoding) under ThreadSanitizer.
tsan: setup
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=thread $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target tests_runtime tests_managers packages
	@cd build-tsan && ctest -L '^(runtime|managers)$$' --output-on-failure -j $(JOBS) --timeout 300

# In a real window, as the game opens one: under Xvfb when there is no display.
BENCH_RUN = for b in $(BUILD_DIR)/bench/*_bench; do $$b || exit 1; done
bench: build
	@./scripts/setup.sh bench
	@if [ -n "$$DISPLAY" ]; then sh -c '$(BENCH_RUN)'; \
	else xvfb-run -a -s "-screen 0 2560x1440x24" sh -c '$(BENCH_RUN)'; fi

tour: build
	@cd $(BUILD_DIR) && ctest -L tour --output-on-failure

# Each target in turn, for FUZZ_SECONDS, growing its corpus in $(FUZZ_DIR)/corpus from the seeds
# in fuzz/corpus; a crash leaves its input in $(FUZZ_DIR)/crashes and stops the run.
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS)
	@mkdir -p $(FUZZ_DIR)/crashes
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
	    $(FUZZ_DIR)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/crashes/$$t- $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# The game for the browser, in $(WEB_DIR)/site/: its libraries compiled by scripts/web-deps.sh
# (once; kept in ~/.cache/aventura-web), its packages by a desktop build's tools: the release
# build's, or those of a desktop build already there (WEB_PACKAGES_BUILD=$(TEST_DIR), as CI does).
WEB_PACKAGES_BUILD ?= $(BUILD_DIR)
web: export NODE_PATH = /usr/share/nodejs
web: $(if $(filter $(BUILD_DIR),$(WEB_PACKAGES_BUILD)),configure,setup)
	@./scripts/setup.sh web
	@cmake --build $(WEB_PACKAGES_BUILD) -j $(JOBS) --target packages
	@prefix=$$(JOBS=$(JOBS) ./scripts/web-deps.sh) && \
	  emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEB_PREFIX=$$prefix \
	    -DWEB_PACKAGES_DIR=$(abspath $(WEB_PACKAGES_BUILD)) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WEB_DIR) -j $(JOBS)
	@echo "$(WEB_DIR)/site/"

# The site in Debian's chromium at a phone's and a tablet's shape (screenshots in $(WEB_DIR)/shots/),
# driven by playwright-core from npm; and the browser's figures (webbench).
webtest: web
	@cd web/tests && npm ci --no-audit --no-fund --silent
	@cd web/tests && WEB_SITE=$(abspath $(WEB_DIR))/site node --test

webbench: export NODE_PATH = /usr/share/nodejs
webbench: web
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target screen_walk_bench feeding_bench runner_bench
	@cmake --build $(WEB_DIR) -j $(JOBS) --target bench_site
	@cd web/tests && npm ci --no-audit --no-fund --silent
	@cd web/tests && WEB_SITE=$(abspath $(WEB_DIR))/site NATIVE_BUILD=$(abspath $(BUILD_DIR)) node bench.mjs

# The site on http://127.0.0.1:$(PORT)/ (the service worker needs an address of this machine).
serve: web
	@python3 scripts/web-serve.py $(WEB_DIR)/site $(PORT)

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) build-tsan $(FUZZ_DIR) $(WEB_DIR)
