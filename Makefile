# Two commands for everything: `make run` builds and starts the game, `make test` builds it and
# runs every test (unit, in-process, end to end in tmux).
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build sanitize clean

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/harkimus

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests on an address + undefined behaviour sanitizer build.
sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_ARGS=-DHARKIMUS_SANITIZE=ON

clean:
	rm -rf build build-*
