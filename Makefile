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
# The game's arguments for make run: make run ARGS="--lang en".
ARGS ?=
# The version, from its one place (the project line of CMakeLists.txt).
VERSION := ${shell sed -n 's/^project(harkimus VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt}
RELEASE = harkimus-$(VERSION)
# What the package and the archives are dated by, so that the same sources give the same bytes:
# SOURCE_DATE_EPOCH where the caller sets it, else the time of the last commit: in a source
# archive (make dist, git archive) packaging/source-date holds it, filled in by git archive
# (export-subst), so that a package built from the archive is the one built from git; else the
# release's date.
RELEASE_DATE := ${shell sed -n 's/^set(HARKIMUS_RELEASE_DATE \(.*\))/\1/p' CMakeLists.txt}
ARCHIVE_EPOCH := ${shell grep -x '[0-9][0-9]*' packaging/source-date 2>/dev/null}
EPOCH := $(or $(SOURCE_DATE_EPOCH),$(ARCHIVE_EPOCH),${shell git log -1 --format=%ct 2>/dev/null || \
                                           date -u -d $(RELEASE_DATE) +%s})
# Debian's build flags, hardening included, for the package and the release binary alike.
BUILD_FLAGS = export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)"

.PHONY: run test build configure sanitize clean web web-tests web-configure serve package \
        release dist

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
	./$(BUILD)/harkimus $(ARGS)

# Every test: the native build's, then (unless WEB_TESTS=0) the web build's, in its own tree.
# A web build that cannot be made fails the run after the native tests have been run.
test:
	$(call install-packages,run test $(if $(filter 1,$(WEB_TESTS)),web))
	@$(MAKE) --no-print-directory build
	@status=0; \
	E2E_JOBS=$(JOBS) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || status=1; \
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

# The Debian package, in build-deb/packages/, with the game's debugging information beside it
# (harkimus.debug, which the game names): built with Debian's build flags (hardening
# included), linked as Debian's policy asks, the same bytes from the same commit wherever it is
# built (SOURCE_DATE_EPOCH), and checked by lintian, which must find nothing at all, even
# pedantic; the desktop entry and the AppStream file by their own validators.
# The tools here read other tools' output (CPack reads file's and readelf's, dpkg-shlibdeps
# objdump's, lintian a dozen tools'), which a translated locale would change: they run in the C
# locale, whatever the builder's.
package: export SOURCE_DATE_EPOCH = $(EPOCH)
package: export LC_ALL = C
package:
	$(call install-packages,run package)
	@rm -rf build-deb/packages
	$(BUILD_FLAGS) \
	cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=None -DHARKIMUS_TESTS=OFF \
	    -DCMAKE_INSTALL_PREFIX=/usr -DHARKIMUS_DEBIAN_DOCS=ON >/dev/null
	cmake --build build-deb -j $(JOBS) --target harkimus harkimus_icons
	@# CPack makes the folders it stages and the package's own members under the umask it finds:
	@# Debian's 022, not the builder's (002 gives 0775 folders, 027 0750 ones).
	cd build-deb && umask 022 && cpack -G DEB >/dev/null
	install -m 0644 build-deb/harkimus.debug build-deb/packages/
	lintian --pedantic -I --fail-on error,warning,info,pedantic build-deb/packages/*.deb
	desktop-file-validate build-deb/org.example.harkimus.desktop
	appstreamcli validate --no-net build-deb/org.example.harkimus.metainfo.xml >/dev/null
	@echo "the package is $$(ls build-deb/packages/*.deb)"

# The release archive, build-release/$(RELEASE).tar.gz: the browser site, and a binary for other
# Linux systems (hardened as the package's, libstdc++ and libgcc linked in, unused sections dropped,
# stripped) with its manual pages (English and Finnish) and a README for players. The binary's
# debugging information is build-release/harkimus.debug, which it names (a debug link). The
# archive's members are dated by SOURCE_DATE_EPOCH, owned by 0/0, in name order, so that the same
# commit gives the same bytes.
release: export SOURCE_DATE_EPOCH = $(EPOCH)
release: web
	$(call install-packages,run package)
	$(BUILD_FLAGS) \
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARKIMUS_TESTS=OFF \
	    -DHARKIMUS_STATIC_RUNTIME=ON >/dev/null
	cmake --build build-release -j $(JOBS) --target harkimus
	rm -rf build-release/$(RELEASE)
	mkdir -p build-release/$(RELEASE)
	cp -r $(WEB_BUILD)/site build-release/$(RELEASE)/site
	objcopy --only-keep-debug build-release/harkimus build-release/harkimus.debug
	strip --strip-all -o build-release/$(RELEASE)/harkimus build-release/harkimus
	cd build-release && objcopy --add-gnu-debuglink=harkimus.debug $(RELEASE)/harkimus
	@# Control-flow protection cannot be had: Debian's static libstdc++ is built without it.
	@# It reads readelf's output: in the C locale, not a translated one.
	LC_ALL=C hardening-check --nocfprotection build-release/$(RELEASE)/harkimus
	cp build-release/harkimus.6 LICENSE CHANGELOG.md build-release/$(RELEASE)/
	cp build-release/fi/harkimus.6 build-release/$(RELEASE)/harkimus.fi.6
	cp packaging/README.release build-release/$(RELEASE)/README
	cp -r packaging/ssh build-release/$(RELEASE)/ssh
	find build-release/$(RELEASE) -type d -exec chmod 0755 {} + -o -type f -exec chmod 0644 {} +
	chmod 0755 build-release/$(RELEASE)/harkimus
	tar -C build-release --sort=name --owner=0 --group=0 --numeric-owner \
	    --mtime=@$$SOURCE_DATE_EPOCH --format=gnu -cf - $(RELEASE) | \
	    gzip -9n >build-release/$(RELEASE).tar.gz
	@echo "the release archive is build-release/$(RELEASE).tar.gz"

# The source archive, build-dist/$(RELEASE).tar.gz: the last commit's files (not what is
# uncommitted), dated by it, as git archive makes it.
dist:
	@mkdir -p build-dist
	git -c tar.umask=0022 archive --format=tar.gz --prefix=$(RELEASE)/ -o build-dist/$(RELEASE).tar.gz HEAD
	@echo "the source archive is build-dist/$(RELEASE).tar.gz"

clean:
	rm -rf build build-*
