# The project's commands; see README.md.
.PHONY: test build clean fuzz

test:
	@tools/run-tests.sh

build:
	@tools/run-tests.sh --build-only

# Runs every fuzz target for FUZZ_SECONDS (default 60) each, FUZZ_JOBS (default 1) at a time.
fuzz:
	@FUZZ_SECONDS=$(or $(FUZZ_SECONDS),60) FUZZ_JOBS=$(or $(FUZZ_JOBS),1) tools/fuzz.sh

clean:
	rm -rf build/host build/i686 build/x86_64 build/fuzz
