# The two commands a newcomer needs: `make run` and `make test`.
BUILD_DIR := build
FUZZ_DIR := build-fuzz
SANITIZER_DIRS := build-asan build-tsan
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CONFIGURE := cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

# The build runs make again inside build/; its folder changes are no news.
MAKEFLAGS += --no-print-directory

.PHONY: all deps build test check-sanitizers run install deb lint-deb screenshots bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh build

# The programs alone. A build folder made here leaves the tests out (their
# tools are not needed); one that `make test` made keeps them, but only the
# programs are built.
build: deps
	@test -f $(BUILD_DIR)/CMakeCache.txt || $(CONFIGURE) -DLNW_BUILD_TESTS=OFF >/dev/null
	@$(if $(MAINTAINER),cmake -S . -B $(BUILD_DIR) "-DLNW_MAINTAINER=$(MAINTAINER)" >/dev/null)
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target programs

test:
	@bash scripts/install-deps.sh build test
	@$(CONFIGURE) -DLNW_BUILD_TESTS=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The programs and the suite built and run under AddressSanitizer with
# UndefinedBehaviorSanitizer (build-asan/), then under ThreadSanitizer
# (build-tsan/); the toolkit's own reports are suppressed (tests/sanitizers/).
check-sanitizers:
	@bash scripts/install-deps.sh build test sanitizers
	@bash scripts/check-sanitizers.sh address $(JOBS)
	@bash scripts/check-sanitizers.sh thread $(JOBS)

# The program is a window: it needs a graphical session (X11 or Wayland).
run:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run needs a graphical session (no DISPLAY or WAYLAND_DISPLAY is set)."; \
	  echo "Without one, use the filter: make build, then $(BUILD_DIR)/lnw --help"; \
	  exit 1; \
	fi
	@$(MAKE) build
	@cd $(BUILD_DIR) && ./linewright

# Installs linewright, lnw, their data, manual, man pages, menu entry and icons;
# what is built already is not built again.
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package: sudo apt install ./$(BUILD_DIR)/package/linewright_*.deb
# MAINTAINER="Name <address>" names the maintainer (the folder keeps it).
deb: build
	@cd $(BUILD_DIR) && cpack -G DEB >/dev/null
	@ls $(BUILD_DIR)/package/linewright_*.deb

# The package checked as Debian checks its own: lintian finds no error or
# warning, and both programs carry the hardening.
lint-deb: deb
	@bash scripts/install-deps.sh build lint
	@lintian --fail-on error,warning $(BUILD_DIR)/package/linewright_*.deb
	@unpacked=$$(mktemp -d) && dpkg-deb -x $(BUILD_DIR)/package/linewright_*.deb $$unpacked && \
	  hardening-check $$unpacked/usr/bin/linewright $$unpacked/usr/bin/lnw; \
	  status=$$?; rm -rf $$unpacked; exit $$status

# The program as a user sees it, under Xvfb with openbox: PNGs in screenshots/.
screenshots: build
	@bash scripts/install-deps.sh build screenshots
	@bash scripts/screenshots.sh $(BUILD_DIR) screenshots

bench: build
	@bash scripts/install-deps.sh build bench
	@bash bench/run-all.sh $(BUILD_DIR)

fuzz:
	@bash scripts/install-deps.sh build fuzz
	@CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLNW_FUZZ=ON -DLNW_BUILD_GUI=OFF -DLNW_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target parse_transform_fuzzer utf8_transform_fuzzer line_split_fuzzer
	@echo "Fuzzers built: $(FUZZ_DIR)/parse_transform_fuzzer, $(FUZZ_DIR)/utf8_transform_fuzzer, $(FUZZ_DIR)/line_split_fuzzer (run: scripts/run-fuzzer.sh [seconds] [name])"

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(SANITIZER_DIRS)
