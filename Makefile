# Two commands for everything: `make run` builds the game alone and starts it, `make test` builds
# it with every test and runs them all (unit, in-process, end to end in tmux, and in a real
# browser). Both first install the Debian packages they lack (.ci/packages lists them, for
# .ci/run too; set INSTALL=0 to leave the system alone).
BUILD ?= build
WEB_BUILD ?= build-web
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Set to 0 to leave out the web build and its tests (the sanitizer run does: ASan has no say in
# WebAssembly).
WEB_TESTS ?= 1
INSTALL ?= 1
# Set to 1 to make every compiler warning an error (.ci/run does), in the native, sanitizer and
# web builds alike.
WERROR ?= 0
WERROR_ARG = -DHARKIMUS_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)
# The version, from its one place (the project line of CMakeLists.txt).
VERSION := ${shell sed -n 's/^project(harkimus VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt}
RELEASE = harkimus-$(VERSION)

.PHONY: run test build configure sanitize clean web web-tests web-configure serve package \
        release

# install-packages NEED...: the Debian packages of those needs (.ci/packages) that are missing.
define install-packages
	@if [ "$(INSTALL)" = 1 ]; then .ci/install-packages $(1); fi
endef

configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_ARG) $(CMAKE_ARGS) \
	    >/dev/null

# Everything: the game, the tests, what the tests run.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

run:
	$(call install-packages,run)
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target harkimus
	./$(BUILD)/harkimus

# Every test: the native build's, then (unless WEB_TESTS=0) the web build's, in its own tree.
# A web build that cannot be made fails the run after the native tests have been run.
test:
	$(call install-packages,run test $(if $(filter 1,$(WEB_TESTS)),web))
	@$(MAKE) --no-print-directory build
	@status=0; \
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || status=1; \
	if [ "$(WEB_TESTS)" = 1 ]; then \
	    { $(MAKE) --no-print-directory web-tests && \
	      ctest --test-dir $(WEB_BUILD) --output-on-failure -j $(JOBS); } || status=1; \
	fi; \
	exit $$status

# The same tests on an address + undefined behaviour sanitizer build.
sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_ARGS="$(CMAKE_ARGS) -DHARKIMUS_SANITIZE=ON" WEB_TESTS=0

# The game in the browser: the complete static site in $(WEB_BUILD)/site.
web: web-configure
	cmake --build $(WEB_BUILD) -j $(JOBS) --target site
	@echo "the site is in $(WEB_BUILD)/site (make serve serves it)"

# The site and the unit tests as WebAssembly, and the browser tests' driver, for the web build's
# tests.
web-tests: web-configure tests/web/node_modules/.package-lock.json
	cmake --build $(WEB_BUILD) -j $(JOBS) --target web_tests

# playwright-core, lighthouse and axe-core, as tests/web/package-lock.json pins them.
tests/web/node_modules/.package-lock.json: tests/web/package-lock.json
	@command -v npm >/dev/null || { echo "make: npm is missing (Debian: apt-get install nodejs)" >&2; exit 1; }
	@echo "installing the browser tests' npm packages (playwright-core, lighthouse, axe-core) into tests/web/node_modules"
	npm ci --prefix tests/web --no-audit --no-fund

web-configure:
	$(call install-packages,web)
	@command -v emcmake >/dev/null || { echo "make: emscripten is missing (Debian: apt-get install emscripten)" >&2; exit 1; }
	emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(WERROR_ARG) >/dev/null

# Serves the site on 127.0.0.1 and prints its address (PORT=8000 by default).
serve: web
	node web/tools/serve.mjs $(WEB_BUILD)/site

# The Debian package, in build-deb/packages/: built with Debian's build flags (hardening
# included), linked as Debian's policy asks, and checked by lintian, which must find no error;
# the desktop entry and the AppStream file by their own validators.
package:
	$(call install-packages,run package)
	@rm -rf build-deb/packages
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=None -DHARKIMUS_TESTS=OFF \
	    -DHARKIMUS_DEBIAN_DOCS=ON >/dev/null
	cmake --build build-deb -j $(JOBS) --target harkimus
	cd build-deb && cpack -G DEB >/dev/null
	lintian --fail-on error build-deb/packages/*.deb
	desktop-file-validate packaging/harkimus.desktop
	appstreamcli validate --no-net build-deb/org.example.harkimus.metainfo.xml >/dev/null
	@echo "the package is $$(ls build-deb/packages/*.deb)"

# The release archive, build-release/$(RELEASE).tar.gz: the browser site, and a binary for
# other Linux systems (stripped, libstdc++ and libgcc linked in) with its manual page.
release: web
	$(call install-packages,run package)
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARKIMUS_TESTS=OFF \
	    -DHARKIMUS_STATIC_RUNTIME=ON >/dev/null
	cmake --build build-release -j $(JOBS) --target harkimus
	rm -rf build-release/$(RELEASE)
	mkdir -p build-release/$(RELEASE)
	cp -r $(WEB_BUILD)/site build-release/$(RELEASE)/site
	strip -o build-release/$(RELEASE)/harkimus build-release/harkimus
	cp build-release/harkimus.6 LICENSE CHANGELOG.md README.md build-release/$(RELEASE)/
	tar -C build-release --owner=0 --group=0 --sort=name -czf build-release/$(RELEASE).tar.gz \
	    $(RELEASE)
	@echo "the release archive is build-release/$(RELEASE).tar.gz"

clean:
	rm -rf build build-*
