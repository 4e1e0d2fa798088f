# The two commands of the README: `make run` and `make test`. Plain `make` builds.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 300
PREFIX     ?= /usr/local
DESTDIR    ?=

WEB_BUILD  ?= build-web
WEB_PORT   ?= 8000

.PHONY: all build deps run run-window install deb test test-normal test-asan test-deb test-fuzz bench fuzz clean web serve

all: build

deps:
	@./scripts/install-deps.sh

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: deps build
	./$(BUILD)/giudizio

run-window: deps build
	./$(BUILD)/giudizio --window

# The program, its manual, launcher, icons, completion and documents under
# $(PREFIX) (inside $(DESTDIR) when given).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, build/package/giudizio_VERSION_ARCH.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

test: deps test-normal test-asan test-deb test-fuzz

test-normal:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGIUDIZIO_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DGIUDIZIO_WERROR=ON -DGIUDIZIO_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The package built from the normal build, its metadata and files checked,
# lintian on it.
test-deb: test-normal
	cd $(BUILD) && cpack -G DEB
	./tests/package/check_deb.py $(BUILD)/package

# 60 s of fuzzing of the whole program, the key decoder, the roster's reader and the spreadsheet reader (clang, libFuzzer).
test-fuzz:
	./scripts/fuzz.sh 60

# The browser edition: build-web/giudizio.html, one page with everything inside.
web:
	JOBS=$(JOBS) ./scripts/build-web.sh $(WEB_BUILD) $(CMAKE_FLAGS)

# Serves the page on this machine only, for trying it: http://127.0.0.1:8000/giudizio.html
serve: web
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD) $(WEB_PORT)

bench: deps
	./scripts/bench.sh

fuzz: deps
	./scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD) build-bench build-fuzz
