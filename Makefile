# Front end over the CMake presets of CMakePresets.json: a target configures
# and builds one or more of them with tools/preset (which also runs ctest for
# the test suites), so nothing set here stays in a build folder's cache.
# Every target installs any missing build dependency first (as root;
# otherwise it says what to install).

# The program alone (make run, make build: the release preset, with
# "Unix Makefiles") needs a compiler and CMake; every other preset Ninja.
RUN_PACKAGES := cmake g++
BUILD_PACKAGES := $(RUN_PACKAGES) ninja-build
# ICU is the tests' reference for the Unicode tables, and unicode-data with
# python3 lets them check that the tables are what the generator writes;
# locales holds the source of the Turkish locale that one test makes.
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev libicu-dev python3 unicode-data tmux man-db mandoc locales
FUZZ_PACKAGES := $(BUILD_PACKAGES) clang-14 libclang-rt-14-dev
# The Debian releases of tools/debian-releases, and the clang tools of this
# one (tools/debian-clang), asked only by the targets that use them.
DEBIAN_RELEASES = $(shell awk '!/^\#/ && NF {print $$1}' tools/debian-releases)
CLANG = $(shell tools/debian-clang)
LINT_PACKAGES = $(TEST_PACKAGES) libbenchmark-dev clang-format-$(CLANG) clang-tidy-$(CLANG)
# Everything debian/control's Build-Depends names (the test suite's packages)
# and the tools that build and check the package.
PACKAGE_PACKAGES = $(TEST_PACKAGES) build-essential debhelper dpkg-dev lintian file
# The other Debian architectures (tools/architectures): every one is tested
# under qemu-user, those marked "package" are also packaged.
architectures = $(shell tools/architecture fields $(1))
CROSS_ARCHS = $(call architectures,name)
CROSS_COMPILERS = $(addprefix g++-,$(call architectures,triple))
# The packages cross-built beside the native one: each needs Debian's cross
# compiler and, for dpkg-shlibdeps, that architecture's C and C++ runtime
# (multiarch); their programs are checked under qemu-user.
PACKAGE_ARCHS = $(call architectures,name --where package=package)
PACKAGE_PACKAGES += qemu-user-static $(foreach arch,$(PACKAGE_ARCHS),crossbuild-essential-$(arch) \
  libc6:$(arch) libstdc++6:$(arch) libgcc-s1:$(arch))
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev valgrind
WINDOWS_PACKAGES := cmake ninja-build g++-mingw-w64-x86-64-posix zip
# GoogleTest builds for Windows from the sources libgtest-dev ships; the
# Linux program is the reference the .exe is compared with under Wine.
WINDOWS_TEST_PACKAGES := $(WINDOWS_PACKAGES) g++ libgtest-dev wine64 tmux

# The WebAssembly build: Emscripten (Debian's, with its clang and node), and
# the npm packages of package.json (the page's terminal, the tests' browser
# driver and checker; pinned in package-lock.json, `npm ci`) with the
# machine's own node and npm. The browser tests drive Debian's chromium and
# firefox-esr, and WebKitGTK's MiniBrowser through its WebDriver, printing
# there with PyGObject; they type with real keys on an X display of their
# own, whose desktop theme switches between light and dark, and see
# WebKit's downloads end with inotifywait; they compare with the Linux
# program, also in tmux; Python's csv module reads the page's CSV, and
# poppler's pdftotext and pdftoppm its printout.
WEB_PACKAGES := cmake ninja-build emscripten librsvg2-bin
WEB_TEST_PACKAGES := $(WEB_PACKAGES) g++ libgtest-dev chromium fonts-dejavu-core tmux python3 poppler-utils \
  xvfb xdotool xclip x11-xserver-utils xsettingsd gnome-themes-extra-data webkit2gtk-driver gir1.2-webkit2-4.1 \
  python3-gi inotify-tools
# Debian's node and npm where the machine has no node at all, never over one
# that is there (a newer node from elsewhere stays as it is). The pinned npm
# packages run on Debian 12's node 18.
NODE_PACKAGES = $(if $(shell command -v node),,nodejs npm)
LINT_PACKAGES += emscripten shellcheck $(NODE_PACKAGES)

# The release's facts (tools/release-facts): the version and the release
# date of the newest entry of debian/changelog, and the download site that
# every build's banner names. Every build here is dated by the release
# unless SOURCE_DATE_EPOCH is already set.
VERSION = $(shell tools/release-facts version)
SITE = $(shell tools/release-facts site)
ifndef SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH := $(shell tools/release-facts epoch)
endif
export SOURCE_DATE_EPOCH
NATIVE_ARCH = $(shell dpkg --print-architecture)
# A release's files by their rows of tools/release-files.
release_file = $(shell tools/release-file $(1))
WINDOWS_ZIP = $(call release_file,windows-zip)

.PHONY: run test test-asan fuzz lint format coverage package autopkgtest windows test-windows test-cross linux test-linux rpm arch web test-web release test-apt test-rpm test-arch test-windows-packages test-source test-buildd reproduce reprotest build bench clean

FUZZ_SECONDS ?= 60
export FUZZ_SECONDS

run:
	@tools/ensure-packages $(RUN_PACKAGES)
	tools/preset release
	./build/release/sell-ladder

build:
	@tools/ensure-packages $(RUN_PACKAGES)
	tools/preset release

test:
	@tools/ensure-packages $(TEST_PACKAGES)
	tools/preset debug --test

test-asan:
	@tools/ensure-packages $(TEST_PACKAGES)
	tools/preset asan --test

fuzz:
	@tools/ensure-packages $(FUZZ_PACKAGES)
	tools/preset fuzz
	fuzz/run.sh build/fuzz

lint:
	@tools/ensure-packages $(LINT_PACKAGES)
	tools/lint

# Line and branch coverage of the program's layers from the test suite.
coverage:
	@tools/ensure-packages $(TEST_PACKAGES) gcovr
	rm -rf build/coverage  # counters of objects that no longer exist would not merge
	tools/preset coverage --test
	gcovr --root . --object-directory build/coverage --filter 'base/' --filter 'text/' \
	  --filter 'console/' --filter 'table/' --filter 'dialogue/' --exclude-unreachable-branches \
	  --exclude-throw-branches --txt build/coverage/coverage.txt --print-summary
	@echo "per file: build/coverage/coverage.txt"

# Formats every C++ source as .clang-format says, which `make lint` checks.
format:
	@tools/ensure-packages clang-format-$(CLANG)
	git ls-files '*.cpp' '*.hpp' | xargs clang-format-$(CLANG) -i

package:
	@tools/ensure-packages $(PACKAGE_PACKAGES)
	tools/build-package $(PACKAGE_ARCHS)

# The installed package's own test; installs it on this machine (root only).
autopkgtest:
	@tools/ensure-packages autopkgtest
	@ls build/package/sell-ladder_*_$(NATIVE_ARCH).deb >/dev/null || { echo "run make package first" >&2; exit 1; }
	autopkgtest build/package/sell-ladder_*_$(NATIVE_ARCH).deb ./ -- null

# sell-ladder.exe, cross-built with MinGW-w64, and its zip.
windows:
	@tools/ensure-packages $(WINDOWS_PACKAGES)
	tools/preset windows
	tools/check-windows-zip $(WINDOWS_ZIP) $(VERSION)

# The unit tests cross-built and run under Wine, then the .exe under Wine
# against the Linux program, and at a console in tmux.
test-windows: windows
	@tools/ensure-packages $(WINDOWS_TEST_PACKAGES)
	tools/preset windows-test --test -j 1
	tools/preset release
	test/windows/end_to_end.sh build/windows/sell-ladder.exe build/release/sell-ladder
	test/windows/console_test.sh build/windows/sell-ladder.exe $(SITE)

# The program and the unit tests for every architecture of tools/architectures,
# cross-built with Debian's cross compilers and run under qemu-user-static,
# then each architecture's program end to end against the native one.
CROSS_PACKAGES = cmake ninja-build g++ libgtest-dev qemu-user-static $(CROSS_COMPILERS)
test-cross:
	@tools/ensure-packages $(CROSS_PACKAGES)
	tools/preset release
	tools/test-cross $(CROSS_ARCHS)

# The npm packages, as package-lock.json pins them.
node_modules/.installed: package.json package-lock.json
	@tools/ensure-packages $(NODE_PACKAGES)
	npm ci --no-audit --no-fund
	touch $@

# The web page in build/web/site/ and build/web/sell-ladder-node.
web: node_modules/.installed
	@tools/ensure-packages $(WEB_PACKAGES)
	tools/preset web

# The unit tests in WebAssembly under node, the page's tests on node's test
# runner (test/web/*_test.mjs: the page in Chromium, in Firefox ESR and in
# WebKitGTK, its modules under node; each test's name starts with its
# engine's), and sell-ladder-node against the Linux program.
# The files that open the page in a browser (they call setUp) run once in
# each engine of WEB_ENGINES, the engines side by side
# (test/web/engines.sh, which says what each took); the rest run once
# first. A run's test files go two at a time (they wait on the page more
# than they compute); a node without --test-concurrency runs them one after
# another (Debian 12's 18.20 has it). WEB_TEST_OPTIONS passes options to the
# runner: WEB_TEST_OPTIONS=--test-name-pattern=CSV runs the tests whose
# names match; WEB_ENGINES=firefox runs the page in Firefox alone, and
# WEB_TESTS=test/web/typing_test.mjs that file alone.
WEB_TESTS := $(filter-out test/web/site_test.mjs,$(wildcard test/web/*_test.mjs))
WEB_ENGINES ?= chromium firefox webkit
WEB_TEST_OPTIONS ?=
open_paren := (
BROWSER_TESTS = $(filter $(shell grep -l '^setUp$(open_paren)' test/web/*_test.mjs),$(WEB_TESTS))
# node's test runner, its report in TAP (a line a test, the counts at the end).
NODE_TEST := node --test --test-reporter=tap
NODE_TEST_CONCURRENCY = $(shell node --test-concurrency=2 -e 0 >/dev/null 2>&1 && echo --test-concurrency=2)
WEB_TEST_SETTINGS = SITE_FOLDER=build/web/site LINUX_PROGRAM=build/release/sell-ladder SITE_ADDRESS=$(SITE)
test-web: web
	@tools/ensure-packages $(WEB_TEST_PACKAGES) $(if $(filter firefox,$(WEB_ENGINES)),firefox-esr)
	tools/preset web-test --test
	tools/preset release
	$(if $(filter-out $(BROWSER_TESTS),$(WEB_TESTS)),$(WEB_TEST_SETTINGS) \
	  $(NODE_TEST) $(NODE_TEST_CONCURRENCY) $(WEB_TEST_OPTIONS) $(filter-out $(BROWSER_TESTS),$(WEB_TESTS)))
	$(if $(BROWSER_TESTS),$(WEB_TEST_SETTINGS) test/web/engines.sh build/web/test-output/engines $(WEB_ENGINES) -- \
	  $(NODE_TEST) $(NODE_TEST_CONCURRENCY) $(WEB_TEST_OPTIONS) $(BROWSER_TESTS))
	test/end_to_end.sh build/release/sell-ladder "WebAssembly under node" build/web/sell-ladder-node
	test/web/out_of_memory.sh build/web/sell-ladder-node

# The static programs for other Linux systems, one for each CPU of a row
# linux-CPU of tools/release-files (`linux` preset), in their tarballs, each
# run end to end in an empty chroot (as root), and README's lines for the
# one they name (python3 reads them; man-db for their man line). Another
# CPU than the machine's is cross-built, with the cross compiler of its
# Debian architecture, and runs under qemu-user.
LINUX_CPUS = $(shell tools/release-file cpus | cut -f1)
LINUX_CROSS_ARCHS = $(shell tools/release-file cpus | awk '$$2 != "$(NATIVE_ARCH)" {print $$2}')
LINUX_PACKAGES = $(BUILD_PACKAGES) qemu-user-static \
  $(foreach arch,$(LINUX_CROSS_ARCHS),$(addprefix g++-,$(call architectures,triple --where name=$(arch))))
linux:
	@tools/ensure-packages $(LINUX_PACKAGES)
	$(foreach cpu,$(LINUX_CPUS),SELL_LADDER_CPU=$(cpu) tools/preset linux &&) true

test-linux: linux
	@tools/ensure-packages man-db python3
	tools/preset release
	$(foreach cpu,$(LINUX_CPUS),test/linux_tarball_test.sh $(call release_file,linux-$(cpu)) build/release/sell-ladder &&) true

# The RPMs of the static programs (tools/build-rpm), checked by rpmlint.
RPM_PACKAGES := rpm rpmlint
rpm: linux
	@tools/ensure-packages $(RPM_PACKAGES)
	tools/build-rpm

# The Arch Linux recipe of the static programs, PKGBUILD and .SRCINFO
# (tools/build-arch), in build/arch/.
ARCH_PACKAGES := makepkg pacman-package-manager fakeroot libarchive-tools
arch: linux
	@tools/ensure-packages $(ARCH_PACKAGES)
	tools/build-arch

# One release in build/sell-ladder-$(VERSION)/: the files of
# tools/release-files, SHA256SUMS and the download site with its apt
# repository, checked (tools/make-release), then the site tested in
# headless Chromium. With SIGNING_KEY=FINGERPRINT (a key of the caller's
# GnuPG keyring) it is signed; without, it is built unsigned and says so.
# With PREVIOUS_SITE=DIR (the last release's site/ as published) the site
# keeps every earlier release's downloads; without, it starts anew.
# The targets that build its files are the table's; test-linux runs the
# static programs (as root, in a chroot) before they are released.
RELEASE = build/sell-ladder-$(VERSION)
RELEASE_TARGETS = $(shell tools/release-file targets)
SIGNING_KEY ?=
export SIGNING_KEY
PREVIOUS_SIGNING_KEY ?=
export PREVIOUS_SIGNING_KEY
PREVIOUS_SITE ?=
export PREVIOUS_SITE
RELEASE_PACKAGES := mandoc chromium fonts-dejavu-core wine64 unzip gnupg gpgv dpkg-dev debhelper lintian \
  rpm createrepo-c python3
# The targets are read from the table only when a release is made, not
# each time make starts: a make of its own builds them.
release:
	$(MAKE) $(RELEASE_TARGETS) test-linux
	@tools/ensure-packages $(RELEASE_PACKAGES)
	tools/make-release
	SITE_FOLDER=$(RELEASE)/site SITE_ADDRESS=$(SITE) TEST_OUTPUT=build/web/test-output \
	  $(NODE_TEST) $(WEB_TEST_OPTIONS) test/web/site_test.mjs

# The install tests serve the site over HTTPS at its own name, with a
# throwaway CA (test/repository/common.bash), and run README's own lines.
JOURNEY_PACKAGES := openssl python3 ca-certificates
# The signed release's apt repository: its signatures and keys, then in a
# fresh Debian 12 and a fresh Debian 13 in turn (debootstrap, as root; each
# serves the site on 127.0.0.1:443) README's install lines, the next
# release by README's update line, a tampered or foreign-signed repository
# refused, and README's removal line; Debian 13's lintian on the packages.
# Needs the release made with SIGNING_KEY, and that key.
test-apt:
	@tools/ensure-packages $(PACKAGE_PACKAGES) $(JOURNEY_PACKAGES) debootstrap gnupg gpgv
	$(foreach suite,$(DEBIAN_RELEASES),test/apt/repository_test.sh $(RELEASE) $(suite) &&) true

# The signed release's RPM repository: the RPMs' signatures, then README's
# lines with dnf and zypper into empty roots (as root): install, the next
# release by their updates, three bad copies refused, and removal. Needs the
# release made with SIGNING_KEY, and that key.
test-rpm:
	@tools/ensure-packages $(BUILD_PACKAGES) $(RPM_PACKAGES) $(JOURNEY_PACKAGES) createrepo-c dnf zypper \
	  qemu-user-static gnupg curl faketime
	test/rpm/repository_test.sh $(RELEASE)

# The release's Arch PKGBUILD: README's lines as an unprivileged user
# (makepkg), installed with pacman -U into an empty root (as root), the next
# release's PKGBUILD over it, a changed tarball refused, and removal.
test-arch:
	@tools/ensure-packages $(LINUX_PACKAGES) $(ARCH_PACKAGES) $(JOURNEY_PACKAGES) curl less
	test/arch/pkgbuild_test.sh $(RELEASE)

# The release's winget and Scoop manifests held to their schemas' rules and
# to the zip, whose program runs the example under Wine at the manifests'
# path; each check also shown to fail on a changed copy.
test-windows-packages:
	@tools/ensure-packages python3 python3-yaml wine64
	test/windows/packages_test.py $(RELEASE)

# The signed release's source tarball and .dsc: their signatures with gpgv
# and dpkg-source -x, README's lines that check them and every download
# (as root: the site over HTTPS), and the tarball alone, with no git,
# passing make test and running make run. Needs the release made with
# SIGNING_KEY.
test-source:
	@tools/ensure-packages $(TEST_PACKAGES) $(JOURNEY_PACKAGES) gpgv dpkg-dev xz-utils curl
	test/source/source_test.sh $(RELEASE)

# The release's source package built as Debian's builders build it: in a
# fresh buildd root of each of BUILDD_RELEASES (Debian 12 and 13), from the
# .dsc alone, apt-get build-dep, an unprivileged user with no network, the
# suite on, the releases side by side (test/source/buildd_test.sh; as root).
BUILDD_RELEASES ?= $(DEBIAN_RELEASES)
test-buildd:
	@tools/ensure-packages debootstrap util-linux
	test/source/buildd_test.sh $(RELEASE) $(BUILDD_RELEASES)

# The release's files built once more, in a clone at another path with the
# clock days ahead, and compared with this checkout's build/ and release
# folder (tools/rebuild-and-compare says how).
reproduce:
	@tools/ensure-packages $(PACKAGE_PACKAGES) $(WINDOWS_PACKAGES) $(WEB_PACKAGES) $(LINUX_PACKAGES) \
	  $(RPM_PACKAGES) createrepo-c faketime $(ARCH_PACKAGES)
	tools/rebuild-and-compare

# The Debian build twice under reprotest's default variations, tests on.
reprotest:
	@tools/ensure-packages $(PACKAGE_PACKAGES) reprotest faketime disorderfs
	tools/reprotest-package

# The benchmarks, the program of the Debian package, the static program and
# the release program without its hardening among them: this machine's
# package is built first, from the commit (without its tests, in place of
# build/package/). The whole runs go in turns with the release program of
# AGAINST, a commit (`make bench AGAINST=COMMIT`), or of the last release
# (bench/earlier.sh). Their figures go to bench/results.md (bench/all.sh).
bench: web linux
	@tools/ensure-packages $(BENCH_PACKAGES) chromium fonts-dejavu-core
	DEB_BUILD_OPTIONS=nocheck $(MAKE) package PACKAGE_ARCHS=
	tools/preset bench-unhardened
	tools/preset bench
	bench/all.sh build/bench build/web $(AGAINST)

clean:
	rm -rf build
