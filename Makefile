# Two commands for everything: `make run` builds and starts the game, `make test` builds it and
# runs every test (unit, in-process, end to end in tmux, and in a real browser).
BUILD ?= build
WEB_BUILD ?= build-web
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Set to 0 to leave out the web build and its tests (the sanitizer run does: ASan has no say in
# WebAssembly).
WEB_TESTS ?= 1

.PHONY: run test build sanitize clean web web-tests web-configure serve

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/harkimus

# Every test: the native build's, then (unless WEB_TESTS=0) the web build's, in its own tree.
# A web build that cannot be made fails the run after the native tests have been run.
test: build
	@status=0; \
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || status=1; \
	if [ "$(WEB_TESTS)" = 1 ]; then \
	    { $(MAKE) --no-print-directory web-tests && \
	      ctest --test-dir $(WEB_BUILD) --output-on-failure -j $(JOBS); } || status=1; \
	fi; \
	exit $$status

# The same tests on an address + undefined behaviour sanitizer build.
sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_ARGS=-DHARKIMUS_SANITIZE=ON WEB_TESTS=0

# The game in the browser: the complete static site in $(WEB_BUILD)/site.
web: web-configure
	cmake --build $(WEB_BUILD) -j $(JOBS) --target site
	@echo "the site is in $(WEB_BUILD)/site (make serve serves it)"

# The site and the unit tests as WebAssembly, and the browser tests' driver, for the web build's
# tests.
web-tests: web-configure tests/web/node_modules/.package-lock.json
	cmake --build $(WEB_BUILD) -j $(JOBS) --target web_tests

# playwright-core, as tests/web/package-lock.json pins it.
tests/web/node_modules/.package-lock.json: tests/web/package-lock.json
	@command -v npm >/dev/null || { echo "make: npm is missing (Debian: apt-get install nodejs)" >&2; exit 1; }
	npm ci --prefix tests/web --no-audit --no-fund

web-configure:
	@command -v emcmake >/dev/null || { echo "make: emscripten is missing (Debian: apt-get install emscripten)" >&2; exit 1; }
	emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

# Serves the site on 127.0.0.1 and prints its address (PORT=8000 by default).
serve: web
	node web/tools/serve.mjs $(WEB_BUILD)/site

clean:
	rm -rf build build-*
